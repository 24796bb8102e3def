// The safe: three wheels 0..7 that only three buttons turn, each button all
// three wheels by its own amounts (SafeWheels.h). The buttons work once the
// switch box (place 26) is on (Flag::switchBox = 2); solved, the safe opens (place 3).
#include <string>

#include "places/CodeLock.h"
#include "places/PlaceNames.h"
#include "places/SafeWheels.h"
#include "save/Flags.h"

using namespace p25;

class place25 : public CodeLock {
    ESCAPE_SCRIPT_CLASS(place25)
    place25()
        : CodeLock({.no = PlaceNo::safe, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Pool, .overlayCount = 27},
                   {.ansLen = 3, .inputLen = 3, .required = 3, .lo = 0, .hi = 7}) {
        tap(tap::switchbox, [this] { gimmick1(); });
        tapRange(tap::button1, tap::button3, [this](int i) { gimmick2(i - tap::button1); });
    }

private:
    static constexpr int kWheels = safewheels::kWheels, kValues = safewheels::kValues;
    static constexpr int kLeverSprite = kWheels * kValues;  // then the lever at 2, then the safe open

    void visibility() override {
        showTap(tap::switchbox);
        for (int i = tap::button1; i <= tap::button3; ++i) hideTap(i);
        for (int w = 0; w < kWheels; ++w) putSprite(ov::wheel0 + w, kValues * w);
        // The lever handle in the switch box, as the box's close-up has it,
        // and the safe open once solved (the wheels under it are back at 0).
        putSprite(ov::leverAt1, kLeverSprite);
        putSprite(ov::leverAt2, kLeverSprite + 1);
        putSprite(ov::open, kLeverSprite + 2);
        for (int k : {ov::leverAt1, ov::leverAt2, ov::open}) hideOverlay(k);
        if (flag(Flag::switchBox) == 1) showOverlay(ov::leverAt1);
        if (flag(Flag::switchBox) == 2) showOverlay(ov::leverAt2);
        if (placeFlagNo > 0) showOverlay(ov::open);
        if (flag(Flag::switchBox) == 2 && placeFlagNo == 0) {
            hideTap(tap::switchbox);
            for (int i = tap::button1; i <= tap::button3; ++i) showTap(i);
        }
        clearInput();
    }
    void gimmick1() { moveTo(PlaceNo::switchBox); }
    void gimmick2(int _val) {
        playSE("doorknob1");
        for (int i = tap::button1; i <= tap::button3; ++i) hideTap(i);
        for (int w = 0; w < kWheels; ++w) setInput(w, safewheels::turned(input(w), _val, w));
        for (int w = 0; w < kWheels; ++w) putSprite(ov::wheel0 + w, kValues * w + input(w));
        checkAns();
    }
    void checkAns() {
        if (answerRight()) {
            solveAndMove(PlaceNo::south);
            return;
        }
        for (int i = tap::button1; i <= tap::button3; ++i) showTap(i);
    }
    void putSprite(int k, int n) {  // sprite n on overlay k
        if (n < 0 || n >= static_cast<int>(bgDiffsImg.size())) return;
        if (auto* d = overlay(k)) d->setSprite(bgDiffsImg[n]);
    }
    // Only the positions the buttons can reach from (0, 0, 0) can be shown.
    void validateLock(std::vector<std::string>& problems) const override {
        if (btnAns.size() != kWheels) return;
        for (int v : btnAns)
            if (v < 0 || v >= kValues) return;  // reported as out of range
        if (!safewheels::pressesShowing(btnAns))
            problems.push_back(std::string(typeName()) + ": btnAns " + std::to_string(btnAns[0]) + " " +
                               std::to_string(btnAns[1]) + " " + std::to_string(btnAns[2]) +
                               " cannot be reached by the buttons (wheel 0 + wheel 2 must be even)");
    }
};
ESCAPE_PLACE(place25)
