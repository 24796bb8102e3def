// The bookcase: the way to the socket (place 28) until the gear sits in it,
// and the shelf (place 36) whose piece shows until it is taken.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p27;

class place27 : public Place {
    ESCAPE_SCRIPT_CLASS(place27)
    place27() : Place({.no = PlaceNo::bookcase, .overlays = Overlays::Each, .overlayCount = 2}) {
        tap(tap::socket, [this] { gimmick1(); });
        tap(tap::shelf, [this] { gimmick2(); });
    }

private:
    void visibility() override {
        showTap(tap::socket);
        showTap(tap::shelf);
        hideOverlay(ov::gear);
        showOverlay(ov::piece);
        if (flag(Flag::gearSocket) == 1) {
            hideTap(tap::socket);
            showOverlay(ov::gear);
        }
        if (flag(Flag::trianglePiece) == 1) hideOverlay(ov::piece);
    }
    void gimmick1() {
        if (flag(Flag::gearSocket) == 0) moveTo(PlaceNo::bookcaseSocket);
    }
    void gimmick2() { moveTo(PlaceNo::bookcaseShelf); }
};
ESCAPE_PLACE(place27)
