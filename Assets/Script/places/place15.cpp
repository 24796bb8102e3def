// The chest in the wall panel: shut, with only the way to its letter lock
// (place8), until the lock is solved (Flag::letterLock); then open, with the door key
// (item 12) inside until it is taken.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p15;

class place15 : public Place {
    ESCAPE_SCRIPT_CLASS(place15)
    place15() : Place({.no = PlaceNo::panelChest, .ownFlag = OwnFlag::Cached, .overlays = Overlays::One}) {
        tap(tap::key, [this] { gimmick1(); });
        tap(tap::lock, [this] { gimmick2(); });
    }

private:
    bool open() const { return flag(Flag::letterLock) > 0; }
    std::string backgroundName() const override { return open() ? "place15a" : "place15"; }
    // Also decides EndPlace's unload: Flag::letterLock cannot change while this view is current.
    bool overlaysWanted() const override { return open(); }
    void extraSprites(std::vector<std::string>& s) const override {
        s.push_back("place15");
        s.push_back("place15a");
        s.push_back("place15diff0");
    }
    void visibility() override {
        hideOverlay(ov::key);
        hideTap(tap::key);
        showTap(tap::lock);
        if (open()) hideTap(tap::lock);
        if (open() && placeFlagNo == 0) {
            showOverlay(ov::key);
            showTap(tap::key);
        }
    }
    void gimmick1() {
        if (placeFlagNo != 0 || !takeItem(Item::doorKey)) return;
        hideOverlay(ov::key);
        hideTap(tap::key);
        setOwnFlag(1);
    }
    void gimmick2() { moveTo(PlaceNo::letterLock); }
};
ESCAPE_PLACE(place15)
