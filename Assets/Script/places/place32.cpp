// The way into place 33; its overlay shows the item until place33's is taken.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p32;

class place32 : public Place {
    ESCAPE_SCRIPT_CLASS(place32)
    place32() : Place({.no = PlaceNo::redBoxOpen, .overlays = Overlays::One}) { tap(tap::inside, [this] { gimmick1(); }); }

private:
    void visibility() override {
        showOverlay(ov::cap);
        if (flag(Flag::redCap) == 1) hideOverlay(ov::cap);
    }
    void gimmick1() { moveTo(PlaceNo::redBoxInside); }
};
ESCAPE_PLACE(place32)
