// A plain view; its own-flag field exists but nothing fills or reads it.
#include "places/Place.h"
#include "save/Flags.h"

class place40 : public Place {
    ESCAPE_SCRIPT_CLASS(place40)
    place40() : Place({.no = PlaceNo::hatchDeep, .ownFlag = OwnFlag::FieldOnly}) {}
};
ESCAPE_PLACE(place40)
