// The toy cannon: four keys, each pressed at most once per attempt, so an
// attempt is an order of the four. The right order (own flag 1) brings out
// the muzzle a second later; item 9 fired from it (own flag 2) leads to place 7.
#include "engine/log.h"
#include "places/CodeLock.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p34;

class place34 : public CodeLock {
    ESCAPE_SCRIPT_CLASS(place34)
    place34()
        : CodeLock({.no = PlaceNo::cannon, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 6},
                   {.ansLen = 4, .inputLen = 4, .required = 4, .lo = 1, .hi = 4}) {
        tapRange(tap::key1, tap::key4, [this](int i) { gimmick1(i - tap::key1 + 1); });
        tap(tap::muzzle, [this] { gimmick2(); });
    }

private:
    static constexpr int kEntries = 4;
    int inputCnt = 0;

    void bindLock(eng::Bindings& b) override { b.watch("inputCnt", inputCnt); }

    void visibility() override {
        for (int k = ov::key1Lit; k <= ov::smoke; ++k) hideOverlay(k);
        for (int i = tap::key1; i <= tap::muzzle; ++i) hideTap(i);
        if (placeFlagNo == 1) {
            showOverlay(ov::muzzle);
            showTap(tap::muzzle);
        } else if (placeFlagNo == 0) {
            enableBtns();
        }
        inputCnt = 0;
        clearInput();
    }

    void gimmick1(int _val) {  // key _val
        if (placeFlagNo != 0) return;
        playSE("switch1");
        disableBtns();
        showOverlay(ov::key1Lit + _val - 1);
        setInput(inputCnt, _val);
        if (inputCnt == kEntries - 1) checkAns();
        ++inputCnt;
        if (inputCnt <= kEntries - 1) startDelay("StartDelay2", 0.1f, [this] { StartDelay2(); });
    }

    void StartDelay2() {
        eng::logLine("inputCnt:" + std::to_string(inputCnt));
        if (inputCnt == kEntries) {
            inputCnt = 0;
            for (int k = ov::key1Lit; k <= ov::key4Lit; ++k) hideOverlay(k);
            clearInput();
            enableBtns();
            return;
        }
        // A lit key stays untappable until the attempt ends.
        for (int k = 0; k < kEntries; ++k)
            if (ov::key1Lit + k < static_cast<int>(bgDiffs.size()) && !bgDiffs[ov::key1Lit + k].shownInTree())
                showTap(tap::key1 + k);
    }

    void checkAns() {
        if (answerRight()) {
            // The four keys stay lit; a second later the muzzle comes out.
            solve(1, {}, "StartDelay", [this] {
                showOverlay(ov::muzzle);
                showTap(tap::muzzle);
            });
            return;
        }
        wrongCode();
        startDelay("StartDelay2", 0.1f, [this] { StartDelay2(); });
    }

    void gimmick2() {  // the muzzle: fire item 9
        if (placeFlagNo != 1 || !selectedIs(Item::cannonball)) return;
        playSE("cannon2");
        useItem(Item::cannonball);
        setOwnFlag(2);
        hideTap(tap::muzzle);
        showOverlay(ov::smoke);
        startDelay("StartDelay3", 1.0f, [this] { moveTo(PlaceNo::hole); });
    }

    void enableBtns() const {
        for (int i = tap::key1; i <= tap::key4; ++i) showTap(i);
    }
    void disableBtns() const {
        for (int i = tap::key1; i <= tap::key4; ++i) hideTap(i);
    }

    // A key asked for twice could never be entered: each enters once per attempt.
    void validateLock(std::vector<std::string>& problems) const override {
        std::vector<bool> seen(kEntries + 1, false);
        for (int v : btnAns) {
            if (v < 1 || v > kEntries) continue;  // reported as out of range
            if (seen[static_cast<size_t>(v)])
                problems.push_back(std::string(typeName()) + ": btnAns asks for key " + std::to_string(v) +
                                   " twice; a key enters once per attempt");
            seen[static_cast<size_t>(v)] = true;
        }
    }
};
ESCAPE_PLACE(place34)
