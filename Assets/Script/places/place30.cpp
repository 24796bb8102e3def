// The way into place 31: its overlay shows once place31 holds its item
// (Flag::redBox = 1); the way closes once its code is solved (Flag::redBox = 2).
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p30;

class place30 : public Place {
    ESCAPE_SCRIPT_CLASS(place30)
    place30() : Place({.no = PlaceNo::redBox, .overlays = Overlays::One}) { tap(tap::lock, [this] { gimmick1(); }); }

private:
    void visibility() override {
        hideOverlay(ov::cap);
        hideTap(tap::lock);
        if (flag(Flag::redBox) > 0) showOverlay(ov::cap);
        if (flag(Flag::redBox) < 2) showTap(tap::lock);
    }
    void gimmick1() { moveTo(PlaceNo::redBoxKeypad); }
};
ESCAPE_PLACE(place30)
