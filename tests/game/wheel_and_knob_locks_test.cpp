// The wheel and knob locks: the letter wheels of place8, the digit wheels of
// place21, the coupled wheels of place25 and the knob of place11.
#include <gtest/gtest.h>

#include "content/answers.h"
#include "place_game.h"
#include "places/CodeLock.h"

namespace {

using placegame::Fields;
using V = std::vector<bool>;
using Ints = std::vector<int>;

// Each fixture's openAt() loads one place with chosen flags, answer and input; the tests tap areas
// by index and compare sprites, shown areas, flags and sounds.
struct Locks : placegame::PlaceGame {
    CodeLock& lock(int place) { return *eng::find("place" + std::to_string(place)).get<CodeLock>(); }
    std::vector<std::string> sprites(int place, int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) v.push_back(spriteOn(place, i));
        return v;
    }
    static std::string diff(int place, int n) {
        return "roomBG/place" + std::to_string(place) + "/place" + std::to_string(place) + "diff" + std::to_string(n);
    }
    // Taps the areas in order. Declaring it hides the base's taps(place, n), which tells which
    // areas can be tapped; the using-declaration keeps both callable.
    void taps(int place, const Ints& seq) {
        for (int i : seq) tapArea(place, i);
    }
    using placegame::PlaceGame::taps;
};

// ---------------------------------------------------------------- place8

struct Place8 : Locks {
    void openAt(const std::vector<std::pair<int, int>>& flags = {}, Ints ans = {1, 0, 2}, Ints input = {0, 0, 0}) {
        open({{8, "place8", 4, 3, -1, 15, -1}}, 8, flags, {{8, {{"btnAns", ans}, {"inputNums", input}}}});
    }
};

// Area 3 is no wheel, so {3, 3} turns nothing and makes no sound, and 26 taps on wheel 0 bring it
// round to 0 again.
TEST_F(Place8, WheelsTurnWrapAndSolveOnTheTapThatMatches) {
    struct Case {
        Ints seq;
        Ints sprites;  // sprite numbers on overlays 0..2
        bool solved;
    };
    Ints twentySix(26, 0);
    for (const Case& c : {Case{{}, {0, 0, 0}, false}, Case{{0}, {1, 0, 0}, false}, Case{{2, 2, 1}, {0, 1, 2}, false},
                          Case{twentySix, {0, 0, 0}, false}, Case{{0, 2, 2}, {1, 0, 2}, true},
                          Case{{3, 3}, {0, 0, 0}, false}}) {
        SCOPED_TRACE(::testing::PrintToString(c.seq));
        openAt();
        taps(8, c.seq);
        EXPECT_EQ(sprites(8, 3), (std::vector<std::string>{diff(8, c.sprites[0]), diff(8, c.sprites[1]), diff(8, c.sprites[2])}));
        EXPECT_EQ(flag(Flag::letterLock), c.solved ? 1 : 0);
        EXPECT_EQ(taps(8, 3), V(3, !c.solved));
        std::vector<std::string> played = se();
        int wheelTaps = 0;
        // One sound per wheel tap plus one for solving: {0, 2, 2} gives 3 + 1 = 4 and {3, 3} gives
        // none.
        for (int i : c.seq) wheelTaps += i < 3;
        EXPECT_EQ(played.size(), static_cast<size_t>(wheelTaps + (c.solved ? 1 : 0)));
        if (c.solved) {
            EXPECT_EQ(played.back(), "correct2");
        }
    }
}

TEST_F(Place8, WheelsReachZAndWrapToA) {
    // Letters are 0 to 25, so 25 taps reach the last one. The second half needs {1, 1, 1}, which
    // turning wheel 1 alone cannot match.
    openAt({}, {25, 0, 0});
    taps(8, Ints(25, 0));
    EXPECT_EQ(flag(Flag::letterLock), 1);  // Z solves
    openAt({}, {1, 1, 1});
    taps(8, Ints(26, 1));
    EXPECT_EQ(lock(8).inputNums, (Ints{0, 0, 0}));
}

TEST_F(Place8, SolvedMovesToTheChestAndComesBackAtRest) {
    openAt();
    taps(8, {0, 2, 2});
    game->click("MoveBtnCenter");  // leaving does not cancel the move
    game->wait(1.0);
    EXPECT_EQ(gc().currentPlace, PlaceNo::panelChest);
    gc().MovePlace(PlaceNo::letterLock);
    EXPECT_EQ(sprites(8, 3), (std::vector<std::string>{diff(8, 0), diff(8, 0), diff(8, 0)}));
    EXPECT_EQ(taps(8, 3), V(3, false));
    // A hidden wheel takes no tap, so one is shown by force to prove that the lock itself refuses
    // input. se() then empties the sound list for the check below.
    eng::find(tapId(8, 0)).setShown(true);
    se();
    tapArea(8, 0);  // solved: no effect even on a shown wheel
    EXPECT_EQ(lock(8).inputNums, (Ints{1, 0, 2}));
    EXPECT_TRUE(se().empty());
}

TEST_F(Place8, UnsolvedReentryStartsTheWheelsAtA) {
    openAt();
    taps(8, {0, 1});
    gc().MovePlace(PlaceNo::panelChest);
    gc().MovePlace(PlaceNo::letterLock);
    EXPECT_EQ(lock(8).inputNums, (Ints{0, 0, 0}));
    EXPECT_EQ(sprites(8, 3), (std::vector<std::string>{diff(8, 0), diff(8, 0), diff(8, 0)}));
    EXPECT_EQ(taps(8, 3), V(3, true));
}

// ---------------------------------------------------------------- place21

struct Place21 : Locks {
    void openAt(const std::vector<std::pair<int, int>>& flags, Ints ans = {3, 0, 0, 9}) {
        open({{21, "place21", 4, 4, -1, 20, -1}}, 21, flags, {{21, {{"btnAns", ans}, {"inputNums", Ints(4, 0)}}}});
    }
    std::string background() {
        auto* d = eng::find("place21bg").get<eng::SpriteDisplay>();
        return d && d->sprite() ? d->sprite().path() : "";
    }
};

TEST_F(Place21, WheelsShowOnlyOnceTheChestIsOpen) {
    struct Case {
        int flag19, flag20;
        bool wheels;
    };
    for (const Case& c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 1, true}, Case{-1, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << c.flag19 << " " << c.flag20);
        openAt({{19, c.flag19}, {20, c.flag20}});
        EXPECT_EQ(background(), c.wheels ? "roomBG/place21/place21a" : "roomBG/place21/place21");
        EXPECT_EQ(taps(21, 4), V(4, c.wheels));
        EXPECT_EQ(overlays(21, 4), V(4, c.wheels));
        // Each wheel owns ten sprites, numbered wheel * 10 + digit, so four wheels at 0 show 0,
        // 10, 20 and 30.
        if (c.wheels)
            EXPECT_EQ(sprites(21, 4), (std::vector<std::string>{diff(21, 0), diff(21, 10), diff(21, 20), diff(21, 30)}));
        else
            EXPECT_EQ(sprites(21, 4), std::vector<std::string>(4, ""));
    }
}

TEST_F(Place21, WrongCodesChangeNothingAndTheRightOneMovesOn) {
    openAt({{Flag::chestFrontKey, 1}});
    taps(21, Ints(10, 1));  // wheel 1 round once: 9 then 0
    // Ends one tap short of {3, 0, 0, 9}: wheel 3 stands at 8 and shows sprite 30 + 8 = 38. With
    // the ten taps above that makes 21 sounds.
    taps(21, {0, 0, 0, 3, 3, 3, 3, 3, 3, 3, 3});
    EXPECT_EQ(lock(21).inputNums, (Ints{3, 0, 0, 8}));
    EXPECT_EQ(sprites(21, 4), (std::vector<std::string>{diff(21, 3), diff(21, 10), diff(21, 20), diff(21, 38)}));
    EXPECT_EQ(se(), std::vector<std::string>(21, "switch1"));
    EXPECT_EQ(taps(21, 4), V(4, true));
    tapArea(21, 3);
    EXPECT_EQ(flag(Flag::digitLock), 1);
    EXPECT_EQ(se(), (std::vector<std::string>{"switch1", "correct2"}));
    // Solving takes the taps away at once but leaves the wheels in view until the place changes.
    EXPECT_EQ(taps(21, 4), V(4, false));
    EXPECT_EQ(overlays(21, 4), V(4, true));
    game->wait(0.9);
    EXPECT_EQ(gc().currentPlace, PlaceNo::digitLock);
    game->wait(0.1);
    EXPECT_EQ(gc().currentPlace, PlaceNo::chestCompartment);
    gc().MovePlace(PlaceNo::digitLock);  // solved: no wheels at all
    EXPECT_EQ(overlays(21, 4), V(4, false));
    EXPECT_EQ(taps(21, 4), V(4, false));
}

// ---------------------------------------------------------------- place25

struct Place25 : Locks {
    void openAt(int flag26, Ints ans = content::kAns25, int own = 0) {
        open({{25, "place25", 4, 3, -1, 3, -1}}, 25, {{Flag::switchBox, flag26}, {Flag::safe, own}},
             {{25, {{"btnAns", ans}, {"inputNums", Ints(3, 0)}}}});
    }
    // Each wheel has eight sprites, so wheel i starts at 8 * i: {4, 5, 6} shows 4, 13 and 22.
    std::vector<std::string> wheelSprites(Ints w) { return {diff(25, w[0]), diff(25, 8 + w[1]), diff(25, 16 + w[2])}; }
};

TEST_F(Place25, ButtonsWorkOnlyWhileTheSwitchIsOn) {
    // Only 2 counts as on. With the values here, area 0 is the one live area and leads straight to
    // the switch box.
    for (int flag26 : {0, 1, 3}) {
        openAt(flag26);
        EXPECT_EQ(taps(25, 4), (V{true, false, false, false}));
        EXPECT_EQ(sprites(25, 3), wheelSprites({0, 0, 0}));
        tapArea(25, 0);
        EXPECT_EQ(gc().currentPlace, PlaceNo::switchBox);
        EXPECT_TRUE(se().empty());
    }
    openAt(2);
    EXPECT_EQ(taps(25, 4), (V{false, true, true, true}));
}

TEST_F(Place25, EachButtonTurnsAllThreeWheels) {
    struct Case {
        Ints presses;  // tap areas
        Ints wheels;
    };
    // Per press, button 1 adds (1, 3, 3), button 2 adds (2, 1, 2) and button 3 adds (1, 1, 1),
    // modulo 8. One of each gives 1 + 2 + 1 = 4, 3 + 1 + 1 = 5 and 3 + 2 + 1 = 6. The flag has to
    // stay 0, so kAns25 must not be where one of these cases ends.
    for (const Case& c : {Case{{1}, {1, 3, 3}}, Case{{2}, {2, 1, 2}}, Case{{3}, {1, 1, 1}}, Case{{1, 2, 3}, {4, 5, 6}},
                          Case{Ints(8, 1), {0, 0, 0}}, Case{Ints(8, 2), {0, 0, 0}}, Case{Ints(8, 3), {0, 0, 0}},
                          Case{Ints(7, 3), {7, 7, 7}}}) {
        SCOPED_TRACE(::testing::PrintToString(c.presses));
        openAt(2);
        taps(25, c.presses);
        EXPECT_EQ(lock(25).inputNums, c.wheels);
        EXPECT_EQ(sprites(25, 3), wheelSprites(c.wheels));
        EXPECT_EQ(se(), std::vector<std::string>(c.presses.size(), "doorknob1"));
        EXPECT_EQ(taps(25, 4), (V{false, true, true, true}));
        EXPECT_EQ(flag(Flag::safe), 0);
    }
}

// Presses of buttons 1, 2, 3 (a, b, c times) that bring (0, 0, 0) to `w`.
Ints pressesFor(const Ints& w) {
    // Eight presses of one button cancel out, so counts 0 to 7 cover everything. Taking the first
    // sum from the third leaves 2a, so w is reachable only when w[0] and w[2] are both odd or both
    // even.
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b)
            for (int c = 0; c < 8; ++c)
                if ((a + 2 * b + c) % 8 == w[0] && (3 * a + b + c) % 8 == w[1] && (3 * a + 2 * b + c) % 8 == w[2]) {
                    // Additions commute, so grouping the presses by button does not change the
                    // result. The search meets the smaller a first; the only other solution has a
                    // + 4, so no earlier press in this list already shows w.
                    Ints p;
                    p.insert(p.end(), static_cast<size_t>(a), 1);
                    p.insert(p.end(), static_cast<size_t>(b), 2);
                    p.insert(p.end(), static_cast<size_t>(c), 3);
                    return p;
                }
    // No counts match. (0, 0, 0) gives an empty list as well, so the caller's assertion also rules
    // out an answer that needs no presses.
    return {};
}

TEST_F(Place25, TheAnswerSolvesOnItsLastPressAndStaysSolved) {
    openAt(2);
    Ints p = pressesFor(content::kAns25);
    ASSERT_FALSE(p.empty());
    taps(25, p);
    EXPECT_EQ(flag(Flag::safe), 1);
    EXPECT_EQ(se().back(), "correct2");
    // Even the way to the switch box is closed while the move is pending.
    EXPECT_EQ(taps(25, 4), (V{false, false, false, false}));
    game->wait(1.0);
    EXPECT_EQ(gc().currentPlace, PlaceNo::south);
    gc().MovePlace(PlaceNo::safe);  // solved: wheels at 0 and only the way to the switch box
    EXPECT_EQ(taps(25, 4), (V{true, false, false, false}));
    EXPECT_EQ(sprites(25, 3), wheelSprites({0, 0, 0}));
}

TEST_F(Place25, ValidateReportsAnswersTheButtonsCannotReach) {
    struct Case {
        Ints ans;
        size_t problems;
    };
    // Presses keep wheels 0 and 2 both odd or both even. {1, 0, 0} and {7, 3, 2} break that, and
    // {5, 2, 8} also holds an 8, past the last position 7. {0, 0, 0} needs no press and is
    // accepted.
    for (const Case& c : {Case{content::kAns25, 0}, Case{{0, 0, 0}, 0}, Case{{1, 0, 0}, 1}, Case{{5, 2, 8}, 1},
                          Case{{7, 3, 2}, 1}}) {
        openAt(2, c.ans);
        std::vector<std::string> problems, mine;
        lock(25).validate(problems);
        for (const std::string& s : problems)
            if (s.find("btnAns") != std::string::npos) mine.push_back(s);
        EXPECT_EQ(mine.size(), c.problems) << ::testing::PrintToString(mine);
        if (c.ans == Ints{1, 0, 0}) {
            EXPECT_NE(mine.at(0).find("cannot be reached"), std::string::npos);
        }
    }
}

// ---------------------------------------------------------------- place11

const Ints kKnob = content::kAns11;

struct Place11 : Locks {
    void openAt(Ints input = Ints(13, 0), int own = 0) {
        open({{11, "place11", 2, 3, -1, 1, -1}}, 11, {{Flag::cabinetKnob, own}}, {{11, {{"btnAns", kKnob}, {"inputNums", input}}}});
    }
    float knob() { return eng::find(ovId(11, 2)).rotation(); }
    // Reads the count through the lock's field list, which must hold an int called inputCnt:
    // field() gives null for an unknown name.
    int inputCnt() { return *static_cast<int*>(field("inputCnt")); }
    void* field(const std::string& n) {
        for (const auto& f : lock(11).fields())
            if (f.name == n) return f.ptr;
        return nullptr;
    }
    // Enter entries (1 or 2), letting each pause run out.
    void enter(const Ints& entries) {
        // Entry e sits on area e - 1. Without the wait the next tap would fall into the pause,
        // when the areas are hidden, and be lost.
        for (int e : entries) {
            tapArea(11, e - 1);
            game->wait(0.05);
        }
    }
};

// Brings an angle into one turn from 0. fmod keeps the sign, so -30 gains 360 and comes out as
// 330; the outer fmod takes 390 back to 30.
float norm(float deg) { return std::fmod(std::fmod(deg, 360.0f) + 360.0f, 360.0f); }

TEST_F(Place11, EachEntryTurnsTheKnobAndPausesTheTaps) {
    openAt();
    EXPECT_EQ(taps(11, 2), V(2, true));
    EXPECT_EQ(overlays(11, 3), (V{false, false, true}));
    tapArea(11, 0);
    // Entry 1 turns by +30 and entry 2 by -30, so 1, 2, 2 ends at 30 - 60 = -30. Overlay 2 is the
    // knob; overlay 0 shows only during the pause here.
    EXPECT_FLOAT_EQ(knob(), 30);
    EXPECT_EQ(overlays(11, 3), (V{true, false, true}));
    EXPECT_EQ(taps(11, 2), V(2, false));
    tapArea(11, 1);  // inside the pause: hidden, no entry
    EXPECT_EQ(inputCnt(), 1);
    game->wait(0.05);
    EXPECT_EQ(taps(11, 2), V(2, true));
    EXPECT_EQ(overlays(11, 3), (V{false, false, true}));
    enter({2, 2});
    EXPECT_FLOAT_EQ(knob(), -30);
    EXPECT_EQ(lock(11).inputNums, (Ints{1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(inputCnt(), 3);
    EXPECT_EQ(se(), std::vector<std::string>(3, "switch1"));
}

TEST_F(Place11, TwelveLeftTurnsMakeAFullTurn) {
    openAt();
    // 12 * 30 = 360, which norm() turns into 0. Twelve entries are one short of a verdict, so the
    // count stands.
    enter(Ints(12, 1));
    EXPECT_NEAR(norm(knob()), 0, 1e-3);
    EXPECT_EQ(inputCnt(), 12);
}

TEST_F(Place11, AWrongThirteenthClearsTheSequenceButNotTheKnob) {
    openAt();
    Ints wrong = kKnob;
    // The thirteenth entry becomes 1, so the sequence is wrong only while kAns11 ends in 2.
    wrong[12] = 1;
    enter(Ints(wrong.begin(), wrong.end() - 1));
    tapArea(11, 0);
    EXPECT_EQ(flag(Flag::cabinetKnob), 0);
    EXPECT_EQ(lock(11).inputNums, Ints(13, 0));
    EXPECT_EQ(inputCnt(), 0);
    EXPECT_EQ(taps(11, 2), V(2, false));
    // The knob keeps the angle of all thirteen turns, and the next entry turns on from there.
    float angle = knob();
    game->wait(0.05);
    EXPECT_EQ(taps(11, 2), V(2, true));
    EXPECT_EQ(overlays(11, 3), (V{false, false, true}));
    enter({2});
    EXPECT_EQ(lock(11).inputNums[0], 2);
    EXPECT_FLOAT_EQ(knob(), angle - 30);
}

TEST_F(Place11, TheRightSequenceSolvesOnItsLastTurn) {
    openAt();
    enter(Ints(kKnob.begin(), kKnob.end() - 1));
    se();
    tapArea(11, kKnob.back() - 1);
    EXPECT_EQ(flag(Flag::cabinetKnob), 1);
    EXPECT_EQ(se(), (std::vector<std::string>{"switch1", "correct2"}));
    EXPECT_EQ(overlays(11, 3), (V{false, false, true}));
    game->wait(0.05);
    EXPECT_EQ(taps(11, 2), V(2, false));  // no pause routine gives them back
    game->wait(1.0);
    EXPECT_EQ(gc().currentPlace, PlaceNo::cabinetInside);
    gc().MovePlace(PlaceNo::cabinetKnob);
    EXPECT_EQ(taps(11, 2), V(2, false));
    EXPECT_FLOAT_EQ(knob(), 0);
}

TEST_F(Place11, UnsolvedReentryResetsTheSequenceAndTheKnob) {
    openAt();
    enter({1, 1, 2, 1});
    gc().MovePlace(PlaceNo::north);
    gc().MovePlace(PlaceNo::cabinetKnob);
    EXPECT_EQ(inputCnt(), 0);
    EXPECT_EQ(lock(11).inputNums, Ints(13, 0));
    EXPECT_FLOAT_EQ(knob(), 0);
    EXPECT_EQ(taps(11, 2), V(2, true));
}

TEST_F(Place11, AShortInputIsNeverWrittenPastAndNeverSolves) {
    openAt(Ints(5, 0));
    // Thirteen entries meet five slots: counting goes on to 13, then the slots are cleared and
    // nothing is solved.
    enter(kKnob);
    EXPECT_EQ(lock(11).inputNums, Ints(5, 0));  // cleared after the 13th
    EXPECT_EQ(flag(Flag::cabinetKnob), 0);
    int warnings = 0;
    for (const std::string& l : fixture::log()) warnings += l.find("place11: inputNums has 5 entries") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    enter(kKnob);
    EXPECT_EQ(flag(Flag::cabinetKnob), 0);
    // log() starts afresh after each reading, so this sees only the second round: the warning is
    // not repeated.
    for (const std::string& l : fixture::log()) EXPECT_EQ(l.find("inputNums has"), std::string::npos) << l;
}

}  // namespace
