// place10's panel board with scene data whose input holds fewer (or more)
// than the twelve panels of an attempt: only the first three are judged, so
// any input that holds those three works.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/answers.h"
#include "shipped_game.h"

namespace {

// The panels' answer as an input of `entries` holds it: what fits, then zeros.
std::vector<int> answerIn(size_t entries) {
    const auto& a = content::kPanel10;
    std::vector<int> in(a.begin(), a.begin() + static_cast<long>(std::min(entries, a.size())));
    in.resize(entries, 0);
    return in;
}

using shipped::Game;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

TEST(Place10, PanelsAreSolvableWhenTheInputHoldsTheThreeJudgedEntries) {
    struct Case {
        size_t entries;
        bool solves;
        Ints stored;  // the input after the right three
    };
    const std::vector<Case> cases = {
        {0, false, {}},
        {2, false, answerIn(2)},
        {3, true, answerIn(3)},
        {4, true, answerIn(4)},
        {11, true, answerIn(11)},
        {12, true, answerIn(12)},
        {13, true, answerIn(13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries");
        shipped::Save s{PlaceNo::cabinet, {{Flag::cabinet, 3}}, {}};
        s.fields = {{"place10", {{"inputPanelNums", Ints(c.entries, 0)}}}};
        Game g(s);
        for (int p : content::kPanel10) {
            g.tap("p10_panel" + std::to_string(p));
            g.wait(0.2);
        }
        EXPECT_EQ(g.ints("inputPanelNums"), c.stored);
        EXPECT_EQ(g.flag(Flag::cabinet), c.solves ? 4 : 3);
        g.wait(1.0);
        EXPECT_EQ(g.gc().currentPlace, c.solves ? 11 : 10);
        // Too short to hold the judged three: said once.
        Strings warned = g.logged("warning: place10:");
        if (c.solves)
            EXPECT_EQ(warned, Strings{});
        else
            EXPECT_EQ(warned, Strings{"warning: place10: inputPanelNums has " + std::to_string(c.entries) +
                                      " entries, fewer than panelAns (3) or the 3 the lock judges: it cannot be solved"});
    }
}

}  // namespace
