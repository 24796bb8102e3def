// The cabinet: five steps in one view. Item 5 completes the keypad (own flag
// 1); six presses of its four keys are judged (2, then to place 38); item 7
// powers the board of twelve panels (3); the first three panels of an
// attempt are judged (4, then to place 11).
#include "places/CodeLock.h"
#include "places/PlaceNames.h"
#include "sound/SoundCue.h"
#include "save/Flags.h"

using namespace p10;

class place10 : public CodeLock {
    ESCAPE_SCRIPT_CLASS(place10)
    place10()
        : CodeLock({.no = PlaceNo::cabinet, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 18},
                   {.ansLen = 6, .inputLen = 6, .required = 6, .lo = 1, .hi = 4}) {
        tap(tap::key1, [this] { gimmick1(1); });
        tapRange(tap::key2, tap::key4, [this](int i) { gimmick2(i - tap::key1 + 1); });
        tap(tap::battery, [this] { gimmick3(); });
        tapRange(tap::panel1, tap::panel12, [this](int i) { gimmick4(i - tap::panel1 + 1); });
    }

    std::vector<int> panelAns = std::vector<int>(3, 0);

private:
    static constexpr int kEntries = 6, kPanels = 12, kJudged = 3;
    int inputCnt = 0;
    std::vector<int> inputPanelNums = std::vector<int>(12, 0);
    int inputPanelCnt = 0;

    void bindLock(eng::Bindings& b) override {
        b.watch("inputCnt", inputCnt);
        b.field("panelAns", panelAns);
        b.field("inputPanelNums", inputPanelNums);
        b.watch("inputPanelCnt", inputPanelCnt);
    }

    void visibility() override {
        showTap(tap::key1);
        for (int i = tap::key2; i <= tap::panel12; ++i) hideTap(i);
        for (int k = ov::capFitted; k <= ov::panel12Lit; ++k) hideOverlay(k);
        if (placeFlagNo == 3) {
            showOverlay(ov::boardLit);
            enablePanelBtns();
        } else if (placeFlagNo == 2) {
            for (int k = ov::key1Down; k <= ov::key4Down; ++k) showOverlay(k);
            showTap(tap::battery);
        } else if (placeFlagNo == 1) {
            showOverlay(ov::capFitted);
            for (int i = tap::key2; i <= tap::key4; ++i) showTap(i);
        }
        inputCnt = 0;
        clearInput();
        inputPanelCnt = 0;
        clear(inputPanelNums);
    }

    // ---- the keypad

    void gimmick1(int _val) {  // key 1's place: the socket for item 5, then the key
        if (placeFlagNo == 1) {
            press(_val);
        } else if (placeFlagNo == 0 && selectedIs(Item::redCap)) {
            playSE("go-piece1");
            useItem(Item::redCap);
            setOwnFlag(1);
            if (static_cast<int>(bgDiffs.size()) > ov::capFitted && !bgDiffs[ov::capFitted].shownInTree())
                showOverlay(ov::capFitted);
            for (int i = tap::key2; i <= tap::key4; ++i) showTap(i);
        }
    }

    void gimmick2(int _val) { press(_val); }  // keys 2..4

    void press(int _val) {
        playSE("switch1");
        disableBtns();
        showOverlay(ov::key1Down + _val - 1);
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
        for (int k = ov::key1Down; k <= ov::key4Down; ++k) hideOverlay(k);
        enableBtns();
    }

    void checkAns() {
        if (answerRight()) {
            // All four keys light; the keypad stays hidden.
            solve(2, [this] { for (int k = ov::key1Down; k <= ov::key4Down; ++k) showOverlay(k); }, "StartDelay",
                  [this] { moveTo(PlaceNo::cabinetInside); });
            return;
        }
        wrongCode();
        startDelay("StartDelay2", 0.1f, [this] { StartDelay2(); });
    }

    // ---- the item-7 spot

    void gimmick3() {
        if (placeFlagNo != 2 || !selectedIs(Item::battery)) return;
        playSE("go-piece1");
        useItem(Item::battery);
        setOwnFlag(3);
        for (int k = ov::key1Down; k <= ov::key4Down; ++k) hideOverlay(k);
        showOverlay(ov::boardLit);
        hideTap(tap::battery);
        enablePanelBtns();
    }

    // ---- the panel board

    void gimmick4(int _val) {  // panel _val
        playSE("switch1");
        disablePanelBtns();
        showOverlay(ov::panel1Lit + _val - 1);
        put(inputPanelNums, inputPanelCnt, _val);
        if (inputPanelCnt == kJudged - 1) checkPanelAns();
        ++inputPanelCnt;
        startDelay("StartDelay4", 0.2f, [this] { StartDelay4(); });
    }

    void checkPanelAns() {
        if (panelsRight()) {
            solve(4, {}, "StartDelay3", [this] { moveTo(PlaceNo::cabinetKnob); });
            return;
        }
        // A wrong order stays lit: the attempt ends only when all twelve are
        // lit. The red flash says so now, as on the other locks.
        SoundCue::Show("wrong");
        startDelay("StartDelay4", 0.1f, [this] { StartDelay4(); });
    }

    // Only the first three panels of an attempt are judged. The input is made
    // to hold all twelve (--validate says so), but a shorter one that holds
    // the judged three still works: what does not fit is not stored.
    bool panelsRight() { return codeRight(inputPanelNums, panelAns, kJudged, "inputPanelNums", "panelAns"); }

    // Several may be pending at once; each decides by the count when it runs,
    // so the board goes dark exactly once, after the twelfth panel.
    void StartDelay4() {
        if (inputPanelCnt == kPanels) {
            inputPanelCnt = 0;
            for (int k = ov::panel1Lit; k <= ov::panel12Lit; ++k) hideOverlay(k);
            enablePanelBtns();
            return;
        }
        for (int q = 0; q < kPanels; ++q)
            if (ov::panel1Lit + q < static_cast<int>(bgDiffs.size()) && !bgDiffs[ov::panel1Lit + q].shownInTree())
                showTap(tap::panel1 + q);
    }

    void disableBtns() const {
        for (int i = tap::key1; i <= tap::key4; ++i) hideTap(i);
    }
    void enableBtns() const {
        for (int i = tap::key1; i <= tap::key4; ++i) showTap(i);
    }
    void disablePanelBtns() const {
        for (int i = tap::panel1; i <= tap::panel12; ++i) hideTap(i);
    }
    void enablePanelBtns() const {
        for (int i = tap::panel1; i <= tap::panel12; ++i) showTap(i);
    }

    void validateLock(std::vector<std::string>& problems) const override {
        std::string me = std::string(typeName()) + ": ";
        validateCode(problems, panelAns, "panelAns", nullptr, "", kJudged, 1, kPanels);
        // The input holds every panel an attempt lights, not only the judged ones.
        size_t need = std::max(panelAns.size(), static_cast<size_t>(kPanels));
        if (inputPanelNums.size() < need)
            problems.push_back(me + "inputPanelNums has " + std::to_string(inputPanelNums.size()) +
                               " entries, needs at least " + std::to_string(need));
        // A lit panel cannot be pressed again in the same attempt.
        std::vector<bool> seen(kPanels + 1, false);
        for (int v : panelAns) {
            if (v < 1 || v > kPanels) continue;  // reported as out of range
            if (seen[static_cast<size_t>(v)])
                problems.push_back(me + "panelAns asks for panel " + std::to_string(v) +
                                   " twice; a lit panel cannot be pressed again");
            seen[static_cast<size_t>(v)] = true;
        }
    }
};
ESCAPE_PLACE(place10)
