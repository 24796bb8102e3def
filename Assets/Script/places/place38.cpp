// Inside the cabinet: item 6, then item 8, in that order. The own flag counts
// what is gone; the second item shows only from the next visit on.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p38;

class place38 : public Place {
    ESCAPE_SCRIPT_CLASS(place38)
    place38() : Place({.no = PlaceNo::cabinetInside, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 3}) {
        tap(tap::gear, [this] { gimmick1(); });
        tap(tap::key, [this] { gimmick2(); });
    }

private:
    void visibility() override {
        // what shows by the own flag; other values leave them
        struct Row {
            bool gearTap, keyTap, gear, backOpen, key;
        };
        static const Row rows[] = {{true, false, true, false, false},
                                   {false, true, false, true, true},
                                   {false, false, false, true, false}};
        if (placeFlagNo < 0 || placeFlagNo > 2) return;
        const Row& r = rows[placeFlagNo];
        r.gearTap ? showTap(tap::gear) : hideTap(tap::gear);
        r.keyTap ? showTap(tap::key) : hideTap(tap::key);
        r.gear ? showOverlay(ov::gear) : hideOverlay(ov::gear);
        r.backOpen ? showOverlay(ov::backOpen) : hideOverlay(ov::backOpen);
        r.key ? showOverlay(ov::key) : hideOverlay(ov::key);
    }
    void gimmick1() {
        if (placeFlagNo != 0) return;
        if (!takeItem(Item::gear)) return;
        hideOverlay(ov::gear);
        hideTap(tap::gear);
        setOwnFlag(1);
    }
    void gimmick2() {
        if (placeFlagNo != 1) return;
        if (!takeItem(Item::smallKey)) return;
        hideOverlay(ov::key);
        hideTap(tap::key);
        setOwnFlag(2);
    }
};
ESCAPE_PLACE(place38)
