// The digit lock on the chest's side: four wheels 0..9, there only once the
// chest has been opened from the front or the side (flag 19 or 20); solved,
// it leads into the side compartment (place 22).
#include "places/CodeLock.h"

class place21 : public CodeLock {
    ESCAPE_SCRIPT_CLASS(place21)
    place21()
        : CodeLock({.no = 21, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Pool, .overlayCount = 40},
                   {.ansLen = 4, .inputLen = 4, .required = 4, .lo = 0, .hi = 9}) {
        tapRange(0, 3, [this](int i) { gimmick1(i); });
    }

private:
    bool uncovered() const { return flag(19) > 0 || flag(20) > 0; }
    std::string backgroundName() const override { return uncovered() ? "place21a" : "place21"; }
    void extraSprites(std::vector<std::string>& s) const override { s.push_back("place21a"); }
    void visibility() override {
        for (int k = 0; k < 4; ++k) {
            hideTap(k);
            hideOverlay(k);
        }
        if (flag(19) <= 0 && flag(20) <= 0) return;
        if (placeFlagNo == 0) {
            for (int k = 0; k < 4; ++k) {
                showTap(k);
                showOverlay(k);
            }
            clearInput();
        }
        for (int k = 0; k < 4; ++k) putSprite(k, 10 * k + input(k));
    }
    void gimmick1(int _val) {
        if (placeFlagNo != 0) return;
        playSE("switch1");
        setInput(_val, input(_val) <= 8 ? input(_val) + 1 : 0);
        putSprite(_val, 10 * _val + input(_val));
        checkAns();
    }
    void checkAns() {
        if (!answerRight()) return;  // a wrong code changes nothing
        solveAndMove(22, [this] {
            for (int k = 0; k < 4; ++k) hideTap(k);
        });
    }
    void putSprite(int ov, int n) {
        if (n < 0 || n >= static_cast<int>(bgDiffsImg.size())) return;
        if (auto* d = overlay(ov)) d->setSprite(bgDiffsImg[n]);
    }
};
ESCAPE_PLACE(place21)
