// The cabinet knob: each tap turns it 30 degrees left (entry 1) or right
// (entry 2); after 13 turns the sequence is judged. Solved, the cabinet
// opens (place 38). The knob's angle is never saved.
#include "places/CodeLock.h"

class place11 : public CodeLock {
    ESCAPE_SCRIPT_CLASS(place11)
    place11()
        : CodeLock({.no = 11, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 3},
                   {.ansLen = 13, .inputLen = 13, .required = 13, .lo = 1, .hi = 2}) {
        tap(0, [this] { gimmick1(1); });
        tap(1, [this] { gimmick1(2); });
    }

    int inputCnt = 0;

private:
    void bindLock(eng::Bindings& b) override { b.watch("inputCnt", inputCnt); }
    void visibility() override {
        showTap(0);
        showTap(1);
        hideOverlay(0);
        hideOverlay(1);
        showOverlay(2);
        if (placeFlagNo > 0) {
            hideTap(0);
            hideTap(1);
        }
        inputCnt = 0;
        clearInput();
        if (eng::SceneObject k = knob()) k.setRotation(0);
    }
    eng::SceneObject knob() const { return bgDiffs.size() > 2 ? bgDiffs[2] : eng::SceneObject(); }
    void gimmick1(int _val) {
        if (placeFlagNo != 0) return;
        playSE("switch1");
        hideTap(0);
        hideTap(1);
        showOverlay(_val - 1);
        setInput(inputCnt, _val);
        if (eng::SceneObject k = knob()) k.setRotation(k.rotation() + (_val == 1 ? 30.0f : -30.0f));
        if (inputCnt == 12) {
            inputCnt = 0;
            checkAns();
            return;
        }
        ++inputCnt;
        startDelay("StartDelay2", 0.03f, [this] { StartDelay2(); });
    }
    void StartDelay2() {
        hideOverlay(0);
        hideOverlay(1);
        showTap(0);
        showTap(1);
    }
    void checkAns() {
        if (answerRight()) {
            solveAndMove(38, [this] {
                hideOverlay(0);
                hideOverlay(1);
            });
            return;
        }
        clearInput();
        startDelay("StartDelay2", 0.03f, [this] { StartDelay2(); });
    }
};
ESCAPE_PLACE(place11)
