// The desk close-up (place12), the drawers (place13) and the chest from two
// sides (place19, place20) on the shipped scene.
#include "shipped_game.h"

namespace {

using shipped::Flags;
using shipped::Room;
using V = std::vector<int>;

// Items 0 and 9 are left out on purpose of the list's use below: they are what drawers B and A
// hand out.
const V kFull = {1, 2, 3, 4, 5, 6, 7, 10};  // every box taken

// ---------------------------------------------------------------- place12

TEST_F(Room, Place12LeadsToTheBoardThenUnderIt) {
    struct Case {
        Flags flags;
        int tapArea, to;
    };
    // Tap area 2 depends on two flags. Without slotBoard it leads to 16, even when stripedCap is
    // set; with slotBoard it leads to 18, or to 17 once stripedCap is set too.
    for (const Case& c : std::vector<Case>{{{}, 0, 13},
                                           {{}, 1, 14},
                                           {{}, 2, 16},
                                           {{{Flag::stripedCap, 1}}, 2, 16},
                                           {{{Flag::slotBoard, 1}}, 2, 18},
                                           {{{Flag::slotBoard, 1}, {Flag::stripedCap, 1}}, 2, 17}}) {
        open(PlaceNo::desk, c.flags);
        EXPECT_EQ(tapsShownSelf(), (V{0, 1, 2}));
        tap(c.tapArea);
        EXPECT_EQ(current(), c.to) << "tap area " << c.tapArea;
    }
}

// ---------------------------------------------------------------- place13

TEST_F(Room, Place13StartsShutWithDrawerALocked) {
    // Tap area 0 opens drawer A and tap area 7 is its lock. They trade places on the flag, so
    // exactly one of them is shown. Areas 3 to 6 belong to opened drawers and stay hidden while
    // all is shut.
    for (int f46 : {0, 1}) {
        open(PlaceNo::drawers, {{Flag::drawerLock, f46}});
        EXPECT_EQ(overlaysShownSelf(), V{});
        EXPECT_EQ(tapShownSelf(0), f46 == 1);
        EXPECT_EQ(tapShownSelf(7), f46 == 0);
        EXPECT_TRUE(tapShownSelf(1) && tapShownSelf(2));
        for (int i : {3, 4, 5, 6}) EXPECT_FALSE(tapShownSelf(i)) << i;
    }
    // Locked: a tap on drawer A reaches its lock, which wants the small key.
    open(PlaceNo::drawers, {}, {Item::redCap});
    // An item works on a lock only while its box is selected. The red cap, item 5, is the wrong
    // one and must stay in its box, with no sound and no flag set.
    select(0);
    tap(0);
    EXPECT_EQ(overlaysShownSelf(), V{});
    EXPECT_EQ(box(0), 5);
    EXPECT_EQ(flag(Flag::drawerLock), 0);
    EXPECT_TRUE(SoundController::takePlayed().empty());
}

TEST_F(Room, Place13SmallKeyUnlocksDrawerA) {
    open(PlaceNo::drawers, {}, {Item::smallKey});
    select(0);
    tap(7);
    EXPECT_EQ(SoundController::takePlayed(), std::vector<std::string>{"key-in1"});
    EXPECT_EQ(box(0), -1);
    EXPECT_EQ(flag(Flag::drawerLock), 1);
    // The save keeps each flag as a digit and a comma, two characters, so flag 46 starts at 2 * 46
    // = 92. The saved text is read as well as the flag in memory to show that unlocking is stored
    // at once.
    EXPECT_EQ(eng::prefs().getString("placeFlag", "").substr(92, 2), "1,");
    EXPECT_FALSE(tapShownSelf(7));
    EXPECT_TRUE(tapShownSelf(0));
    EXPECT_EQ(current(), PlaceNo::drawers);
    tap(0);
    EXPECT_TRUE(overlayShownInTree(0));

    // Once open, the lock takes no second key.
    open(PlaceNo::drawers, {{Flag::drawerLock, 1}}, {Item::smallKey});
    select(0);
    // The lock's tap area is hidden once the drawer is unlocked, so its action is called directly.
    // The key, item 8, must not be used up.
    place().doGimmick(place().tapAreas[7]);
    EXPECT_EQ(box(0), 8);
    EXPECT_TRUE(SoundController::takePlayed().empty());
}

TEST_F(Room, Place13DrawerBHoldsTheRoundPiece) {
    open(PlaceNo::drawers);
    tap(1);
    // Overlay 1 is the open drawer and overlay 3 the piece lying in it. Tap area 4, the way back,
    // is held back until the piece is taken.
    EXPECT_EQ(overlaysShownSelf(), (V{1, 3}));
    EXPECT_FALSE(tapShownSelf(0));  // A still locked
    EXPECT_FALSE(tapShownSelf(1) || tapShownSelf(2) || tapShownSelf(4));
    EXPECT_TRUE(tapShownInTree(6));
    tap(6);
    // Item numbers start at 0 and an empty box is -1, so 0 here means the piece has arrived.
    EXPECT_EQ(box(0), 0);
    EXPECT_TRUE(GamesceneController::Find()->isDialogMode);
    // Taking an item opens its dialog, which is closed before the test goes on tapping in the
    // room.
    click("ItemDialogClose");
    EXPECT_EQ(flag(Flag::roundPiece), 1);
    EXPECT_FALSE(overlayShownSelf(3));
    EXPECT_FALSE(tapShownSelf(6));
    EXPECT_TRUE(tapShownInTree(4));
    tap(4);
    EXPECT_EQ(overlaysShownSelf(), V{});
    EXPECT_EQ((V{tapShownSelf(1), tapShownSelf(2)}), (V{1, 1}));
    // Opened again: the piece is gone and the way back is there at once.
    tap(1);
    EXPECT_EQ(overlaysShownSelf(), V{1});
    EXPECT_TRUE(tapShownInTree(4));
    EXPECT_FALSE(tapShownSelf(6));
    // The second box is still empty: opening the drawer again did not hand out a second piece.
    EXPECT_EQ(box(1), -1);
}

TEST_F(Room, Place13FullBoxesLeaveThePieceAndTheBall) {
    // Drawer A is unlocked from the start so that both items can be tried against full boxes. A
    // refused item keeps its flag at 0, and its overlay and tap area stay for a later try.
    open(PlaceNo::drawers, {{Flag::drawerLock, 1}}, kFull);
    tap(1);
    tap(6);
    EXPECT_EQ(flag(Flag::roundPiece), 0);
    EXPECT_TRUE(overlayShownInTree(3));
    EXPECT_TRUE(tapShownInTree(6));
    GamesceneController::Find()->MovePlace(PlaceNo::drawers);
    tap(0);
    tap(10);
    EXPECT_EQ(flag(Flag::cannonball), 0);
    EXPECT_TRUE(overlayShownInTree(5));
    EXPECT_TRUE(tapShownInTree(10));
    // -1 means no box is free, so the refused taps did not empty one either.
    EXPECT_EQ(inv().checkVacant(), -1);
}

TEST_F(Room, Place13DrawerAHoldsTheTinAndTheBall) {
    open(PlaceNo::drawers, {{Flag::drawerLock, 1}});
    tap(0);
    // Overlay 0 is the open drawer and overlay 5 the ball. Tap area 3 leads back, 8 opens the tin
    // and 10 takes the ball. The areas of all three drawers hide meanwhile.
    EXPECT_EQ(overlaysShownSelf(), (V{0, 5}));
    EXPECT_FALSE(tapShownSelf(0) || tapShownSelf(1) || tapShownSelf(2));
    EXPECT_TRUE(tapShownInTree(3) && tapShownInTree(8) && tapShownInTree(10));
    // Into the tin and out again.
    tap(8);
    EXPECT_TRUE(overlayShownInTree(4));
    // The tin's close-up hides the areas of the drawer around it, so the ball cannot be taken
    // through it; only 9 closes it and brings them back.
    EXPECT_FALSE(tapShownSelf(3) || tapShownSelf(8) || tapShownSelf(10));
    EXPECT_TRUE(tapShownInTree(9));
    tap(9);
    EXPECT_FALSE(overlayShownSelf(4));
    EXPECT_TRUE(tapShownInTree(3) && tapShownInTree(8) && tapShownInTree(10));
    EXPECT_FALSE(tapShownSelf(9));
    // The ball, then its empty place leads back.
    tap(10);
    EXPECT_EQ(box(0), 9);
    EXPECT_EQ(flag(Flag::cannonball), 1);
    EXPECT_FALSE(overlayShownSelf(5));
    click("ItemDialogClose");
    // The same spot is tapped a second time: the first tap took the ball, this one shuts the
    // drawer.
    tap(10);
    EXPECT_EQ(overlaysShownSelf(), V{});
    // The lowest shown index is 0, so drawer A can be opened again.
    EXPECT_EQ(tapsShownSelf().front(), 0);
    EXPECT_EQ(box(1), -1);

    // Opened once the ball is gone: no ball, and nothing to take.
    open(PlaceNo::drawers, {{Flag::drawerLock, 1}, {Flag::cannonball, 1}});
    tap(0);
    EXPECT_EQ(overlaysShownSelf(), V{0});
    EXPECT_FALSE(tapShownSelf(10));
}

TEST_F(Room, Place13DrawerCAndSwitchingDrawers) {
    open(PlaceNo::drawers, {{Flag::drawerLock, 1}});
    tap(2);
    EXPECT_EQ(overlaysShownSelf(), V{2});
    // Drawer C leaves the areas of A and B shown, which lets the player switch without shutting it
    // first.
    EXPECT_TRUE(tapShownSelf(0) && tapShownSelf(1) && tapShownInTree(5));
    EXPECT_FALSE(tapShownSelf(2));
    tap(1);  // B straight from C
    EXPECT_EQ(overlaysShownSelf(), (V{1, 3}));
    tap(0);  // A straight from B
    // These checks ask for visibility in the tree, since an overlay may be on by itself and still
    // unseen because its parent is hidden.
    EXPECT_TRUE(overlayShownInTree(0) && overlayShownInTree(5));
    EXPECT_FALSE(overlayShownInTree(1));
    EXPECT_FALSE(overlayShownInTree(3));  // B's piece went with its drawer
    tap(3);
    EXPECT_EQ(std::vector<bool>({overlayShownInTree(0), overlayShownInTree(1), overlayShownInTree(2)}),
              std::vector<bool>({false, false, false}));
    EXPECT_TRUE(tapShownSelf(0) && tapShownSelf(1) && tapShownSelf(2));
}

TEST_F(Room, Place13ComesBackShut) {
    open(PlaceNo::drawers, {{Flag::drawerLock, 1}});
    tap(0);
    tap(8);  // the tin open
    click("MoveBtnCenter");
    EXPECT_EQ(current(), PlaceNo::desk);
    // tap() works on the current place: this is the desk's area 0, which leads to the drawers,
    // while the same call after the return opens drawer A.
    tap(0);
    EXPECT_EQ(current(), PlaceNo::drawers);
    EXPECT_EQ(overlaysShownSelf(), V{});
    // The tin's tap areas kept their state (8 hidden, 9 shown): the first tap
    // on the tin reaches the close-up's tap area and gives the tin back.
    tap(0);
    EXPECT_TRUE(overlayShownInTree(0));
    EXPECT_FALSE(tapShownSelf(8));
    tap(8);
    EXPECT_FALSE(overlayShownInTree(4));
    EXPECT_TRUE(tapShownInTree(8));
    // After the first tap has put the tin's areas right, opening and closing work as on a first
    // visit.
    tap(8);
    EXPECT_TRUE(overlayShownInTree(4));
    tap(9);
    EXPECT_FALSE(overlayShownInTree(4));
    EXPECT_TRUE(tapShownInTree(3));
}

// ---------------------------------------------------------------- place19, place20

TEST_F(Room, ChestViewsFollowTheKeyAndTheSideLock) {
    struct Case {
        int place;
        Flags flags;
        V overlays, taps;
    };
    // Either key flag alone turns the key in both views: overlay 0 appears and the keyhole hides,
    // area 3 in place19 and area 2 in place20. In place20 overlay 1 then shows until digitLock is
    // set, when 2 and 3 replace it. In place19 digitLock adds overlay 1, and squarePiece removes
    // overlay 2.
    const std::vector<Case> cases = {
        {19, {}, {2}, {0, 1, 2, 3}},  // 2: the square piece in the tray
        {19, {{Flag::chestFrontKey, 1}}, {0, 2}, {0, 1, 2}},
        {19, {{Flag::chestSideKey, 1}}, {0, 2}, {0, 1, 2}},
        {19, {{Flag::chestSideKey, 1}, {Flag::digitLock, 1}}, {0, 1, 2}, {0, 1, 2}},
        {19, {{Flag::chestSideKey, 1}, {Flag::squarePiece, 1}}, {0}, {0, 1, 2}},
        {20, {}, {}, {0, 1, 2}},
        {20, {{Flag::chestSideKey, 1}}, {0, 1}, {0, 1}},
        {20, {{Flag::chestFrontKey, 1}}, {0, 1}, {0, 1}},
        {20, {{Flag::chestFrontKey, 1}, {Flag::digitLock, 1}}, {0, 2, 3}, {0, 1}},
    };
    for (const Case& c : cases) {
        open(c.place, c.flags);
        // Two characters per flag put flag 18 at 36, and four flags take 8 characters. The piece
        // only labels a failure with the flags that decide these views.
        const std::string flags18to21 = fixture::flagText(c.flags).substr(36, 8);
        EXPECT_EQ(overlaysShownSelf(), c.overlays) << "place" << c.place << " " << flags18to21;
        EXPECT_EQ(tapsShownSelf(), c.taps) << "place" << c.place << " " << flags18to21;
    }
}

TEST_F(Room, ChestKeyWorksFromEitherSide) {
    struct Case {
        int place, keyhole, other;
        const char* se;
    };
    // Item 10 is the chest key. Each side has its own keyhole and sound, and sets the flag that
    // bears its own place number, 19 or 20.
    for (const Case& c : {Case{19, 3, 20, "key-in1"}, Case{20, 2, 19, "shoulder-touch1"}}) {
        open(c.place, {}, {10});
        select(0);
        tap(c.keyhole);
        EXPECT_EQ(SoundController::takePlayed(), std::vector<std::string>{c.se}) << c.place;
        EXPECT_EQ(box(0), -1) << c.place;
        EXPECT_EQ(flag(c.place), 1) << c.place;
        EXPECT_EQ(place().placeFlagNo, 1) << c.place;
        // Only the side used is recorded, so each view has to look at both flags to know whether
        // the key is turned.
        EXPECT_EQ(flag(c.other), 0) << c.place;
        EXPECT_FALSE(tapShownSelf(c.keyhole)) << c.place;
        EXPECT_TRUE(overlayShownSelf(0)) << c.place;
        EXPECT_EQ(overlayShownSelf(1), c.place == 20) << c.place;
        // The other view shows it turned, with its own keyhole gone.
        GamesceneController::Find()->MovePlace(c.other);
        EXPECT_TRUE(overlayShownSelf(0)) << c.place;
        EXPECT_FALSE(tapShownSelf(c.other == 19 ? 3 : 2)) << c.place;
    }
}

TEST_F(Room, ChestKeyholesWantTheChestKey) {
    for (int p : {19, 20}) {
        // The right key lies in the second box, but the first is selected. Merely owning the key
        // must not turn the lock, and neither item may be used up.
        open(p, {}, {8, 10});
        select(0);
        tap(p == 19 ? 3 : 2);
        EXPECT_EQ(box(0), 8);
        EXPECT_EQ(box(1), 10);
        EXPECT_EQ(flag(p), 0);
        EXPECT_TRUE(SoundController::takePlayed().empty());
        EXPECT_EQ(overlaysShownSelf(), p == 19 ? V{2} : V{});  // place19: only the piece in the tray
    }
}

TEST_F(Room, ChestViewsLeadOn) {
    struct Case {
        int place;
        Flags flags;
        int tapArea, to;
    };
    // In place20 digitLock swaps the two areas: before it, area 0 leads to 21 and area 1 stays at
    // 20; after it, area 0 stays and area 1 leads to 22. A target equal to the place itself means
    // the tap does not lead away.
    for (const Case& c : std::vector<Case>{{19, {}, 0, 20},
                                           {19, {}, 1, 23},
                                           {19, {}, 2, 24},
                                           {20, {}, 0, 21},
                                           {20, {{Flag::digitLock, 1}}, 0, 20},
                                           {20, {}, 1, 20},
                                           {20, {{Flag::digitLock, 1}}, 1, 22}}) {
        open(c.place, c.flags);
        tap(c.tapArea);
        EXPECT_EQ(current(), c.to) << "place" << c.place << " tap area " << c.tapArea;
    }
}

}  // namespace
