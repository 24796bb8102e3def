// The tray on the chest: the square piece (item 2), there until it is taken.
#include "places/PickUpView.h"

class place24 : public PickUpView {
    ESCAPE_SCRIPT_CLASS(place24)
    place24() : PickUpView(24, 2) {}
};
ESCAPE_PLACE(place24)
