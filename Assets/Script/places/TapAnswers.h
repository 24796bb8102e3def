#pragma once

// What a thing answers when a tap on it cannot work yet, or no longer: a cue
// that says what it lacks ("No power.", "Something fits here.", "Already
// done.") without giving the answer away. And the notices of a change that
// shows on another wall ("Something opened on the north wall.").
//
// Both tables come with the scene from the content tool, one row a line:
//   answers  place, spot, when, cue: in that place, a tap on the spot (a tap
//            area's name, or a picture-only spot the scene lays under the tap
//            areas: "<spot>.cue", which takes the taps the thing's hidden tap
//            area would, or those on a thing that has none) answers with the
//            cue while `when` holds (a condition of the hint rules, on the
//            saved state before the tap). The first row that holds answers.
//   notices  when, cue: a flag written that makes `when` hold where it did not
//            shows the cue.
// A cue is a picture only: nothing here reads or writes what the game keeps.

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/script.h"
#include "hints/HintRules.h"

class TapAnswers : public eng::Script {
    ESCAPE_SCRIPT_CLASS(TapAnswers)

    // The suffix of a picture-only spot's object name.
    static constexpr const char* kSpotSuffix = ".cue";

    std::vector<int> places;
    std::vector<std::string> spots, when, cues;
    std::vector<std::string> noticeWhen, noticeCues;

    // The row that answers a tap on `spot` in `place` in situation `s`, or -1.
    int answerFor(int place, const std::string& spot, const hints::Situation& s) const;
    // Shows row `row`'s cue over `at`.
    void answer(int row, eng::SceneObject at);
    // A flag was written: the notices whose condition it made hold.
    void flagWritten(const std::vector<int>& before, const std::vector<int>& after);

    // The rows answered since the scene began, in order (tools check the
    // table by them).
    const std::vector<int>& answered() const { return answered_; }

    void bind(eng::Bindings& b) override;
    void onCreate() override;

private:
    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;
    std::vector<hints::Condition> when_, noticeWhen_;
    std::vector<std::string> parseProblems_;
    std::vector<int> answered_;
};
