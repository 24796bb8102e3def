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

// The hint control, its panel, the texts and the clear screen's counts.
std::vector<Art> hintArt();

// Where they go, in canvas units from the screen centre (+y down).
namespace hintLayout {
// Below the help control, in the view's top-left corner: the top bar beside
// the sound control is where the not-saving notice shows. No tap area goes there.
constexpr double buttonX = -280, buttonY = -356, buttonSize = 80;  // help: 80 at (-280, -440)
// Over everything but the clear screen and the door-open overlay; the shade
// covers any screen shape.
constexpr int order = 30;
constexpr double shadeSize = 4000;
constexpr double panelY = -110, panelW = 580, panelH = 640;
constexpr double closeX = 240, closeY = -380, closeSize = 80;
constexpr double textW = 520, textH = 230, textScale = 1;
constexpr double nudgeY = -245;
// The answer's well: the SHOW ANSWER control sits in it until pressed.
constexpr double answerY = 55, answerBtnW = 340, answerBtnH = 84;
// The clear screen's lines, under its text and above the door.
constexpr double clearHintsY = -120, clearHintsH = 52, clearAnswersY = -74, clearAnswersH = 40, clearW = 560;
}  // namespace hintLayout

}  // namespace content
