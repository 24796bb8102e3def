// Inside the cabinet: item 6, then item 8, in that order. The own flag counts
// what is gone; the second item shows only from the next visit on.
#include "places/Place.h"

class place38 : public Place {
    ESCAPE_SCRIPT_CLASS(place38)
    place38() : Place({.no = 38, .ownFlag = OwnFlag::Cached, .ownFlagMax = 2, .overlays = Overlays::Each, .overlayCount = 3}) {
        tap(0, [this] { gimmick1(); });
        tap(1, [this] { gimmick2(); });
    }

private:
    void visibility() override {
        // tap 0, tap 1, overlays 0, 1, 2 by the own flag; other values leave them
        struct Row {
            bool tap0, tap1, ov0, ov1, ov2;
        };
        static const Row rows[] = {{true, false, true, false, false},
                                   {false, true, false, true, true},
                                   {false, false, false, true, false}};
        if (placeFlagNo < 0 || placeFlagNo > 2) return;
        const Row& r = rows[placeFlagNo];
        r.tap0 ? showTap(0) : hideTap(0);
        r.tap1 ? showTap(1) : hideTap(1);
        r.ov0 ? showOverlay(0) : hideOverlay(0);
        r.ov1 ? showOverlay(1) : hideOverlay(1);
        r.ov2 ? showOverlay(2) : hideOverlay(2);
    }
    void gimmick1() {
        if (placeFlagNo != 0) return;
        if (!takeItem(6)) return;
        hideOverlay(0);
        hideTap(0);
        setOwnFlag(1);
    }
    void gimmick2() {
        if (placeFlagNo != 1) return;
        if (!takeItem(8)) return;
        hideOverlay(2);
        hideTap(1);
        setOwnFlag(2);
    }
};
ESCAPE_PLACE(place38)
