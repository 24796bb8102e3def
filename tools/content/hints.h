// The hint table: for every step of the solution, when it applies, when it is
// done, a nudge and the plain answer. The content tool draws the texts and
// writes the table into the game scene (HintController's fields); the game
// shows the first entry that applies and is not done, and the dead-end proof
// (tools/solver) checks that one applies in every reachable state and that
// its step lies on a shortest way on. Conditions: Assets/Script/hints/HintRules.h.
#pragma once

#include <string>
#include <vector>

#include "art.h"

namespace content {

struct Hint {
    std::string id;      // short name, for the proof's messages and the walkthrough
    std::string when;    // the condition under which it applies
    std::string done;    // true once the player has followed it
    // Its texts are in the text tables (texts/<code>.txt): hint.<id>.nudge (where
    // to look; gives away no more than the next step) and hint.<id>.answer (the
    // next step, plainly).
};
std::string nudgeId(const Hint& h);
std::string answerId(const Hint& h);

const std::vector<Hint>& hintTable();
// Checks the table before anything is written: ids and conditions (the texts
// are fitted as they are drawn, in every language). Each problem is said on stderr; returns how many.
int checkHints();

// Resource paths of the pictures the hints are drawn into, in one folder and
// named as the game looks them up (Assets/Script/hints/HintController.h).
inline constexpr const char* kHintFolder = "hints";
std::string hintPicture(const std::string& name);  // "hints/<name>"
std::string nudgePath(size_t entry);
std::string answerPath(size_t entry);
// The clear screen's count lines, one picture per count n (0 up to the
// table's size), each its whole sentence: "hints<n>", "answers<n>".
std::string hintLinePath(size_t n);
std::string answerLinePath(size_t n);

// The hint control, its panel, the texts and the clear screen's counts, at
// the sizes of their controls (ui_layout.h).
std::vector<Art> hintArt();

}  // namespace content
