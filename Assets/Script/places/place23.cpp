// A close-up that opens and closes by tapping; the open state is not saved.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p23;

class place23 : public Place {
    ESCAPE_SCRIPT_CLASS(place23)
    place23() : Place({.no = PlaceNo::envelope, .overlays = Overlays::One}) {
        tap(tap::envelope, [this] { gimmick1(); });
        tap(tap::letter, [this] { gimmick2(); });
    }

private:
    void visibility() override {
        showTap(tap::envelope);
        hideTap(tap::letter);
        hideOverlay(ov::letter);
    }
    void gimmick1() {  // open
        showOverlay(ov::letter);
        hideTap(tap::envelope);
        showTap(tap::letter);
    }
    void gimmick2() {  // close
        hideOverlay(ov::letter);
        showTap(tap::envelope);
        hideTap(tap::letter);
    }
};
ESCAPE_PLACE(place23)
