// Under the slot board: the striped key cap (item 4), there until it is taken.
#include "places/PickUpView.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

class place18 : public PickUpView {
    ESCAPE_SCRIPT_CLASS(place18)
    place18() : PickUpView(PlaceNo::underBoardCap, Item::stripedCap, p18::tap::cap, p18::ov::cap) {}
};
ESCAPE_PLACE(place18)
