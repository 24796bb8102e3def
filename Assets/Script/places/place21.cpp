// The digit lock on the chest's side: four wheels 0..9, there only once the
// chest has been opened from the front or the side (Flag::chestFrontKey or chestSideKey); solved,
// it leads into the side compartment (place 22).
#include "places/CodeLock.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p21;

class place21 : public CodeLock {
    ESCAPE_SCRIPT_CLASS(place21)
    place21()
        : CodeLock({.no = PlaceNo::digitLock, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Pool, .overlayCount = 40},
                   {.ansLen = 4, .inputLen = 4, .required = 4, .lo = 0, .hi = 9}) {
        tapRange(tap::wheel0, tap::wheel3, [this](int i) { gimmick1(i - tap::wheel0); });
    }

private:
    bool uncovered() const { return flag(Flag::chestFrontKey) > 0 || flag(Flag::chestSideKey) > 0; }
    std::string backgroundName() const override { return uncovered() ? "place21a" : "place21"; }
    void extraSprites(std::vector<std::string>& s) const override { s.push_back("place21a"); }
    void visibility() override {
        for (int k = 0; k < 4; ++k) {
            hideTap(tap::wheel0 + k);
            hideOverlay(ov::wheel0 + k);
        }
        if (flag(Flag::chestFrontKey) <= 0 && flag(Flag::chestSideKey) <= 0) return;
        if (placeFlagNo == 0) {
            for (int k = 0; k < 4; ++k) {
                showTap(tap::wheel0 + k);
                showOverlay(ov::wheel0 + k);
            }
            clearInput();
        }
        for (int k = 0; k < 4; ++k) putSprite(ov::wheel0 + k, 10 * k + input(k));
    }
    void gimmick1(int _val) {
        if (placeFlagNo != 0) return;
        playSE("switch1");
        setInput(_val, input(_val) <= 8 ? input(_val) + 1 : 0);
        putSprite(ov::wheel0 + _val, 10 * _val + input(_val));
        checkAns();
    }
    void checkAns() {
        if (!answerRight()) return;  // a wrong code changes nothing
        solveAndMove(PlaceNo::chestCompartment, [this] {
            for (int k = 0; k < 4; ++k) hideTap(tap::wheel0 + k);
        });
    }
    void putSprite(int k, int n) {  // sprite n on overlay k
        if (n < 0 || n >= static_cast<int>(bgDiffsImg.size())) return;
        if (auto* d = overlay(k)) d->setSprite(bgDiffsImg[n]);
    }
};
ESCAPE_PLACE(place21)
