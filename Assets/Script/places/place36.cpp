// A shelf of the bookcase: the triangle piece (item 1), there until it is taken.
#include "places/PickUpView.h"

class place36 : public PickUpView {
    ESCAPE_SCRIPT_CLASS(place36)
    place36() : PickUpView(36, 1) {}
};
ESCAPE_PLACE(place36)
