// The open wall hatch: the first tap takes the battery (item 7); the hatch
// stays a way onward, and every later tap leads deeper in, to place 40.
#include "places/Place.h"

class place39 : public Place {
    ESCAPE_SCRIPT_CLASS(place39)
    place39() : Place({.no = 39, .ownFlag = OwnFlag::Cached, .overlays = Overlays::One}) {
        tap(0, [this] { gimmick1(); });
    }

private:
    void visibility() override {
        showTap(0);
        if (placeFlagNo == 0) showOverlay(0);
        if (placeFlagNo == 1) hideOverlay(0);
    }
    void gimmick1() {
        if (placeFlagNo == 1) {
            moveTo(40);
            return;
        }
        if (placeFlagNo != 0 || !takeItem(7)) return;
        hideOverlay(0);
        setOwnFlag(1);
    }
};
ESCAPE_PLACE(place39)
