// The 42 places of the room, each described once, in the file of its wall:
// what the view shows, where its tap areas and overlays lie, what each
// overlay sprite pictures and where the move buttons lead. Rectangles are
// view pixels (640 x 760, y down).
//
// The map: places 1..4 are the four walls (1 door, 2 desk and chest, 3 safe
// and bookcase, 4 window, red box, cannon and panel); right turns 1 -> 2 ->
// 3 -> 4 -> 1. Every close-up's centre button goes back to the view it is
// entered from.
#include "describe.h"

namespace content {

std::vector<Place> allPlaces() {
    Builder b;
    northViews(b);
    eastViews(b);
    southViews(b);
    westViews(b);
    return b.places;
}

}  // namespace content
