// Inside the red box: the red key cap (item 5), there until it is taken.
#include "places/Place.h"

class place33 : public Place {
    ESCAPE_SCRIPT_CLASS(place33)
    place33() : Place({.no = 33, .ownFlag = OwnFlag::Cached, .overlays = Overlays::One}) {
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
        if (placeFlagNo != 0 || !takeItem(5)) return;
        hideOverlay(0);
        hideTap(0);
        setOwnFlag(1);
    }
};
ESCAPE_PLACE(place33)
