// The slot flags 42..45 on the shipped scene: what places 2, 12 and 16 say
// of a slot flag out of range.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shipped_game.h"

namespace {

using shipped::Game;
using Strings = std::vector<std::string>;

// Warnings about slot flags, by the place that gave them.
int slotWarnings(const Strings& log, int place) {
    const std::string prefix = "warning: place" + std::to_string(place) + ": slot flag ";
    int n = 0;
    for (const std::string& l : log) n += l.rfind(prefix, 0) == 0;
    return n;
}

TEST(SlotFlags, EachPlaceThatReadsThemSaysABadOneOnceAGameScene) {
    struct Case {
        const char* name;
        int start;
        std::vector<std::pair<int, int>> flags;
        int bad;  // slot flags outside 0..4
    };
    const std::vector<Case> cases = {
        {"three bad, from the desk wall", 2, {{42, 5}, {43, -1}, {44, 99}, {45, 3}}, 3},
        {"three bad, from the desk", 12, {{42, -5}, {43, 2}, {44, 17}, {45, 5}}, 3},
        {"two bad, from the board", 16, {{42, 7}, {45, -2}}, 2},
        {"all in range", 16, {{42, 1}, {43, 4}, {44, 0}, {45, 2}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g({c.start, c.flags, {}});
        Strings log = g.startLog;
        // Round the three views twice, and a tap on the board's first slot.
        for (int round = 0; round < 2; ++round)
            for (int p : {2, 12, 16}) {
                g.gc().MovePlace(p);
                if (p == 16) g.tap("p16_slot0");
                for (const std::string& l : fixture::log()) log.push_back(l);
            }
        for (int p : {2, 12, 16}) EXPECT_EQ(slotWarnings(log, p), c.bad) << "place" << p;
    }
}

TEST(SlotFlags, TheWarningNamesTheFlagItsValueAndWhatTheSlotShows) {
    Game g({16, {{43, 9}}, {}});
    Strings warned;
    for (const std::string& l : g.startLog)
        if (l.rfind("warning: place16:", 0) == 0) warned.push_back(l);
    EXPECT_EQ(warned, Strings{"warning: place16: slot flag 43 is 9, outside 0..4: the slot counts as empty"});
}

}  // namespace
