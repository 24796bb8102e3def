// Pass-through: tap area 0 leads to place 6.
#include "places/Place.h"

class place14 : public Place {
    ESCAPE_SCRIPT_CLASS(place14)
    place14() : Place({.no = 14}) { tap(0, [this] { gimmick1(); }); }

private:
    void visibility() override { showTap(0); }
    void gimmick1() { moveTo(6); }
};
ESCAPE_PLACE(place14)
