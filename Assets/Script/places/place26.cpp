// The safe's switch box: the lever handle (item 11) goes in, and from then on
// each tap flips the lever between position 1 (own flag 1) and position 2
// (own flag 2).
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p26;

class place26 : public Place {
    ESCAPE_SCRIPT_CLASS(place26)
    place26() : Place({.no = PlaceNo::switchBox, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 2}) {
        tap(tap::lever, [this] { gimmick1(); });
    }

private:
    void visibility() override {
        hideOverlay(ov::leverAt1);
        hideOverlay(ov::leverAt2);
        if (placeFlagNo == 1) showOverlay(ov::leverAt1);
        if (placeFlagNo == 2) showOverlay(ov::leverAt2);
    }
    void gimmick1() {
        if (placeFlagNo == 2) {
            playSE("go-piece1");
            setOwnFlag(1);
            showOverlay(ov::leverAt1);
            hideOverlay(ov::leverAt2);
        } else if (placeFlagNo == 1) {
            playSE("go-piece1");
            setOwnFlag(2);
            hideOverlay(ov::leverAt1);
            showOverlay(ov::leverAt2);
        } else if (placeFlagNo == 0 && selectedIs(Item::leverHandle)) {
            playSE("switch1");
            useItem(Item::leverHandle);
            setOwnFlag(1);
            showOverlay(ov::leverAt1);
        }
    }
};
ESCAPE_PLACE(place26)
