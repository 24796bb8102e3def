// A view where one item lies (overlay 0, under tap area 0) until it is taken:
// own flag 0 shows both, 1 hides both; a tap takes the item when a box is free
// and a full inventory leaves it where it lies. Each such place says only its
// number and its item.
#pragma once

#include "places/Place.h"

class PickUpView : public Place {
protected:
    PickUpView(int no, int item) : Place({.no = no, .ownFlag = OwnFlag::Cached, .overlays = Overlays::One}), item_(item) {
        tap(0, [this] { gimmick1(); });
    }

private:
    void visibility() override {
        if (placeFlagNo == 0) {
            showOverlay(0);
            showTap(0);
        }
        if (placeFlagNo == 1) {
            hideOverlay(0);
            hideTap(0);
        }
    }
    void gimmick1() {
        if (placeFlagNo != 0 || !takeItem(item_)) return;
        hideOverlay(0);
        hideTap(0);
        setOwnFlag(1);
    }

    int item_;
};
