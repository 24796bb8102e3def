// A cupboard of the hole, in the variant flag 9 names (0: the left cupboard,
// 1: the right one): a casket that opens and shuts by tapping. Whether it is
// open is not saved.
#include "places/Place.h"

class place9 : public Place {
    ESCAPE_SCRIPT_CLASS(place9)
    place9() : Place({.no = 9, .ownFlag = OwnFlag::CachedFirst, .overlays = Overlays::One}) {
        tap(0, [this] { gimmick1(); });
        tap(1, [this] { gimmick2(); });
    }

private:
    // Flag 9 is only ever 0 or 1; any other value loads nothing.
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
        hideOverlay(0);
        showTap(0);
        hideTap(1);
    }
    void gimmick1() {  // open
        showOverlay(0);
        hideTap(0);
        showTap(1);
    }
    void gimmick2() {  // shut
        hideOverlay(0);
        showTap(0);
        hideTap(1);
    }
};
ESCAPE_PLACE(place9)
