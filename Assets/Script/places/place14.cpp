// Pass-through: the painting leads to place 6.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p14;

// Keeps no flag or overlay: visibility() shows the single tap area, and a tap on it calls moveTo
// with no condition.
class place14 : public Place {
    ESCAPE_SCRIPT_CLASS(place14)
    place14() : Place({.no = 14}) { tap(tap::painting, [this] { gimmick1(); }); }

private:
    void visibility() override { showTap(tap::painting); }
    void gimmick1() { moveTo(PlaceNo::paintingBack); }
};
ESCAPE_PLACE(place14)
