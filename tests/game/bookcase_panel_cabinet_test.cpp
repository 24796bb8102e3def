// The bookcase (place27), the wall panel with its note (place35) and the
// inside of the cabinet with its two items (place38).
#include <gtest/gtest.h>

#include "place_game.h"
#include "places/Place.h"

namespace {

using V = std::vector<bool>;

// Adds to the shared game fixture a lookup of the picture behind a place. The object is found by
// name, "place35bg" for 35. When it has no display or no sprite the result is an empty string, so
// a missing background shows up as a failed comparison and not as a null access.
struct RoomViews : placegame::PlaceGame {
    std::string background(int place) {
        auto* d = eng::find("place" + std::to_string(place) + "bg").get<eng::SpriteDisplay>();
        return d && d->sprite() ? d->sprite().path() : "";
    }
};

TEST_F(RoomViews, Place27ShowsWhatWasDoneInPlaces28And36) {
    // Overlay 0 shows and tap area 0 hides only when flag 28 is exactly 1, and overlay 1 hides
    // only when flag 36 is exactly 1. The {2, 2} row pins this: both views look untouched, yet tap
    // area 0 leads nowhere because flag 28 is no longer 0.
    struct Case {
        int flag28, flag36;
        V overlays, taps;
        int tap0Leads;  // where tap area 0 leads, -1: nowhere
    };
    for (const Case& c : {Case{0, 0, {false, true}, {true, true}, 28}, Case{1, 0, {true, true}, {false, true}, -1},
                          Case{0, 1, {false, false}, {true, true}, 28}, Case{1, 1, {true, false}, {false, true}, -1},
                          Case{2, 2, {false, true}, {true, true}, -1}}) {
        SCOPED_TRACE(::testing::Message() << "flag28 " << c.flag28 << " flag36 " << c.flag36);
        // The third and fourth values are the numbers of tap areas and overlays, the same counts
        // that taps() and overlays() are asked for below.
        open({{27, "place27", 2, 2, -1, 3, -1}}, 27, {{28, c.flag28}, {36, c.flag36}});
        EXPECT_EQ(overlays(27, 2), c.overlays);
        EXPECT_EQ(taps(27, 2), c.taps);
        EXPECT_EQ(spriteOn(27, 0), "roomBG/place27/place27diff0");
        // a hidden tap area takes no tap; a shown one with flag 28 set does nothing
        eng::find(tapId(27, 0)).setShown(true);
        tapArea(27, 0);
        EXPECT_EQ(gc().currentPlace, c.tap0Leads < 0 ? 27 : c.tap0Leads);
        // Tap area 0 may have led to place 28, so the test returns to the bookcase before trying
        // tap area 1, which leads to the shelf whatever the flags.
        gc().MovePlace(PlaceNo::bookcase);
        tapArea(27, 1);
        EXPECT_EQ(gc().currentPlace, PlaceNo::bookcaseShelf);
    }
}

TEST_F(RoomViews, Place35StaysClosedUntilTheSafeIsSolved) {
    struct Case {
        int flag25, flag8;
        std::string background;
        V taps, overlays;
    };
    // Flag 25 must be positive to open the panel; -1 leaves it as shut as 0 does. Flag 8 adds
    // overlay 0 only on an open panel, so {0, 1} looks the same as {0, 0}.
    for (const Case& c : {Case{0, 0, "place35", {false, false, false}, {false, false}},
                          Case{0, 1, "place35", {false, false, false}, {false, false}},
                          Case{1, 0, "place35a", {true, true, false}, {false, false}},
                          Case{1, 1, "place35a", {true, true, false}, {true, false}},
                          Case{-1, 1, "place35", {false, false, false}, {false, false}}}) {
        SCOPED_TRACE(::testing::Message() << "flag25 " << c.flag25 << " flag8 " << c.flag8);
        open({{35, "place35", 3, 2, -1, 4, -1}}, 35, {{25, c.flag25}, {8, c.flag8}});
        EXPECT_EQ(background(35), "roomBG/place35/" + c.background);
        EXPECT_EQ(taps(35, 3), c.taps);
        EXPECT_EQ(overlays(35, 2), c.overlays);
        for (int i = 0; i < 3; ++i) tapArea(35, i);  // a closed panel takes no tap
        // Staying put is expected of the closed panel only: once open, tap area 0 leads on to the
        // chest, as the next test checks.
        if (c.flag25 <= 0) {
            EXPECT_EQ(gc().currentPlace, PlaceNo::wallPanel);
        }
    }
}

TEST_F(RoomViews, Place35NoteOpensAndClosesInsideThePlace) {
    for (int flag8 : {0, 1}) {
        open({{35, "place35", 3, 2, -1, 4, -1}}, 35, {{Flag::safe, 1}, {Flag::letterLock, flag8}});
        // The saved flags are read before the note opens and compared after it closes, which shows
        // that the note is a matter of the view and writes no progress.
        std::string saved = eng::prefs().getString("placeFlag", "");
        tapArea(35, 1);
        // While the note is open its closing tap area, 2, is the only one shown, so the chest
        // behind cannot be reached. Overlay 0 keeps following flag 8 throughout.
        EXPECT_EQ(taps(35, 3), (V{false, false, true}));
        EXPECT_EQ(overlays(35, 2), (V{flag8 == 1, true}));
        tapArea(35, 2);
        EXPECT_EQ(taps(35, 3), (V{true, true, false}));
        EXPECT_EQ(overlays(35, 2), (V{flag8 == 1, false}));
        EXPECT_EQ(eng::prefs().getString("placeFlag", ""), saved);
        // left open, it is closed on the next visit
        tapArea(35, 1);
        game->click("MoveBtnCenter");
        gc().MovePlace(PlaceNo::wallPanel);
        EXPECT_EQ(taps(35, 3), (V{true, true, false}));
        EXPECT_FALSE(shown(ovId(35, 1)));
        tapArea(35, 0);
        EXPECT_EQ(gc().currentPlace, PlaceNo::panelChest);
    }
}

TEST_F(RoomViews, Place38ShowsItsItemsByTheOwnFlag) {
    // With flag 38 at 0, tap area 0 and overlay 0 belong to the first item. At 1, tap area 1 and
    // overlays 1 and 2 belong to the second. At 2 both items are taken and just overlay 1 remains.
    struct Case {
        int own;
        V taps, overlays;
    };
    // any other value leaves the scene's own visibility (all shown here)
    for (const Case& c : {Case{0, {true, false}, {true, false, false}}, Case{1, {false, true}, {false, true, true}},
                          Case{2, {false, false}, {false, true, false}}, Case{3, {true, true}, {true, true, true}},
                          Case{-1, {true, true}, {true, true, true}}}) {
        SCOPED_TRACE(c.own);
        open({{38, "place38", 2, 3, -1, 1, -1}}, 38, {{38, c.own}});
        EXPECT_EQ(taps(38, 2), c.taps);
        EXPECT_EQ(overlays(38, 3), c.overlays);
    }
}

TEST_F(RoomViews, Place38GivesItem6ThenItem8OnTheNextVisit) {
    // The number of boxes is set before the game opens. An empty box reads -1, so item 6 alone
    // gives {6, -1, -1}.
    boxes = 3;
    open({{38, "place38", 2, 3, -1, 1, -1}}, 38);
    tapArea(38, 0);
    EXPECT_EQ(boxContents(), (std::vector<int>{6, -1, -1}));
    EXPECT_EQ(flag(Flag::cabinetInside), 1);
    EXPECT_EQ(se(), std::vector<std::string>{"decision5"});
    EXPECT_EQ(taps(38, 2), (V{false, false}));  // item 8 waits for the next visit
    EXPECT_EQ(overlays(38, 3), (V{false, false, false}));
    // Tap area 1 is still hidden, so this tap must not move the flag on to 2.
    tapArea(38, 1);
    EXPECT_EQ(flag(Flag::cabinetInside), 1);
    // Leaving and entering again makes the place set its views from the flag, now 1, and this
    // brings out item 8.
    gc().MovePlace(PlaceNo::north);
    gc().MovePlace(PlaceNo::cabinetInside);
    EXPECT_EQ(taps(38, 2), (V{false, true}));
    EXPECT_EQ(overlays(38, 3), (V{false, true, true}));
    tapArea(38, 1);
    EXPECT_EQ(boxContents(), (std::vector<int>{6, 8, -1}));
    EXPECT_EQ(flag(Flag::cabinetInside), 2);
    EXPECT_EQ(taps(38, 2), (V{false, false}));
    EXPECT_EQ(overlays(38, 3), (V{false, true, false}));
}

TEST_F(RoomViews, Place38WithFullBoxesChangesNothing) {
    // The flag's value doubles as the index of the tap area on offer: 0 for the first item, 1 for
    // the second. Tapping twice shows that a refused item can be tried again with no change to
    // flag, views or boxes.
    for (int own : {0, 1}) {
        boxes = 2;
        boxItems = {0, 1};
        open({{38, "place38", 2, 3, -1, 1, -1}}, 38, {{Flag::cabinetInside, own}});
        V t = taps(38, 2), o = overlays(38, 3);
        tapArea(38, own);
        tapArea(38, own);
        EXPECT_EQ(flag(Flag::cabinetInside), own);
        EXPECT_EQ(taps(38, 2), t);
        EXPECT_EQ(overlays(38, 3), o);
        EXPECT_EQ(boxContents(), (std::vector<int>{0, 1}));
    }
}

}  // namespace
