// The cabinet: five steps in one view. Item 5 completes the keypad (own flag
// 1); six presses of its four keys are judged (2, then to place 38); item 7
// powers the board of twelve panels (3); the first three panels of an
// attempt are judged (4, then to place 11).
#include "engine/log.h"
#include "places/Place.h"

class place10 : public Place {
    ESCAPE_SCRIPT_CLASS(place10)
    place10() : Place({.no = 10, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 18}) {
        tap(0, [this] { gimmick1(1); });
        tapRange(1, 3, [this](int i) { gimmick2(i + 1); });
        tap(4, [this] { gimmick3(); });
        tapRange(5, 16, [this](int i) { gimmick4(i - 4); });
    }

    std::vector<int> btnAns = std::vector<int>(6, 0);
    std::vector<int> panelAns = std::vector<int>(3, 0);

private:
    static constexpr int kEntries = 6, kPanels = 12, kJudged = 3;
    std::vector<int> inputNums = std::vector<int>(6, 0);
    int inputCnt = 0;
    std::vector<int> inputPanelNums = std::vector<int>(12, 0);
    int inputPanelCnt = 0;

    void bindOwn(eng::Bindings& b) override {
        b.field("btnAns", btnAns);
        b.field("inputNums", inputNums);
        b.watch("inputCnt", inputCnt);
        b.field("panelAns", panelAns);
        b.field("inputPanelNums", inputPanelNums);
        b.watch("inputPanelCnt", inputPanelCnt);
    }

    void visibility() override {
        showTap(0);
        for (int i = 1; i <= 16; ++i) hideTap(i);
        for (int i = 0; i <= 17; ++i) hideOverlay(i);
        if (placeFlagNo == 3) {
            showOverlay(5);
            enablePanelBtns();
        } else if (placeFlagNo == 2) {
            for (int i = 1; i <= 4; ++i) showOverlay(i);
            showTap(4);
        } else if (placeFlagNo == 1) {
            showOverlay(0);
            for (int i = 1; i <= 3; ++i) showTap(i);
        }
        inputCnt = 0;
        std::fill(inputNums.begin(), inputNums.end(), 0);
        inputPanelCnt = 0;
        std::fill(inputPanelNums.begin(), inputPanelNums.end(), 0);
        warnIfShort(inputNums, btnAns, kEntries, "inputNums", warned_);
        warnIfShort(inputPanelNums, panelAns, kPanels, "inputPanelNums", panelWarned_);
    }

    // ---- the keypad

    void gimmick1(int _val) {  // tap area 0: the socket for item 5, then key 1
        if (placeFlagNo == 1) {
            press(_val);
        } else if (placeFlagNo == 0 && selectedIs(5)) {
            playSE("go-piece1");
            useItem(5);
            setOwnFlag(1);
            if (bgDiffs.size() > 0 && !bgDiffs[0].shownInTree()) showOverlay(0);
            for (int i = 1; i <= 3; ++i) showTap(i);
        }
    }

    void gimmick2(int _val) { press(_val); }  // keys 2..4

    void press(int _val) {
        playSE("switch1");
        disableBtns();
        showOverlay(_val);
        if (inputCnt >= 0 && inputCnt < static_cast<int>(inputNums.size())) inputNums[inputCnt] = _val;
        if (inputCnt == kEntries - 1) {
            inputCnt = 0;
            checkAns();
            return;
        }
        ++inputCnt;
        startDelay("StartDelay2", 0.1f, [this] { StartDelay2(); });
    }

    void StartDelay2() {
        for (int i = 1; i <= 4; ++i) hideOverlay(i);
        enableBtns();
    }

    void checkAns() {
        if (matches(inputNums, btnAns, kEntries) == kEntries) {
            setOwnFlag(2);
            playSE("correct2");
            for (int i = 1; i <= 4; ++i) showOverlay(i);
            startDelay("StartDelay", 1.0f, [this] { moveTo(38); });
            return;
        }
        std::fill(inputNums.begin(), inputNums.end(), 0);
        startDelay("StartDelay2", 0.1f, [this] { StartDelay2(); });
    }

    // ---- the item-7 spot

    void gimmick3() {
        if (placeFlagNo != 2 || !selectedIs(7)) return;
        playSE("go-piece1");
        useItem(7);
        setOwnFlag(3);
        for (int i = 1; i <= 4; ++i) hideOverlay(i);
        showOverlay(5);
        hideTap(4);
        enablePanelBtns();
    }

    // ---- the panel board

    void gimmick4(int _val) {  // panel _val
        playSE("switch1");
        disablePanelBtns();
        showOverlay(_val + 5);
        if (inputPanelCnt >= 0 && inputPanelCnt < static_cast<int>(inputPanelNums.size()))
            inputPanelNums[inputPanelCnt] = _val;
        if (inputPanelCnt == kJudged - 1) checkPanelAns();
        ++inputPanelCnt;
        startDelay("StartDelay4", 0.2f, [this] { StartDelay4(); });
    }

    void checkPanelAns() {
        if (matches(inputPanelNums, panelAns, kPanels) == kJudged) {
            setOwnFlag(4);
            playSE("correct2");
            startDelay("StartDelay3", 1.0f, [this] { moveTo(11); });
            return;
        }
        // A wrong order stays lit: the attempt ends only when all twelve are lit.
        startDelay("StartDelay4", 0.1f, [this] { StartDelay4(); });
    }

    // Several may be pending at once; each decides by the count when it runs,
    // so the board goes dark exactly once, after the twelfth panel.
    void StartDelay4() {
        if (inputPanelCnt == kPanels) {
            inputPanelCnt = 0;
            for (int i = 6; i <= 17; ++i) hideOverlay(i);
            enablePanelBtns();
            return;
        }
        for (int p = 1; p <= kPanels; ++p)
            if (5 + p < static_cast<int>(bgDiffs.size()) && !bgDiffs[5 + p].shownInTree()) showTap(4 + p);
    }

    void disableBtns() const {
        for (int i = 0; i <= 3; ++i) hideTap(i);
    }
    void enableBtns() const {
        for (int i = 0; i <= 3; ++i) showTap(i);
    }
    void disablePanelBtns() const {
        for (int i = 5; i <= 16; ++i) hideTap(i);
    }
    void enablePanelBtns() const {
        for (int i = 5; i <= 16; ++i) showTap(i);
    }

    // ---- lock input (to be replaced by the shared lock mechanism)
    bool warned_ = false, panelWarned_ = false;
    // Entries past the end of a short input are dropped and that half of the
    // lock can never be solved; said once.
    void warnIfShort(const std::vector<int>& input, const std::vector<int>& ans, int entries, const char* name,
                     bool& warned) const {
        size_t need = std::max(ans.size(), static_cast<size_t>(entries));
        if (warned || input.size() >= need) return;
        warned = true;
        eng::logWarning(std::string(typeName()) + ": " + name + " has " + std::to_string(input.size()) +
                        " entries, fewer than " + std::to_string(need) + "; the lock cannot be solved");
    }
    static int matches(const std::vector<int>& input, const std::vector<int>& ans, int entries) {
        if (input.size() < std::max(ans.size(), static_cast<size_t>(entries))) return -1;
        int n = 0;
        for (size_t k = 0; k < ans.size(); ++k) n += input[k] == ans[k];
        return n;
    }

public:
    void validate(std::vector<std::string>& problems) const override {
        Place::validate(problems);
        std::string me = typeName();
        auto n = [](size_t v) { return std::to_string(v); };
        if (btnAns.size() != kEntries)
            problems.push_back(me + ": btnAns has " + n(btnAns.size()) + " entries; the keypad judges 6 presses");
        for (size_t k = 0; k < btnAns.size(); ++k)
            if (btnAns[k] < 1 || btnAns[k] > 4)
                problems.push_back(me + ": btnAns[" + n(k) + "] is " + std::to_string(btnAns[k]) + ", not a key (1..4)");
        if (panelAns.size() != kJudged)
            problems.push_back(me + ": panelAns has " + n(panelAns.size()) + " entries; the board judges 3 panels");
        std::vector<bool> seen(kPanels + 1, false);
        for (size_t k = 0; k < panelAns.size(); ++k) {
            int v = panelAns[k];
            if (v < 1 || v > kPanels) {
                problems.push_back(me + ": panelAns[" + n(k) + "] is " + std::to_string(v) + ", not a panel (1..12)");
                continue;
            }
            if (seen[v]) problems.push_back(me + ": panelAns asks for panel " + std::to_string(v) + " twice; a lit panel cannot be pressed again");
            seen[v] = true;
        }
        size_t need = std::max(btnAns.size(), static_cast<size_t>(kEntries));
        if (inputNums.size() < need)
            problems.push_back(me + ": inputNums has " + n(inputNums.size()) + " entries, needs " + n(need));
        need = std::max(panelAns.size(), static_cast<size_t>(kPanels));
        if (inputPanelNums.size() < need)
            problems.push_back(me + ": inputPanelNums has " + n(inputPanelNums.size()) + " entries, needs " + n(need));
    }
};
ESCAPE_PLACE(place10)
