// A plain view; its own-flag field exists but nothing fills or reads it.
#include "places/Place.h"

class place41 : public Place {
    ESCAPE_SCRIPT_CLASS(place41)
    place41() : Place({.no = 41, .ownFlag = OwnFlag::FieldOnly}) {}
};
ESCAPE_PLACE(place41)
