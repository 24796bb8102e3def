// The chest from the side: the dial behind its cover, the compartment hatch
// and a second keyhole for the chest key (item 10).
#include "places/Place.h"

class place20 : public Place {
    ESCAPE_SCRIPT_CLASS(place20)
    place20() : Place({.no = 20, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 4}) {
        tap(0, [this] { gimmick1(); });
        tap(1, [this] { gimmick2(); });
        tap(2, [this] { gimmick3(); });
    }

private:
    // Tap areas 0 and 1 stay as the scene has them.
    void visibility() override {
        for (int k = 0; k <= 3; ++k) hideOverlay(k);
        showTap(2);
        if (flag(19) > 0 || placeFlagNo == 1) {  // the key turned: the dial's cover open
            showOverlay(0);
            showOverlay(1);
            hideTap(2);
        }
        if (flag(21) > 0) {  // the dial solved: the hatch open
            hideOverlay(1);
            showOverlay(2);
            showOverlay(3);
        }
    }

    void gimmick1() {
        if (flag(21) == 0) moveTo(21);
    }
    void gimmick2() {
        if (flag(21) > 0) moveTo(22);
    }
    void gimmick3() {
        if (placeFlagNo != 0 || !selectedIs(10)) return;
        playSE("shoulder-touch1");
        useItem(10);
        setOwnFlag(1);
        hideTap(2);
        showOverlay(0);
        showOverlay(1);
    }
};
ESCAPE_PLACE(place20)
