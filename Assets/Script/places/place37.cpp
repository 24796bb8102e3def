// The basket: the star piece (item 3), there until it is taken.
#include "places/PickUpView.h"

class place37 : public PickUpView {
    ESCAPE_SCRIPT_CLASS(place37)
    place37() : PickUpView(37, 3) {}
};
ESCAPE_PLACE(place37)
