// A plain view: a picture and its move buttons; no tap has any effect.
#include "places/Place.h"

class place5 : public Place {
    ESCAPE_SCRIPT_CLASS(place5)
    place5() : Place({.no = 5}) {}
};
ESCAPE_PLACE(place5)
