// The open wall hatch: the first tap takes the battery (item 7); the hatch
// stays a way onward, and every later tap leads deeper in, to place 40.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p39;

class place39 : public Place {
    ESCAPE_SCRIPT_CLASS(place39)
    place39() : Place({.no = PlaceNo::hatch, .ownFlag = OwnFlag::Cached, .overlays = Overlays::One}) {
        tap(tap::hatch, [this] { gimmick1(); });
    }

private:
    void visibility() override {
        showTap(tap::hatch);
        if (placeFlagNo == 0) showOverlay(ov::battery);
        if (placeFlagNo == 1) hideOverlay(ov::battery);
    }
    void gimmick1() {
        if (placeFlagNo == 1) {
            moveTo(PlaceNo::hatchDeep);
            return;
        }
        if (placeFlagNo != 0 || !takeItem(Item::battery)) return;
        hideOverlay(ov::battery);
        setOwnFlag(1);
    }
};
ESCAPE_PLACE(place39)
