// The south wall: the safe and the bookcase.
#include "places/Place.h"
#include "places/PlaceNames.h"

using namespace p3;

class place3 : public Place {
    ESCAPE_SCRIPT_CLASS(place3)
    place3() : Place({.no = 3, .overlays = Overlays::Each, .overlayCount = 2}) {
        tap(tap::safe, [this] { gimmick1(); });
        tap(tap::bookcase, [this] { gimmick2(); });
    }

private:
    void visibility() override {
        showTap(tap::safe);
        showTap(tap::bookcase);
        hideOverlay(ov::gear);
        hideOverlay(ov::safeOpen);
        if (flag(28) > 0) showOverlay(ov::gear);      // the gear in the bookcase's socket
        if (flag(25) > 0) showOverlay(ov::safeOpen);  // the safe open
    }
    void gimmick1() { moveTo(25); }
    void gimmick2() { moveTo(27); }
};
ESCAPE_PLACE(place3)
