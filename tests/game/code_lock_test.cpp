// The mechanism every code lock shares: the answer check, the guard against
// scene data whose input is too short, the solve and its uncancelled routine,
// and what --validate says of the answer.
#include <gtest/gtest.h>

#include "place_game.h"
#include "places/CodeLock.h"

namespace {

using placegame::Fields;

// A lock of three digit wheels in place 3: tap area k turns wheel k; the code
// is judged after every turn. Tap area 3 solves the other way the locks have
// (own flag 2, extra step, another routine name).
class TestLock : public CodeLock {
    ESCAPE_SCRIPT_CLASS(TestLock)
    TestLock() : CodeLock({.no = 3, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Pool}, {.ansLen = 3, .inputLen = 3, .required = 3, .lo = 0, .hi = 9}) {
        // Each turn closure gets the tap area's own number as k, so tap areas 0, 1 and 2 turn the
        // wheels with the same index and leave tap area 3 free for the second way to solve.
        tapRange(0, 2, [this](int k) { turn(k); });
        // The two actions run at different times: hideTap(3) inside the tap itself, showOverlay(0)
        // only once the one second wait of the routine is over.
        tap(3, [this] { solve(2, [this] { hideTap(3); }, "StartDelay3", [this] { showOverlay(0); }); });
    }
    // Both are kept so that a test can tell a turn that was judged and found wrong (checks grows,
    // rights does not) from one that was never judged.
    int checks = 0, rights = 0;

private:
    void visibility() override {
        clearInput();
        hideOverlay(0);
    }
    void turn(int k) {
        // The digit wraps, 8 to 9 and then 9 to 0, so turning keeps a wheel within the lo and hi
        // given to the constructor.
        setInput(k, input(k) < 9 ? input(k) + 1 : 0);
        // Counted whether or not setInput had an entry to write, which is why nine taps on a lock
        // with two entries still give nine checks.
        ++checks;
        if (answerRight()) {
            ++rights;
            solveAndMove(1, [this] { hideTap(0); });
        }
    }
};
ESCAPE_PLACE(TestLock)

struct Lock : placegame::PlaceGame {
    // With the default input of three zeros, a digit of the answer is also the number of taps its
    // wheel needs.
    void openLock(const std::vector<int>& ans, const std::vector<int>& input = {0, 0, 0}) {
        open({{3, "TestLock", 4, 1, -1, 2, -1}}, 3, {}, {{3, {{"btnAns", ans}, {"inputNums", input}}}});
    }
    TestLock& lock() { return *eng::find("place3").get<TestLock>(); }
};

TEST(LockCount, CountsMatchingPositionsAndNeverReadsPastTheInput) {
    struct Case {
        std::vector<int> input, answer;
        int count;
    };
    // Extra input entries are ignored: 0 0 0 7 against 1 2 3 counts 0. An input shorter than the
    // answer gives -1 even where its entries agree, so 1 2 against 1 2 3 is not counted as 2 and
    // cannot equal a required count.
    for (const Case& c : {Case{{1, 2, 3}, {1, 2, 3}, 3}, Case{{1, 0, 3}, {1, 2, 3}, 2}, Case{{0, 0, 0, 7}, {1, 2, 3}, 0},
                          Case{{5, 5, 5, 5}, {5, 5}, 2}, Case{{}, {}, 0}, Case{{1, 2}, {1, 2, 3}, -1}})
        EXPECT_EQ(CodeLock::countMatches(c.input, c.answer), c.count) << ::testing::PrintToString(c.input);
}

TEST_F(Lock, SolvesAtExactlyTheRequiredCountThenMovesOneSecondLater) {
    // Wheel 1 already agrees at 0. The first tap brings the count to 2, the second leaves it there
    // at 1 0 1, and the third makes it 3.
    openLock({1, 0, 2});
    tapArea(3, 0);  // 1 0 0
    tapArea(3, 2);  // 1 0 1
    EXPECT_EQ(lock().rights, 0);
    EXPECT_EQ(flag(3), 0);
    EXPECT_TRUE(se().empty());
    tapArea(3, 2);  // 1 0 2: solved by this tap alone
    EXPECT_EQ(lock().rights, 1);
    EXPECT_EQ(flag(3), 1);
    EXPECT_EQ(lock().placeFlagNo, 1);
    EXPECT_EQ(se(), std::vector<std::string>{"correct2"});
    EXPECT_FALSE(shown(tapId(3, 0)));  // the extra step ran inside the solve
    game->wait(0.5);
    EXPECT_EQ(gc().currentPlace, 3);
    game->wait(0.5);
    EXPECT_EQ(gc().currentPlace, 1);
}

TEST_F(Lock, TheMoveIsNotCancelledByLeaving) {
    openLock({1, 0, 0});
    tapArea(3, 0);
    // Leaving leads to place 2 while the solve moves to place 1, so the arrival at 1 below can
    // only be the routine that was already running.
    game->click("MoveBtnCenter");
    EXPECT_EQ(gc().currentPlace, 2);
    game->wait(1.0);
    EXPECT_EQ(gc().currentPlace, 1);
}

TEST_F(Lock, SolveWithItsOwnFlagExtraAndRoutine) {
    openLock({4, 4, 4});
    // The wheels still stand at 0 0 0 against 4 4 4, so this also shows that solve does not look
    // at the answer; the caller decides when to call it.
    tapArea(3, 3);
    EXPECT_EQ(flag(3), 2);
    EXPECT_EQ(se(), std::vector<std::string>{"correct2"});
    EXPECT_FALSE(shown(tapId(3, 3)));
    EXPECT_FALSE(shown(ovId(3, 0)));
    game->wait(1.0);
    EXPECT_TRUE(shown(ovId(3, 0)));
    EXPECT_EQ(gc().currentPlace, 3);
}

TEST_F(Lock, EmptyOrLongerAnswersNeverSolveAtTheRequiredCount) {
    openLock({});
    tapArea(3, 0);
    EXPECT_EQ(lock().rights, 0);
    openLock({1, 0, 0, 0}, {0, 0, 0, 0});  // 4 matches, 3 required
    tapArea(3, 0);
    // Shows that all four positions did agree, so rights stays 0 because 4 is not equal to 3 and
    // not because of a wrong digit.
    EXPECT_EQ(CodeLock::countMatches(lock().inputNums, lock().btnAns), 4);
    EXPECT_EQ(lock().rights, 0);
}

TEST_F(Lock, ShortInputIsUnsolvableWarnsOnceAndIsNeverWrittenPast) {
    openLock({1, 1, 1}, {0, 0});
    // After the first round the input is 1 1, agreeing with the answer as far as it goes, and it
    // must still not solve. Three rounds end at 3 3.
    for (int i = 0; i < 3; ++i) {
        tapArea(3, 0);
        tapArea(3, 1);
        tapArea(3, 2);  // wheel 2 has no entry: no write
    }
    EXPECT_EQ(lock().inputNums, (std::vector<int>{3, 3}));
    EXPECT_EQ(lock().checks, 9);
    EXPECT_EQ(lock().rights, 0);
    EXPECT_EQ(flag(3), 0);
    std::vector<std::string> log = fixture::log();
    int warnings = 0;
    // The comparison adds 1 for each matching log line; nine judged turns must leave a single
    // warning.
    for (const std::string& l : log) warnings += l.find("TestLock: inputNums has 2 entries") != std::string::npos;
    EXPECT_EQ(warnings, 1) << ::testing::PrintToString(log);
}

TEST_F(Lock, ValidateReportsLengthsAndRanges) {
    struct Case {
        std::vector<int> ans, input;
        std::vector<std::string> problems;
    };
    for (const Case& c : {
             Case{{1, 2, 3}, {0, 0, 0}, {}},
             Case{{1, 2, 3}, {0, 0}, {"TestLock: inputNums has 2 entries, needs at least 3"}},
             Case{{1, 2}, {0, 0, 0}, {"TestLock: btnAns has 2 entries, the lock judges 3"}},
             Case{{1, 10, -1}, {0, 0, 0},
                  {"TestLock: btnAns[1] is 10, outside 0..9", "TestLock: btnAns[2] is -1, outside 0..9"}},
         }) {
        openLock(c.ans, c.input);
        std::vector<std::string> problems;
        lock().validate(problems);
        // validate may also report other things about this small scene, so only the lines naming
        // the answer or the input are compared, in the order they were reported.
        std::vector<std::string> mine;
        for (const std::string& p : problems)
            if (p.find("btnAns") != std::string::npos || p.find("inputNums") != std::string::npos) mine.push_back(p);
        EXPECT_EQ(mine, c.problems) << ::testing::PrintToString(c.ans);
    }
}

}  // namespace
