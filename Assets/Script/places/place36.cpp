// A shelf of the bookcase: the triangle piece (item 1), there until it is taken.
#include "places/PickUpView.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

class place36 : public PickUpView {
    ESCAPE_SCRIPT_CLASS(place36)
    place36() : PickUpView(PlaceNo::bookcaseShelf, Item::trianglePiece, p36::tap::piece, p36::ov::piece) {}
};
ESCAPE_PLACE(place36)
