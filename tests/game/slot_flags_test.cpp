// The slot flags (Flag::slot0..slot3) and the slot board's answer, on the shipped scene:
// what places 2, 12 and 16 say of a slot flag out of range, and how place16
// judges an answer that is not four entries long.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/answers.h"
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
        {"three bad, from the desk wall", 2, {{Flag::slot0, 5}, {Flag::slot1, -1}, {Flag::slot2, 99}, {Flag::slot3, 3}}, 3},
        {"three bad, from the desk", 12, {{Flag::slot0, -5}, {Flag::slot1, 2}, {Flag::slot2, 17}, {Flag::slot3, 5}}, 3},
        {"two bad, from the board", 16, {{Flag::slot0, 7}, {Flag::slot3, -2}}, 2},
        {"all in range", 16, {{Flag::slot0, 1}, {Flag::slot1, 4}, {Flag::slot2, 0}, {Flag::slot3, 2}}, 0},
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
    Game g({PlaceNo::slotBoard, {{Flag::slot1, 9}}, {}});
    Strings warned;
    for (const std::string& l : g.startLog)
        if (l.rfind("warning: place16:", 0) == 0) warned.push_back(l);
    EXPECT_EQ(warned, Strings{"warning: place16: slot flag 43 is 9, outside 0..4: the slot counts as empty"});
}

// The board full at 4 1 3 2 (the shipped answer), the triangle put in last.
TEST(Place16, TheBoardJudgesItsFourSlotsAgainstTheFirstFourEntriesOfTheAnswer) {
    struct Case {
        std::vector<int> answer;
        bool solves;
        Strings warnings;  // said once, however often the board is judged
    };
    const std::string tooShort = "warning: place16: btnAns has 3 entries, fewer than the 4 slots of the board: it cannot be solved";
    const std::vector<Case> cases = {
        {content::kAns16, true, {}},
        {{4, 1, 3, 2, 1}, true, {}},
        {{4, 1, 3, 2, 9, 9, 9}, true, {}},
        {{1, 2, 3, 4, 2}, false, {}},
        {{4, 1, 3}, false, {tooShort}},
        {{}, false, {"warning: place16: btnAns has 0 entries, fewer than the 4 slots of the board: it cannot be solved"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.answer));
        shipped::Save s{PlaceNo::slotBoard, {{Flag::slot0, 4}, {Flag::slot1, 1}, {Flag::slot2, 3}}, {Item::trianglePiece}};
        s.fields = {{"place16", {{"btnAns", c.answer}}}};
        Game g(s);
        Strings warnings;
        for (int attempt = 0; attempt < 2 && g.flag(Flag::slotBoard) == 0; ++attempt) {
            g.select(0);
            g.tap("p16_slot3");
            for (const std::string& l : g.logged("warning: place16:")) warnings.push_back(l);
            if (g.flag(Flag::slotBoard) == 0) {
                g.tap("p16_slot3");  // the triangle back, for the next attempt
                g.closeDialog();
            }
        }
        EXPECT_EQ(g.flag(Flag::slotBoard) == 1, c.solves);
        EXPECT_EQ(warnings, c.warnings);
    }
}

}  // namespace
