// The chest from the front: its side, the envelope and the tray on its lid,
// and its lock, which takes the chest key (item 10). The key may instead be
// used on the side (place20); either way both views show it turned.
#include "places/Place.h"

class place19 : public Place {
    ESCAPE_SCRIPT_CLASS(place19)
    place19() : Place({.no = 19, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 2}) {
        tap(0, [this] { gimmick1(); });
        tap(1, [this] { gimmick2(); });
        tap(2, [this] { gimmick3(); });
        tap(3, [this] { gimmick4(); });
    }

private:
    void visibility() override {
        for (int i = 0; i <= 3; ++i) showTap(i);
        hideOverlay(0);
        hideOverlay(1);
        if (flag(20) > 0 || placeFlagNo == 1) {  // the key turned, here or on the side
            showOverlay(0);
            hideTap(3);
        }
        if (flag(21) > 0) showOverlay(1);  // the side compartment open
    }

    void gimmick1() { moveTo(20); }
    void gimmick2() { moveTo(23); }
    void gimmick3() { moveTo(24); }
    void gimmick4() {
        if (placeFlagNo != 0 || !selectedIs(10)) return;
        playSE("key-in1");
        useItem(10);
        setOwnFlag(1);
        hideTap(3);
        showOverlay(0);
    }
};
ESCAPE_PLACE(place19)
