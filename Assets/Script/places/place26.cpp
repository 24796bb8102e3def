// The safe's switch box: the lever handle (item 11) goes in, and from then on
// each tap flips the lever between position 1 (overlay 0, own flag 1) and
// position 2 (overlay 1, own flag 2).
#include "places/Place.h"

class place26 : public Place {
    ESCAPE_SCRIPT_CLASS(place26)
    place26() : Place({.no = 26, .ownFlag = OwnFlag::Cached, .ownFlagMax = 2, .overlays = Overlays::Each, .overlayCount = 2}) {
        tap(0, [this] { gimmick1(); });
    }

private:
    void visibility() override {
        hideOverlay(0);
        hideOverlay(1);
        if (placeFlagNo == 1) showOverlay(0);
        if (placeFlagNo == 2) showOverlay(1);
    }
    void gimmick1() {
        if (placeFlagNo == 2) {
            playSE("go-piece1");
            setOwnFlag(1);
            showOverlay(0);
            hideOverlay(1);
        } else if (placeFlagNo == 1) {
            playSE("go-piece1");
            setOwnFlag(2);
            hideOverlay(0);
            showOverlay(1);
        } else if (placeFlagNo == 0 && selectedIs(11)) {
            playSE("switch1");
            useItem(11);
            setOwnFlag(1);
            showOverlay(0);
        }
    }
};
ESCAPE_PLACE(place26)
