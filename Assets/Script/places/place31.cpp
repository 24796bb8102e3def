// The red box's keypad: three keys, of which key 2 is missing until item 4 is
// fitted (own flag 1). Seven presses are judged; the right seven open the
// box (own flag 2) and lead to place 32.
#include "places/CodeLock.h"

class place31 : public CodeLock {
    ESCAPE_SCRIPT_CLASS(place31)
    place31()
        : CodeLock({.no = 31, .ownFlag = OwnFlag::Cached, .ownFlagMax = 2, .overlays = Overlays::Each, .overlayCount = 6},
                   {.ansLen = 7, .inputLen = 7, .required = 7, .lo = 1, .hi = 3}) {
        tap(0, [this] { gimmick1(); });
        tapRange(1, 3, [this](int i) { gimmick2(i); });
    }

private:
    static constexpr int kEntries = 7;
    int inputCnt = 0;

    void bindLock(eng::Bindings& b) override { b.watch("inputCnt", inputCnt); }

    void visibility() override {
        for (int i = 0; i <= 3; ++i) hideTap(i);
        showOverlay(0);
        hideOverlay(1);
        showOverlay(2);
        for (int i = 3; i <= 5; ++i) hideOverlay(i);
        if (placeFlagNo == 0) {
            showTap(0);
        } else if (placeFlagNo == 1) {
            enableBtns();
            for (int i = 0; i <= 2; ++i) showOverlay(i);
        } else if (placeFlagNo == 2) {
            for (int i = 0; i <= 2; ++i) showOverlay(i);
        }
        inputCnt = 0;
        clearInput();
    }

    void gimmick1() {  // the item-4 spot: the missing key
        if (placeFlagNo != 0 || !selectedIs(4)) return;
        playSE("go-piece1");
        useItem(4);
        setOwnFlag(1);
        hideTap(0);
        enableBtns();
        showOverlay(1);
    }

    void gimmick2(int _val) {  // key _val
        playSE("switch1");
        disableBtns();
        hideOverlay(_val - 1);
        showOverlay(_val + 2);
        setInput(inputCnt, _val);
        if (inputCnt == kEntries - 1) {
            inputCnt = 0;
            checkAns();
            return;
        }
        ++inputCnt;
        startDelay("StartDelay2", 0.1f, [this] { StartDelay2(); });
    }

    void StartDelay2() {
        for (int i = 0; i <= 2; ++i) showOverlay(i);
        for (int i = 3; i <= 5; ++i) hideOverlay(i);
        enableBtns();
    }

    void checkAns() {
        if (answerRight()) {
            // The last key keeps its pressed look; the keypad stays hidden.
            solve(2, {}, "StartDelay", [this] { moveTo(32); });
            return;
        }
        clearInput();
        startDelay("StartDelay2", 0.1f, [this] { StartDelay2(); });
    }

    void enableBtns() const {
        for (int i = 1; i <= 3; ++i) showTap(i);
    }
    void disableBtns() const {
        for (int i = 1; i <= 3; ++i) hideTap(i);
    }
};
ESCAPE_PLACE(place31)
