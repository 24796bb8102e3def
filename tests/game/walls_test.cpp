// The four walls (place1 to place4) on the shipped scene: what each shows for
// the flags of the moment, where each tap area leads, place1's closing
// sequence and place2's slot board.
#include <algorithm>

#include "shipped_game.h"

namespace {

using shipped::Flags;
using shipped::Room;
using V = std::vector<int>;

// Tables of flag settings drive most of these tests: for each row a helper opens the place with
// that row's flags, then either compares what is shown or taps once and compares the place
// reached. The remaining tests act out a sequence step by step, because there the timing, a second
// visit or the loading of pictures matters. Overlays and tap areas are known only by their index
// within the place, so reordering them in the scene changes what these numbers mean. Rows share
// one running game, and each must bring all the flags it depends on.
struct Look {
    const char* name;
    Flags flags;
    // The lists are compared whole and in ascending order, so an index left out of a row claims
    // that the overlay or tap area is hidden.
    V overlays, taps;  // the shown ones
};

// A wrong row is reported and the loop goes on, so one run lists all the rows that differ.
void checkLooks(Room& r, int place, const std::vector<Look>& looks) {
    for (const Look& l : looks) {
        // Flags of the row before must not linger: in place1's table "cannon loaded" expects no
        // overlay straight after a row that set the hatch and battery flags.
        r.open(place, l.flags);
        EXPECT_EQ(r.overlaysShownSelf(), l.overlays) << "place" << place << ": " << l.name;
        EXPECT_EQ(r.tapsShownSelf(), l.taps) << "place" << place << ": " << l.name;
    }
}

struct Lead {
    const char* name;
    Flags flags;
    // A dead tap is written as the place itself, for example tap area 3 of place1 leading to 1
    // while the hatch is shut.
    int tapArea, to;  // `to` the place reached; the same place when nothing happens
};

// The place is read right after the tap with no wait between, so these moves have to happen within
// the tap itself.
void checkLeads(Room& r, int place, const std::vector<Lead>& leads) {
    for (const Lead& l : leads) {
        r.open(place, l.flags);
        r.tap(l.tapArea);
        EXPECT_EQ(r.current(), l.to) << "place" << place << " tap area " << l.tapArea << ": " << l.name;
    }
}

// Several flags are stages, not switches. Cabinet at 4 with cabinetInside at 1 and the knob turned
// gives 5, 7, 9 and 10; raising cabinetInside to 2 takes away only 10, the small key. Overlays 4
// and 5 belong to stages 3 and 4 of the cabinet and do not show together. Tap area 4 exists only
// once the cannon flag is 2.
TEST_F(Room, Place1ShowsWhatHasBeenSolved) {
    checkLooks(*this, 1,
               {
                   {"nothing solved", {}, {}, {0, 1, 2, 3}},
                   {"hatch open", {{Flag::gearSocket, 1}}, {0}, {0, 1, 2, 3}},
                   {"battery taken: the empty hatch only", {{Flag::gearSocket, 1}, {Flag::battery, 1}}, {1}, {0, 1, 2, 3}},
                   {"cannon loaded, not fired", {{Flag::cannon, 1}}, {}, {0, 1, 2, 3}},
                   {"hole with the key", {{Flag::cannon, 2}}, {2, 3}, {0, 1, 2, 3, 4}},
                   {"hole, key taken", {{Flag::cannon, 2}, {Flag::chestKey, 1}}, {2}, {0, 1, 2, 3, 4}},
                   // the keypad's code opens the lower doors: the inside shows, the gear in it until taken
                   {"keypad solved", {{Flag::cabinet, 2}}, {7, 8}, {0, 1, 2, 3}},
                   {"keypad solved, gear taken", {{Flag::cabinet, 2}, {Flag::cabinetInside, 1}}, {7}, {0, 1, 2, 3}},
                   {"board lit", {{Flag::cabinet, 3}, {Flag::cabinetInside, 1}}, {4, 7}, {0, 1, 2, 3}},
                   {"knob out", {{Flag::cabinet, 4}, {Flag::cabinetInside, 1}}, {5, 7}, {0, 1, 2, 3}},
                   {"knob turned: the back open, the small key in it", {{Flag::cabinet, 4}, {Flag::cabinetInside, 1}, {Flag::cabinetKnob, 1}}, {5, 7, 9, 10}, {0, 1, 2, 3}},
                   {"small key taken", {{Flag::cabinet, 4}, {Flag::cabinetInside, 2}, {Flag::cabinetKnob, 1}}, {5, 7, 9}, {0, 1, 2, 3}},
               });
}

// The order of the conditions matters for tap area 2. A knob flag of 1 wins over the cabinet flag
// and leads to 38; with the knob at 0, cabinet 4 leads to 11, and cabinet 2 leads to 38 only while
// cabinetInside is 0. What is left leads to 10, including a knob flag of 2 with cabinet 4. For the
// hatch, the battery flag decides before gearSocket is looked at.
TEST_F(Room, Place1LeadsOn) {
    checkLeads(*this, 1,
               {
                   {"door, still locked", {}, 0, 0},
                   {"side table", {}, 1, 5},
                   {"cabinet: knob turned", {{Flag::cabinetKnob, 1}}, 2, 38},
                   {"cabinet: knob turned, whatever flag 10", {{Flag::cabinetKnob, 1}, {Flag::cabinet, 4}}, 2, 38},
                   {"cabinet: knob out", {{Flag::cabinet, 4}}, 2, 11},
                   {"cabinet: keypad solved, gear not taken", {{Flag::cabinet, 2}}, 2, 38},
                   {"cabinet: keypad solved, gear taken", {{Flag::cabinet, 2}, {Flag::cabinetInside, 1}}, 2, 10},
                   {"cabinet: nothing yet", {}, 2, 10},
                   {"cabinet: cap fitted", {{Flag::cabinet, 1}}, 2, 10},
                   {"cabinet: board lit", {{Flag::cabinet, 3}}, 2, 10},
                   {"cabinet: flag 11 neither 0 nor 1", {{Flag::cabinet, 4}, {Flag::cabinetKnob, 2}}, 2, 10},
                   {"hatch shut", {}, 3, 1},
                   {"hatch open", {{Flag::gearSocket, 1}}, 3, 39},
                   {"hatch emptied", {{Flag::gearSocket, 1}, {Flag::battery, 1}}, 3, 40},
                   {"hatch emptied, whatever flag 28", {{Flag::battery, 1}}, 3, 40},
                   {"hole", {{Flag::cannon, 2}}, 4, 7},
               });
}

TEST_F(Room, Place1DoorEndsTheGameAndALaterVisitStartsAfresh) {
    // The gearSocket flag has no part in the ending; it lights overlay 0, so that the test can see
    // the rest of the view left alone.
    open(PlaceNo::north, {{Flag::exitDoor, 1}, {Flag::gearSocket, 1}});
    eng::SceneObject clear = eng::find("ClearCanvas");
    // The clear screen has to start hidden, or finding it shown later would prove nothing.
    ASSERT_FALSE(clear.shownSelf());
    tap(0);
    EXPECT_EQ(tapsShownSelf(), V{});
    EXPECT_TRUE(overlayShownSelf(6));
    EXPECT_TRUE(overlayShownSelf(0));  // the rest of the view stays as it was
    // A tap anywhere in the view does nothing now; the move buttons still work.
    for (int i = 0; i < 5; ++i) tap(i);
    EXPECT_EQ(current(), PlaceNo::north);
    // The two waits bracket the delay: nothing may have happened at 0.9 seconds, and both the
    // screen and the sound are due by 1.1.
    wait(0.9);
    EXPECT_FALSE(clear.shownSelf());
    EXPECT_TRUE(SoundController::takePlayed().empty());
    wait(0.2);
    EXPECT_TRUE(clear.shownSelf());
    // Exactly one sound is expected, which also shows that the five extra taps did not start a
    // second closing sequence.
    EXPECT_EQ(SoundController::takePlayed(), std::vector<std::string>{"soundlogo36"});
    EXPECT_EQ(current(), PlaceNo::north);
    EXPECT_EQ(flag(Flag::exitDoor), 1);

    // Back from the normal state: screen and open door gone, the door tappable.
    GamesceneController::Find()->MovePlace(PlaceNo::north);
    // The move goes to the place that is already current, and it still has to set the view up
    // again from the flags. exitDoor is still 1, so overlay 6 follows the tap on the door and not
    // the flag.
    EXPECT_FALSE(clear.shownSelf());
    EXPECT_FALSE(overlayShownSelf(6));
    EXPECT_EQ(tapsShownSelf(), (V{0, 1, 2, 3}));
}

// The closing sequence belongs to the game and not to the view on screen: leaving place1 in the
// middle neither cancels it nor brings the player back.
TEST_F(Room, Place1ClosingRoutineRunsOnAfterAMove) {
    open(PlaceNo::north, {{Flag::exitDoor, 1}});
    tap(0);
    click("MoveBtnRight");
    EXPECT_EQ(current(), PlaceNo::east);
    wait(1.1);
    EXPECT_TRUE(eng::find("ClearCanvas").shownSelf());
    EXPECT_EQ(SoundController::takePlayed(), std::vector<std::string>{"soundlogo36"});
    EXPECT_EQ(current(), PlaceNo::east);
}

// Overlays 1 to 4 are the slots and stay shown whatever the flags. Either chest key flag is enough
// for overlay 0, while 7 needs the board opened and its cap not yet taken.
TEST_F(Room, Place2ShowsTheChestAndTheBoard) {
    checkLooks(*this, 2,
               {
                   {"nothing solved", {}, {1, 2, 3, 4, 8}, {0, 1}},
                   {"key used in front", {{Flag::chestFrontKey, 1}}, {0, 1, 2, 3, 4, 8}, {0, 1}},
                   {"key used on the side", {{Flag::chestSideKey, 1}}, {0, 1, 2, 3, 4, 8}, {0, 1}},
                   {"side lock solved", {{Flag::chestFrontKey, 1}, {Flag::digitLock, 1}}, {0, 1, 2, 3, 4, 5, 8}, {0, 1}},
                   {"square piece taken from the tray", {{Flag::squarePiece, 1}}, {1, 2, 3, 4}, {0, 1}},
                   {"slot board opened, its cap under it", {{Flag::slotBoard, 1}, {Flag::squarePiece, 1}}, {1, 2, 3, 4, 6, 7}, {0, 1}},
                   {"slot board opened, cap taken", {{Flag::slotBoard, 1}, {Flag::stripedCap, 1}, {Flag::squarePiece, 1}}, {1, 2, 3, 4, 6}, {0, 1}},
               });
    checkLeads(*this, 2, {{"desk", {}, 0, 12}, {"chest", {}, 1, 19}});
}

struct Slots {
    const char* name;
    int place;
    Flags flags;
    // An empty string means that the slot has no picture; its overlay is still expected to be
    // shown.
    std::vector<std::string> sprites;  // on the slot overlays, in slot order
    // One warning for each slot flag outside 0 to 4, so 5, -1 and 99 make three. A 0 is a valid
    // empty slot and makes none.
    int warnings;
};

// Each slot has four pictures in a row. For slot k with value v the desk view uses number 4k + v
// and the close view 4k + v - 1: slot 2 at 4 is picture 12 on the desk and 11 close up.
TEST_F(Room, SlotBoardsDrawTheSlotFlags) {
    const std::string p2 = "roomBG/place2/place2diff", p12 = "roomBG/place12/place12diff";
    const std::vector<Slots> cases = {
        {"desk view, empty", 2, {}, {"", "", "", ""}, 0},
        {"desk view", 2, {{Flag::slot0, 2}, {Flag::slot1, 0}, {Flag::slot2, 4}, {Flag::slot3, 1}}, {p2 + "2", "", p2 + "12", p2 + "13"}, 0},
        {"desk view, highest", 2, {{Flag::slot0, 4}, {Flag::slot1, 4}, {Flag::slot2, 4}, {Flag::slot3, 4}}, {p2 + "4", p2 + "8", p2 + "12", p2 + "16"}, 0},
        {"desk view, edited save", 2, {{Flag::slot0, 5}, {Flag::slot1, -1}, {Flag::slot2, 99}, {Flag::slot3, 3}}, {"", "", "", p2 + "15"}, 3},
        {"close view", 12, {{Flag::slot0, 1}, {Flag::slot1, 0}, {Flag::slot2, 4}, {Flag::slot3, 2}}, {p12 + "0", "", p12 + "11", p12 + "13"}, 0},
        {"close view, highest", 12, {{Flag::slot0, 4}, {Flag::slot1, 4}, {Flag::slot2, 4}, {Flag::slot3, 4}}, {p12 + "3", p12 + "7", p12 + "11", p12 + "15"}, 0},
        {"close view, edited save", 12, {{Flag::slot0, -5}, {Flag::slot1, 2}, {Flag::slot2, 17}, {Flag::slot3, 5}}, {"", p12 + "5", "", ""}, 3},
    };
    for (const Slots& c : cases) {
        open(c.place, c.flags);
        // In the desk view overlay 0 is the chest's, so the slots start at 1 there and at 0 in the
        // close view.
        int first = c.place == 2 ? 1 : 0;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(overlaySpritePath(first + k), c.sprites[static_cast<size_t>(k)]) << c.name << " slot " << k;
            EXPECT_TRUE(overlayShownInTree(first + k)) << c.name << " slot " << k;
        }
        // Only the slots are chosen: the desk view's other two overlays keep their pictures.
        if (c.place == 2) {
            // Pictures 0 and 17 lie on either side of the slots' 1 to 16, so a numbering that is
            // off by one could reach them.
            EXPECT_EQ(overlaySpritePath(0), p2 + "0") << c.name;
            EXPECT_EQ(overlaySpritePath(5), p2 + "17") << c.name;
        }
        // A bad slot flag is said once a game scene, at the first visit: a new
        // game scene says it again, a second visit does not.
        auto slotWarnings = [] {
            auto log = fixture::log();
            return std::count_if(log.begin(), log.end(),
                                 [](const std::string& l) { return l.find("slot flag") != std::string::npos; });
        };
        raw().load("gameScene");
        raw().frame();
        EXPECT_EQ(slotWarnings(), c.warnings) << c.name;
        GamesceneController::Find()->MovePlace(c.place);
        EXPECT_EQ(slotWarnings(), 0) << c.name;
    }
}

// Leaving a view must clear its overlays and give back its hold on the pictures, otherwise they
// would stay loaded after each visit.
TEST_F(Room, SlotPicturesGoWhenTheViewEnds) {
    open(PlaceNo::east, {{Flag::slot0, 1}, {Flag::chestFrontKey, 1}});
    GamesceneController::Find()->MovePlace(PlaceNo::north);
    auto* p2 = eng::find("place2").get<Place>();
    for (const eng::SceneObject& o : p2->bgDiffs) EXPECT_FALSE(o.get<eng::SpriteDisplay>()->sprite());
    // This covers the whole picture list of the place, not only the two that the flags above put
    // on screen.
    for (const eng::Sprite& s : p2->bgDiffsImg) EXPECT_EQ(eng::resources().refsOf(s.path()), 0) << s.path();
}

// The lever's two positions are separate overlays, 2 and 3, and only the one for the current
// switchBox value shows.
TEST_F(Room, Place3ShowsTheGearAndTheSafe) {
    checkLooks(*this, 3,
               {
                   {"nothing solved", {}, {4}, {0, 1}},
                   {"gear fitted", {{Flag::gearSocket, 1}}, {0, 4}, {0, 1}},
                   {"safe open", {{Flag::safe, 1}}, {1, 4}, {0, 1}},
                   {"both", {{Flag::gearSocket, 1}, {Flag::safe, 1}}, {0, 1, 4}, {0, 1}},
                   {"lever handle fitted at 1", {{Flag::switchBox, 1}}, {2, 4}, {0, 1}},
                   {"lever at 2", {{Flag::switchBox, 2}}, {3, 4}, {0, 1}},
                   {"triangle piece taken from the nook", {{Flag::trianglePiece, 1}}, {}, {0, 1}},
               });
    checkLeads(*this, 3, {{"safe", {}, 0, 25}, {"bookcase", {}, 1, 27}});
}

// Opening the red box swaps tap area 1 for 5. The lamp, overlay 6, needs the cannon solved and the
// safe flag unset: with both set, 6 gives way to 4 while the muzzle, 7, stays.
TEST_F(Room, Place4ShowsWhatHasBeenSolved) {
    checkLooks(*this, 4,
               {
                   {"nothing solved", {}, {3}, {0, 1, 2, 3, 4}},
                   {"cap on the red box", {{Flag::redBox, 1}}, {0, 3}, {0, 1, 2, 3, 4}},
                   {"red box open, its cap inside", {{Flag::redBox, 2}}, {0, 1, 2, 3}, {0, 2, 3, 4, 5}},
                   {"red box open, cap taken", {{Flag::redBox, 2}, {Flag::redCap, 1}}, {0, 1, 3}, {0, 2, 3, 4, 5}},
                   {"cap taken before the box opened", {{Flag::redCap, 1}}, {3}, {0, 1, 2, 3, 4}},
                   {"star taken", {{Flag::starPiece, 1}}, {}, {0, 1, 2, 3, 4}},
                   {"cannon solved: the lamp, the muzzle out", {{Flag::cannon, 1}}, {3, 6, 7}, {0, 1, 2, 3, 4}},
                   {"cannon fired", {{Flag::cannon, 2}}, {3, 6, 7}, {0, 1, 2, 3, 4}},
                   {"panel open: no lamp", {{Flag::cannon, 1}, {Flag::safe, 1}}, {3, 4, 7}, {0, 1, 2, 3, 4}},
                   {"panel's chest open", {{Flag::safe, 1}, {Flag::letterLock, 1}}, {3, 4, 5}, {0, 1, 2, 3, 4}},
               });
}

// The red box is tapped through area 5 once open, since area 1 is hidden by then. A fired cannon,
// and the basket behind an open panel, keep the player in place 4.
TEST_F(Room, Place4LeadsOn) {
    checkLeads(*this, 4,
               {
                   {"window", {}, 0, 29},
                   {"red box", {}, 1, 30},
                   {"red box, cap on", {{Flag::redBox, 1}}, 1, 30},
                   {"red box open", {{Flag::redBox, 2}}, 5, 32},
                   {"cannon", {}, 2, 34},
                   {"cannon solved", {{Flag::cannon, 1}}, 2, 34},
                   {"cannon fired", {{Flag::cannon, 2}}, 2, 4},
                   {"panel", {}, 3, 35},
                   {"basket", {}, 4, 37},
                   {"basket, panel open", {{Flag::safe, 1}}, 4, 4},
               });
}

// Both directions include the step across the ends, 4 to 1 going right and 1 to 4 going left,
// where plain adding or subtracting would leave the room.
TEST_F(Room, WalkingRightGoesRoundTheRoom) {
    open(PlaceNo::north);
    for (int next : {2, 3, 4, 1}) {
        click("MoveBtnRight");
        EXPECT_EQ(current(), next);
    }
    for (int next : {4, 3, 2, 1}) {
        click("MoveBtnLeft");
        EXPECT_EQ(current(), next);
    }
}

}  // namespace
