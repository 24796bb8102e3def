// The south wall: the safe and the bookcase.
#include "places/Place.h"

class place3 : public Place {
    ESCAPE_SCRIPT_CLASS(place3)
    place3() : Place({.no = 3, .overlays = Overlays::Each, .overlayCount = 2}) {
        tap(0, [this] { gimmick1(); });
        tap(1, [this] { gimmick2(); });
    }

private:
    void visibility() override {
        showTap(0);
        showTap(1);
        hideOverlay(0);
        hideOverlay(1);
        if (flag(28) > 0) showOverlay(0);  // the gear in the bookcase's socket
        if (flag(25) > 0) showOverlay(1);  // the safe open
    }
    void gimmick1() { moveTo(25); }
    void gimmick2() { moveTo(27); }
};
ESCAPE_PLACE(place3)
