// The chest's side compartment: the lever handle (item 11), there until it is taken.
#include "places/Place.h"

class place22 : public Place {
    ESCAPE_SCRIPT_CLASS(place22)
    place22() : Place({.no = 22, .ownFlag = OwnFlag::Cached, .overlays = Overlays::One}) {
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
        // A full inventory leaves the item where it lies.
        if (placeFlagNo != 0 || !takeItem(11)) return;
        hideOverlay(0);
        hideTap(0);
        setOwnFlag(1);
    }
};
ESCAPE_PLACE(place22)
