// The inventory and the item dialog: boxes restored from the save file, item
// get and use, selecting, the combine item, combining, and the guards against
// item numbers the scene has no picture for.
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/components.h"
#include "engine/prefs.h"
#include "fixture.h"
#include "gamescene/GamesceneController.h"
#include "gamescene/ItemBoxController.h"
#include "gamescene/ItemController.h"
#include "gamescene/ItemDialogController.h"
#include "sound/SoundController.h"

namespace {

using nlohmann::json;

// A sprite only the tests know: a path and no pixels, enough to tell pictures apart.
eng::Sprite fakeSprite(const std::string& path) {
    // Each call allocates new SpriteData, so two sprites with the same path are still separate
    // objects. The tests therefore compare path().
    auto d = std::make_shared<eng::SpriteData>();
    d->path = path;
    return eng::Sprite(d);
}

// The shipped art may not exist yet, so this fills the inventory's pictures
// before the scene controller's start-up restores the boxes.
class FakeItemArt : public eng::Script {
    ESCAPE_SCRIPT_CLASS(FakeItemArt)
    int count = 13;
    // Binding count as a field lets inventoryScene set the number of pictures from the scene JSON.
    void bind(eng::Bindings& b) override { b.field("count", count); }
    void onCreate() override {
        ItemController* inv = ItemController::Find();
        if (!inv) return;
        // Starting from an empty list makes items.size() equal count exactly, which sets the range
        // of known item numbers: with count 13, items 0 to 12 have pictures and 13 is the first
        // without one.
        inv->items.clear();
        // The path carries the item number, so a test can read which item a box or the dialog
        // shows: item 5 gives "item/5".
        for (int i = 0; i < count; ++i) inv->items.push_back(fakeSprite("item/" + std::to_string(i)));
        inv->itemboxDefFrame = fakeSprite("frame/def");
        inv->itemboxSelected = fakeSprite("frame/sel");
    }
};
ESCAPE_SCRIPT(FakeItemArt)

// `{component}` is a one-element array to gcc but a copy of the component to
// clang; taking a lone component as a list of one reads the same on both.
json obj(const std::string& id, json components, const std::string& parent = "", bool active = true) {
    if (components.is_object()) components = json::array({components});
    // One string serves as both id and name, so scene fields and the tests refer to an object by
    // the same text.
    json o = {{"id", id}, {"name", id}, {"components", components}};
    if (!parent.empty()) o["parent"] = parent;
    if (!active) o["active"] = false;
    return o;
}

// Builds a button with one click binding. A null arg is left out, as for closeItemDialog, while a
// box index of 0 is a JSON number and not null, so box 0 still passes its argument.
json clickTo(const std::string& target, const std::string& script, const std::string& call, json arg = nullptr) {
    json b = {{"target", target}, {"script", script}, {"call", call}};
    if (!arg.is_null()) b["arg"] = arg;
    return {{"type", "UIButton"}, {"onClick", json::array({b})}};
}

// Both lists are indexed by the selected item's number: combine[n] is the partner item n accepts
// and result[n] is the item the pair makes. In both, -1 means there is none.
struct Tables {
    std::vector<int> combine;
    std::vector<int> result;
};

// Item 1 combines with item 2 into item 4 (from item 1's side only).
Tables standardTables() {
    // The 13 entries match the default item count, so each item number from 0 to 12 has a row in
    // both tables.
    std::vector<int> c(13, -1), r(13, -1);
    c[1] = 2;
    r[1] = 4;
    return {c, r};
}

// The game scene's inventory, dialog, move buttons and sound, around one bare place.
std::string inventoryScene(int boxes, const Tables& t, int itemCount = 13) {
    // Builds the scene as text. Objects refer to each other by id string, so an id changed here
    // must also change in the fields, click targets and test helpers that name it.
    json objs = json::array();
    objs.push_back(obj("FakeArt", {{{"type", FakeItemArt::kTypeName}, {"fields", {{"count", itemCount}}}}}));
    objs.push_back(obj("GamesceneController",
                       {{{"type", "GamesceneController"}, {"fields", {{"places", {"place0"}}}}}}));
    objs.push_back(obj("place0", json::array()));
    objs.push_back(obj("SoundController", {{{"type", "SoundController"}, {"fields", {{"SE", {"se/decision5"}}}}}}));
    json boxIds = json::array();
    // The position in this list, the argument the box's button sends and the box's boxNo all come
    // from the same i. They must stay equal, or a tap on one box would act on another.
    for (int i = 0; i < boxes; ++i) boxIds.push_back("ItemBox" + std::to_string(i));
    objs.push_back(obj("ItemBoxes", {{{"type", "ItemController"},
                                      {"fields",
                                       {{"itemboxes", boxIds},
                                        {"combineData", t.combine},
                                        {"combineResultData", t.result},
                                        {"itemDialog", "ItemDialog"}}}}}));
    for (int i = 0; i < boxes; ++i) {
        std::string id = boxIds[i];
        // The box's own UIImage holds the frame and a child object holds the item picture. That
        // split lets a test see the picture hidden while the frame is still there to be compared.
        objs.push_back(obj(id, json::array({clickTo("ItemBoxes", "ItemController", "checkItemboxStatus", i),
                                            {{"type", "UIImage"}},
                                            {{"type", "ItemBoxController"}, {"fields", {{"boxNo", i}, {"itemImage", id + "Img"}}}}})));
        objs.push_back(obj(id + "Img", {{{"type", "UIImage"}}}, id));
    }
    for (const char* b : {"MoveBtnLeft", "MoveBtnCenter", "MoveBtnRight"}) objs.push_back(obj(b, {{{"type", "UIButton"}}}));
    objs.push_back(obj("MainUI", {{{"type", "MainUIManager"},
                                   {"fields", {{"moveBtns", {"MoveBtnLeft", "MoveBtnCenter", "MoveBtnRight"}}}}}}));
    // The dialog starts inactive, which is why the empty parent is spelled out: active is the last
    // parameter. Its picture and two buttons are children of it.
    objs.push_back(obj("ItemDialog",
                       {{{"type", "ItemDialogController"},
                         {"fields",
                          {{"dialogItemImg", "DialogItemImg"}, {"mainUIManager", "MainUI"}, {"closeButton", "ItemDialogClose"}}}}},
                       "", false));
    objs.push_back(obj("DialogItemImg", {{{"type", "UIImage"}}}, "ItemDialog"));
    objs.push_back(obj("ItemDialogClose", json::array({clickTo("ItemDialog", "ItemDialogController", "closeItemDialog")}), "ItemDialog"));
    // The combine control sits inside the dialog but sends its click to the ItemController on
    // ItemBoxes, which holds the tables and the selection.
    objs.push_back(obj("CombineBtn", json::array({clickTo("ItemBoxes", "ItemController", "itemCombine")}), "ItemDialog"));
    return json{{"objects", objs}}.dump(1);
}

// A test calls start() and keeps the returned game alive. The static helpers look objects up in
// the running scene on each call, so they work only while that game exists, and the references
// they return must not outlive it.
struct Inventory : ::testing::Test {
    std::vector<std::string> saveDirs;
    std::vector<std::string> startLog;  // what the scene's start-up logged

    void SetUp() override {
        // Reading the log or the played sounds also empties them. Both calls here discard
        // leftovers from an earlier test, so later exact comparisons see just this test's entries.
        fixture::log();
        SoundController::takePlayed();
    }
    void TearDown() override {
        // The test body has returned by now and its local game is destroyed, so no game is still
        // using a save directory when it is removed. A test that starts several games with saves
        // leaves several directories here.
        for (const std::string& d : saveDirs)
            if (std::system(("rm -rf '" + d + "'").c_str()) != 0) {}
    }

    // A game scene with `boxes` boxes, resuming from a save file text when given.
    std::unique_ptr<fixture::Game> start(int boxes, const std::string& save = "", Tables t = standardTables(),
                                         int itemCount = 13) {
        std::string file;
        if (!save.empty()) {
            saveDirs.push_back(fixture::tempDir());
            file = saveDirs.back() + "/save.json";
            // The stream is a temporary that closes at the end of this statement, so the whole
            // text is written before the game is given the path.
            std::ofstream(file) << save;
        }
        auto g = std::make_unique<fixture::Game>(fixture::Scenes{{"gameScene", inventoryScene(boxes, t, itemCount)}},
                                                 eng::Size{540, 960}, file);
        g->load("gameScene");
        g->frame();
        // Taking the log here moves the start-up messages into startLog. A later fixture::log()
        // then returns what the test's own actions logged, and warnings about restored boxes must
        // be looked for in startLog.
        startLog = fixture::log();
        return g;
    }

    // These lookups dereference without a null check, so the scene must be loaded and the named
    // object must exist.
    static ItemController& inv() { return *ItemController::Find(); }
    static ItemBoxController& box(int i) { return *eng::find("ItemBox" + std::to_string(i)).get<ItemBoxController>(); }
    static eng::UIButton& button(const std::string& name) { return *eng::find(name).get<eng::UIButton>(); }
    static bool dialogMode() { return GamesceneController::Find()->isDialogMode; }
    static bool dialogOpen() { return eng::find("ItemDialog").shownSelf(); }
    static std::string dialogPicture() { return eng::find("DialogItemImg").get<eng::UIImage>()->sprite().path(); }
    static bool pictureShown(int i) { return eng::find("ItemBox" + std::to_string(i) + "Img").shownSelf(); }
    static std::string picture(int i) {
        return eng::find("ItemBox" + std::to_string(i) + "Img").get<eng::UIImage>()->sprite().path();
    }
    static std::string frame(int i) { return eng::find("ItemBox" + std::to_string(i)).get<eng::UIImage>()->sprite().path(); }

    // Reads the item numbers held in memory, with -1 for an empty box. The save file is checked
    // separately through saved(), since the two could disagree.
    static std::vector<int> boxes() {
        std::vector<int> out;
        for (const auto& b : inv().itemboxes) out.push_back(b->i_box.itemNo);
        return out;
    }
    // Per box: 'S' selected with the selected frame, 's' selected with the
    // plain frame (the box whose dialog is open), '.' not selected, '!' the
    // selected frame on a box that is not selected.
    static std::string marks() {
        std::string out;
        for (size_t i = 0; i < inv().itemboxes.size(); ++i) {
            // The combine item's box also counts as selected. With box 0's dialog open and box 1
            // marked for combining, the result is "sS..": both flags are set, but only box 1 has
            // the selected frame.
            bool sel = inv().itemboxes[i]->i_box.isSelected;
            bool selFrame = frame(static_cast<int>(i)) == "frame/sel";
            out += sel ? (selFrame ? 'S' : 's') : (selFrame ? '!' : '.');
        }
        return out;
    }
    static bool moveButtonsEnabled() {
        // Both flags are tracked so that a mixed state is caught: with two buttons on and one off,
        // all and none both end false and the expectation fails. The function then returns false.
        bool all = true, none = true;
        for (const char* b : {"MoveBtnLeft", "MoveBtnCenter", "MoveBtnRight"}) {
            all = all && button(b).enabled();
            none = none && !button(b).enabled();
        }
        EXPECT_TRUE(all || none) << "move buttons disagree";
        return all;
    }
    int saved(fixture::Game& g, int i) const {
        // The default -100 means the save has no entry for the box. It has to differ from -1,
        // which is what an emptied box writes.
        return g.saved().getInt("boxitem" + std::to_string(i), -100);
    }
    static int warningsNaming(const std::vector<std::string>& log, const std::string& what) {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            // rfind with position 0 can match only at the start of the line, so a message that
            // mentions a warning further in is not counted.
            return l.rfind("warning: ", 0) == 0 && l.find(what) != std::string::npos;
        }));
    }
};

// ---------------------------------------------------------------- set-up

TEST_F(Inventory, WithNoSaveEveryBoxStartsEmptyAndUntappable) {
    auto g = start(3);
    EXPECT_EQ(boxes(), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(inv().itemData, (std::vector<int>{-1, -1, -1}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(button("ItemBox" + std::to_string(i)).interactable()) << i;
        EXPECT_FALSE(pictureShown(i)) << i;
        EXPECT_FALSE(box(i).i_box.isPossess) << i;
        EXPECT_EQ(box(i).itembox_root, &inv()) << i;
    }
    EXPECT_EQ(inv().selectedItemNo, -1);
    EXPECT_EQ(inv().combineItemNo, -1);
}

TEST_F(Inventory, SavedBoxIsRestoredAndTheNextItemFillsTheFirstFreeBox) {
    // Box 2 is filled while boxes 0 and 1 are free, so the test can tell "first free box" from
    // "box after the last item": item 7 must land in box 0.
    auto g = start(3, R"({"boxitem2": 5})");
    EXPECT_EQ(boxes(), (std::vector<int>{-1, -1, 5}));
    EXPECT_TRUE(button("ItemBox2").interactable());
    EXPECT_TRUE(pictureShown(2));
    EXPECT_EQ(picture(2), "item/5");
    EXPECT_TRUE(box(2).i_box.isPossess);
    for (int i : {0, 1}) {
        EXPECT_FALSE(button("ItemBox" + std::to_string(i)).interactable()) << i;
        EXPECT_FALSE(pictureShown(i)) << i;
    }

    EXPECT_TRUE(inv().itemGet(7));
    EXPECT_EQ(boxes(), (std::vector<int>{7, -1, 5}));
    EXPECT_EQ(picture(0), "item/7");
    EXPECT_TRUE(button("ItemBox0").interactable());
    EXPECT_EQ(saved(*g, 0), 7);  // on disk at once
    EXPECT_EQ(saved(*g, 2), 5);
}

// ---------------------------------------------------------------- select, open, close

TEST_F(Inventory, TapSelectsTapAgainOpensTheDialogCloseClearsEverything) {
    auto g = start(3, R"({"boxitem0": 3, "boxitem1": 6})");
    g->click("ItemBox1");
    EXPECT_EQ(inv().selectedItemNo, 6);
    EXPECT_EQ(marks(), ".S.");
    EXPECT_FALSE(dialogOpen());

    g->click("ItemBox1");
    EXPECT_TRUE(dialogOpen());
    EXPECT_TRUE(dialogMode());
    EXPECT_EQ(dialogPicture(), "item/6");
    // Opening the dialog puts the plain frame back but keeps the box selected. That leaves the
    // selected frame free to mark a combine item.
    EXPECT_EQ(marks(), ".s.");
    EXPECT_FALSE(moveButtonsEnabled());
    EXPECT_TRUE(SoundController::takePlayed().empty());  // only a new item plays "decision5"

    g->click("ItemDialogClose");
    EXPECT_FALSE(dialogOpen());
    EXPECT_FALSE(dialogMode());
    EXPECT_TRUE(moveButtonsEnabled());
    EXPECT_EQ(marks(), "...");
    EXPECT_EQ(inv().selectedItemNo, -1);
    EXPECT_EQ(inv().combineItemNo, -1);
    EXPECT_FALSE(inv().isItemGet);
}

TEST_F(Inventory, ItemGetOpensTheDialogAndBlocksBoxesAndCombineUntilClosed) {
    auto g = start(3, R"({"boxitem0": 1})");
    // Box 0 is selected first to show that getting an item drops the current selection, in number
    // and in frame.
    g->click("ItemBox0");
    EXPECT_TRUE(inv().itemGet(2));
    EXPECT_TRUE(dialogOpen());
    EXPECT_TRUE(dialogMode());
    EXPECT_EQ(dialogPicture(), "item/2");
    EXPECT_FALSE(moveButtonsEnabled());
    EXPECT_EQ(SoundController::takePlayed(), std::vector<std::string>{"decision5"});
    EXPECT_EQ(fixture::log(), std::vector<std::string>{"item get"});
    EXPECT_EQ(marks(), "...");
    EXPECT_EQ(inv().selectedItemNo, -1);

    // Both filled boxes are tapped, the old one and the one that just received item 2, and then
    // the combine control. Items 1 and 2 are a valid pair, so unchanged boxes show that the block
    // held, not that the table refused.
    g->click("ItemBox0");
    g->click("ItemBox1");
    g->click("CombineBtn");
    EXPECT_EQ(marks(), "...");
    EXPECT_EQ(inv().combineItemNo, -1);
    EXPECT_EQ(boxes(), (std::vector<int>{1, 2, -1}));
}

TEST_F(Inventory, ClosingSwitchesTheMoveButtonsOnWhateverTheyWereBefore) {
    auto g = start(2, R"({"boxitem0": 1})");
    // Just one button is switched off beforehand. Opening the dialog disables all three and
    // closing enables all three, so the earlier state of the centre button is not brought back.
    button("MoveBtnCenter").setEnabled(false);
    g->click("ItemBox0");
    g->click("ItemBox0");
    g->click("ItemDialogClose");
    EXPECT_TRUE(moveButtonsEnabled());
}

// ---------------------------------------------------------------- the selection and combine transitions

struct Transition {
    const char* name;
    const char* steps;  // box index: tap that box; C: the combine control; X: close the dialog
    std::vector<int> boxes;
    int selected, combine;
    bool dialog, itemGet;
    const char* marks;
};

// Each case starts a new game from the same save, so no state carries over. In "001C" the taps
// select item 1, open its dialog and mark item 2. The combine step finds 2 as item 1's partner and
// empties boxes 0 and 1, and item 4 goes into box 0, the first free one: [4, -1, 3, -1]. In "110C"
// the selected item is 2, whose table entry is -1, so nothing is consumed.
TEST_F(Inventory, SelectionAndCombineTransitions) {
    // Boxes start as [1, 2, 3, empty]; item 1 with item 2 makes item 4.
    const std::vector<int> start4 = {1, 2, 3, -1};
    const std::vector<Transition> cases = {
        {"tap selects", "0", start4, 1, -1, false, false, "S..."},
        {"tap another moves the selection", "01", start4, 2, -1, false, false, ".S.."},
        {"tap the selected box opens its dialog", "00", start4, 1, -1, true, false, "s..."},
        {"in the dialog the selected box does nothing", "000", start4, 1, -1, true, false, "s..."},
        {"in the dialog a box becomes the combine item", "001", start4, 1, 2, true, false, "sS.."},
        {"another box takes the combine mark", "0012", start4, 1, 3, true, false, "s.S."},
        {"the combine box again clears it", "0011", start4, 1, -1, true, false, "s..."},
        {"cleared, then marked again", "00111", start4, 1, 2, true, false, "sS.."},
        {"an empty box is not tappable", "03", start4, 1, -1, false, false, "S..."},
        {"combine without a combine item", "00C", start4, 1, -1, true, false, "s..."},
        {"combine a valid pair", "001C", {4, -1, 3, -1}, -1, -1, true, true, "...."},
        {"the pair only combines from its own side", "110C", start4, 2, 1, true, false, "Ss.."},
        {"no combine partner in the table", "002C", start4, 1, 3, true, false, "s.S."},
        {"after a combine, taps do nothing", "001C2", {4, -1, 3, -1}, -1, -1, true, true, "...."},
        {"closing after a combine", "001CX", {4, -1, 3, -1}, -1, -1, false, false, "...."},
        {"closing with a combine item", "001X", start4, -1, -1, false, false, "...."},
        {"select after closing", "001X1", start4, 2, -1, false, false, ".S.."},
    };
    for (const Transition& c : cases) {
        auto g = start(4, R"({"boxitem0": 1, "boxitem1": 2, "boxitem2": 3})");
        // Walks the step string one character at a time up to its terminating zero. A digit is
        // appended as it stands, so '2' clicks "ItemBox2"; this form allows box indexes of a
        // single digit only.
        for (const char* s = c.steps; *s; ++s) {
            if (*s == 'C')
                g->click("CombineBtn");
            else if (*s == 'X')
                g->click("ItemDialogClose");
            else
                g->click(std::string("ItemBox") + *s);
        }
        EXPECT_EQ(boxes(), c.boxes) << c.name;
        EXPECT_EQ(inv().selectedItemNo, c.selected) << c.name;
        EXPECT_EQ(inv().combineItemNo, c.combine) << c.name;
        EXPECT_EQ(dialogMode(), c.dialog) << c.name;
        EXPECT_EQ(dialogOpen(), c.dialog) << c.name;
        EXPECT_EQ(inv().isItemGet, c.itemGet) << c.name;
        EXPECT_EQ(marks(), c.marks) << c.name;
        // The save, the button and the picture are compared with the same expected item number, so
        // a change that updates the box in memory but misses one of them fails here.
        for (int i = 0; i < 4; ++i) {
            // Box 3 starts unsaved and no case fills it.
            EXPECT_EQ(saved(*g, i), i == 3 ? -100 : c.boxes[i]) << c.name << " box " << i;
            EXPECT_EQ(button("ItemBox" + std::to_string(i)).interactable(), c.boxes[i] != -1) << c.name << " box " << i;
            EXPECT_EQ(pictureShown(i), c.boxes[i] != -1) << c.name << " box " << i;
        }
    }
}

TEST_F(Inventory, CombineShowsTheResultInTheOpenDialog) {
    auto g = start(4, R"({"boxitem0": 1, "boxitem1": 2, "boxitem2": 3})");
    g->click("ItemBox0");
    g->click("ItemBox0");
    g->click("ItemBox1");
    // The taps that set up the pair are done, so the sounds and log are emptied here. What is
    // compared below comes from the combine click alone.
    SoundController::takePlayed();
    fixture::log();
    g->click("CombineBtn");
    EXPECT_EQ(dialogPicture(), "item/4");
    EXPECT_EQ(picture(0), "item/4");
    EXPECT_EQ(frame(1), "frame/def");
    EXPECT_EQ(SoundController::takePlayed(), std::vector<std::string>{"decision5"});
    // The order matters: both ingredients are used up before the result is taken. This frees a box
    // for the result even when the inventory was full.
    EXPECT_EQ(fixture::log(), (std::vector<std::string>{"item use", "item use", "item get"}));
}

// ---------------------------------------------------------------- item get

TEST_F(Inventory, ItemGetWithNoFreeBoxTakesNothingAndBlocksTheNextCombine) {
    auto g = start(2, R"({"boxitem0": 1, "boxitem1": 2})");
    g->click("ItemBox1");
    EXPECT_FALSE(inv().itemGet(9));
    EXPECT_EQ(boxes(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(dialogOpen());
    EXPECT_FALSE(dialogMode());
    EXPECT_TRUE(SoundController::takePlayed().empty());
    // The refused item still sets isItemGet and clears the selection, although no dialog opened.
    // That flag is what blocks combining in the next dialog.
    EXPECT_TRUE(inv().isItemGet);
    EXPECT_EQ(inv().selectedItemNo, -1);
    EXPECT_EQ(marks(), "..");

    // The next dialog, opened from a selected box, allows no combine...
    g->click("ItemBox0");
    // Selecting and opening still work while the flag is set; what is refused is marking a second
    // box and combining.
    g->click("ItemBox0");
    ASSERT_TRUE(dialogOpen());
    g->click("ItemBox1");
    EXPECT_EQ(inv().combineItemNo, -1);
    g->click("CombineBtn");
    EXPECT_EQ(boxes(), (std::vector<int>{1, 2}));

    // ...until it has been closed once.
    g->click("ItemDialogClose");
    // Closing a dialog resets the flag, and the same taps that failed above now turn items 1 and 2
    // into item 4.
    EXPECT_FALSE(inv().isItemGet);
    g->click("ItemBox0");
    g->click("ItemBox0");
    g->click("ItemBox1");
    g->click("CombineBtn");
    EXPECT_EQ(boxes(), (std::vector<int>{4, -1}));
}

TEST_F(Inventory, ItemZeroIsSelectedWithNoBoxShowingIt) {
    auto g = start(3, R"({"boxitem0": 5})");
    EXPECT_TRUE(inv().itemGet(0));
    EXPECT_EQ(boxes(), (std::vector<int>{5, 0, -1}));
    // Getting item 0 leaves 0 as the selected number, whereas getting item 2 in the earlier test
    // leaves -1. Code that reads selectedItemNo must treat 0 as an item and not as "none".
    EXPECT_EQ(inv().selectedItemNo, 0);
    EXPECT_EQ(marks(), "...");

    // Selected by number only: no box is selected, so nothing is consumed.
    inv().itemUse(0);
    EXPECT_EQ(boxes(), (std::vector<int>{5, 0, -1}));
    EXPECT_EQ(saved(*g, 1), 0);

    g->click("ItemDialogClose");
    EXPECT_EQ(inv().selectedItemNo, -1);
}

// ---------------------------------------------------------------- item use

TEST_F(Inventory, ItemUseEmptiesOnlyASelectedBoxHoldingTheItem) {
    auto g = start(3, R"({"boxitem0": 1, "boxitem1": 2})");
    g->click("ItemBox0");

    EXPECT_FALSE(inv().itemUse(2));  // in a box, but not the selected one
    EXPECT_FALSE(inv().itemUse(7));  // in no box
    EXPECT_EQ(boxes(), (std::vector<int>{1, 2, -1}));
    EXPECT_EQ(inv().selectedItemNo, 1);

    // The return value is false for refused and successful uses alike, so a caller has to look at
    // the boxes to learn whether the item was taken.
    EXPECT_FALSE(inv().itemUse(1));  // false even when it took the item
    EXPECT_EQ(boxes(), (std::vector<int>{-1, 2, -1}));
    EXPECT_EQ(saved(*g, 0), -1);
    EXPECT_FALSE(button("ItemBox0").interactable());
    EXPECT_FALSE(pictureShown(0));
    EXPECT_EQ(picture(0), "item/1");  // hidden, not cleared
    EXPECT_EQ(frame(0), "frame/def");
    EXPECT_EQ(inv().selectedItemNo, -1);
    // Each of the three calls logs "item use", including the two that took nothing, so the log
    // counts attempts and not items consumed.
    EXPECT_EQ(fixture::log(), (std::vector<std::string>{"item use", "item use", "item use"}));

    // The emptied box is the first free one again.
    EXPECT_TRUE(inv().itemGet(8));
    EXPECT_EQ(boxes(), (std::vector<int>{8, 2, -1}));
}

TEST_F(Inventory, ItemUseInTheDialogLeavesTheSelectionAlone) {
    auto g = start(3, R"({"boxitem0": 1, "boxitem1": 2})");
    g->click("ItemBox0");
    g->click("ItemBox0");
    g->click("ItemBox1");
    // Outside the dialog the same call resets selectedItemNo to -1. With the dialog open, box 0 is
    // emptied but the selected and combine numbers stay 1 and 2.
    inv().itemUse(1);
    EXPECT_EQ(boxes(), (std::vector<int>{-1, 2, -1}));
    EXPECT_EQ(inv().selectedItemNo, 1);
    EXPECT_EQ(inv().combineItemNo, 2);
}

// ---------------------------------------------------------------- item numbers the scene has no picture for

TEST_F(Inventory, SavedItemOutsideTheItemsStartsTheBoxEmpty) {
    // Known items run from 0 to 12. The cases are the first number past the end, one far past it,
    // and a negative number other than the -1 that marks an empty box.
    for (const char* save : {R"({"boxitem1": 13})", R"({"boxitem1": 99999})", R"({"boxitem1": -7})"}) {
        auto g = start(3, std::string(save));
        // The number is read back from the save text so that the warning is checked against the
        // value the box was given, such as "99999".
        std::string n = nlohmann::json::parse(save)["boxitem1"].dump();
        EXPECT_EQ(warningsNaming(startLog, n), 1) << save;
        EXPECT_EQ(boxes(), (std::vector<int>{-1, -1, -1})) << save;
        EXPECT_FALSE(button("ItemBox1").interactable()) << save;
        EXPECT_FALSE(pictureShown(1)) << save;
        EXPECT_TRUE(inv().itemGet(3)) << save;
        // The second item must land in box 1, which shows that the rejected value left that box
        // free and not blocked.
        EXPECT_TRUE(inv().itemGet(4)) << save;
        EXPECT_EQ(boxes(), (std::vector<int>{3, 4, -1})) << save;
    }
}

TEST_F(Inventory, ItemGetOfAnUnknownItemTakesNothing) {
    // Item -1 is refused like any other unknown number, though the same value marks an empty box.
    // Storing it would report an item taken while the box still counted as free.
    for (int n : {13, -1, 500}) {
        auto g = start(2, R"({"boxitem0": 6})");
        EXPECT_FALSE(inv().itemGet(n)) << n;
        EXPECT_EQ(boxes(), (std::vector<int>{6, -1})) << n;
        // The value -100 shows that box 1 has no save entry, so the refusal came before any write,
        // not even of -1.
        EXPECT_EQ(saved(*g, 1), -100) << n;
        EXPECT_FALSE(dialogOpen()) << n;
        // Unlike a refusal for lack of space, an unknown number leaves isItemGet unset, so it does
        // not block combining in the next dialog.
        EXPECT_FALSE(inv().isItemGet) << n;
        EXPECT_TRUE(SoundController::takePlayed().empty()) << n;
        EXPECT_EQ(warningsNaming(fixture::log(), "itemGet(" + std::to_string(n) + ")"), 1) << n;
    }
}

struct BadTable {
    const char* name;
    Tables tables;
    const char* warned;  // a number the warning names
};

TEST_F(Inventory, CombineTableFaultsCostNoItems) {
    // Every case selects item 1 and marks item 2, so row 1 of each table is the one in question.
    // The cases give a matching partner with result 13 or -1, a partner list that ends before row
    // 1, a result list that ends before row 1, and two empty lists.
    const std::vector<BadTable> cases = {
        {"result outside items", {{-1, 2, -1}, {-1, 13, -1}}, "13"},
        {"result -1 for a declared pair", {{-1, 2, -1}, {-1, -1, -1}}, "-1"},
        {"combineData too short for the selected item", {{-1}, {-1, 4}}, "1"},
        {"combineResultData too short", {{-1, 2}, {-1}}, "1"},
        {"no tables at all", {{}, {}}, "1"},
    };
    for (const BadTable& c : cases) {
        auto g = start(3, R"({"boxitem0": 1, "boxitem1": 2})", c.tables);
        g->click("ItemBox0");
        g->click("ItemBox0");
        g->click("ItemBox1");
        fixture::log();
        g->click("CombineBtn");
        auto log = fixture::log();
        // A single entry also proves that no "item use" was logged, so the tables were checked
        // before anything was consumed. It is an assertion because log[0] is read next.
        ASSERT_EQ(log.size(), 1u) << c.name;
        EXPECT_EQ(log[0].rfind("warning: ", 0), 0u) << c.name << ": " << log[0];
        EXPECT_NE(log[0].find(c.warned), std::string::npos) << c.name << ": " << log[0];
        EXPECT_EQ(boxes(), (std::vector<int>{1, 2, -1})) << c.name;
        // The selection, the combine mark and isItemGet keep their values from before the click,
        // so the dialog stays in the same state as it was.
        EXPECT_EQ(inv().selectedItemNo, 1) << c.name;
        EXPECT_EQ(inv().combineItemNo, 2) << c.name;
        EXPECT_FALSE(inv().isItemGet) << c.name;
    }
}

TEST_F(Inventory, TapMessagesForMissingOrEmptyBoxesAreIgnored) {
    auto g = start(2, R"({"boxitem0": 1})");
    eng::SceneObject items = eng::find("ItemBoxes");
    // With two boxes, -1 and 2 lie just outside the valid indexes 0 and 1, and box 1 exists but is
    // empty. The message is sent straight to the controller because an empty box's button is not
    // interactable and a click would not reach the check.
    for (int b : {-1, 2, 1}) {
        EXPECT_EQ(eng::send(items, "checkItemboxStatus", b), 1);
        EXPECT_EQ(warningsNaming(fixture::log(), "checkItemboxStatus(" + std::to_string(b) + ")"), 1) << b;
        EXPECT_EQ(inv().selectedItemNo, -1) << b;
        EXPECT_FALSE(dialogOpen()) << b;
        EXPECT_EQ(marks(), "..") << b;
    }
}

TEST_F(Inventory, DialogForAnUnknownItemShowsNoPicture) {
    auto g = start(1);
    // The dialog is opened directly because itemGet would refuse item 40 first. It still opens,
    // with an empty sprite and one warning.
    eng::find("ItemDialog").get<ItemDialogController>()->openItemDialog(40);
    EXPECT_TRUE(dialogOpen());
    EXPECT_FALSE(eng::find("DialogItemImg").get<eng::UIImage>()->sprite());
    EXPECT_EQ(warningsNaming(fixture::log(), "40"), 1);
}

// ---------------------------------------------------------------- --validate

TEST_F(Inventory, ValidateReportsMissingPicturesShortTablesAndBadResults) {
    auto g = start(1);
    // Three items make 0 to 2 the valid numbers for the checks below. Entry 1 is an empty sprite
    // in the middle, so the size is right but one picture is absent.
    inv().items = {fakeSprite("a"), eng::Sprite(), fakeSprite("c")};
    inv().combineData = {2, -1};
    // This list is wrong in two ways that must both be reported: it has one entry for three items,
    // and that entry, 7, is not among items 0 to 2.
    inv().combineResultData = {7};
    std::vector<std::string> problems;
    inv().validate(problems);
    // Both texts must occur in the same problem line, so a match cannot be pieced together from
    // two separate reports.
    auto has = [&](const std::string& a, const std::string& b) {
        return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(a) != std::string::npos && p.find(b) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("items[1]", "no picture"));
    EXPECT_FALSE(has("items[0]", "no picture"));
    EXPECT_TRUE(has("combineData", "2 entries for 3 items"));
    EXPECT_TRUE(has("combineResultData", "1 entries for 3 items"));
    EXPECT_TRUE(has("combineResultData[0]", "7"));

    // The full standard fixture is clean.
    inv().items = {fakeSprite("a"), fakeSprite("b"), fakeSprite("c")};
    inv().combineData = {2, -1, -1};
    // Item 0 combines with item 2 into item 1; the other rows declare no pair, and their result of
    // -1 is then not a problem.
    inv().combineResultData = {1, -1, -1};
    // The vector still holds the reports from the first call, which would make the check below
    // fail.
    problems.clear();
    inv().validate(problems);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
