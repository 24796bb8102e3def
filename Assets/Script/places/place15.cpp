// The chest in the wall panel: shut, with only the way to its letter lock
// (place8), until the lock is solved (flag 8); then open, with the door key
// (item 12) inside until it is taken.
#include "places/Place.h"

class place15 : public Place {
    ESCAPE_SCRIPT_CLASS(place15)
    place15() : Place({.no = 15, .ownFlag = OwnFlag::Cached, .overlays = Overlays::One}) {
        tap(0, [this] { gimmick1(); });
        tap(1, [this] { gimmick2(); });
    }

private:
    bool open() const { return flag(8) > 0; }
    std::string backgroundName() const override { return open() ? "place15a" : "place15"; }
    // Also decides EndPlace's unload: flag 8 cannot change while this view is current.
    bool overlaysWanted() const override { return open(); }
    void extraSprites(std::vector<std::string>& s) const override {
        s.push_back("place15");
        s.push_back("place15a");
        s.push_back("place15diff0");
    }
    void visibility() override {
        hideOverlay(0);
        hideTap(0);
        showTap(1);
        if (open()) hideTap(1);
        if (open() && placeFlagNo == 0) {
            showOverlay(0);
            showTap(0);
        }
    }
    void gimmick1() {
        if (placeFlagNo != 0 || !takeItem(12)) return;
        hideOverlay(0);
        hideTap(0);
        setOwnFlag(1);
    }
    void gimmick2() { moveTo(8); }
};
ESCAPE_PLACE(place15)
