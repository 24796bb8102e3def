// The cabinet knob: each tap turns it 30 degrees left (entry 1) or right
// (entry 2); after 13 turns the sequence is judged. Solved, the cabinet
// opens (place 38). The knob's angle is never saved.
#include "places/CodeLock.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p11;

// A tap hides both tap areas, lights its side, stores its entry and turns the knob. StartDelay2
// then puts the lights out and shows the areas again, so a second tap cannot land in between. The
// last entry goes to checkAns instead, which either solves the lock or reports a wrong code and
// leaves reopening to StartDelay2. visibility() resets count, input and angle together, so they
// start in step.
class place11 : public CodeLock {
    ESCAPE_SCRIPT_CLASS(place11)
    place11()
        : CodeLock({.no = PlaceNo::cabinetKnob, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 3},
                   {.ansLen = 13, .inputLen = 13, .required = 13, .lo = 1, .hi = 2}) {
        tap(tap::left, [this] { gimmick1(1); });
        tap(tap::right, [this] { gimmick1(2); });
    }

    int inputCnt = 0;

private:
    void bindLock(eng::Bindings& b) override { b.watch("inputCnt", inputCnt); }
    void visibility() override {
        showTap(tap::left);
        showTap(tap::right);
        hideOverlay(ov::leftLit);
        hideOverlay(ov::rightLit);
        showOverlay(ov::knob);
        if (placeFlagNo > 0) {
            hideTap(tap::left);
            hideTap(tap::right);
        }
        inputCnt = 0;
        clearInput();
        if (eng::SceneObject k = knob()) k.setRotation(0);
    }
    // Gives an empty object when the overlay list is too short to hold the knob; callers test it
    // before turning.
    eng::SceneObject knob() const {
        return static_cast<int>(bgDiffs.size()) > ov::knob ? bgDiffs[ov::knob] : eng::SceneObject();
    }
    void gimmick1(int _val) {
        if (placeFlagNo != 0) return;
        playSE("switch1");
        hideTap(tap::left);
        hideTap(tap::right);
        showOverlay(_val == 1 ? ov::leftLit : ov::rightLit);
        setInput(inputCnt, _val);
        // Turns add up across attempts: seven left and six right leave the knob at +30, and
        // checkAns does not turn it back.
        if (eng::SceneObject k = knob()) k.setRotation(k.rotation() + (_val == 1 ? 30.0f : -30.0f));
        // inputCnt is still the index just stored, so 12 means the thirteenth entry.
        if (inputCnt == 12) {
            inputCnt = 0;
            checkAns();
            return;
        }
        ++inputCnt;
        startDelay("StartDelay2", 0.03f, [this] { StartDelay2(); });
    }
    void StartDelay2() {
        hideOverlay(ov::leftLit);
        hideOverlay(ov::rightLit);
        showTap(tap::left);
        showTap(tap::right);
    }
    void checkAns() {
        if (answerRight()) {
            solveAndMove(PlaceNo::cabinetInside, [this] {
                hideOverlay(ov::leftLit);
                hideOverlay(ov::rightLit);
            });
            return;
        }
        wrongCode();
        startDelay("StartDelay2", 0.03f, [this] { StartDelay2(); });
    }
};
ESCAPE_PLACE(place11)
