// The bookcase: the way to the socket (place 28) until the gear sits in it,
// and the shelf (place 36) whose piece shows until it is taken.
#include "places/Place.h"

class place27 : public Place {
    ESCAPE_SCRIPT_CLASS(place27)
    place27() : Place({.no = 27, .overlays = Overlays::Each, .overlayCount = 2}) {
        tap(0, [this] { gimmick1(); });
        tap(1, [this] { gimmick2(); });
    }

private:
    void visibility() override {
        showTap(0);
        showTap(1);
        hideOverlay(0);
        showOverlay(1);
        if (flag(28) == 1) {
            hideTap(0);
            showOverlay(0);
        }
        if (flag(36) == 1) hideOverlay(1);
    }
    void gimmick1() {
        if (flag(28) == 0) moveTo(28);
    }
    void gimmick2() { moveTo(36); }
};
ESCAPE_PLACE(place27)
