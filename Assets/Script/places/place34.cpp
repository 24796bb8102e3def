// The toy cannon: four keys, each pressed at most once per attempt, so an
// attempt is an order of the four. The right order (own flag 1) brings out
// the muzzle a second later; item 9 fired from it (own flag 2) leads to place 7.
#include "engine/log.h"
#include "places/Place.h"

class place34 : public Place {
    ESCAPE_SCRIPT_CLASS(place34)
    place34() : Place({.no = 34, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 6}) {
        tapRange(0, 3, [this](int i) { gimmick1(i + 1); });
        tap(4, [this] { gimmick2(); });
    }

    std::vector<int> btnAns = std::vector<int>(4, 0);

private:
    static constexpr int kEntries = 4;
    std::vector<int> inputNums = std::vector<int>(4, 0);
    int inputCnt = 0;

    void bindOwn(eng::Bindings& b) override {
        b.field("btnAns", btnAns);
        b.field("inputNums", inputNums);
        b.watch("inputCnt", inputCnt);
    }

    void visibility() override {
        for (int i = 0; i <= 5; ++i) hideOverlay(i);
        for (int i = 0; i <= 4; ++i) hideTap(i);
        if (placeFlagNo == 1) {
            showOverlay(4);
            showTap(4);
        } else if (placeFlagNo == 0) {
            enableBtns();
        }
        inputCnt = 0;
        clearInput();
        warnIfShort();
    }

    void gimmick1(int _val) {  // key _val
        if (placeFlagNo != 0) return;
        playSE("switch1");
        disableBtns();
        showOverlay(_val - 1);
        enter(_val);
        if (inputCnt == kEntries - 1) checkAns();
        ++inputCnt;
        if (inputCnt <= kEntries - 1) startDelay("StartDelay2", 0.1f, [this] { StartDelay2(); });
    }

    void StartDelay2() {
        eng::logLine("inputCnt:" + std::to_string(inputCnt));
        if (inputCnt == kEntries) {
            inputCnt = 0;
            for (int i = 0; i <= 3; ++i) hideOverlay(i);
            clearInput();
            enableBtns();
            return;
        }
        // A lit key stays untappable until the attempt ends.
        for (int k = 0; k <= 3; ++k)
            if (k < static_cast<int>(bgDiffs.size()) && !bgDiffs[k].shownInTree()) showTap(k);
    }

    void checkAns() {
        if (matches() == kEntries) {
            setOwnFlag(1);
            playSE("correct2");
            startDelay("StartDelay", 1.0f, [this] {
                showOverlay(4);
                showTap(4);
            });
            return;
        }
        clearInput();
        startDelay("StartDelay2", 0.1f, [this] { StartDelay2(); });
    }

    void gimmick2() {  // the muzzle: fire item 9
        if (placeFlagNo != 1 || !selectedIs(9)) return;
        playSE("cannon2");
        useItem(9);
        setOwnFlag(2);
        hideTap(4);
        showOverlay(5);
        startDelay("StartDelay3", 1.0f, [this] { moveTo(7); });
    }

    void enableBtns() const {
        for (int i = 0; i <= 3; ++i) showTap(i);
    }
    void disableBtns() const {
        for (int i = 0; i <= 3; ++i) hideTap(i);
    }

    // ---- lock input (to be replaced by the shared lock mechanism)
    bool warned_ = false;
    // Entries past the end of a short inputNums are dropped and the lock can
    // never be solved; said once.
    void warnIfShort() {
        size_t need = std::max(btnAns.size(), static_cast<size_t>(kEntries));
        if (warned_ || inputNums.size() >= need) return;
        warned_ = true;
        eng::logWarning(std::string(typeName()) + ": inputNums has " + std::to_string(inputNums.size()) +
                        " entries, fewer than " + std::to_string(need) + "; the lock cannot be solved");
    }
    void enter(int v) {
        if (inputCnt >= 0 && inputCnt < static_cast<int>(inputNums.size())) inputNums[inputCnt] = v;
    }
    void clearInput() { std::fill(inputNums.begin(), inputNums.end(), 0); }
    int matches() const {
        if (inputNums.size() < std::max(btnAns.size(), static_cast<size_t>(kEntries))) return -1;
        int n = 0;
        for (size_t k = 0; k < btnAns.size(); ++k) n += inputNums[k] == btnAns[k];
        return n;
    }

public:
    void validate(std::vector<std::string>& problems) const override {
        Place::validate(problems);
        std::string me = typeName();
        auto n = [](size_t v) { return std::to_string(v); };
        if (btnAns.size() != kEntries)
            problems.push_back(me + ": btnAns has " + n(btnAns.size()) + " entries; an attempt is an order of the 4 keys");
        std::vector<bool> seen(kEntries + 1, false);
        for (size_t k = 0; k < btnAns.size(); ++k) {
            int v = btnAns[k];
            if (v < 1 || v > kEntries) {
                problems.push_back(me + ": btnAns[" + n(k) + "] is " + std::to_string(v) + ", not a key (1..4)");
                continue;
            }
            if (seen[v]) problems.push_back(me + ": btnAns asks for key " + std::to_string(v) + " twice; a key enters once per attempt");
            seen[v] = true;
        }
        size_t need = std::max(btnAns.size(), static_cast<size_t>(kEntries));
        if (inputNums.size() < need)
            problems.push_back(me + ": inputNums has " + n(inputNums.size()) + " entries, needs " + n(need));
    }
};
ESCAPE_PLACE(place34)
