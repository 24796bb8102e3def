// The hint check of the dead-end proof: on a small made-up game where every
// fault shows in a few states, and on broken copies of the shipped hint table,
// the search started near the broken entry (a late state of the game, so the
// run explores a few hundred states, not the whole game).
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "hints_check.h"
#include "save/Flags.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// ---------------------------------------------------------------- a made-up game
//
//   0 start (north) --"tap table"--> 1 the clue (sideTable) --"move centre"--> 0
//   0 --"take key"--> 2 (chestKey = 1) --"open lock"--> 3 (letterLock = 1) --"open door"--> the clear screen
//   0 --"fall"--> 4 (east): a dead end
solver::Report madeUpGame() {
    solver::Report r;
    auto state = [](int place, int key, int lock) {
        solver::State s;
        s.place = place;
        s.flags.assign(Flag::kCount, 0);
        s.flags[Flag::chestKey] = key;
        s.flags[Flag::letterLock] = lock;
        return s;
    };
    r.states = {state(PlaceNo::north, 0, 0), state(PlaceNo::sideTable, 0, 0), state(PlaceNo::north, 1, 0),
                state(PlaceNo::north, 1, 1), state(PlaceNo::east, 0, 0)};
    r.steps = {{{"tap table", 1}, {"take key", 2}, {"fall", 4}},
               {{"move centre", 0}},
               {{"open lock", 3}},
               {{"open door", -1}},
               {}};
    return r;
}

struct Entry {
    std::string id, when, done;
};

hints::Table tableOf(const std::vector<Entry>& entries) {
    std::vector<std::string> ids, when, done, problems;
    for (const Entry& e : entries) {
        ids.push_back(e.id);
        when.push_back(e.when);
        done.push_back(e.done);
    }
    hints::Table t = hints::Table::make(ids, when, done, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    return t;
}

const std::vector<Entry> kGood = {
    {"key", "always", "chestKey>=1"}, {"lock", "chestKey>=1", "letterLock>=1"}, {"door", "letterLock>=1", "cleared"}};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(SolverHints, TheMadeUpGamesTableShowsTheNextStepEverywhere) {
    solver::HintCheck c = solver::checkHints(madeUpGame(), tableOf(kGood));
    EXPECT_TRUE(c.problems.empty()) << joined(c.problems);
    // The clue's view and the dead end show the first step too.
    EXPECT_EQ(c.shown, (std::vector<int>{0, 0, 1, 2, 0}));
    EXPECT_NE(c.summary.find("3 entries, 5 of 5 states"), std::string::npos) << c.summary;
}

struct Fault {
    const char* what;
    std::vector<Entry> table;
    std::vector<std::string> said;  // each must be in the problems
};

TEST(SolverHints, CatchesAMissingAStaleAndAMisleadingHint) {
    const std::vector<Fault> faults = {
        {"no entry for the lock", {kGood[0], kGood[2]},
         {"no hint applies at 1 state(s); the nearest: place north; flags chestKey=1; items none", "reached by:\n    take key"}},
        {"the key's step never counted done", {{"key", "always", "chestKey>=2"}, kGood[1], kGood[2]},
         {"hint 0 'key' is stale", "shown at 4 state(s)"}},
        {"the key's step pointing at the clue",
         {{"key", "always", "at sideTable"}, kGood[1], kGood[2]},
         {"hint 0 'key' is misleading: no shortest way to the clear screen passes a state where its \"done when\" 'at sideTable' "
          "holds; shown at 3 state(s); the nearest: place north; flags as at the start; items none\n  reached by: (it is the "
          "start)",
          // standing at the clue, where the key's step counts done, nothing else applies yet
          "no hint applies at 1 state(s); the nearest: place sideTable"}},
        {"the last step not done by the clear screen", {kGood[0], kGood[1], {"door", "letterLock>=1", "letterLock>=2"}},
         {"hint 2 'door' is stale"}},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        solver::HintCheck c = solver::checkHints(madeUpGame(), tableOf(f.table));
        const std::string text = joined(c.problems);
        for (const std::string& s : f.said) EXPECT_NE(text.find(s), std::string::npos) << "wanted: " << s << "\ngot:\n" << text;
    }
}

// A dead end is the proof's own finding; the hint check asks of it only that
// a hint applies (with the good table it shows the key's, and no way on).
TEST(SolverHints, ADeadEndNeedsAHintButNoWayOn) {
    solver::HintCheck c = solver::checkHints(madeUpGame(), tableOf({{"key", "!at east", "chestKey>=1"}, kGood[1], kGood[2]}));
    ASSERT_EQ(c.problems.size(), 1u) << joined(c.problems);
    EXPECT_EQ(c.problems[0].rfind("hints: no hint applies at 1 state(s); the nearest: place east", 0), 0u) << c.problems[0];
}

// ---------------------------------------------------------------- the shipped table, broken

// The fields of HintController in a scene document.
json& hintFields(json& scene) {
    for (json& o : scene["objects"])
        if (o.value("name", std::string()) == "HintController")
            for (json& c : o["components"])
                if (c["type"] == "HintController") return c["fields"];
    throw std::runtime_error("no HintController in the scene");
}

int entryOf(json& fields, const std::string& id) {
    const json& ids = fields["ids"];
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return static_cast<int>(i);
    throw std::runtime_error("no hint " + id);
}

// The shipped scenes with the hint table changed by `edit` (pictures shared).
std::string brokenTable(const std::string& name, const std::function<void(json&)>& edit) {
    fs::path dir = fs::temp_directory_path() / ("solver-hints-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Scenes");
    for (const auto& f : fs::directory_iterator(fs::path(ASSETS_DIR) / "Scenes")) fs::copy(f.path(), dir / "Scenes");
    fs::create_directory_symlink(fs::path(ASSETS_DIR) / "Resources", dir / "Resources");
    json scene = json::parse(testfiles::read(dir / "Scenes" / "gameScene.json"));
    edit(hintFields(scene));
    std::ofstream(dir / "Scenes" / "gameScene.json") << scene.dump(1);
    return dir.string();
}

// The west wall with the safe just opened: what is left is the letter lock in
// the wall panel, the door key in its chest, and the exit door.
solver::Options nearTheEnd(const std::string& assets) {
    solver::Options o;
    o.assets = assets;
    o.start.place = PlaceNo::west;
    o.start.flags.assign(Flag::kCount, 0);
    const std::pair<int, int> done[] = {
        {Flag::starPiece, 1},     {Flag::trianglePiece, 1}, {Flag::squarePiece, 1}, {Flag::roundPiece, 1},
        {Flag::slot0, 4},         {Flag::slot1, 1},         {Flag::slot2, 3},       {Flag::slot3, 2},
        {Flag::slotBoard, 1},     {Flag::stripedCap, 1},    {Flag::redBox, 2},      {Flag::redCap, 1},
        {Flag::cabinet, 4},       {Flag::cabinetInside, 2}, {Flag::gearSocket, 1},  {Flag::battery, 1},
        {Flag::cabinetKnob, 1},   {Flag::drawerLock, 1},    {Flag::cannonball, 1},  {Flag::cannon, 2},
        {Flag::chestKey, 1},      {Flag::chestSideKey, 1},  {Flag::digitLock, 1},   {Flag::leverHandle, 1},
        {Flag::switchBox, 2},     {Flag::safe, 1}};
    for (auto [i, v] : done) o.start.flags[static_cast<size_t>(i)] = v;
    return o;
}

TEST(SolverHints, TheShippedTableHoldsNearTheEnd) {
    solver::Report r = solver::explore(nearTheEnd(ASSETS_DIR));
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.deadEnds.empty()) << r.text();
    EXPECT_TRUE(r.problems.empty()) << r.text();
    EXPECT_NE(r.hints.find("33 entries"), std::string::npos) << r.hints;
}

struct Broken {
    const char* name;
    std::function<void(json&)> edit;
    std::string said;
};

TEST(SolverHints, TheProofCatchesABrokenShippedTable) {
    const std::vector<Broken> cases = {
        {"missing",
         [](json& f) {
             const int i = entryOf(f, "door-key");
             for (const char* list : {"ids", "when", "done"}) f[list].erase(static_cast<size_t>(i));
         },
         "problem: hints: no hint applies at "},
        {"stale", [](json& f) { f["done"][static_cast<size_t>(entryOf(f, "letter-lock"))] = "letterLock>=9"; },
         "'letter-lock' is stale: its \"done when\" 'letterLock>=9' never comes true"},
        {"misleading", [](json& f) { f["done"][static_cast<size_t>(entryOf(f, "door-key"))] = "at sideTable"; },
         "'door-key' is misleading: no shortest way to the clear screen passes a state where its \"done when\" 'at sideTable' holds"},
    };
    for (const Broken& b : cases) {
        SCOPED_TRACE(b.name);
        const std::string dir = brokenTable(b.name, b.edit);
        solver::Report r = solver::explore(nearTheEnd(dir));
        ASSERT_TRUE(r.error.empty()) << r.error;
        EXPECT_TRUE(r.deadEnds.empty()) << "the game itself is whole";
        const std::string text = r.text();
        EXPECT_NE(text.find(b.said), std::string::npos) << text;
        // the state is named, and the way there from the search's start
        EXPECT_NE(text.find("the nearest: place "), std::string::npos) << text;
        EXPECT_NE(text.find("reached by:"), std::string::npos) << text;
        fs::remove_all(dir);
    }
}

}  // namespace
