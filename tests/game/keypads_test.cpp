// The keypads of place31 (the red box) and place34 (the toy cannon) on the
// shipped scene, driven by press sequences through the real tap path.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/answers.h"
#include "shipped_game.h"

namespace {

using content::kAns31;
using content::kAns34;

using shipped::Game;
using shipped::Save;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

// Steps: "N" taps key N, "w" waits 0.1 s, "W" waits 1 s.
void press(Game& g, const std::string& keyPrefix, const Strings& steps) {
    // Any step other than the two waits is appended to the prefix, so "3" with "p31_key" taps
    // p31_key3. No time is added between steps, so a case that omits "w" taps or checks while the
    // keypad is still hidden.
    for (const std::string& s : steps) {
        if (s == "w")
            g.wait(0.1);
        else if (s == "W")
            g.wait(1.0);
        else
            g.tap(keyPrefix + s);
    }
}

// Presses each key and lets the keypad come back.
Strings sequence(const Ints& keys) {
    // The keys {4, 1} become "4", "w", "1", "w". The trailing wait means the checks that follow
    // see the keypad 0.1 s after the last press, not at the press itself.
    Strings out;
    for (int k : keys) {
        out.push_back(std::to_string(k));
        out.push_back("w");
    }
    return out;
}

// ---------------------------------------------------------------- place31

TEST(Place31, TheMissingKeyAndItem4) {
    {
        Game g({PlaceNo::redBoxKeypad, {}, {Item::stripedCap}});
        // Before the key is fitted, area 0, the socket, is the one tap area shown. Fitting it
        // swaps that for areas 1 to 3, the keys.
        EXPECT_EQ(g.tapsShownInTree(), (Ints{0}));
        EXPECT_EQ(g.overlaysShownInTree(), (Ints{0, 2}));  // key 2 missing
        g.tap("p31_socket");                        // nothing selected
        EXPECT_EQ(g.flag(Flag::redBox), 0);
        EXPECT_EQ(g.se(), Strings{});
        // A refused tap must not use up the item: box 0 still holds item 4, where a successful use
        // leaves -1.
        EXPECT_EQ(g.boxes()[0], 4);
    }
    Game g({PlaceNo::redBoxKeypad, {}, {Item::stripedCap}});
    g.select(0);
    g.tap("p31_socket");
    EXPECT_EQ(g.flag(Flag::redBox), 1);
    EXPECT_EQ(g.place().placeFlagNo, 1);
    EXPECT_EQ(g.se(), Strings{"go-piece1"});
    EXPECT_EQ(g.boxes()[0], -1);
    EXPECT_EQ(g.tapsShownInTree(), (Ints{1, 2, 3}));
    EXPECT_EQ(g.overlaysShownInTree(), (Ints{0, 1, 2}));
}

TEST(Place31, PressSequences) {
    struct Case {
        const char* name;
        Strings steps;
        Ints inputNums;
        int inputCnt;
        Ints taps, overlays;
        // Expected value of Flag::redBox after the steps: 1 while the missing key is in place, 2
        // once the code is solved.
        int flag;
    };
    Strings sixWrong = sequence({3, 3, 3, 3, 3, 3});
    Strings sevenWrong = sixWrong;
    // No wait follows the seventh press, so its case sees the keypad still hidden, with the input
    // already cleared.
    sevenWrong.push_back("1");
    Strings sevenWrongThenOne = sevenWrong;
    // The wait has to come first, because a tap on the hidden keypad would enter nothing and the 2
    // would not become entry 1.
    for (const char* s : {"w", "2"}) sevenWrongThenOne.push_back(s);
    // At rest overlays 0, 1 and 2 show. Pressing key k swaps overlay k-1 for k+2, so key 3 gives
    // {0, 1, 5} and key 1 gives {1, 2, 3}. Solving sets inputCnt back to 0 but leaves the seven
    // entries in inputNums.
    const std::vector<Case> cases = {
        {"a press shows key 3 pressed and hides the keypad", {"3"}, {3, 0, 0, 0, 0, 0, 0}, 1, {}, {0, 1, 5}, 1},
        {"0.1 s later the keypad is back at rest", {"3", "w"}, {3, 0, 0, 0, 0, 0, 0}, 1, {1, 2, 3}, {0, 1, 2}, 1},
        {"a tap while the keypad is hidden enters nothing", {"1", "2"}, {1, 0, 0, 0, 0, 0, 0}, 1, {}, {1, 2, 3}, 1},
        {"six presses", sixWrong, {3, 3, 3, 3, 3, 3, 0}, 6, {1, 2, 3}, {0, 1, 2}, 1},
        {"a wrong seventh clears the input", sevenWrong, {0, 0, 0, 0, 0, 0, 0}, 0, {}, {1, 2, 3}, 1},
        {"and the next press is entry 1", sevenWrongThenOne, {2, 0, 0, 0, 0, 0, 0}, 1, {}, {0, 2, 4}, 1},
        {"the right seven solve; the last key keeps its pressed look",
         sequence(kAns31),
         kAns31,
         0,
         {},
         {0, 2, 4},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g({PlaceNo::redBoxKeypad, {{Flag::redBox, 1}}, {}});
        // Ties the scene's own answer to the constant, so that sequence(kAns31) really is the
        // right code for this lock.
        EXPECT_EQ(g.ints("btnAns"), kAns31);
        press(g, "p31_key", c.steps);
        // This holds for the solving case too: its steps end 0.1 s after the last press, well
        // before the move to the next place.
        EXPECT_EQ(g.gc().currentPlace, PlaceNo::redBoxKeypad);
        EXPECT_EQ(g.ints("inputNums"), c.inputNums);
        EXPECT_EQ(g.integer("inputCnt"), c.inputCnt);
        EXPECT_EQ(g.tapsShownInTree(), c.taps);
        EXPECT_EQ(g.flag(Flag::redBox), c.flag);
        EXPECT_EQ(g.overlaysShownInTree(), c.overlays);
    }
}

TEST(Place31, TheRightCodeMovesToPlace32OneSecondLaterAndTheSolvedViewIsNotTappable) {
    Game g({PlaceNo::redBoxKeypad, {{Flag::redBox, 1}}, {}});
    // The first six entries of the code. The seventh, key 2, is tapped separately so that its
    // sounds and the delay after it can be checked alone.
    for (int k : {1, 3, 2, 2, 3, 1}) {
        g.tap("p31_key" + std::to_string(k));
        g.wait(0.1);
    }
    // Reading the sounds empties the list, so the next check sees those of the seventh press and
    // not the six before it.
    g.se();
    g.tap("p31_key2");
    EXPECT_EQ(g.se(), (Strings{"switch1", "correct2"}));
    EXPECT_EQ(g.overlaysShownInTree(), (Ints{0, 2, 4}));
    // The two waits bracket the one-second delay: still here at 0.9 s, moved by 1.1 s.
    g.wait(0.9);
    EXPECT_EQ(g.gc().currentPlace, PlaceNo::redBoxKeypad);
    g.wait(0.2);
    EXPECT_EQ(g.gc().currentPlace, PlaceNo::redBoxOpen);
    g.gc().MovePlace(PlaceNo::redBoxKeypad);
    EXPECT_EQ(g.tapsShownInTree(), Ints{});
    // Entering again draws the resting overlays, not the pressed look of the last key that showed
    // right after solving.
    EXPECT_EQ(g.overlaysShownInTree(), (Ints{0, 1, 2}));
}

TEST(Place31, LeavingResetsTheInput) {
    Game g({PlaceNo::redBoxKeypad, {{Flag::redBox, 1}}, {}});
    press(g, "p31_key", sequence({2, 2, 2}));
    g.gc().MovePlace(PlaceNo::redBox);
    g.gc().MovePlace(PlaceNo::redBoxKeypad);
    EXPECT_EQ(g.integer("inputCnt"), 0);
    // Parentheses matter here: Ints(7, 0) is seven zeros, while Ints{7, 0} would be the two
    // numbers 7 and 0.
    EXPECT_EQ(g.ints("inputNums"), Ints(7, 0));
    EXPECT_EQ(g.tapsShownInTree(), (Ints{1, 2, 3}));
}

// ---------------------------------------------------------------- place34

TEST(Place34, PressSequences) {
    struct Case {
        const char* name;
        Strings steps;
        Ints inputNums;
        // After a wrong fourth press this is still 4 although inputNums is already zeros; the
        // count drops to 0 with the clearing 0.1 s later.
        int inputCnt;
        Ints taps, overlays;
        // The count is logged when the 0.1 s wait ends, not at the press, so a case without a
        // final "w" lacks its last line. The right fourth press logs no line even after the wait.
        Strings log;
        int flag;
    };
    // Key k is tap area k-1 and lights overlay k-1. Entering 4 then 1 therefore lights {0, 3} and
    // leaves areas {1, 2} to tap. Area 4 is the muzzle.
    const std::vector<Case> cases = {
        {"a press lights key 2 and hides the keys", {"2"}, {2, 0, 0, 0}, 1, {}, {1}, {}, 0},
        {"0.1 s later the other three come back, key 2 not", {"2", "w"}, {2, 0, 0, 0}, 1, {0, 2, 3}, {1},
         {"inputCnt:1"}, 0},
        {"a lit key cannot be entered again", {"2", "w", "2", "w"}, {2, 0, 0, 0}, 1, {0, 2, 3}, {1}, {"inputCnt:1"},
         0},
        {"two presses", sequence({4, 1}), {4, 1, 0, 0}, 2, {1, 2}, {0, 3}, {"inputCnt:1", "inputCnt:2"}, 0},
        {"a wrong order of four: judged, then cleared 0.1 s later",
         sequence({1, 2, 3, 4}),
         {0, 0, 0, 0},
         0,
         {0, 1, 2, 3},
         {},
         {"inputCnt:1", "inputCnt:2", "inputCnt:3", "inputCnt:4"},
         0},
        {"the wrong fourth, before the clearing", {"1", "w", "2", "w", "3", "w", "4"}, {0, 0, 0, 0}, 4, {},
         {0, 1, 2, 3}, {"inputCnt:1", "inputCnt:2", "inputCnt:3"}, 0},
        {"the right order stays lit", sequence(kAns34), kAns34, 4, {}, {0, 1, 2, 3},
         {"inputCnt:1", "inputCnt:2", "inputCnt:3"}, 1},
        {"and a second later the muzzle comes out",
         [] {
             Strings s = sequence(kAns34);
             // Added to the 0.1 s wait that ends the sequence, this puts the checks 1.1 s after
             // the last press.
             s.push_back("W");
             return s;
         }(),
         kAns34,
         4,
         {4},
         {0, 1, 2, 3, 4},
         {"inputCnt:1", "inputCnt:2", "inputCnt:3"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g({PlaceNo::cannon, {}, {}});
        EXPECT_EQ(g.tapsShownInTree(), (Ints{0, 1, 2, 3}));
        EXPECT_EQ(g.ints("btnAns"), kAns34);
        press(g, "p34_key", c.steps);
        EXPECT_EQ(g.ints("inputNums"), c.inputNums);
        EXPECT_EQ(g.integer("inputCnt"), c.inputCnt);
        EXPECT_EQ(g.tapsShownInTree(), c.taps);
        EXPECT_EQ(g.overlaysShownInTree(), c.overlays);
        EXPECT_EQ(g.logged("inputCnt:"), c.log);
        EXPECT_EQ(g.flag(Flag::cannon), c.flag);
    }
}

TEST(Place34, Item9FromTheMuzzleMovesToPlace7) {
    {
        Game g({PlaceNo::cannon, {{Flag::cannon, 1}}, {Item::smallKey}});
        EXPECT_EQ(g.tapsShownInTree(), (Ints{4}));
        // Entering with the lock already solved shows the muzzle alone; the four lit keys seen
        // just after solving are not drawn again.
        EXPECT_EQ(g.overlaysShownInTree(), (Ints{4}));
        g.select(0);  // not item 9
        g.tap("p34_muzzle");
        EXPECT_EQ(g.flag(Flag::cannon), 1);
        EXPECT_EQ(g.se(), Strings{});
    }
    Game g({PlaceNo::cannon, {{Flag::cannon, 1}}, {Item::cannonball}});
    g.select(0);
    g.tap("p34_muzzle");
    EXPECT_EQ(g.se(), Strings{"cannon2"});
    EXPECT_EQ(g.flag(Flag::cannon), 2);
    EXPECT_EQ(g.boxes()[0], -1);
    EXPECT_EQ(g.tapsShownInTree(), Ints{});
    EXPECT_EQ(g.overlaysShownInTree(), (Ints{4, 5}));
    g.wait(0.9);
    EXPECT_EQ(g.gc().currentPlace, PlaceNo::cannon);
    g.wait(0.2);
    EXPECT_EQ(g.gc().currentPlace, PlaceNo::hole);
    g.gc().MovePlace(PlaceNo::cannon);  // item 9 used: nothing left to do
    EXPECT_EQ(g.tapsShownInTree(), Ints{});
    EXPECT_EQ(g.overlaysShownInTree(), Ints{});
}

TEST(Place34, ARoutineLeftPendingStillLogsAndTheNextVisitStartsAfresh) {
    Game g({PlaceNo::cannon, {}, {}});
    g.tap("p34_key1");
    g.gc().MovePlace(PlaceNo::west);
    // The wait is spent in the other place, so the 0.1 s routine started by the tap finishes there
    // and logs its count before the return.
    g.wait(0.1);
    EXPECT_EQ(g.logged("inputCnt:"), Strings{"inputCnt:1"});
    g.gc().MovePlace(PlaceNo::cannon);
    // The entry made before leaving is dropped: the count starts from 0 again and key 1 is unlit
    // and can be tapped.
    EXPECT_EQ(g.integer("inputCnt"), 0);
    EXPECT_EQ(g.ints("inputNums"), Ints(4, 0));
    EXPECT_EQ(g.tapsShownInTree(), (Ints{0, 1, 2, 3}));
    EXPECT_EQ(g.overlaysShownInTree(), Ints{});
}

}  // namespace
