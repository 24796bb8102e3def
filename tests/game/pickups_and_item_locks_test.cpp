// The item pick-up, item-lock and multi-gimmick views (places 0, 7, 9, 15, 18,
// 22, 24, 26, 28, 33, 36, 37, 39), played on the shipped game scene with its
// real tap areas, boxes, item dialog and sound controller. Taps go through the
// real pointer path at the centre of the tap area's collider.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GimmickDialog/DialogShowText.h"
#include "engine/prefs.h"
#include "shipped_game.h"
#include "sound/SoundController.h"

namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

std::string bg(int place, const std::string& name) { return "roomBG/place" + std::to_string(place) + "/" + name; }

struct ItemViews : shipped::Room {
    void back() { click("MoveBtnCenter"); }

    // What the save file on disk holds right now.
    int savedFlag(int i) {
        std::string text = eng::PreferenceStore(raw().prefsFile()).getString("placeFlag", "");
        std::stringstream ss(text);
        std::string v;
        for (int k = 0; std::getline(ss, v, ','); ++k)
            if (k == i) return std::stoi(v);
        return -99;
    }
    int savedBox(int i) { return eng::PreferenceStore(raw().prefsFile()).getInt("boxitem" + std::to_string(i), -1); }
    int savedPlace() { return eng::PreferenceStore(raw().prefsFile()).getInt("currentPlace", -1); }
    // Log lines that name `what`: since the last call, or those of the start-up.
    Strings logAbout(const std::string& what, bool ofStart = false) {
        Strings out;
        for (const std::string& l : ofStart ? startLog : fixture::log())
            if (l.find(what) != std::string::npos) out.push_back(l);
        return out;
    }
};

// ---------------------------------------------------------------- pick-up views

TEST_F(ItemViews, PickUpViewsTakeTheirItemOnceAndOnlyIntoAFreeBox) {
    struct Case {
        int place, item;
        std::vector<std::pair<int, int>> flags;  // what opens the view
        bool tapStays;                           // place39: the hatch stays a way onward
    };
    const std::vector<Case> cases = {
        {18, 4, {}, false},  {22, 11, {}, false}, {24, 2, {}, false},       {33, 5, {}, false},
        {36, 1, {}, false},  {37, 3, {}, false},  {39, 7, {}, true},        {7, 10, {}, false},
        {15, 12, {{Flag::letterLock, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("place" + std::to_string(c.place));
        // Fresh: the item lies there under its tap area.
        open(c.place, c.flags, {9});
        EXPECT_EQ(place().placeFlagNo, 0);
        EXPECT_TRUE(overlayShownInTree(0));
        EXPECT_TRUE(tapShownInTree(0));
        EXPECT_EQ(overlaySpritePath(0), bg(c.place, "place" + std::to_string(c.place) + "diff0"));

        // Taken: into the first free box, saved at once, the dialog shows it.
        tap(0);
        EXPECT_EQ(box(1), c.item);
        EXPECT_EQ(savedBox(1), c.item);
        EXPECT_EQ(savedFlag(c.place), 1);
        EXPECT_EQ(place().placeFlagNo, 1);
        EXPECT_TRUE(gc().isDialogMode);
        EXPECT_EQ(se(), Strings{"decision5"});
        EXPECT_FALSE(overlayShownInTree(0));
        EXPECT_EQ(tapShownInTree(0), c.tapStays);
        closeDialog();
        EXPECT_FALSE(gc().isDialogMode);
        if (!c.tapStays) {
            tap(0);  // nothing there any more
            EXPECT_EQ(box(2), -1);
            EXPECT_TRUE(se().empty());
            EXPECT_EQ(current(), c.place);
        }

        // Re-entered: the item stays gone.
        int from = c.place;
        back();
        EXPECT_NE(current(), from);
        gc().MovePlace(from);
        EXPECT_FALSE(overlayShownInTree(0));
        EXPECT_EQ(tapShownInTree(0), c.tapStays);

        // Every box full (of other items): nothing is taken and the view stays as it was.
        std::vector<int> full;
        for (int i = 0; full.size() < 8; ++i)
            if (i != c.item) full.push_back(i);
        open(c.place, c.flags, full);
        tap(0);
        EXPECT_FALSE(gc().isDialogMode);
        EXPECT_TRUE(se().empty());
        EXPECT_EQ(place().placeFlagNo, 0);
        EXPECT_EQ(savedFlag(c.place), 0);
        EXPECT_TRUE(overlayShownInTree(0));
        EXPECT_TRUE(tapShownInTree(0));
        EXPECT_EQ(current(), c.place);
        EXPECT_EQ(box(7), full.back());
    }
}

TEST_F(ItemViews, Place39TakesTheBatteryThenLeadsDeeperIn) {
    open(PlaceNo::hatch);
    tap(0);
    EXPECT_EQ(box(0), 7);
    EXPECT_EQ(current(), PlaceNo::hatch);
    closeDialog();
    tap(0);
    EXPECT_EQ(current(), PlaceNo::hatchDeep);
    gc().MovePlace(PlaceNo::hatch);
    EXPECT_TRUE(tapShownInTree(0));
    tap(0);
    EXPECT_EQ(current(), PlaceNo::hatchDeep);
    EXPECT_EQ(box(1), -1);
}

// ---------------------------------------------------------------- the exit door

TEST_F(ItemViews, Place0AnswersAWrongItemAndStaysSilentOnceOpen) {
    open(PlaceNo::exitDoor, {}, {Item::starPiece});
    tap(0);  // nothing selected
    EXPECT_EQ(se(), Strings{"donotopen1"});
    select(0);  // the wrong item
    tap(0);
    EXPECT_EQ(se(), Strings{"donotopen1"});
    EXPECT_EQ(box(0), 3);
    EXPECT_EQ(flag(Flag::exitDoor), 0);
    EXPECT_EQ(savedFlag(Flag::exitDoor), 0);
    wait(2);
    EXPECT_EQ(current(), PlaceNo::exitDoor);

    open(PlaceNo::exitDoor, {{Flag::exitDoor, 1}}, {Item::doorKey});
    select(0);
    tap(0);
    EXPECT_TRUE(se().empty());
    EXPECT_EQ(box(0), 12);
    wait(2);
    EXPECT_EQ(current(), PlaceNo::exitDoor);
}

TEST_F(ItemViews, Place0OpensWithTheDoorKeyAndMovesOneSecondLater) {
    open(PlaceNo::exitDoor, {}, {Item::redCap, Item::doorKey});
    select(1);
    EXPECT_EQ(inv().selectedItemNo, 12);
    tap(0);
    EXPECT_EQ(se(), Strings{"key-in1"});
    EXPECT_EQ(box(1), -1);
    EXPECT_EQ(savedBox(1), -1);
    EXPECT_EQ(box(0), 5);
    EXPECT_EQ(savedFlag(Flag::exitDoor), 1);  // at the tap, before the move
    EXPECT_EQ(place().placeFlagNo, 1);
    tap(0);  // during the wait: already open, silent
    EXPECT_TRUE(se().empty());
    frames(58);  // the tap frames above count towards the second
    EXPECT_EQ(current(), PlaceNo::exitDoor);
    raw().frame();
    EXPECT_EQ(current(), PlaceNo::north);
    EXPECT_EQ(savedPlace(), 1);
}

TEST_F(ItemViews, Place0MovesEvenAfterThePlayerHasWalkedOn) {
    open(PlaceNo::exitDoor, {}, {Item::doorKey});
    select(0);
    tap(0);
    back();  // to place 1, then on to the desk wall
    gc().MovePlace(PlaceNo::east);
    EXPECT_EQ(current(), PlaceNo::east);
    wait(1);
    EXPECT_EQ(current(), PlaceNo::north);
    EXPECT_EQ(savedPlace(), 1);
}

// ---------------------------------------------------------------- the gear socket

TEST_F(ItemViews, Place28TakesTheGearHidesItsTapAreaAndMovesHalfASecondLater) {
    open(PlaceNo::bookcaseSocket, {}, {Item::gear});
    EXPECT_TRUE(tapShownInTree(0));
    EXPECT_FALSE(overlayShownInTree(0));
    tap(0);  // nothing selected: nothing at all
    EXPECT_TRUE(se().empty());
    EXPECT_EQ(box(0), 6);

    select(0);
    tap(0);
    EXPECT_EQ(se(), Strings{"go-piece1"});
    EXPECT_EQ(box(0), -1);
    EXPECT_EQ(savedFlag(Flag::gearSocket), 1);
    EXPECT_FALSE(tapShownInTree(0));
    EXPECT_TRUE(overlayShownInTree(0));
    EXPECT_EQ(overlaySpritePath(0), bg(28, "place28diff0"));
    tap(0);  // hidden: no second tap during the wait
    EXPECT_TRUE(se().empty());
    frames(28);
    EXPECT_EQ(current(), PlaceNo::bookcaseSocket);
    raw().frame();
    EXPECT_EQ(current(), PlaceNo::bookcase);

    // Entered again: the socket holds the gear.
    gc().MovePlace(PlaceNo::bookcaseSocket);
    EXPECT_FALSE(tapShownInTree(0));
    EXPECT_TRUE(overlayShownInTree(0));

    // Left during the wait: the move still comes.
    open(PlaceNo::bookcaseSocket, {}, {Item::gear});
    select(0);
    tap(0);
    back();
    gc().MovePlace(PlaceNo::south);
    wait(0.5);
    EXPECT_EQ(current(), PlaceNo::bookcase);
}

// ---------------------------------------------------------------- the switch box

TEST_F(ItemViews, Place26TakesTheLeverThenSwitchesBetweenItsTwoPositions) {
    open(PlaceNo::switchBox, {}, {Item::leverHandle});
    EXPECT_FALSE(overlayShownInTree(0));
    EXPECT_FALSE(overlayShownInTree(1));
    EXPECT_EQ(overlaySpritePath(0), bg(26, "place26diff0"));
    EXPECT_EQ(overlaySpritePath(1), bg(26, "place26diff1"));
    tap(0);  // no lever selected
    EXPECT_TRUE(se().empty());
    EXPECT_EQ(flag(Flag::switchBox), 0);

    select(0);
    tap(0);
    EXPECT_EQ(se(), Strings{"switch1"});
    EXPECT_EQ(box(0), -1);
    EXPECT_EQ(savedFlag(Flag::switchBox), 1);
    EXPECT_TRUE(overlayShownInTree(0));
    EXPECT_FALSE(overlayShownInTree(1));

    struct Step {
        int flag;
        bool ov0, ov1;
    };
    for (Step s : {Step{2, false, true}, Step{1, true, false}, Step{2, false, true}}) {
        tap(0);
        EXPECT_EQ(se(), Strings{"go-piece1"});
        EXPECT_EQ(savedFlag(Flag::switchBox), s.flag);
        EXPECT_EQ(overlayShownInTree(0), s.ov0);
        EXPECT_EQ(overlayShownInTree(1), s.ov1);
        EXPECT_TRUE(tapShownInTree(0));
    }

    // Left at position 2 and entered again: still position 2.
    back();
    gc().MovePlace(PlaceNo::switchBox);
    EXPECT_FALSE(overlayShownInTree(0));
    EXPECT_TRUE(overlayShownInTree(1));
    EXPECT_EQ(place().placeFlagNo, 2);
}

// ---------------------------------------------------------------- the hole and its cupboards

TEST_F(ItemViews, Place7LeadsToPlace9ByTwoWaysEachWithItsVariant) {
    open(PlaceNo::hole);
    EXPECT_TRUE(tapShownInTree(1));
    EXPECT_TRUE(tapShownInTree(2));
    struct Way {
        int tap, flag9;
        const char *background, *overlay;
    };
    for (Way w : {Way{1, 0, "place9", "place9diff0"}, Way{2, 1, "place9a", "place9diff1"},
                  Way{1, 0, "place9", "place9diff0"}}) {
        SCOPED_TRACE(w.tap);
        ASSERT_EQ(current(), PlaceNo::hole);
        tap(w.tap);
        EXPECT_EQ(current(), PlaceNo::cupboard);
        EXPECT_EQ(savedFlag(Flag::cupboard), w.flag9);
        EXPECT_EQ(place().placeFlagNo, w.flag9);
        EXPECT_EQ(backgroundPath(), bg(9, w.background));
        EXPECT_EQ(overlaySpritePath(0), bg(9, w.overlay));
        // The casket opens and shuts, and is shut again on every entry.
        EXPECT_FALSE(overlayShownInTree(0));
        EXPECT_TRUE(tapShownInTree(0));
        EXPECT_FALSE(tapShownInTree(1));
        tap(0);
        EXPECT_TRUE(overlayShownInTree(0));
        EXPECT_FALSE(tapShownInTree(0));
        EXPECT_TRUE(tapShownInTree(1));
        tap(1);
        EXPECT_FALSE(overlayShownInTree(0));
        EXPECT_TRUE(tapShownInTree(0));
        EXPECT_FALSE(tapShownInTree(1));
        tap(0);  // left open
        back();
    }
    EXPECT_TRUE(se().empty());
}

TEST_F(ItemViews, Place7HidesTheTakenKeyAndHoldsTheClearText) {
    open(PlaceNo::hole, {{Flag::chestKey, 1}});
    EXPECT_FALSE(overlayShownInTree(0));
    EXPECT_FALSE(tapShownInTree(0));
    EXPECT_TRUE(tapShownInTree(1));
    EXPECT_TRUE(tapShownInTree(2));
    // Bound from the scene to the clear text's script; the place never uses it.
    const eng::FieldBinding* ref = nullptr;
    for (const eng::FieldBinding& f : place().fields())
        if (f.name == "dlgShowText") ref = &f;
    ASSERT_NE(ref, nullptr);
    ASSERT_EQ(ref->kind, eng::FieldKind::Ref);
    EXPECT_EQ(ref->refType, "DialogShowText");
    std::vector<eng::SceneObject> target = ref->readRefs();
    ASSERT_EQ(target.size(), 1u);
    EXPECT_EQ(target[0], eng::find("ClearCanvas"));
    EXPECT_NE(target[0].get<DialogShowText>(), nullptr);
}

TEST_F(ItemViews, Place9WithAFlagTheGameNeverWritesShowsNoPicture) {
    open(PlaceNo::cupboard, {{Flag::cupboard, 5}});
    EXPECT_EQ(backgroundPath(), "");
    EXPECT_EQ(overlaySpritePath(0), "");
    EXPECT_EQ(logAbout("place9", true),
              Strings{"warning: place9: its own flag 9 holds 5, a value the place does not know; it plays on by its rules"});
    tap(0);
    EXPECT_TRUE(overlayShownInTree(0));
}

// ---------------------------------------------------------------- the chest in the panel

TEST_F(ItemViews, Place15StaysShutUntilTheLetterLockIsSolved) {
    open(PlaceNo::panelChest);
    EXPECT_EQ(backgroundPath(), bg(15, "place15"));
    EXPECT_EQ(overlaySpritePath(0), "");
    EXPECT_EQ(eng::resources().refsOf(bg(15, "place15diff0")), 0);
    EXPECT_FALSE(overlayShownInTree(0));
    EXPECT_FALSE(tapShownInTree(0));
    EXPECT_TRUE(tapShownInTree(1));
    tap(0);  // the key is hidden: nothing to take
    EXPECT_EQ(box(0), -1);
    EXPECT_EQ(flag(Flag::doorKey), 0);
    gc().MovePlace(PlaceNo::panelChest);
    tap(1);
    EXPECT_EQ(current(), PlaceNo::letterLock);
    EXPECT_EQ(logAbout("place15", true), Strings{});
    EXPECT_EQ(logAbout("place15"), Strings{});

    // Open: the key lies inside; the way to the lock is gone.
    open(PlaceNo::panelChest, {{Flag::letterLock, 1}});
    EXPECT_EQ(backgroundPath(), bg(15, "place15a"));
    EXPECT_EQ(overlaySpritePath(0), bg(15, "place15diff0"));
    EXPECT_TRUE(overlayShownInTree(0));
    EXPECT_TRUE(tapShownInTree(0));
    EXPECT_FALSE(tapShownInTree(1));
    tap(0);
    EXPECT_EQ(box(0), 12);
    EXPECT_EQ(savedFlag(Flag::doorKey), 1);
    closeDialog();
    back();
    EXPECT_EQ(eng::resources().refsOf(bg(15, "place15diff0")), 0);
    gc().MovePlace(PlaceNo::panelChest);
    EXPECT_EQ(backgroundPath(), bg(15, "place15a"));
    EXPECT_FALSE(overlayShownInTree(0));
    EXPECT_FALSE(tapShownInTree(0));
    EXPECT_FALSE(tapShownInTree(1));
    tap(1);
    EXPECT_EQ(current(), PlaceNo::panelChest);
}

}  // namespace
