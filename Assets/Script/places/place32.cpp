// The way into place 33; its overlay shows the item until place33's is taken.
#include "places/Place.h"

class place32 : public Place {
    ESCAPE_SCRIPT_CLASS(place32)
    place32() : Place({.no = 32, .overlays = Overlays::One}) { tap(0, [this] { gimmick1(); }); }

private:
    void visibility() override {
        showOverlay(0);
        if (flag(33) == 1) hideOverlay(0);
    }
    void gimmick1() { moveTo(33); }
};
ESCAPE_PLACE(place32)
