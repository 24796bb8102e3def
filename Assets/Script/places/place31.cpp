// The red box's keypad: three keys, of which key 2 is missing until item 4 is
// fitted (own flag 1). Seven presses are judged; the right seven open the
// box (own flag 2) and lead to place 32.
#include "engine/log.h"
#include "places/Place.h"

class place31 : public Place {
    ESCAPE_SCRIPT_CLASS(place31)
    place31() : Place({.no = 31, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 6}) {
        tap(0, [this] { gimmick1(); });
        tapRange(1, 3, [this](int i) { gimmick2(i); });
    }

    std::vector<int> btnAns = std::vector<int>(7, 0);

private:
    static constexpr int kEntries = 7, kKeys = 3;
    std::vector<int> inputNums = std::vector<int>(7, 0);
    int inputCnt = 0;

    void bindOwn(eng::Bindings& b) override {
        b.field("btnAns", btnAns);
        b.field("inputNums", inputNums);
        b.watch("inputCnt", inputCnt);
    }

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
        warnIfShort();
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
        enter(_val);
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
        if (matches() == kEntries) {
            setOwnFlag(2);
            playSE("correct2");
            startDelay("StartDelay", 1.0f, [this] { moveTo(32); });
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
            problems.push_back(me + ": btnAns has " + n(btnAns.size()) + " entries; the keypad judges 7 presses");
        for (size_t k = 0; k < btnAns.size(); ++k)
            if (btnAns[k] < 1 || btnAns[k] > kKeys)
                problems.push_back(me + ": btnAns[" + n(k) + "] is " + std::to_string(btnAns[k]) + ", not a key (1..3)");
        size_t need = std::max(btnAns.size(), static_cast<size_t>(kEntries));
        if (inputNums.size() < need)
            problems.push_back(me + ": inputNums has " + n(inputNums.size()) + " entries, needs " + n(need));
    }
};
ESCAPE_PLACE(place31)
