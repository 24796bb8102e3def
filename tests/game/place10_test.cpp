// place10, the two-panel lock, on the shipped scene: item 5, the keypad,
// item 7, the twelve panels, and the delayed routines between them.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/answers.h"
#include "shipped_game.h"

namespace {

using content::kAns10;
using content::kPanel10;

std::vector<int> allButLast(std::vector<int> v) {
    v.pop_back();
    return v;
}

using shipped::Game;
using shipped::Save;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

std::string key(int b) { return "p10_key" + std::to_string(b); }
std::string panel(int p) { return "p10_panel" + std::to_string(p); }
Ints range(int from, int to) {
    Ints out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
}
Ints concat(Ints a, const Ints& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void keys(Game& g, const Ints& seq) {
    for (int b : seq) {
        g.tap(key(b));
        g.wait(0.1);
    }
}

TEST(Place10, Item5CompletesTheKeypad) {
    {
        Game g({PlaceNo::cabinet, {}, {Item::battery}});
        EXPECT_EQ(g.tapsShownInTree(), Ints{0});
        EXPECT_EQ(g.overlaysShownInTree(), Ints{});
        g.select(0);  // item 7 is not the cap
        g.tap(key(1));
        EXPECT_EQ(g.flag(Flag::cabinet), 0);
        EXPECT_EQ(g.se(), Strings{});
    }
    Game g({PlaceNo::cabinet, {}, {Item::redCap}});
    g.select(0);
    g.tap(key(1));
    EXPECT_EQ(g.flag(Flag::cabinet), 1);
    EXPECT_EQ(g.se(), Strings{"go-piece1"});
    EXPECT_EQ(g.boxes()[0], -1);
    EXPECT_EQ(g.overlaysShownInTree(), Ints{0});
    EXPECT_EQ(g.tapsShownInTree(), (Ints{0, 1, 2, 3}));
    EXPECT_EQ(g.integer("inputCnt"), 0);  // fitting the cap is not a press
}

TEST(Place10, KeypadPresses) {
    struct Case {
        const char* name;
        Ints presses;  // each followed by 0.1 s, but the last
        Ints inputNums;
        int inputCnt;
        Ints taps, overlays;
    };
    const std::vector<Case> cases = {
        {"key 3 lights and hides the keypad", {3}, {3, 0, 0, 0, 0, 0}, 1, {}, {0, 3}},
        {"key 1 is the fitted cap", {1}, {1, 0, 0, 0, 0, 0}, 1, {}, {0, 1}},
        {"six wrong presses clear the input", {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, 0, {}, {0, 1}},
        {"the seventh press is entry 1 again", {1, 1, 1, 1, 1, 1, 4}, {4, 0, 0, 0, 0, 0}, 1, {}, {0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g({PlaceNo::cabinet, {{Flag::cabinet, 1}}, {}});
        Ints first(c.presses.begin(), c.presses.end() - 1);
        keys(g, first);
        g.tap(key(c.presses.back()));
        EXPECT_EQ(g.ints("inputNums"), c.inputNums);
        EXPECT_EQ(g.integer("inputCnt"), c.inputCnt);
        EXPECT_EQ(g.tapsShownInTree(), c.taps);
        EXPECT_EQ(g.overlaysShownInTree(), c.overlays);
        g.wait(0.1);  // the keypad comes back, every key dark
        EXPECT_EQ(g.tapsShownInTree(), (Ints{0, 1, 2, 3}));
        EXPECT_EQ(g.overlaysShownInTree(), Ints{0});
        EXPECT_EQ(g.flag(Flag::cabinet), 1);
    }
}

TEST(Place10, TheRightKeysLightAllFourAndLeadToPlace38) {
    Game g({PlaceNo::cabinet, {{Flag::cabinet, 1}}, {}});
    EXPECT_EQ(g.ints("btnAns"), kAns10);
    keys(g, allButLast(kAns10));
    g.se();
    g.tap(key(kAns10.back()));
    EXPECT_EQ(g.flag(Flag::cabinet), 2);
    EXPECT_EQ(g.se(), (Strings{"switch1", "correct2"}));
    EXPECT_EQ(g.overlaysShownInTree(), (Ints{0, 1, 2, 3, 4}));
    EXPECT_EQ(g.tapsShownInTree(), Ints{});
    g.wait(0.9);
    EXPECT_EQ(g.gc().currentPlace, PlaceNo::cabinet);
    g.wait(0.2);
    EXPECT_EQ(g.gc().currentPlace, PlaceNo::cabinetInside);
    g.gc().MovePlace(PlaceNo::cabinet);
    EXPECT_EQ(g.overlaysShownInTree(), (Ints{1, 2, 3, 4}));
    EXPECT_EQ(g.tapsShownInTree(), (Ints{0, 4}));
    g.tap(key(1));  // no effect any more
    EXPECT_EQ(g.se(), Strings{});
}

TEST(Place10, LeavingDuringTheWaitStillMovesAndResetsNothingSaved) {
    Game g({PlaceNo::cabinet, {{Flag::cabinet, 1}}, {}});
    keys(g, allButLast(kAns10));
    g.tap(key(kAns10.back()));
    g.gc().MovePlace(PlaceNo::north);
    g.wait(1.0);
    EXPECT_EQ(g.gc().currentPlace, PlaceNo::cabinetInside);
    EXPECT_EQ(g.flag(Flag::cabinet), 2);
}

TEST(Place10, Item7PowersThePanels) {
    {
        Game g({PlaceNo::cabinet, {{Flag::cabinet, 2}}, {Item::redCap}});
        g.select(0);
        g.tap("p10_battery");
        EXPECT_EQ(g.flag(Flag::cabinet), 2);
        EXPECT_EQ(g.boxes()[0], 5);
    }
    Game g({PlaceNo::cabinet, {{Flag::cabinet, 2}}, {Item::battery}});
    g.select(0);
    g.tap("p10_battery");
    EXPECT_EQ(g.flag(Flag::cabinet), 3);
    EXPECT_EQ(g.se(), Strings{"go-piece1"});
    EXPECT_EQ(g.boxes()[0], -1);
    EXPECT_EQ(g.overlaysShownInTree(), Ints{5});
    EXPECT_EQ(g.tapsShownInTree(), concat({0}, range(5, 16)));
    g.gc().MovePlace(PlaceNo::north);
    g.gc().MovePlace(PlaceNo::cabinet);
    EXPECT_EQ(g.overlaysShownInTree(), Ints{5});
    EXPECT_EQ(g.tapsShownInTree(), concat({0}, range(5, 16)));
}

// The panel taps shown, as panel numbers.
Ints tappablePanels(Game& g) {
    Ints out;
    for (int i : g.tapsShownInTree())
        if (i >= 5) out.push_back(i - 4);
    return out;
}
Ints litPanels(Game& g) {
    Ints out;
    for (int i : g.overlaysShownInTree())
        if (i >= 6) out.push_back(i - 5);
    return out;
}
Ints allBut(const Ints& lit) {
    Ints out;
    for (int p = 1; p <= 12; ++p)
        if (std::find(lit.begin(), lit.end(), p) == lit.end()) out.push_back(p);
    return out;
}

TEST(Place10, APanelLightsAndOnlyTheDarkOnesComeBack) {
    Game g({PlaceNo::cabinet, {{Flag::cabinet, 3}}, {}});
    g.tap(panel(4));
    EXPECT_EQ(litPanels(g), Ints{4});
    EXPECT_EQ(tappablePanels(g), Ints{});
    EXPECT_EQ(g.ints("inputPanelNums")[0], 4);
    EXPECT_EQ(g.integer("inputPanelCnt"), 1);
    g.wait(0.15);
    EXPECT_EQ(tappablePanels(g), Ints{});
    g.wait(0.05);
    EXPECT_EQ(tappablePanels(g), allBut({4}));
}

TEST(Place10, AWrongOrderStaysLitUntilAllTwelveAreLit) {
    Game g({PlaceNo::cabinet, {{Flag::cabinet, 3}}, {}});
    EXPECT_EQ(g.ints("panelAns"), kPanel10);
    for (int p : {1, 2, 3}) {
        g.tap(panel(p));
        g.wait(0.2);
    }
    EXPECT_EQ(g.flag(Flag::cabinet), 3);
    EXPECT_EQ(litPanels(g), (Ints{1, 2, 3}));
    EXPECT_EQ(tappablePanels(g), allBut({1, 2, 3}));
    EXPECT_EQ(g.integer("inputPanelCnt"), 3);
    for (int p = 4; p <= 11; ++p) {
        g.tap(panel(p));
        g.wait(0.2);
    }
    EXPECT_EQ(g.se(), Strings(11, "switch1"));
    g.tap(panel(12));
    EXPECT_EQ(litPanels(g), range(1, 12));
    EXPECT_EQ(g.ints("inputPanelNums"), range(1, 12));  // stored, never judged
    g.wait(0.2);
    EXPECT_EQ(litPanels(g), Ints{});
    EXPECT_EQ(tappablePanels(g), range(1, 12));
    EXPECT_EQ(g.integer("inputPanelCnt"), 0);
    EXPECT_EQ(g.flag(Flag::cabinet), 3);
    // A new attempt: the right three now solve.
    for (int p : kPanel10) {
        g.tap(panel(p));
        g.wait(0.2);
    }
    EXPECT_EQ(g.flag(Flag::cabinet), 4);
}

TEST(Place10, AfterAWrongThirdBothPendingRoutinesOnlyGiveTheDarkPanelsBack) {
    Game g({PlaceNo::cabinet, {{Flag::cabinet, 3}}, {}});
    g.tap(panel(5));
    g.wait(0.2);
    g.tap(panel(6));
    g.wait(0.2);
    g.tap(panel(8));  // judged: wrong; routines after 0.1 and 0.2 s
    EXPECT_EQ(tappablePanels(g), Ints{});
    g.wait(0.1);
    EXPECT_EQ(tappablePanels(g), allBut({5, 6, 8}));
    // The next panel at once, while the third press's routine is still pending.
    g.tap(panel(9));
    EXPECT_EQ(tappablePanels(g), Ints{});
    g.wait(0.1);  // that routine runs: the dark ones are back before the fourth press's own
    EXPECT_EQ(tappablePanels(g), allBut({5, 6, 8, 9}));
    EXPECT_EQ(litPanels(g), (Ints{5, 6, 8, 9}));
    EXPECT_EQ(g.integer("inputPanelCnt"), 4);
}

// Pressing the next dark panel in the first frame that any panel can be
// tapped, so that an older routine can still be pending when the twelfth
// panel lights: whichever routine runs first at twelve resets the board, and
// the later ones only give the dark panels back.
TEST(Place10, PendingRoutinesResetTheBoardExactlyOnceAtTwelve) {
    Game g({PlaceNo::cabinet, {{Flag::cabinet, 3}}, {}});
    std::vector<int> pressFrame;
    int frame = 0, resets = 0, lastCnt = 0;
    while (pressFrame.size() < 12 && frame < 600) {
        Ints dark = tappablePanels(g);
        if (!dark.empty()) {
            g.tap(panel(dark.front()));
            pressFrame.push_back(frame);
        } else {
            g.frames(1);
        }
        ++frame;
        int cnt = g.integer("inputPanelCnt");
        if (cnt < lastCnt) ++resets;
        lastCnt = cnt;
    }
    ASSERT_EQ(pressFrame.size(), 12u);
    // The twelfth came less than 0.2 s after the eleventh: two routines pending at twelve.
    EXPECT_LT(pressFrame[11] - pressFrame[10], 12);
    for (int i = 0; i < 40; ++i) {
        g.frames(1);
        int cnt = g.integer("inputPanelCnt");
        if (cnt < lastCnt) ++resets;
        lastCnt = cnt;
    }
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(litPanels(g), Ints{});
    EXPECT_EQ(tappablePanels(g), range(1, 12));
    EXPECT_EQ(g.integer("inputPanelCnt"), 0);
    EXPECT_EQ(g.flag(Flag::cabinet), 3);
}

TEST(Place10, TheRightPanelsLeadToPlace11AndPressesBeforeTheMoveChangeNothing) {
    Game g({PlaceNo::cabinet, {{Flag::cabinet, 3}}, {}});
    g.tap(panel(7));
    g.wait(0.2);
    g.tap(panel(2));
    g.wait(0.2);
    g.se();
    g.tap(panel(12));
    EXPECT_EQ(g.flag(Flag::cabinet), 4);
    EXPECT_EQ(g.se(), (Strings{"switch1", "correct2"}));
    g.wait(0.2);
    EXPECT_EQ(tappablePanels(g), allBut(kPanel10));
    g.tap(panel(1));
    g.wait(0.2);
    EXPECT_EQ(g.flag(Flag::cabinet), 4);
    EXPECT_EQ(g.integer("inputPanelCnt"), 4);
    EXPECT_EQ(g.gc().currentPlace, PlaceNo::cabinet);
    g.wait(0.6);
    EXPECT_EQ(g.gc().currentPlace, PlaceNo::cabinetKnob);
    g.gc().MovePlace(PlaceNo::cabinet);
    EXPECT_EQ(g.tapsShownInTree(), Ints{0});
    EXPECT_EQ(g.overlaysShownInTree(), Ints{});
    g.se();
    g.tap(key(1));
    EXPECT_EQ(g.se(), Strings{});
}

TEST(Place10, LeavingWhilePanelsWaitStartsAFreshAttemptOnReturn) {
    Game g({PlaceNo::cabinet, {{Flag::cabinet, 3}}, {}});
    g.tap(panel(7));
    g.wait(0.2);
    g.tap(panel(2));
    g.gc().MovePlace(PlaceNo::north);  // the routine is still pending
    g.wait(0.2);          // and runs under the hidden view
    g.gc().MovePlace(PlaceNo::cabinet);
    EXPECT_EQ(g.integer("inputPanelCnt"), 0);
    EXPECT_EQ(g.ints("inputPanelNums"), Ints(12, 0));
    EXPECT_EQ(litPanels(g), Ints{});
    EXPECT_EQ(tappablePanels(g), range(1, 12));
    // Panel 12 is now the first of a new attempt, not the third of the old one.
    g.tap(panel(12));
    g.wait(0.2);
    EXPECT_EQ(g.flag(Flag::cabinet), 3);
}

}  // namespace
