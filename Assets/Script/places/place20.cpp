// The chest from the side: the dial behind its cover, the compartment hatch
// and a second keyhole for the chest key (item 10).
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p20;

class place20 : public Place {
    ESCAPE_SCRIPT_CLASS(place20)
    place20() : Place({.no = PlaceNo::chestSide, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 4}) {
        tap(tap::dial, [this] { gimmick1(); });
        tap(tap::hatch, [this] { gimmick2(); });
        tap(tap::keyhole, [this] { gimmick3(); });
    }

private:
    // The dial's and the hatch's tap areas stay as the scene has them.
    void visibility() override {
        for (int k = ov::keyTurned; k <= ov::dialSolved; ++k) hideOverlay(k);
        showTap(tap::keyhole);
        if (flag(Flag::chestFrontKey) > 0 || placeFlagNo == 1) {  // the key turned: the dial's cover open
            showOverlay(ov::keyTurned);
            showOverlay(ov::dialOpen);
            hideTap(tap::keyhole);
        }
        if (flag(Flag::digitLock) > 0) {  // the dial solved: the hatch open
            hideOverlay(ov::dialOpen);
            showOverlay(ov::hatchOpen);
            showOverlay(ov::dialSolved);
        }
    }

    void gimmick1() {
        if (flag(Flag::digitLock) == 0) moveTo(PlaceNo::digitLock);
    }
    void gimmick2() {
        if (flag(Flag::digitLock) > 0) moveTo(PlaceNo::chestCompartment);  // shut until the dial is solved
    }
    void gimmick3() {
        if (placeFlagNo != 0 || !selectedIs(Item::chestKey)) return;
        playSE("shoulder-touch1");
        useItem(Item::chestKey);
        setOwnFlag(1);
        hideTap(tap::keyhole);
        showOverlay(ov::keyTurned);
        showOverlay(ov::dialOpen);
    }
};
ESCAPE_PLACE(place20)
