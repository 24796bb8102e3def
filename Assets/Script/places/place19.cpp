// The chest from the front: its side, the envelope and the tray on its lid,
// and its lock, which takes the chest key (item 10). The key may instead be
// used on the side (place20); either way both views show it turned.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p19;

class place19 : public Place {
    ESCAPE_SCRIPT_CLASS(place19)
    place19() : Place({.no = PlaceNo::chestFront, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 3}) {
        tap(tap::side, [this] { gimmick1(); });
        tap(tap::envelope, [this] { gimmick2(); });
        tap(tap::tray, [this] { gimmick3(); });
        tap(tap::keyhole, [this] { gimmick4(); });
    }

private:
    void visibility() override {
        for (int i = tap::side; i <= tap::keyhole; ++i) showTap(i);
        hideOverlay(ov::keyTurned);
        hideOverlay(ov::compartmentOpen);
        if (flag(Flag::chestSideKey) > 0 || placeFlagNo == 1) {  // the key turned, here or on the side
            showOverlay(ov::keyTurned);
            hideTap(tap::keyhole);
        }
        if (flag(Flag::digitLock) > 0) showOverlay(ov::compartmentOpen);  // the side compartment open
        hideOverlay(ov::piece);
        if (flag(Flag::squarePiece) == 0) showOverlay(ov::piece);  // the square piece in the tray, until taken there
    }

    void gimmick1() { moveTo(PlaceNo::chestSide); }
    void gimmick2() { moveTo(PlaceNo::envelope); }
    void gimmick3() { moveTo(PlaceNo::tray); }
    void gimmick4() {
        if (placeFlagNo != 0 || !selectedIs(Item::chestKey)) return;
        playSE("key-in1");
        useItem(Item::chestKey);
        setOwnFlag(1);
        hideTap(tap::keyhole);
        showOverlay(ov::keyTurned);
    }
};
ESCAPE_PLACE(place19)
