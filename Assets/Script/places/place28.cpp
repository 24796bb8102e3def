// The socket in the bookcase: the gear (item 6) fits it, and half a second
// later the view goes back to the bookcase. The tap area hides at once, so the
// wait allows no second tap.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p28;

class place28 : public Place {
    ESCAPE_SCRIPT_CLASS(place28)
    place28() : Place({.no = PlaceNo::bookcaseSocket, .ownFlag = OwnFlag::Cached, .overlays = Overlays::One}) {
        tap(tap::socket, [this] { gimmick1(); });
    }

private:
    void visibility() override {
        showTap(tap::socket);
        hideOverlay(ov::gear);
        if (placeFlagNo == 1) {
            hideTap(tap::socket);
            showOverlay(ov::gear);
        }
    }
    void gimmick1() {
        if (placeFlagNo != 0 || !selectedIs(Item::gear)) return;
        playSE("go-piece1");
        useItem(Item::gear);
        setOwnFlag(1);
        hideTap(tap::socket);
        showOverlay(ov::gear);
        StartDelay(0.5f);
    }
    void StartDelay(float _val) { startDelay("StartDelay", _val, [this] { moveTo(PlaceNo::bookcase); }); }
};
ESCAPE_PLACE(place28)
