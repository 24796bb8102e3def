// The letter lock of the chest: three wheels A..Z, judged after every turn;
// solved, it opens the chest (place 15).
#include "places/CodeLock.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p8;

class place8 : public CodeLock {
    ESCAPE_SCRIPT_CLASS(place8)
    place8()
        : CodeLock({.no = PlaceNo::letterLock, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Pool, .overlayCount = 26},
                   {.ansLen = 3, .inputLen = 3, .required = 3, .lo = 0, .hi = 25}) {
        // Subtracting tap::wheel0 gives the wheel's index, 0 to 2, which picks both its input and
        // its overlay.
        tapRange(tap::wheel0, tap::wheel2, [this](int i) { gimmick1(i - tap::wheel0); });
    }

private:
    void visibility() override {
        // Hidden first for every state, so once the flag is set no wheel can be tapped.
        for (int k = 0; k < 3; ++k) hideTap(tap::wheel0 + k);
        if (placeFlagNo == 0) {
            for (int k = 0; k < 3; ++k) showTap(tap::wheel0 + k);
            clearInput();
        }
        for (int k = 0; k < 3; ++k) putSprite(ov::wheel0 + k, 0);
    }
    void gimmick1(int _val) {
        if (placeFlagNo != 0) return;
        playSE("switch1");
        // No wheel takes a tap until checkAns shows them again, which it does only after a wrong
        // answer.
        for (int k = 0; k < 3; ++k) hideTap(tap::wheel0 + k);
        // Steps within 0..25: 24 becomes 25 (Z), and 25 wraps to 0 (A).
        setInput(_val, input(_val) <= 24 ? input(_val) + 1 : 0);
        putSprite(ov::wheel0 + _val, input(_val));
        checkAns();
    }
    void checkAns() {
        if (answerRight()) {
            solveAndMove(PlaceNo::panelChest);
            return;
        }
        for (int k = 0; k < 3; ++k) showTap(tap::wheel0 + k);
    }
    void putSprite(int k, int n) {  // sprite n on overlay k
        // An index without a loaded sprite leaves the overlay's picture as it was.
        if (n < 0 || n >= static_cast<int>(bgDiffsImg.size())) return;
        if (auto* d = overlay(k)) d->setSprite(bgDiffsImg[n]);
    }
};
ESCAPE_PLACE(place8)
