// The chest's side compartment: the lever handle (item 11), there until it is taken.
#include "places/PickUpView.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

class place22 : public PickUpView {
    ESCAPE_SCRIPT_CLASS(place22)
    place22() : PickUpView(PlaceNo::chestCompartment, Item::leverHandle, p22::tap::lever, p22::ov::lever) {}
};
ESCAPE_PLACE(place22)
