// The tray on the chest: the square piece (item 2), there until it is taken.
#include "places/PickUpView.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

class place24 : public PickUpView {
    ESCAPE_SCRIPT_CLASS(place24)
    place24() : PickUpView(PlaceNo::tray, Item::squarePiece, p24::tap::piece, p24::ov::piece) {}
};
ESCAPE_PLACE(place24)
