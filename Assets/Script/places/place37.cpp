// The basket: the star piece (item 3), there until it is taken.
#include "places/PickUpView.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

class place37 : public PickUpView {
    ESCAPE_SCRIPT_CLASS(place37)
    place37() : PickUpView(PlaceNo::basket, Item::starPiece, p37::tap::piece, p37::ov::piece) {}
};
ESCAPE_PLACE(place37)
