// A close-up that opens and closes by tapping; the open state is not saved.
#include "places/Place.h"

class place23 : public Place {
    ESCAPE_SCRIPT_CLASS(place23)
    place23() : Place({.no = 23, .overlays = Overlays::One}) {
        tap(0, [this] { gimmick1(); });
        tap(1, [this] { gimmick2(); });
    }

private:
    void visibility() override {
        showTap(0);
        hideTap(1);
        hideOverlay(0);
    }
    void gimmick1() {  // open
        showOverlay(0);
        hideTap(0);
        showTap(1);
    }
    void gimmick2() {  // close
        hideOverlay(0);
        showTap(0);
        hideTap(1);
    }
};
ESCAPE_PLACE(place23)
