// A cupboard of the hole, in the variant Flag::cupboard names (0: the left cupboard,
// 1: the right one): a casket that opens and shuts by tapping. Whether it is
// open is not saved.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p9;

class place9 : public Place {
    ESCAPE_SCRIPT_CLASS(place9)
    place9() : Place({.no = PlaceNo::cupboard, .ownFlag = OwnFlag::CachedFirst, .overlays = Overlays::One}) {
        tap(tap::casket, [this] { gimmick1(); });
        tap(tap::casketopen, [this] { gimmick2(); });
    }

private:
    // Flag::cupboard is only ever 0 or 1; any other value loads nothing.
    std::string backgroundName() const override {
        return placeFlagNo == 0 ? "place9" : placeFlagNo == 1 ? "place9a" : "";
    }
    std::string overlayName(int) const override {
        return placeFlagNo == 0 ? "place9diff0" : placeFlagNo == 1 ? "place9diff1" : "";
    }
    void extraSprites(std::vector<std::string>& s) const override {
        s.push_back("place9a");
        s.push_back("place9diff1");
    }
    void visibility() override {
        hideOverlay(ov::casketOpen);
        showTap(tap::casket);
        hideTap(tap::casketopen);
    }
    void gimmick1() {  // open
        showOverlay(ov::casketOpen);
        hideTap(tap::casket);
        showTap(tap::casketopen);
    }
    void gimmick2() {  // shut
        hideOverlay(ov::casketOpen);
        showTap(tap::casket);
        hideTap(tap::casketopen);
    }
};
ESCAPE_PLACE(place9)
