// Inside the red box: the red key cap (item 5), there until it is taken.
#include "places/PickUpView.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

class place33 : public PickUpView {
    ESCAPE_SCRIPT_CLASS(place33)
    place33() : PickUpView(PlaceNo::redBoxInside, Item::redCap, p33::tap::cap, p33::ov::cap) {}
};
ESCAPE_PLACE(place33)
