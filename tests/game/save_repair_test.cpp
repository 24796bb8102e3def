// A save the game could never have written (edited by hand, cut short by an
// old build, grown by another program) is repaired as the shipped game starts:
// each repair is said in one warning naming what it found, and leads to a
// state the game can go on from. The file is left alone until the next save.
#include <algorithm>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "gamescene/FlagController.h"
#include "gamescene/GamesceneController.h"
#include "gamescene/ItemController.h"
#include "save/SaveData.h"
#include "shipped_game.h"

namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

Strings warnings(const Strings& log) {
    Strings out;
    for (const std::string& l : log)
        if (l.rfind("warning: ", 0) == 0) out.push_back(l);
    return out;
}

struct Started {
    std::unique_ptr<fixture::Game> game;
    Strings warned;
    std::vector<int> boxes() const {
        std::vector<int> out;
        for (const auto& b : ItemController::Find()->itemboxes) out.push_back(b ? b->i_box.itemNo : -2);
        return out;
    }
};

// The shipped game scene over a save file holding exactly `text`.
Started start(const std::string& text) {
    Started s;
    const std::string file = fixture::tempDir() + "/save.json";
    std::ofstream(file) << text;
    fixture::log();
    s.game = std::make_unique<fixture::Game>(fixture::Scenes{{"gameScene", shipped::sceneText()}}, eng::Size{540, 960},
                                             file);
    s.game->load("gameScene");
    s.game->frame();
    s.warned = warnings(fixture::log());
    return s;
}

TEST(SaveRepair, EachRepairIsSaidOnceAndLeadsToAStateTheGameCanHave) {
    struct Case {
        const char* name;
        json save;
        Strings warnings;            // each must appear in exactly one warning, and no other warning
        std::vector<int> boxes;      // the first boxes after the start
        std::vector<std::pair<int, int>> flags;  // index, value after the start
    };
    const std::string flag37 = fixture::flagText({{Flag::starPiece, 1}});
    // A value that fills the file up to what a start accepts: read, but no
    // save could hold it and the game's next step.
    const std::string huge(eng::PreferenceStore::kMaxFileBytes - 40, '1');
    const std::vector<Case> cases = {
        {"the same item in two boxes is kept in the first",
         {{"boxitem0", 3}, {"boxitem1", 5}, {"boxitem2", 3}},
         {"boxitem2 holds item 3, which boxitem0 holds already; the box starts empty"},
         {3, 5, -1},
         {}},
        {"an item outside the item list is dropped",
         {{"boxitem0", 13}, {"boxitem1", -7}, {"boxitem2", 2}},
         {"boxitem0 holds item 13, which is not in items", "boxitem1 holds item -7, which is not in items"},
         {-1, -1, 2},
         {}},
        {"an own flag no script writes is said when its place starts; the place keeps it",
         {{"currentPlace", 26}, {"placeFlag", fixture::flagText({{Flag::switchBox, 7}})}},
         {"place26: its own flag 26 holds 7, a value the place does not know"},
         {-1},
         {{Flag::switchBox, 7}}},
        {"a flag value the place knows is no repair",
         {{"currentPlace", 10}, {"placeFlag", fixture::flagText({{Flag::cabinet, 4}})}},
         {},
         {-1},
         {{Flag::cabinet, 4}}},
        {"more than 200 flags: the first 200 are kept",
         {{"placeFlag", flag37 + "1,1,1,"}},
         {"\"placeFlag\" has 203 entries; the first 200 are kept"},
         {-1},
         {{Flag::starPiece, 1}, {Flag::kCount - 1, 0}}},
        {"keys the game does not use are dropped",
         {{"boxitem0", 4}, {"score", 12}, {"boxitem07", 1}, {"boxitem64", 1}, {"PlaceFlag", "1,"}},
         {"the save held 4 key(s) the game does not use (\"PlaceFlag\", \"boxitem07\", \"boxitem64\", \"score\")"},
         {4, -1},
         {{Flag::exitDoor, 0}}},
        // Oversized values in the game's own keys: each reads as its default,
        // said once, and goes, so the next step is saved.
        {"an oversized language", {{"language", huge}, {"boxitem0", 2}},
         {"\"language\" is no language the game speaks; the system's applies"}, {2}, {}},
        {"oversized hints seen", {{"hintsSeen", huge}, {"boxitem0", 2}},
         {"saved \"hintsSeen\" is not the game's (1111"}, {2}, {}},
        {"oversized hints seen in a save of this version",
         {{"hintsSeen", huge.substr(16)}, {"saveVersion", 2}, {"boxitem0", 2}},
         {"saved \"hintsSeen\" is not the game's (1111"}, {2}, {}},
        {"an oversized flag text", {{"placeFlag", huge}, {"boxitem0", 2}},
         {"saved \"placeFlag\" is " + std::to_string(huge.size()) + " bytes long, more than the game ever writes"},
         {2},
         {{Flag::exitDoor, 0}, {1, 0}}},
        {"an oversized flag text of many entries", {{"placeFlag", flag37 + std::string(huge.size() - 400, ',')}},
         {"saved \"placeFlag\" is"}, {-1}, {{Flag::starPiece, 0}}},
        {"an integer key holding a huge text", {{"boxitem0", huge}, {"boxitem1", 5}},
         {"\"boxitem0\" in "}, {-1, 5}, {}},
        {"the place holding a huge text", {{"currentPlace", huge}, {"boxitem0", 4}},
         {"\"currentPlace\" in "}, {4}, {}},
        {"the version holding a huge text", {{"saveVersion", huge}, {"boxitem0", 4}},
         {"\"saveVersion\" in "}, {4}, {}},
        {"an unknown key holding a huge text", {{"notes", huge}, {"boxitem0", 4}},
         {"the save held 1 key(s) the game does not use (\"notes\")"}, {4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started s = start(c.save.dump());
        for (const std::string& w : c.warnings)
            EXPECT_EQ(std::count_if(s.warned.begin(), s.warned.end(),
                                    [&](const std::string& l) { return l.find(w) != std::string::npos; }),
                      1)
                << w;
        EXPECT_EQ(s.warned.size(), c.warnings.size()) << ::testing::PrintToString(s.warned);
        std::vector<int> boxes = s.boxes();
        boxes.resize(c.boxes.size());
        EXPECT_EQ(boxes, c.boxes);
        for (auto [i, v] : c.flags) EXPECT_EQ(FlagController::Instance()->flagNo[static_cast<size_t>(i)], v) << i;
        // The start's move was saved: no commit is refused for what the game would never write.
        EXPECT_FALSE(s.game->engine().prefs().losingProgress());
        s.game->click("MoveBtnLeft");
        EXPECT_FALSE(s.game->engine().prefs().losingProgress());
        EXPECT_LT(std::filesystem::file_size(s.game->prefsFile()), 8192u);
        // The repaired state is what the next start finds: nothing is said twice.
        const eng::PreferenceStore after = s.game->saved();
        for (int i = 0; i < static_cast<int>(c.boxes.size()); ++i)
            EXPECT_EQ(after.getInt(SaveData::boxKey(i), -1), c.boxes[static_cast<size_t>(i)]) << "box " << i;
        for (const auto& [key, value] : after.values()) EXPECT_TRUE(SaveData::isKey(key)) << key;
    }
}

// A repeated key in the file keeps its last value, said once by the store.
TEST(SaveRepair, ARepeatedKeyIsSaidAndItsLastValueKept) {
    Started s = start(R"({"currentPlace": 3, "currentPlace": 2, "boxitem0": 1})");
    ASSERT_EQ(s.warned.size(), 1u) << ::testing::PrintToString(s.warned);
    EXPECT_NE(s.warned[0].find("holds \"currentPlace\" more than once"), std::string::npos) << s.warned[0];
    EXPECT_EQ(GamesceneController::Find()->currentPlace, PlaceNo::east);
}

// The saved lists ("placeFlag", "hintsSeen") read field by field: each text
// before a ",", and what follows the last "," only when there is something.
TEST(SaveRepair, ASavedListIsReadFieldByField) {
    const struct {
        std::string text;
        std::vector<std::string> fields;
    } cases[] = {
        {"", {}},
        {",", {""}},
        {"0,1,", {"0", "1"}},
        {"0,,1,", {"0", "", "1"}},
        {"0,1", {"0", "1"}},
        {",,x", {"", "", "x"}},
        {std::string("a\0b,", 4), {std::string("a\0b", 3)}},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveData::listFields(c.text), c.fields) << "\"" << c.text << "\"";
}

// A second copy of an item can never appear: taking an item the boxes already
// hold takes nothing (no box, no close-up, no sound), and the place goes on
// as if it had been taken.
TEST(SaveRepair, AnItemAlreadyHeldIsNotTakenAgain) {
    // The star (item 3) in a box while place37 still shows it lying there.
    Started s = start(json{{"currentPlace", 37}, {"boxitem0", 3}}.dump());
    ASSERT_TRUE(s.warned.empty()) << ::testing::PrintToString(s.warned);
    ItemController* inv = ItemController::Find();
    Place* here = GamesceneController::Find()->places[37].get<Place>();
    s.game->tapWorld(here->tapAreas[0].worldPosition());
    EXPECT_EQ(s.boxes()[0], 3);
    EXPECT_EQ(s.boxes()[1], -1);
    EXPECT_FALSE(GamesceneController::Find()->isDialogMode);
    EXPECT_FALSE(inv->isItemGet);
    EXPECT_EQ(FlagController::Instance()->flagNo[Flag::starPiece], 1);
    EXPECT_FALSE(here->tapAreas[0].shownSelf());
    Strings warned = warnings(fixture::log());
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_NE(warned[0].find("itemGet(3): already in boxitem0; nothing taken"), std::string::npos) << warned[0];
}

}  // namespace

namespace {

bool noticeShown() { return eng::find("SaveNoticeImage").shownInTree(); }

// The player is told on the screen while progress is not being saved, and
// the notice goes once a save works again.
TEST(SaveNotice, ShownWhileProgressIsNotSavedAndGoneOnceASaveWorks) {
    {
        SCOPED_TRACE("a save that cannot be written (a full disk)");
        Started s = start(json{{"currentPlace", 1}}.dump());
        EXPECT_FALSE(noticeShown());
        const eng::PrefsSystemCalls real = eng::prefsSystemCalls();
        eng::prefsSystemCalls().write = [](int, const void*, size_t) -> ssize_t { return errno = ENOSPC, -1; };
        s.game->click("MoveBtnLeft");  // a move: saved with its frame, which fails
        EXPECT_TRUE(s.game->engine().wantsFrameNow());  // a frame to show it, even with nothing else due
        s.game->frame();
        EXPECT_TRUE(noticeShown());
        eng::prefsSystemCalls() = real;
        s.game->click("MoveBtnRight");
        s.game->frame();
        EXPECT_FALSE(noticeShown());
        EXPECT_EQ(s.game->saved().getInt(SaveData::kCurrentPlace), 1);
    }
    {
        SCOPED_TRACE("a save path the game may not use (a folder there)");
        const std::string dir = fixture::tempDir();
        ASSERT_EQ(::mkdir((dir + "/save.json").c_str(), 0755), 0);
        fixture::Game g({{"title", shipped::sceneText("title")}}, eng::Size{540, 960}, dir + "/save.json");
        g.load("title");
        g.frame();
        EXPECT_TRUE(noticeShown());
    }
}

}  // namespace
