// A plain view; its own-flag field exists but nothing fills or reads it.
#include "places/Place.h"
#include "save/Flags.h"

class place41 : public Place {
    ESCAPE_SCRIPT_CLASS(place41)
    place41() : Place({.no = PlaceNo::outsideWindow, .ownFlag = OwnFlag::FieldOnly}) {}
};
ESCAPE_PLACE(place41)
