// Pass-through: the window (shown as the scene has it) leads to place 41.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p29;

class place29 : public Place {
    ESCAPE_SCRIPT_CLASS(place29)
    place29() : Place({.no = 29}) { tap(tap::window, [this] { gimmick1(); }); }

private:
    void gimmick1() { moveTo(PlaceNo::outsideWindow); }
};
ESCAPE_PLACE(place29)
