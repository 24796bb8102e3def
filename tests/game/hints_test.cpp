// The hint rules (the conditions of the table), and the hint control of the
// shipped game: the entry it shows for a saved state, the panel in dialog
// mode (the room and the move buttons do not answer), the answer, the back
// key, the counts saved once per entry and wiped by a new game, the clear
// screen's count lines, and what --validate says of a broken table.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "inspect/inspect.h"
#include "engine/components.h"
#include "engine/prefs.h"
#include "fixture.h"
#include "hints/HintController.h"
#include "hints/HintRules.h"
#include "save/Flags.h"
#include "save/SaveData.h"
#include "shipped_game.h"

namespace {

using nlohmann::json;

// One situation serves the whole table: at the side table, chestKey 1, cabinet 3, two items held,
// not cleared. Flags that are not set stay 0, which is why exitDoor<1 holds. In "!(chestKey=1 & at
// north)" the ! covers the whole group: the inside is true & false, so the result is true.
TEST(HintRules, ConditionsReadFlagsItemsAndThePlace) {
    std::vector<int> flags(Flag::kCount, 0);
    flags[Flag::chestKey] = 1;
    flags[Flag::cabinet] = 3;
    const std::vector<int> items = {Item::smallKey, Item::starPiece};
    // The situation takes the addresses of both lists, so flags and items have to outlive it. The
    // last field says whether the game is cleared.
    hints::Situation there{PlaceNo::sideTable, &flags, &items, false};
    struct Case {
        const char* text;
        bool holds;
    } cases[] = {
        {"always", true},
        {"chestKey=1", true},
        {"chestKey!=1", false},
        {"cabinet>2", true},
        {"cabinet>=4", false},
        {"exitDoor<1", true},
        {"cabinet<=2", false},
        {"has smallKey", true},
        {"has squarePiece", false},
        {"has starPiece & starPiece=0", true},  // the item held, its flag (the basket's) not set: two names
        {"at sideTable", true},
        {"at north", false},
        {"cleared", false},
        {"chestKey=1 & has smallKey", true},
        {"chestKey=1 & has squarePiece", false},
        {"has squarePiece | at sideTable", true},
        {"!at sideTable", false},
        {"!(chestKey=1 & at north)", true},
        {"exitDoor=1 | chestKey=1 & at north", false},  // & binds first
        {" ( cabinet >= 3 )&!cleared ", true},
    };
    // The error is checked before the result: a condition that fails to parse never holds, so
    // without that check the cases expecting false would pass on a typing mistake.
    for (const Case& c : cases) {
        std::string error;
        hints::Condition cond = hints::Condition::parse(c.text, error);
        EXPECT_EQ(error, "") << c.text;
        EXPECT_EQ(cond.holds(there), c.holds) << c.text;
    }
    // The table above ran with cleared false, so the word is tried here with the fourth field
    // true.
    std::string error;
    EXPECT_TRUE(hints::Condition::parse("cleared", error).holds({PlaceNo::north, &flags, &items, true}));
    const std::vector<int> few = {1};  // a flag past the list reads 0
    // The list has a single entry, and cannonball's number lies past it. exitDoor is flag 0, the
    // one entry there, so the next line still reads its 1.
    EXPECT_TRUE(hints::Condition::parse("cannonball=0", error).holds({PlaceNo::north, &few, &items, false}));
    EXPECT_TRUE(hints::Condition::parse("exitDoor=1", error).holds({PlaceNo::north, &few, &items, false}));
}

// Columns count from 1, and an error at the end of the text points one past its last character:
// "cabinet" has 7 letters, so the missing comparison is at column 8. Text left over after a
// complete condition is an error too, as in "at sideTable at north".
TEST(HintRules, AConditionThatDoesNotParseSaysWhereAndNeverHolds) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "a condition expected at column 1"},
        {"cabinet", "a comparison (= != < <= > >=) expected at column 8"},
        {"cabinet>>1", "a number expected at column 9"},
        {"f12>=1", "unknown flag 'f12' at column 1"},  // flags go by name, never by number
        {"door>=1", "unknown flag 'door' at column 1"},
        {"has", "item name expected at column 4"},
        {"has8", "unknown flag 'has8' at column 1"},
        {"has sofa", "unknown item 'sofa' at column 5"},
        {"at 5", "place name expected at column 4"},
        {"at attic", "unknown place 'attic' at column 4"},
        {"at sideTable &", "a condition expected at column 15"},
        {"(at sideTable", "')' expected at column 14"},
        {"at sideTable at north", "unexpected 'a' at column 14"},
        {"7>1", "unknown word at column 1"},
        {"!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!always", "nested too deeply at column 33"},
    };
    const std::vector<int> flags(Flag::kCount, 0);
    for (const Case& c : cases) {
        std::string error;
        hints::Condition cond = hints::Condition::parse(c.text, error);
        EXPECT_EQ(error, c.error) << c.text;
        // A failed parse still gives a condition that can be asked. It has to answer false even
        // with the game cleared and no item list at all, since a table keeps such an entry and
        // goes on using the others.
        EXPECT_FALSE(cond.holds({PlaceNo::exitDoor, &flags, nullptr, true})) << c.text;
    }
}

TEST(HintRules, TheFirstEntryThatAppliesAndIsNotDoneIsShown) {
    std::vector<std::string> problems;
    // Three parallel lists: the ids, the condition under which each entry applies, and the
    // condition under which it is done. Entry i takes the i-th of each.
    hints::Table t = hints::Table::make({"a", "b", "c"}, {"always", "exitDoor>=1", "exitDoor>=1"},
                                        {"exitDoor>=1", "chestKey>=1", "cleared"}, problems);
    // The same problems list is handed to the second make further down, so it must be empty here
    // for the count of two there to belong to that table alone.
    ASSERT_TRUE(problems.empty());
    // Captures t by reference, so after t is assigned again the same helper asks the new table. No
    // condition here uses "has", so the item list can be null.
    auto shown = [&](int door, int key, bool cleared = false) {
        std::vector<int> flags(Flag::kCount, 0);
        flags[Flag::exitDoor] = door;
        flags[Flag::chestKey] = key;
        return t.shown({PlaceNo::north, &flags, nullptr, cleared});
    };
    // With the door at 0, a applies and is not done. At 1, a is done and b applies until chestKey
    // is 1; then c is left, and cleared finishes it, so nothing is shown: -1.
    EXPECT_EQ(shown(0, 0), 0);
    EXPECT_EQ(shown(1, 0), 1);
    EXPECT_EQ(shown(1, 1), 2);
    EXPECT_EQ(shown(1, 1, true), -1);
    // Lists of other lengths, or a condition that does not parse: said, and the rest still used.
    t = hints::Table::make({"a", "b"}, {"always", "exitDoor>"}, {"exitDoor>=1", "chestKey>=1", "x"}, problems);
    // Two problems, not three: the third done condition, "x", has no id to go with it, so it is
    // covered by the message about the lengths and gets no parse error of its own.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("2 ids, 2 conditions, 3"), std::string::npos) << problems[0];
    EXPECT_EQ(problems[1], "hint 1 'b': its condition 'exitDoor>': a number expected at column 10");
    EXPECT_EQ(t.size(), 2);
    // With the door at 1, a is done. The broken condition of b never holds, so the search ends
    // with -1 instead of falling back to either entry.
    EXPECT_EQ(shown(1, 0), -1) << "b never applies";
}

// The shipped game scene on a save holding this game and these hints seen.
struct Hinted {
    // The save is written while the arguments of game are worked out, so it is on disk before the
    // engine is made. saveOf and titleText can be called that early because they are static. The
    // title scene is included because leaving the clear screen goes there.
    Hinted(int place, const fixture::Flags& flags, const std::string& seen = "", const std::vector<int>& boxes = {})
        : game({{"gameScene", shipped::sceneText()}, {"title", titleText()}}, eng::Size{540, 960},
               saveOf(place, flags, seen, boxes)) {
        // Taking the log throws away what was logged before this point, so a test that reads it
        // later sees only lines from the loading of the scene onwards.
        fixture::log();
        game.load("gameScene");
        game.frame();
    }
    static std::string titleText() {
        std::ifstream in(std::string(ASSETS_DIR) + "/Scenes/title.json");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Does what fixture::saveFile does and adds the hints seen. With an empty text the key is not
    // written at all, so the game starts from a save without it. The commit has to come before the
    // path is returned, because the engine opens the file by that path.
    static std::string saveOf(int place, const fixture::Flags& flags, const std::string& seen, const std::vector<int>& boxes) {
        const std::string file = fixture::tempDir() + "/save.json";
        eng::PreferenceStore store(file);
        SaveData::write(store, place, fixture::flagArray(flags), boxes);
        if (!seen.empty()) store.setString(SaveData::kHintsSeen, seen);
        store.commit();
        return file;
    }
    fixture::Game game;

    HintController& hints() { return *HintController::Find(); }
    // Builds a new snapshot on each call, so a value kept from an earlier call does not follow
    // later clicks.
    json state() {
        json st = json::object();
        inspect::addGameState(st);
        return st;
    }
    // The id may be something other than a string, and get<std::string> would throw on that; such
    // a state reads as "".
    std::string id() { return state()["hint"]["id"].is_string() ? state()["hint"]["id"].get<std::string>() : ""; }
    bool shown(const std::string& name) { return eng::find(name).shownInTree(); }
    // The object must have a UIImage, as the result of get is used unchecked. An image without a
    // sprite gives "".
    std::string picture(const std::string& name) {
        const eng::Sprite& s = eng::find(name).get<eng::UIImage>()->sprite();
        return s ? s.path() : "";
    }
    bool enabled(const std::string& name) { return eng::find(name).get<eng::UIButton>()->enabled(); }
    int place() { return GamesceneController::Find()->currentPlace; }
    // The key is only queued, so a frame has to run before its effect can be checked.
    void back() {
        game.engine().queueKey({"Escape"});
        game.frame();
    }
    // Read from the file and not from the controller: saved() commits what is pending and opens
    // the store afresh, so this is what the next start would find.
    std::string seen() { return game.saved().getString(SaveData::kHintsSeen, ""); }
};

// Taken, used and opened along the solution, up to the cabinet's keypad.
const fixture::Flags kUpToTheCabinet = {
    {Flag::starPiece, 1}, {Flag::trianglePiece, 1}, {Flag::squarePiece, 1}, {Flag::roundPiece, 1},
    {Flag::slot0, 4},     {Flag::slot1, 1},         {Flag::slot2, 3},       {Flag::slot3, 2},
    {Flag::slotBoard, 1}, {Flag::stripedCap, 1},    {Flag::redBox, 2},      {Flag::redCap, 1},
    {Flag::cabinet, 2}};

// Later pairs win, because flagArray assigns them in order. kUpToTheCabinet has cabinet at 2 and
// kDoorUnlocked appends cabinet 4, so the array ends with 4. Added flags must therefore come after
// the base.
fixture::Flags with(fixture::Flags base, const fixture::Flags& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// From the cabinet to the drawers' cannonball, and on to the chest key turned in the chest's side.
const fixture::Flags kUpToTheBall =
    with(kUpToTheCabinet, {{Flag::cabinetInside, 2}, {Flag::drawerLock, 1}, {Flag::cannonball, 1}});
// These constants build on each other and are initialised in the order they are defined in this
// file, so each has to stay below the one it extends.
const fixture::Flags kUpToTheChest =
    with(kUpToTheBall, {{Flag::cannon, 2}, {Flag::chestKey, 1}, {Flag::chestSideKey, 1}});

// The key turned in the exit door: all that is left is to open it.
const fixture::Flags kDoorUnlocked =
    with(kUpToTheChest, {{Flag::gearSocket, 1}, {Flag::battery, 1}, {Flag::cabinet, 4}, {Flag::cabinetKnob, 1},
                         {Flag::digitLock, 1}, {Flag::leverHandle, 1}, {Flag::switchBox, 2}, {Flag::safe, 1},
                         {Flag::letterLock, 1}, {Flag::doorKey, 1}, {Flag::exitDoor, 1}});

// Each case starts a game of its own from a save, so the entry must follow from the saved state
// and not from the way it was reached. Three pieces without the star still give "star-piece", and
// slot0 at 1 instead of the solved 4 keeps "slot-board".
TEST(Hints, TheEntryShownFollowsTheSavedGame) {
    struct Case {
        const char* what;
        int place;
        fixture::Flags flags;
        std::vector<int> boxes;
        const char* id;
    } cases[] = {
        {"a fresh game", PlaceNo::exitDoor, {}, {}, "star-piece"},
        {"three pieces found, in any order", PlaceNo::west,
         {{Flag::trianglePiece, 1}, {Flag::squarePiece, 1}, {Flag::roundPiece, 1}},
         {Item::roundPiece, Item::trianglePiece, Item::squarePiece}, "star-piece"},
        {"all four pieces, one in a wrong slot", PlaceNo::slotBoard,
         {{Flag::starPiece, 1}, {Flag::trianglePiece, 1}, {Flag::squarePiece, 1}, {Flag::roundPiece, 1}, {Flag::slot0, 1}},
         {Item::trianglePiece, Item::squarePiece, Item::starPiece}, "slot-board"},
        {"the gear just taken", PlaceNo::cabinetInside, with(kUpToTheCabinet, {{Flag::cabinetInside, 1}}), {Item::gear},
         "gear-socket"},
        {"the small key had without the knob (a later visit of the cabinet)", PlaceNo::cabinetInside,
         with(kUpToTheCabinet, {{Flag::cabinetInside, 2}}), {Item::gear, Item::smallKey}, "drawer-lock"},
        {"the cannon's code entered early: its muzzle waits for the ball", PlaceNo::west,
         with(kUpToTheBall, {{Flag::cannon, 1}}), {Item::gear, Item::cannonball}, "fire-cannon"},
        {"the chest key used on the chest's side", PlaceNo::chestSide, kUpToTheChest, {Item::gear}, "digit-lock"},
        {"the safe open, its switch flipped back", PlaceNo::switchBox,
         with(kUpToTheChest, {{Flag::digitLock, 1}, {Flag::leverHandle, 1}, {Flag::switchBox, 1}, {Flag::safe, 1}}),
         {Item::gear}, "letter-lock"},
        {"the door unlocked", PlaceNo::north, kDoorUnlocked, {}, "open-door"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hinted h(c.place, c.flags, "", c.boxes);
        EXPECT_EQ(h.id(), c.id);
        const json st = h.state()["hint"];
        // The state names the current entry while the panel is still closed, so the id can be
        // checked without opening it and counting a nudge.
        EXPECT_FALSE(st["shown"].get<bool>());
        EXPECT_EQ(st["entry"], h.hints().current());
    }
}

// Goes through one opening of the panel: nudge, taps that must not get through, answer, back key.
// Each part relies on the state left by the one before, so the order matters.
TEST(Hints, ThePanelIsADialogTheRoomAndTheMoveButtonsIgnore) {
    Hinted h(PlaceNo::north, {});
    h.game.click("HintButton");
    ASSERT_TRUE(h.shown("HintPanel"));
    EXPECT_TRUE(GamesceneController::Find()->isDialogMode);
    EXPECT_EQ(h.picture("HintNudge"), "hints/nudge0");
    EXPECT_TRUE(h.shown("HintAnswerButton"));
    EXPECT_FALSE(h.shown("HintAnswer"));
    for (const char* b : {"MoveBtnLeft", "MoveBtnRight"}) EXPECT_FALSE(h.enabled(b)) << b;
    // The side table (to place 5) and the left move button, through the pointer: the panel takes both.
    h.game.tapObject("p1_table");
    // The tap is made from raw screen coordinates, 8 units inside the button's corner. click()
    // would queue the click on the button itself and so would not show whether the panel covers
    // it.
    const eng::RectF left = eng::find("MoveBtnLeft").get<eng::UIRect>()->screenRect();
    h.game.frame({{eng::PointerEvent::Down, left.x + 8, left.y + 8}, {eng::PointerEvent::Up, left.x + 8, left.y + 8}});
    // 90 frames, so that a move wrongly started by either tap has time to show in the place
    // number.
    h.game.wait(1.5);
    EXPECT_EQ(h.place(), 1);
    EXPECT_TRUE(h.shown("HintPanel"));

    h.game.click("HintAnswerButton");
    EXPECT_EQ(h.picture("HintAnswer"), "hints/answer0");
    EXPECT_TRUE(h.shown("HintAnswer"));
    EXPECT_FALSE(h.shown("HintAnswerButton"));
    json st = h.state()["hint"];
    // The whole object is compared, so a field added to the hint state has to be added here too.
    EXPECT_EQ(st, json({{"shown", true}, {"entry", 0}, {"id", "star-piece"}, {"answerShown", true}, {"nudges", 1}, {"answers", 1}}));

    h.back();
    EXPECT_FALSE(h.shown("HintPanel"));
    EXPECT_FALSE(GamesceneController::Find()->isDialogMode);
    EXPECT_TRUE(h.enabled("MoveBtnLeft"));
    // Closing the panel also puts the answer away.
    EXPECT_FALSE(h.state()["hint"]["answerShown"].get<bool>());
    h.game.tapObject("p1_table");
    EXPECT_EQ(h.place(), 5) << "the room answers again";
    h.back();  // and the back key is the move button's once more
    EXPECT_EQ(h.place(), 1);
}

TEST(Hints, EachEntryCountsOnceAndANewGameForgetsThem) {
    Hinted h(PlaceNo::north, {}, "", {});
    // No flag changes between the rounds, so both open the same entry. The second round must leave
    // the counts at 1.
    for (int round = 0; round < 2; ++round) {
        h.game.click("HintButton");
        h.game.click("HintAnswerButton");
        h.game.click("HintClose");
    }
    EXPECT_EQ(h.hints().nudgeCount(), 1);
    EXPECT_EQ(h.hints().answerCount(), 1);
    // The number is how far the entry was seen: 1 for the nudge alone, 2 once the answer was shown
    // too. One entry therefore adds to both counts.
    EXPECT_EQ(h.seen(), "star-piece:2,") << "saved by the hint's id";

    // A setting that is not part of the game, put there to show that wipe removes the hints seen
    // and leaves the player's settings.
    eng::prefs().setInt(SaveData::kSoundMute, 1);
    SaveData::wipe();
    eng::PreferenceStore after = h.game.saved();
    EXPECT_FALSE(after.hasKey(SaveData::kHintsSeen));
    EXPECT_TRUE(after.hasKey(SaveData::kSoundMute));
    EXPECT_FALSE(SaveData::hasProgress()) << "hints alone are no game to ask about";
}

// The text is a run of "id:level," with the comma after the last one too. Three known ids of which
// two are at level 2 give hints3 and answers2. With no hint seen the answers line is hidden, while
// one nudge alone shows it with 0. A repeated id, a level of 7 or a missing last comma makes the
// whole text count as none.
TEST(Hints, TheClearScreenCountsTheHintsSeen) {
    struct Case {
        std::string seen;
        std::string hints, answers;  // "" for hidden
        bool warned;
    } cases[] = {
        {"", "hints/hints0", "", false},
        {"triangle-piece:1,", "hints/hints1", "hints/answers0", false},
        {"star-piece:2,triangle-piece:1,square-piece:1,", "hints/hints3", "hints/answers1", false},
        {"square-piece:1,star-piece:2,triangle-piece:2,", "hints/hints3", "hints/answers2", false},
        // an id the table does not have (a newer build's hint) counts nothing here, and is no fault
        {"a-newer-hint:2,gear:1,", "hints/hints1", "hints/answers0", false},
        // not the game's: counted from none, said once
        {"star-piece:7,", "hints/hints0", "", true},
        {"star-piece:1", "hints/hints0", "", true},
        {"gear:1,gear:2,", "hints/hints0", "", true},
        {"2,1,", "hints/hints0", "", true},  // by position, in a save that has a version
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hintsSeen \"" + c.seen + "\"");
        Hinted h(PlaceNo::north, kDoorUnlocked, c.seen);
        bool warned = false;
        // log() empties the captured lines, so a warning from one case cannot be taken for the
        // next one's.
        for (const std::string& l : fixture::log()) warned = warned || l.find("\"hintsSeen\" is not the game's") != std::string::npos;
        EXPECT_EQ(warned, c.warned);
        // the last step: the door opens, and a second later the clear screen
        h.game.tapObject("p1_door");
        h.game.wait(1.5);
        ASSERT_TRUE(h.shown("ClearCanvas"));
        // Whether the object is shown is asked first, so a hidden line gives "" whatever picture
        // it holds.
        auto shownPicture = [&](const char* name) { return h.shown(name) ? h.picture(name) : std::string(); };
        EXPECT_EQ(shownPicture("ClearHints"), c.hints);
        EXPECT_EQ(shownPicture("ClearAnswers"), c.answers);
    }
}

// Opened on the clear screen's last second, the panel goes under it: the
// clear screen's own controls take the back key and the taps.
TEST(Hints, TheClearScreenComesUpOverAnOpenPanel) {
    // The door is tapped before the hint button, so the panel opens in the second before the clear
    // screen. The save has no hints seen, so the hints1 expected below is this one nudge, counted
    // in time.
    Hinted h(PlaceNo::north, kDoorUnlocked);
    h.game.tapObject("p1_door");
    h.game.click("HintButton");
    EXPECT_EQ(h.id(), "open-door");
    h.game.wait(1.5);
    ASSERT_TRUE(h.shown("ClearCanvas"));
    EXPECT_EQ(h.picture("ClearHints"), "hints/hints1");
    h.back();
    // back() has already run the frame that takes the key; the scene's name is looked at after one
    // more.
    h.game.frame();
    EXPECT_EQ(h.game.engine().sceneName(), "title");
}

// --validate: a condition that does not parse, a picture folder without the
// pictures, and an id the save could not hold.
TEST(Hints, ValidateSaysWhatIsWrongWithTheTable) {
    namespace fs = std::filesystem;
    // The scenes are copied because one of them is changed below; the resources are only linked,
    // as they are just read.
    const std::string dir = fixture::tempDir();
    fs::create_directories(dir + "/Scenes");
    for (const auto& f : fs::directory_iterator(fs::path(ASSETS_DIR) / "Scenes")) fs::copy(f.path(), dir + "/Scenes/");
    fs::create_directory_symlink(fs::path(ASSETS_DIR) / "Resources", dir + "/Resources");
    json scene = json::parse(shipped::sceneText());
    for (json& o : scene["objects"])
        if (o["name"] == "HintController") {
            // Both o and f are references into scene, so the edits land in the document dumped
            // below. The controller has to be the object's first component. The colon makes the id
            // unsavable because it separates id and level in the saved text.
            json& f = o["components"][0]["fields"];
            f["when"][3] = "roundPiece>=1 &";
            f["pictures"] = "nohints";
            f["ids"][5] = "striped:cap";
        }
    // Replaces the copied scene. The stream is a temporary that closes at the end of this
    // statement, so the file is complete before the executable reads it.
    std::ofstream(dir + "/Scenes/gameScene.json") << scene.dump();
    int status = 0;
    // Warnings are not asked for, so stderr is dropped and the three messages have to come on
    // standard output. All are expected from one run, so validation must go on after the first
    // problem.
    const std::string out = fixture::runValidate(dir, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("HintController: hint 3 'round-piece': its condition 'roundPiece>=1 &': a condition expected at column 16"),
              std::string::npos) << out;
    // Only the start of the message is matched, so the reason given after "is" can change without
    // breaking the test.
    EXPECT_NE(out.find("HintController: picture 'nohints/nudge0' is "), std::string::npos) << out;
    EXPECT_NE(out.find("HintController: hint id 'striped:cap' cannot be saved as seen"), std::string::npos) << out;
}

}  // namespace
