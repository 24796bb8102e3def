// The south wall: the safe and the bookcase.
#include "places/Place.h"
#include "places/PlaceNames.h"

using namespace p3;

class place3 : public Place {
    ESCAPE_SCRIPT_CLASS(place3)
    place3() : Place({.no = 3, .overlays = Overlays::Each, .overlayCount = 5}) {
        tap(tap::safe, [this] { gimmick1(); });
        tap(tap::bookcase, [this] { gimmick2(); });
    }

private:
    void visibility() override {
        showTap(tap::safe);
        showTap(tap::bookcase);
        for (int k = ov::gear; k <= ov::piece; ++k) hideOverlay(k);
        if (flag(28) > 0) showOverlay(ov::gear);      // the gear in the bookcase's socket
        if (flag(25) > 0) showOverlay(ov::safeOpen);  // the safe open
        if (flag(26) == 1) showOverlay(ov::leverAt1);  // the lever handle in the switch box
        if (flag(26) == 2) showOverlay(ov::leverAt2);
        if (flag(36) == 0) showOverlay(ov::piece);     // the triangle piece in the nook
    }
    void gimmick1() { moveTo(25); }
    void gimmick2() { moveTo(27); }
};
ESCAPE_PLACE(place3)
