// The dead-end proof on the shipped game, and on broken copies of it: the
// search must prove the real game and catch a dead end and an item that cannot
// be had, naming the state and what is missing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/prefs.h"
#include "explorer.h"
#include "save/Flags.h"
#include "save/SaveData.h"
#include "tests/game/walkthrough_driver.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the shipped scenes (pictures and sounds shared) with gameScene changed by `edit`.
std::string brokenCopy(const std::string& name, const std::function<void(json&)>& edit) {
    fs::path dir = fs::temp_directory_path() / ("solver-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Scenes");
    for (const auto& f : fs::directory_iterator(fs::path(ASSETS_DIR) / "Scenes")) fs::copy(f.path(), dir / "Scenes");
    fs::create_directory_symlink(fs::path(ASSETS_DIR) / "Resources", dir / "Resources");
    json scene = json::parse(testfiles::read(dir / "Scenes" / "gameScene.json"));
    edit(scene);
    std::ofstream(dir / "Scenes" / "gameScene.json") << scene.dump(1);
    return dir.string();
}

// The script component of place n in a scene document.
json& placeScript(json& scene, int n) {
    for (json& o : scene["objects"])
        if (o.value("id", o.value("name", std::string())) == "place" + std::to_string(n))
            for (json& c : o["components"])
                if (c["type"] == "place" + std::to_string(n)) return c;
    throw std::runtime_error("no script of place " + std::to_string(n));
}

// The shortest way through the shipped game, as `solver --way` prints it.
const char* const kShippedWay = R"(
move centre
move left
tap p4_basket
tap p37_piece
move centre
move left
tap p3_bookcase
tap p27_shelf
tap p36_piece
move centre
move centre
move left
tap p2_chest
tap p19_tray
tap p24_piece
move centre
move centre
tap p2_desk
tap p12_drawers
tap p13_piece
move centre
tap p12_board
with item 3 tap p16_slot0
with item 0 tap p16_slot1
with item 2 tap p16_slot2
with item 1 tap p16_slot3
tap p18_cap
move centre
move centre
move left
move left
tap p4_box
tap p30_lock
with item 4 tap p31_socket
enter the code of place31
tap p32_inside
tap p33_cap
move centre
move centre
move right
tap p1_cabinet
with item 5 tap p10_key1
enter the code of place10
tap p38_gear
tap p38_key
move centre
move right
tap p2_desk
tap p12_drawers
with item 8 tap p13_lockA
tap p13_ball
move centre
move centre
move left
move left
tap p4_cannon
enter the code of place34
with item 9 tap p34_muzzle
tap p7_key
move centre
move right
tap p2_chest
tap p19_side
with item 10 tap p20_keyhole
tap p20_dial
enter the code of place21
tap p22_lever
move centre
move centre
move centre
move right
tap p3_safe
tap p25_switchbox
with item 11 tap p26_lever
tap p26_lever
move centre
enter the code of place25
move right
tap p4_panel
tap p35_chest
tap p15_lock
enter the code of place8
tap p15_key
move centre
move centre
move right
tap p1_door
with item 12 tap p0_door
tap p1_door
)";

// The shipped way up to (not including) its first step named `step`.
std::vector<std::string> wayBefore(const std::string& step) {
    std::vector<std::string> way;
    std::istringstream in(kShippedWay);
    for (std::string line; std::getline(in, line) && line != step;)
        if (!line.empty()) way.push_back(line);
    return way;
}

solver::Report run(const std::string& assets, std::vector<std::string> way = {}) {
    solver::Options o;
    o.assets = assets;
    o.way = std::move(way);
    return solver::explore(o);
}

// A Player that reads the save file after every command: every state the
// walkthrough leaves on disk, in the order it leaves them.
class SavesRecorder : public walkthrough::Player {
public:
    SavesRecorder(const std::string& save, const std::string& err) : Player(save, err), save_(save) {}
    std::vector<solver::State> saves;

    void send(const std::string& line) override {
        Player::send(line);
        if (line == "state" || line == "quit") return;
        state();  // the command has run, its frames committed
        if (!fs::exists(save_)) return;
        eng::PreferenceStore p(save_);
        solver::State s;
        s.place = p.getInt(SaveData::kCurrentPlace, 0);
        for (const std::string& f : SaveData::listFields(p.getString(SaveData::kFlags)))
            if (!f.empty()) s.flags.push_back(std::atoi(f.c_str()));
        s.flags.resize(200, 0);
        for (int b = 0; b < SaveData::kMaxBoxes; ++b)
            if (int item = p.getInt(SaveData::boxKey(b), -1); item >= 0) s.items.push_back(item);
        std::sort(s.items.begin(), s.items.end());
        if (saves.empty() || saves.back().key() != s.key()) saves.push_back(s);
    }

private:
    std::string save_;
};

// The walkthrough played on the real game (with its kill halfway), as the
// walkthrough test plays it: every save it leaves on disk.
std::vector<solver::State> walkthroughSaves(std::string& wrong) {
    using namespace walkthrough;
    const fs::path dir = fs::temp_directory_path() / ("solver-walk-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string save = (dir / "save.json").string();
    std::vector<solver::State> saves;
    const std::vector<Line> steps = readSteps(std::string(TESTS_DIR) + "/game/walkthrough.txt");
    for (size_t step = 0; step < steps.size() && wrong.empty();) {
        SavesRecorder p(save, (dir / "err.txt").string());
        enterGame(p);
        for (; step < steps.size(); ++step) {
            if (isRestart(steps[step])) {
                p.state();
                p.kill();
                ++step;
                break;
            }
            if (std::string w = play(p, steps[step]); !w.empty()) {
                wrong = "walkthrough.txt line " + std::to_string(steps[step].no) + ": " + w;
                break;
            }
        }
        if (step == steps.size() && p.running()) p.quit();
        saves.insert(saves.end(), p.saves.begin(), p.saves.end());
    }
    fs::remove_all(dir);
    return saves;
}

// The save the game leaves between the slot board's fourth piece and its move
// on: the board solved, its slots 4 1 3 2. Resumed, the board's card gives the
// slots back, so the pieces can leave the board again and the whole rest of
// the game is open with them in hand.
solver::State slotBoardMidway() {
    solver::State s;
    s.place = PlaceNo::slotBoard;
    s.flags.assign(Flag::kCount, 0);
    for (int f : {Flag::roundPiece, Flag::slotBoard, Flag::squarePiece, Flag::trianglePiece, Flag::starPiece})
        s.flags[static_cast<size_t>(f)] = 1;
    const int slots[] = {4, 1, 3, 2};
    for (int k = 0; k < Flag::kSlots; ++k) s.flags[static_cast<size_t>(Flag::slot0 + k)] = slots[k];
    return s;
}

// From the fresh start and from every save the game makes part way through a
// step: every state the game can save and resume.
TEST(Solver, EveryStateTheGameCanResumeCanStillReachTheClearScreen) {
    solver::Options o;
    o.assets = ASSETS_DIR;
    o.midway = true;
    o.maxStates = 4000000;
    const solver::Report r = solver::explore(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.complete) << r.text();
    EXPECT_TRUE(r.clearReachable) << r.text();
    EXPECT_TRUE(r.deadEnds.empty()) << r.text();
    EXPECT_TRUE(r.problems.empty()) << r.text();
    EXPECT_TRUE(r.itemsNeverHeld.empty()) << r.text();
    EXPECT_TRUE(r.savedOutside.empty()) << r.text();
    EXPECT_GT(r.midwayStarts, 100u) << "the saves part way through a step are starts of their own";
    EXPECT_GE(r.states.find(slotBoardMidway()), 0) << "the slot board's save before its move is checked";
    // Problems a player meets only after resuming such a save (a tap that
    // answers nothing there, say) are named apart, and there are none either.
    EXPECT_TRUE(r.problemsAfterResume.empty()) << r.text();

    // Every save the real game leaves on the walkthrough is a state the proof
    // checked: the proof's model of a save and of a resumed place is the game's.
    std::string wrong;
    const std::vector<solver::State> saves = walkthroughSaves(wrong);
    ASSERT_EQ(wrong, "");
    ASSERT_GT(saves.size(), 100u);
    size_t midway = 0;
    for (const solver::State& s : saves) {
        EXPECT_GE(r.states.find(s), 0) << "the walkthrough saves " << s.describe(&r.states.front())
                                       << ", which the proof did not check";
        if (s.key() == slotBoardMidway().key()) ++midway;
    }
    EXPECT_GE(midway, 1u) << "the walkthrough passes the slot board's save before its move";
    std::printf("%s", r.text().c_str());
    std::printf("walkthrough: %zu saves, every one checked\n", saves.size());
}

// place23 (the letter) with no back button: once the player opens the
// envelope's view there is no way on. The search follows the shipped way up to
// the lock the letter's dots open, and spreads out from there.
TEST(Solver, FindsAViewWithNoWayBack) {
    std::string dir = brokenCopy("noway", [](json& s) { placeScript(s, 23)["fields"]["centerMovePlaceNo"] = nullptr; });
    solver::Report r = run(dir, wayBefore("enter the code of place21"));
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.clearReachable) << "the clear screen stays reachable from the start, avoiding place 23";
    ASSERT_FALSE(r.deadEnds.empty()) << r.text();
    for (int d : r.deadEnds) EXPECT_EQ(r.states[static_cast<size_t>(d)].place, 23) << r.text();
    const std::string text = r.text();
    EXPECT_NE(text.find("nearest dead end: place envelope"), std::string::npos) << text;
    EXPECT_NE(text.find("no way on from here"), std::string::npos) << text;
    EXPECT_NE(text.find("tap p19_envelope"), std::string::npos) << "the way there is shown:\n" << text;
    fs::remove_all(dir);
}

// The door key (item 12) out of reach: its tap area in the chest is another
// object, never shown in place15. The exit door then never opens. The search
// follows the shipped way up to the chest, and spreads out from there.
TEST(Solver, FindsAnItemThatCannotBeHad) {
    std::string dir = brokenCopy("noitem", [](json& s) { placeScript(s, 15)["fields"]["tapAreas"] = {"p1_door", "p15_lock"}; });
    solver::Report r = run(dir, wayBefore("tap p35_chest"));
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_FALSE(r.clearReachable) << r.text();
    ASSERT_FALSE(r.itemsNeverHeld.empty());
    EXPECT_EQ(r.itemsNeverHeld, std::vector<int>{12}) << r.text();
    EXPECT_EQ(r.deadEnds.size(), r.states.size()) << "every state is a dead end";
    EXPECT_NE(r.text().find("items never held: 12"), std::string::npos) << r.text();
    fs::remove_all(dir);
}

// The script component named `type` on the object named `name`.
json& scriptOf(json& scene, const std::string& name, const std::string& type) {
    for (json& o : scene["objects"])
        if (o.value("name", std::string()) == name)
            for (json& c : o["components"])
                if (c["type"] == type) return c;
    throw std::runtime_error("no " + type + " on " + name);
}

// Without its answer table, a thing that cannot work yet answers nothing at
// all: the fired cannon on the west wall, tapped after the shot. The search
// follows the shipped way up to the key in the hole the shot opened.
TEST(Solver, FindsATapThatAnswersNothing) {
    std::string dir = brokenCopy("silent", [](json& s) {
        json& f = scriptOf(s, "TapAnswers", "TapAnswers")["fields"];
        for (const char* list : {"places", "spots", "when", "cues"}) f[list] = json::array();
    });
    solver::Report r = run(dir, wayBefore("tap p7_key"));
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.deadEnds.empty()) << "a cue is a picture only: the game itself is whole";
    const std::string text = r.text();
    EXPECT_NE(text.find("'tap p4_cannon' answers nothing: no change and no cue"), std::string::npos) << text;
    fs::remove_all(dir);
}

// A search cut off at its limit proves nothing, and says so: the states it
// found no way on from are undecided, not dead ends. Here from the slot
// board's save before its move, which opens about 2.5 million states, every
// one of them with a way to the clear screen (the proof above checks them).
TEST(Solver, ASearchCutOffAtItsLimitCallsNothingADeadEnd) {
    solver::Options o;
    o.assets = ASSETS_DIR;
    o.maxStates = 300;
    o.start = slotBoardMidway();
    const solver::Report r = solver::explore(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_FALSE(r.complete);
    EXPECT_TRUE(r.deadEnds.empty()) << r.text();
    EXPECT_GT(r.undecided, 0u);
    const std::string text = r.text();
    EXPECT_NE(text.find("stopped after 300 states"), std::string::npos) << text;
    EXPECT_NE(text.find("undecided"), std::string::npos) << text;
    EXPECT_EQ(text.find("nearest dead end"), std::string::npos) << text;
    EXPECT_EQ(text.find("dead ends (states from which"), std::string::npos) << text;
}

// The search sees a place only through the skeleton's flag, item and move
// services; a place script that reached the flag store or the inventory
// another way would make its answers unsound.
TEST(Solver, PlacesReachFlagsAndItemsOnlyThroughTheSkeleton) {
    const std::regex around(R"(FlagController|flagNo\b|ItemController::Find|saveFlag)");
    for (const auto& f : fs::directory_iterator(fs::path(ASSETS_DIR) / "Script" / "places")) {
        const std::string name = f.path().filename().string();
        if (name == "Place.cpp" || name == "Place.h") continue;
        std::string text = testfiles::read(f.path());
        std::smatch m;
        EXPECT_FALSE(std::regex_search(text, m, around)) << name << " uses " << m.str();
    }
}

}  // namespace
