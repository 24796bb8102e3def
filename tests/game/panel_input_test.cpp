// place10's panel board with scene data whose input holds fewer (or more)
// than the twelve panels of an attempt: only the first three are judged, so
// any input that holds those three works.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shipped_game.h"

namespace {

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
        {2, false, {7, 2}},
        {3, true, {7, 2, 12}},
        {4, true, {7, 2, 12, 0}},
        {11, true, {7, 2, 12, 0, 0, 0, 0, 0, 0, 0, 0}},
        {12, true, {7, 2, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {13, true, {7, 2, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries");
        shipped::Save s{PlaceNo::cabinet, {{Flag::cabinet, 3}}, {}};
        s.fields = {{"place10", {{"inputPanelNums", Ints(c.entries, 0)}}}};
        Game g(s);
        for (int p : {7, 2, 12}) {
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
