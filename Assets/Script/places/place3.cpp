// The south wall: the safe and the bookcase.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p3;

class place3 : public Place {
    ESCAPE_SCRIPT_CLASS(place3)
    place3() : Place({.no = PlaceNo::south, .overlays = Overlays::Each, .overlayCount = 5}) {
        tap(tap::safe, [this] { gimmick1(); });
        tap(tap::bookcase, [this] { gimmick2(); });
    }

private:
    void visibility() override {
        showTap(tap::safe);
        showTap(tap::bookcase);
        for (int k = ov::gear; k <= ov::piece; ++k) hideOverlay(k);
        if (flag(Flag::gearSocket) > 0) showOverlay(ov::gear);      // the gear in the bookcase's socket
        if (flag(Flag::safe) > 0) showOverlay(ov::safeOpen);        // the safe open
        if (flag(Flag::switchBox) == 1) showOverlay(ov::leverAt1);  // the lever handle in the switch box
        if (flag(Flag::switchBox) == 2) showOverlay(ov::leverAt2);
        if (flag(Flag::trianglePiece) == 0) showOverlay(ov::piece);     // the triangle piece in the nook
    }
    void gimmick1() { moveTo(PlaceNo::safe); }
    void gimmick2() { moveTo(PlaceNo::bookcase); }
};
ESCAPE_PLACE(place3)
