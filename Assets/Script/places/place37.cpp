// The basket: the star piece (item 3), there until it is taken.
#include "places/PickUpView.h"
#include "places/PlaceNames.h"

class place37 : public PickUpView {
    ESCAPE_SCRIPT_CLASS(place37)
    place37() : PickUpView(37, 3, p37::tap::piece, p37::ov::piece) {}
};
ESCAPE_PLACE(place37)
