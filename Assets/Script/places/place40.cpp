// A plain view; its own-flag field exists but nothing fills or reads it.
#include "places/Place.h"

class place40 : public Place {
    ESCAPE_SCRIPT_CLASS(place40)
    place40() : Place({.no = 40, .ownFlag = OwnFlag::FieldOnly}) {}
};
ESCAPE_PLACE(place40)
