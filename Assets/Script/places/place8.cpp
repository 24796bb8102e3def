// The letter lock of the chest: three wheels A..Z, judged after every turn;
// solved, it opens the chest (place 15).
#include "places/CodeLock.h"

class place8 : public CodeLock {
    ESCAPE_SCRIPT_CLASS(place8)
    place8()
        : CodeLock({.no = 8, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Pool, .overlayCount = 26},
                   {.ansLen = 3, .inputLen = 3, .required = 3, .lo = 0, .hi = 25}) {
        tapRange(0, 2, [this](int i) { gimmick1(i); });
    }

private:
    void visibility() override {
        for (int k = 0; k < 3; ++k) hideTap(k);
        if (placeFlagNo == 0) {
            for (int k = 0; k < 3; ++k) showTap(k);
            clearInput();
        }
        for (int k = 0; k < 3; ++k) putSprite(k, 0);
    }
    void gimmick1(int _val) {
        if (placeFlagNo != 0) return;
        playSE("switch1");
        for (int k = 0; k < 3; ++k) hideTap(k);
        setInput(_val, input(_val) <= 24 ? input(_val) + 1 : 0);
        putSprite(_val, input(_val));
        checkAns();
    }
    void checkAns() {
        if (answerRight()) {
            solveAndMove(15);
            return;
        }
        for (int k = 0; k < 3; ++k) showTap(k);
    }
    void putSprite(int ov, int n) {
        if (n < 0 || n >= static_cast<int>(bgDiffsImg.size())) return;
        if (auto* d = overlay(ov)) d->setSprite(bgDiffsImg[n]);
    }
};
ESCAPE_PLACE(place8)
