// A plain view: a picture and its move buttons; no tap has any effect.
#include "places/Place.h"

class place6 : public Place {
    ESCAPE_SCRIPT_CLASS(place6)
    place6() : Place({.no = 6}) {}
};
ESCAPE_PLACE(place6)
