// Inside the red box: the red key cap (item 5), there until it is taken.
#include "places/PickUpView.h"

class place33 : public PickUpView {
    ESCAPE_SCRIPT_CLASS(place33)
    place33() : PickUpView(33, 5) {}
};
ESCAPE_PLACE(place33)
