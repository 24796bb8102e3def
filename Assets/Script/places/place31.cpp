// The red box's keypad: three keys, of which key 2 is missing until item 4 is
// fitted (own flag 1). Seven presses are judged; the right seven open the
// box (own flag 2) and lead to place 32.
#include "places/CodeLock.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p31;

// Collects a code one key press at a time. Each press hides the key taps, swaps in the pressed
// look and stores the key's number at inputCnt; StartDelay2() then restores the keys for the next
// press. The last press goes through checkAns(), which either solves the lock or ends in that same
// StartDelay2(). The own flag sets what can be tapped: the socket at 0, the keys at 1, nothing at
// 2.
class place31 : public CodeLock {
    ESCAPE_SCRIPT_CLASS(place31)
    place31()
        : CodeLock({.no = PlaceNo::redBoxKeypad, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 6},
                   {.ansLen = 7, .inputLen = 7, .required = 7, .lo = 1, .hi = 3}) {
        tap(tap::socket, [this] { gimmick1(); });
        tapRange(tap::key1, tap::key3, [this](int i) { gimmick2(i - tap::key1 + 1); });
    }

private:
    static constexpr int kEntries = 7;
    // Slot the next press fills, 0 to 6; visibility() resets it, so a half-entered code is
    // dropped.
    int inputCnt = 0;

    void bindLock(eng::Bindings& b) override { b.watch("inputCnt", inputCnt); }

    void visibility() override {
        for (int i = tap::socket; i <= tap::key3; ++i) hideTap(i);
        showOverlay(ov::key1);
        hideOverlay(ov::key2);
        showOverlay(ov::key3);
        for (int k = ov::key1Down; k <= ov::key3Down; ++k) hideOverlay(k);
        if (placeFlagNo == 0) {
            showTap(tap::socket);
        } else if (placeFlagNo == 1) {
            enableBtns();
            for (int k = ov::key1; k <= ov::key3; ++k) showOverlay(k);
        } else if (placeFlagNo == 2) {
            // Solved: all three keys show, but their taps stay hidden from the loop above.
            for (int k = ov::key1; k <= ov::key3; ++k) showOverlay(k);
        }
        inputCnt = 0;
        clearInput();
    }

    void gimmick1() {  // the item-4 spot: the missing key
        if (placeFlagNo != 0 || !selectedIs(Item::stripedCap)) return;
        playSE("go-piece1");
        useItem(Item::stripedCap);
        setOwnFlag(1);
        hideTap(tap::socket);
        enableBtns();
        showOverlay(ov::key2);
    }

    void gimmick2(int _val) {  // key _val
        playSE("switch1");
        // Hidden before the delay starts, so no second press lands while this key looks pressed.
        disableBtns();
        hideOverlay(ov::key1 + _val - 1);
        showOverlay(ov::key1Down + _val - 1);
        setInput(inputCnt, _val);
        if (inputCnt == kEntries - 1) {
            // Back to 0 before judging, so after a wrong code the next press fills slot 0, not
            // slot 7 past the end.
            inputCnt = 0;
            checkAns();
            return;
        }
        ++inputCnt;
        startDelay("StartDelay2", 0.1f, [this] { StartDelay2(); });
    }

    void StartDelay2() {
        // Redrawing all three is right even for key 2, since keys can be tapped only once it is
        // fitted.
        for (int k = ov::key1; k <= ov::key3; ++k) showOverlay(k);
        for (int k = ov::key1Down; k <= ov::key3Down; ++k) hideOverlay(k);
        enableBtns();
    }

    void checkAns() {
        if (answerRight()) {
            // The last key keeps its pressed look; the keypad stays hidden.
            solve(2, {}, "StartDelay", [this] { moveTo(PlaceNo::redBoxOpen); });
            return;
        }
        wrongCode();
        startDelay("StartDelay2", 0.1f, [this] { StartDelay2(); });
    }

    void enableBtns() const {
        for (int i = tap::key1; i <= tap::key3; ++i) showTap(i);
    }
    void disableBtns() const {
        for (int i = tap::key1; i <= tap::key3; ++i) hideTap(i);
    }
};
ESCAPE_PLACE(place31)
