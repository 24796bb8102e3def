// The way into place 31: its overlay shows once place31 holds its item
// (flag 31 = 1); the way closes once its code is solved (flag 31 = 2).
#include "places/Place.h"
#include "places/PlaceNames.h"

using namespace p30;

class place30 : public Place {
    ESCAPE_SCRIPT_CLASS(place30)
    place30() : Place({.no = 30, .overlays = Overlays::One}) { tap(tap::lock, [this] { gimmick1(); }); }

private:
    void visibility() override {
        hideOverlay(ov::cap);
        hideTap(tap::lock);
        if (flag(31) > 0) showOverlay(ov::cap);
        if (flag(31) < 2) showTap(tap::lock);
    }
    void gimmick1() { moveTo(31); }
};
ESCAPE_PLACE(place30)
