// A plain view: a picture and its move buttons; no tap has any effect.
#include "places/Place.h"

class place17 : public Place {
    ESCAPE_SCRIPT_CLASS(place17)
    place17() : Place({.no = 17}) {}
};
ESCAPE_PLACE(place17)
