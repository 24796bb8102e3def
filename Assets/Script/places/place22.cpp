// The chest's side compartment: the lever handle (item 11), there until it is taken.
#include "places/PickUpView.h"

class place22 : public PickUpView {
    ESCAPE_SCRIPT_CLASS(place22)
    place22() : PickUpView(22, 11) {}
};
ESCAPE_PLACE(place22)
