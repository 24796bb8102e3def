// The hints, proven along with the dead ends: for every reachable state the
// game's hint table (Assets/Script/hints/HintRules.h, the rules the game shows
// hints by) must
//   - have an entry that applies (its condition holds, its "done when" does not:
//     the one the game shows);
//   - point on: some shortest way from the state to the clear screen passes a
//     state where that entry's "done when" holds.
// A state with no hint, a hint whose "done when" no longer comes true (stale)
// and one leading off every shortest way (misleading) are problems naming the
// hint and the nearest such state, with the way there. States that cannot
// reach the clear screen are dead ends, reported as such; only the first check
// applies to them.
//
// Cost: one evaluation of the table per state and, for each entry shown
// somewhere, one pass over the steps in order of distance to the clear screen.
#pragma once

#include <string>
#include <vector>

#include "explorer.h"
#include "hints/HintRules.h"

namespace solver {

struct HintCheck {
    std::vector<std::string> problems;
    std::vector<int> shown;  // per state, the entry the game shows there (-1 none)
    std::string summary;     // one line for the report
};

HintCheck checkHints(const Report& r, const hints::Table& table);

// The check on the table of the loaded game scene (its HintController), its
// problems added to the report's: run by explore() at its end.
void checkLoadedHints(Report& r);

}  // namespace solver
