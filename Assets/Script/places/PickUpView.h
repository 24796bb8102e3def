// A view where one item lies (its overlay, under its tap area) until it is
// taken: own flag 0 shows both, 1 hides both; a tap takes the item when a box
// is free and a full inventory leaves it where it lies. Each such place says
// only its number, its item and the names of the two.
#pragma once

#include "places/Place.h"

class PickUpView : public Place {
protected:
    // The overlay is the view's one overlay, the sprite "diff0" (Overlays::One).
    PickUpView(int no, int item, int tapArea, int overlay)
        : Place({.no = no, .ownFlag = OwnFlag::Cached, .overlays = Overlays::One}), item_(item), tap_(tapArea),
          overlay_(overlay) {
        tap(tap_, [this] { gimmick1(); });
    }

private:
    void visibility() override {
        if (placeFlagNo == 0) {
            showOverlay(overlay_);
            showTap(tap_);
        }
        if (placeFlagNo == 1) {
            hideOverlay(overlay_);
            hideTap(tap_);
        }
    }
    void gimmick1() {
        if (placeFlagNo != 0 || !takeItem(item_)) return;
        hideOverlay(overlay_);
        hideTap(tap_);
        setOwnFlag(1);
    }

    int item_, tap_, overlay_;
};
