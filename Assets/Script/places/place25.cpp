// The safe: three wheels 0..7 that only three buttons turn, each button all
// three wheels by its own amounts. The buttons work once the switch box
// (place 26) is on (flag 26 = 2); solved, the safe opens (place 3).
#include <array>

#include "places/CodeLock.h"

class place25 : public CodeLock {
    ESCAPE_SCRIPT_CLASS(place25)
    place25()
        : CodeLock({.no = 25, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Pool, .overlayCount = 24},
                   {.ansLen = 3, .inputLen = 3, .required = 3, .lo = 0, .hi = 7}) {
        tap(0, [this] { gimmick1(); });
        tapRange(1, 3, [this](int i) { gimmick2(i - 1); });
    }

    // What each button adds to wheels 0, 1, 2 (modulo 8).
    static constexpr int kTurns[3][3] = {{1, 3, 3}, {2, 1, 2}, {1, 1, 1}};

private:
    void visibility() override {
        showTap(0);
        for (int k = 1; k <= 3; ++k) hideTap(k);
        for (int k = 0; k < 3; ++k) putSprite(k, 8 * k);
        if (flag(26) == 2 && placeFlagNo == 0) {
            hideTap(0);
            for (int k = 1; k <= 3; ++k) showTap(k);
        }
        clearInput();
    }
    void gimmick1() { moveTo(26); }
    void gimmick2(int _val) {
        playSE("doorknob1");
        for (int k = 1; k <= 3; ++k) hideTap(k);
        for (int w = 0; w < 3; ++w) setInput(w, ((input(w) + kTurns[_val][w]) % 8 + 8) % 8);
        for (int w = 0; w < 3; ++w) putSprite(w, 8 * w + input(w));
        checkAns();
    }
    void checkAns() {
        if (answerRight()) {
            solveAndMove(3);
            return;
        }
        for (int k = 1; k <= 3; ++k) showTap(k);
    }
    void putSprite(int ov, int n) {
        if (n < 0 || n >= static_cast<int>(bgDiffsImg.size())) return;
        if (auto* d = overlay(ov)) d->setSprite(bgDiffsImg[n]);
    }
    // Only the positions the buttons can reach from (0, 0, 0) can be shown.
    void validateLock(std::vector<std::string>& problems) const override {
        if (btnAns.size() != 3) return;
        for (int v : btnAns)
            if (v < 0 || v > 7) return;  // reported as out of range
        bool seen[8][8][8] = {};
        std::vector<std::array<int, 3>> todo = {{0, 0, 0}};
        seen[0][0][0] = true;
        while (!todo.empty()) {
            auto p = todo.back();
            todo.pop_back();
            for (const auto& t : kTurns) {
                std::array<int, 3> q = {(p[0] + t[0]) % 8, (p[1] + t[1]) % 8, (p[2] + t[2]) % 8};
                if (!seen[q[0]][q[1]][q[2]]) {
                    seen[q[0]][q[1]][q[2]] = true;
                    todo.push_back(q);
                }
            }
        }
        if (!seen[btnAns[0]][btnAns[1]][btnAns[2]])
            problems.push_back(std::string(typeName()) + ": btnAns " + std::to_string(btnAns[0]) + " " +
                               std::to_string(btnAns[1]) + " " + std::to_string(btnAns[2]) +
                               " cannot be reached by the buttons (wheel 0 + wheel 2 must be even)");
    }
};
ESCAPE_PLACE(place25)
