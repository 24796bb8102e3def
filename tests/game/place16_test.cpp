// place16, the slot board, on the shipped scene: pieces in and out of the four
// slots through the inventory, the slot flags (Flag::slot0..slot3), the solve, the card.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/answers.h"
#include "shipped_game.h"

namespace {

using shipped::Game;
using shipped::Save;
using Strings = std::vector<std::string>;

// For k = 2 this gives "p16_slot2", the scene id that a slot tap goes to.
std::string slot(int k) { return "p16_slot" + std::to_string(k); }

// Steps: "bN" selects box N, "sK" taps slot K, "x" closes the item dialog.
void run(Game& g, const Strings& steps) {
    // Steps run in list order, and the order matters: a "b" step must come before the "s" step
    // that should use its selection. The text after the letter is the number, so "b2" selects box
    // 2.
    for (const std::string& s : steps) {
        if (s[0] == 'b') g.select(std::stoi(s.substr(1)));
        if (s[0] == 's') g.tap(slot(std::stoi(s.substr(1))));
        if (s[0] == 'x') g.closeDialog();
    }
}

// One row of the table test: a starting save, the steps played on it, and the state expected once
// the last step is done.
struct Case {
    const char* name;
    Save save;
    Strings steps;
    // A flag holds the piece number plus one, because 0 means an empty slot: piece 2 in slot 1
    // reads {0, 3, 0, 0}.
    std::vector<int> slots;  // flags slot0..slot3 afterwards
    // Only as many boxes as are listed get compared, so an empty list checks none; -1 is an empty
    // box.
    std::vector<int> boxes;  // the first boxes afterwards
    // An empty list skips the sprite check, while "" demands that the overlay has no sprite.
    Strings sprites;         // the sprites on overlays 0..3
    Strings se;
    // True for the rows that end by giving a piece back, since its item dialog is still open then.
    bool dialog = false;
};

TEST(Place16, SlotTapsWithItemsSelected) {
    const std::vector<int> pieces = {0, 1, 2, 3};
    // Every box full, with other items than the piece in the slot (an item is had once).
    const std::vector<int> fullBut3 = {0, 1, 2, 4, 5, 6, 7, 8}, fullBut0 = {1, 2, 3, 4, 5, 6, 7, 8};
    // The expected sprite number is slot * 4 + piece. Piece 2 in slot 1 is 1 * 4 + 2, so
    // place16diff6; flag 4 in slot 2 means piece 3, so 2 * 4 + 3 gives place16diff11.
    const std::vector<Case> cases = {
        {"piece 2 into slot 1", {16, {}, pieces}, {"b2", "s1"}, {0, 3, 0, 0}, {0, 1, -1, 3}, {"", "place16diff6", "", ""},
         {"go-piece1"}},
        {"slot 1 again gives piece 2 back into the first free box",
         {16, {}, pieces},
         {"b2", "s1", "s1"},
         {0, 0, 0, 0},
         {0, 1, 2, 3},
         {"", "", "", ""},
         {"go-piece1", "decision5"},
         true},
        {"an empty slot with nothing selected", {16, {}, pieces}, {"s0"}, {0, 0, 0, 0}, {0, 1, 2, 3}, {"", "", "", ""}, {}},
        {"an empty slot with item 5 selected", {PlaceNo::slotBoard, {}, {Item::redCap, Item::roundPiece}}, {"b0", "s2"}, {0, 0, 0, 0}, {5, 0}, {"", "", "", ""}, {}},
        {"a filled slot gives its piece back whatever is selected; no swap",
         {PlaceNo::slotBoard, {{Flag::slot3, 1}}, {Item::starPiece, -1}},
         {"b0", "s3"},
         {0, 0, 0, 0},
         {3, 0},
         {"", "", "", ""},
         {"decision5"},
         true},
        {"every box full: the piece stays in its slot",
         {16, {{Flag::slot2, 4}}, fullBut3},
         {"s2"},
         {0, 0, 4, 0},
         fullBut3,
         {"", "", "place16diff11", ""},
         {}},
        {"every box full and piece 0 refused: the selection names 0 with no box behind it, so no second piece 0",
         {16, {{Flag::slot0, 1}}, fullBut0},
         {"s0", "s1"},
         {1, 0, 0, 0},
         fullBut0,
         {"place16diff0", "", "", ""},
         {}},
        {"slot flags outside 0..4 count as empty: drawn empty, nothing to take",
         {PlaceNo::slotBoard, {{Flag::slot0, 7}, {Flag::slot1, -1}, {Flag::slot2, 5}}, {-1}},
         {"s0", "s1", "s2"},
         {7, -1, 5, 0},
         {-1},
         {"", "", "", ""},
         {}},
        {"a piece goes into a slot whose flag was out of range",
         {PlaceNo::slotBoard, {{Flag::slot0, 9}}, {Item::trianglePiece}},
         {"b0", "s0"},
         {2, 0, 0, 0},
         {-1},
         {"place16diff1", "", "", ""},
         {"go-piece1"}},
        {"the slot flags drawn on entry", {PlaceNo::slotBoard, {{Flag::slot0, 2}, {Flag::slot1, 4}, {Flag::slot2, 1}, {Flag::slot3, 3}}, {}}, {}, {2, 4, 1, 3}, {},
         {"place16diff1", "place16diff7", "place16diff8", "place16diff14"}, {}},
        {"four in a wrong arrangement stay tappable",
         {16, {}, pieces},
         {"b0", "s0", "b1", "s1", "b2", "s2", "b3", "s3"},
         {1, 2, 3, 4},
         {-1, -1, -1, -1},
         {"place16diff0", "place16diff5", "place16diff10", "place16diff15"},
         {"go-piece1", "go-piece1", "go-piece1", "go-piece1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh game, so flags, boxes and sounds of one row can't reach the next.
        Game g(c.save);
        run(g, c.steps);
        EXPECT_EQ(g.flags(Flag::slot0, Flag::kSlots), c.slots);
        std::vector<int> boxes = g.boxes();
        // Cuts the inventory down to the boxes the row lists, so a row need not spell out the
        // rest.
        boxes.resize(c.boxes.size());
        EXPECT_EQ(boxes, c.boxes);
        for (size_t k = 0; k < c.sprites.size(); ++k)
            EXPECT_EQ(g.overlaySpriteName(static_cast<int>(k)), c.sprites[k]) << k;
        EXPECT_EQ(g.se(), c.se);
        EXPECT_EQ(g.gc().isDialogMode, c.dialog);
        // No row reaches the answer, not even the one that fills all four slots with 1, 2, 3, 4,
        // so the solved flag must stay 0.
        EXPECT_EQ(g.flag(Flag::slotBoard), 0);
        // The slots are given back after every tap; the slot overlays are never hidden.
        EXPECT_EQ(g.tapsShownInTree(), (std::vector<int>{0, 1, 2, 3, 4}));
        // Overlay 4 belongs to the card and is absent here because no row opens it.
        EXPECT_EQ(g.overlaysShownInTree(), (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST(Place16, TheRightFourthPieceSolvesAtOnceAndMovesToPlace18) {
    // Slots 0..2 already right (star, circle, square); the triangle is missing.
    Game g({PlaceNo::slotBoard, {{Flag::slot0, 4}, {Flag::slot1, 1}, {Flag::slot2, 3}}, {Item::redCap, Item::trianglePiece}});
    // Box 1 holds the triangle, item 1, so slot 3 becomes 2 and the flags read 4, 1, 3, 2.
    g.select(1);
    g.tap(slot(3));
    EXPECT_EQ(g.flags(Flag::slot0, Flag::kSlots), content::kAns16);
    EXPECT_EQ(g.flag(Flag::slotBoard), 1);
    EXPECT_EQ(g.place().placeFlagNo, 1);
    EXPECT_EQ(g.se(), (Strings{"go-piece1", "correct2"}));
    // Only the tab, area 4, is still live: once solved, the slots take no taps while the move to
    // the next place is pending.
    EXPECT_EQ(g.tapsShownInTree(), (std::vector<int>{4}));
    EXPECT_EQ(g.boxes()[1], -1);
    // The two waits bracket the delay: still here after 0.9 seconds, moved by 1.1.
    g.wait(0.9);
    EXPECT_EQ(g.gc().currentPlace, PlaceNo::slotBoard);
    g.wait(0.2);
    EXPECT_EQ(g.gc().currentPlace, PlaceNo::underBoardCap);
}

TEST(Place16, SolvedBoardShowsTheRightPiecesAndGivesSlotsBackOnlyThroughTheCard) {
    // The solved picture does not depend on the slot flags.
    Game g({PlaceNo::slotBoard, {{Flag::slotBoard, 1}, {Flag::slot0, 4}, {Flag::slot1, 1}, {Flag::slot2, 0}, {Flag::slot3, 2}}, {}});
    EXPECT_EQ(g.tapsShownInTree(), (std::vector<int>{4}));
    // Slot 2 is saved as empty, yet place16diff10 (2 * 4 + 2, the square) is drawn, so these
    // sprites come from the answer and not from the flags.
    EXPECT_EQ((Strings{g.overlaySpriteName(0), g.overlaySpriteName(1), g.overlaySpriteName(2), g.overlaySpriteName(3)}),
              (Strings{"place16diff3", "place16diff4", "place16diff10", "place16diff13"}));
    EXPECT_EQ(g.overlaySpriteName(4), "place16diff16");
    g.tap("p16_tab");
    // Area 5 is the open card; while it is up, neither the slots nor the tab can be hit.
    EXPECT_EQ(g.tapsShownInTree(), (std::vector<int>{5}));
    EXPECT_EQ(g.overlaysShownInTree(), (std::vector<int>{0, 1, 2, 3, 4}));
    g.tap("p16_card");
    // Closing the card turns the slot taps on even though the board is solved, which opening the
    // place did not do.
    EXPECT_EQ(g.tapsShownInTree(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(g.overlaysShownInTree(), (std::vector<int>{0, 1, 2, 3}));
    g.tap(slot(0));
    // Slot 0 held flag 4, so item 3 comes back. Taking it out empties the slot but leaves the
    // solved flag at 1.
    EXPECT_EQ(g.boxes()[0], 3);
    EXPECT_EQ(g.flag(Flag::slot0), 0);
    EXPECT_EQ(g.flag(Flag::slotBoard), 1);
    EXPECT_EQ(g.se(), (Strings{"decision5"}));
}

TEST(Place16, TheCardOpensOverTheSlotsAndClosesAgainAndLeavingClosesIt) {
    Game g({PlaceNo::slotBoard, {}, {Item::roundPiece}});
    g.tap("p16_tab");
    EXPECT_EQ(g.tapsShownInTree(), (std::vector<int>{5}));
    // Piece 0 is selected while the card is open, so a tap that reached slot 0 would set its flag
    // to 1.
    g.select(0);
    g.tap(slot(0));  // under the card: the card takes the tap
    EXPECT_EQ(g.flag(Flag::slot0), 0);
    // That same tap closed the card, so the slots are live again.
    EXPECT_EQ(g.tapsShownInTree(), (std::vector<int>{0, 1, 2, 3, 4}));
    g.tap("p16_tab");
    // Leaves with the card open; on return the taps and overlays must be those of a closed card.
    g.gc().MovePlace(PlaceNo::desk);
    g.gc().MovePlace(PlaceNo::slotBoard);
    EXPECT_EQ(g.tapsShownInTree(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(g.overlaysShownInTree(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(Place16, ValidateReportsAnswersTheBoardCannotHold) {
    struct V {
        std::vector<int> ans;
        const char* expect;  // "" for no problem
    };
    // Each bad answer breaks one rule: four entries, each from 1 to 4, no piece twice, and equal
    // to the solved picture. The last one, 1, 2, 3, 4, is well formed and fails only the
    // comparison with that picture.
    for (const V& v : {V{content::kAns16, ""}, V{{4, 1, 3}, "3 entries"}, V{{4, 1, 3, 2, 1}, "5 entries"},
                       V{{4, 1, 3, 0}, "btnAns[3] is 0"}, V{{5, 1, 3, 2}, "btnAns[0] is 5"},
                       V{{4, 4, 3, 2}, "piece 4 twice"}, V{{1, 2, 3, 4}, "differs from the solved board"}}) {
        Game g({PlaceNo::slotBoard, {}, {}});
        auto* p = eng::find("place16").get<Place>();
        ASSERT_NE(p, nullptr);
        // btnAns is the board's own field; set through the script's binding.
        for (const eng::FieldBinding& f : p->fields())
            if (f.name == "btnAns") *static_cast<std::vector<int>*>(f.ptr) = v.ans;
        std::vector<std::string> problems;
        p->validate(problems);
        // The problems are joined so that the expected text may stand in any of them; for the good
        // answer it is enough that none mentions btnAns.
        std::string all;
        for (const std::string& s : problems) all += s + "\n";
        if (*v.expect == 0)
            EXPECT_EQ(all.find("btnAns"), std::string::npos) << all;
        else
            EXPECT_NE(all.find(v.expect), std::string::npos) << all;
    }
}

}  // namespace
