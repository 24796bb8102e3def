// Scene data the code locks of places 10, 16, 31 and 34 cannot work with:
// short input arrays at run time, and what --validate reports on a broken
// copy of the shipped scene.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/answers.h"
#include "shipped_game.h"

namespace {

// The answer and one entry more.
std::vector<int> withOneMore(std::vector<int> v) {
    v.push_back(1);
    return v;
}

using nlohmann::json;
using shipped::Game;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

int warningsNaming(const Strings& log, const std::string& what) {
    int n = 0;
    for (const std::string& l : log)
        if (l.rfind("warning: ", 0) == 0 && l.find(what) != std::string::npos) ++n;
    return n;
}

void pressAll(Game& g, const std::string& prefix, const Ints& keys, double pause) {
    for (int k : keys) {
        g.tap(prefix + std::to_string(k));
        g.wait(pause);
    }
}

TEST(LockFaults, ShortInputsNeverSolveAndWarnOnce) {
    struct Case {
        int place;
        json fields;
        int flagBefore;
        std::string prefix;  // tap-area name prefix
        Ints presses;        // the right answer of the shipped scene
        double pause;
        const char* warned;
    };
    const std::vector<Case> cases = {
        {31, {{"inputNums", {0, 0, 0}}}, 1, "p31_key", content::kAns31, 0.1, "place31: inputNums"},
        {31, {{"inputNums", json::array()}}, 1, "p31_key", content::kAns31, 0.1, "place31: inputNums"},
        {34, {{"inputNums", {0, 0}}}, 0, "p34_key", content::kAns34, 0.1, "place34: inputNums"},
        {10, {{"inputNums", {0, 0, 0, 0, 0}}}, 1, "p10_key", content::kAns10, 0.1, "place10: inputNums"},
        {10, {{"inputPanelNums", {0, 0}}}, 3, "p10_panel", content::kPanel10, 0.2, "place10: inputPanelNums"},
        // Longer answers than the input: the input must hold every position judged.
        {34, {{"btnAns", withOneMore(content::kAns34)}}, 0, "p34_key", content::kAns34, 0.1, "place34: inputNums"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump() + " in place" + std::to_string(c.place));
        shipped::Save s{c.place, {{c.place, c.flagBefore}}, {}};
        s.fields = {{"place" + std::to_string(c.place), c.fields}};
        Game g(s);
        for (int attempt = 0; attempt < 2; ++attempt) {
            pressAll(g, c.prefix, c.presses, c.pause);
            g.wait(1.2);
            EXPECT_EQ(g.flag(c.place), c.flagBefore);
            EXPECT_EQ(g.gc().currentPlace, c.place);
            EXPECT_EQ(warningsNaming(fixture::log(), c.warned), attempt == 0 ? 1 : 0);  // said once
            g.gc().MovePlace(c.place == 10 ? 1 : 4);
            g.gc().MovePlace(c.place);
        }
    }
}

TEST(LockFaults, TheShippedLocksAreWellFormed) {
    for (int place : {10, 16, 31, 34}) {
        Game g({place, {}, {}});
        EXPECT_EQ(warningsNaming(g.startLog, "place" + std::to_string(place)), 0) << place;
        std::vector<std::string> problems;
        g.place().validate(problems);
        for (const std::string& p : problems)
            // Until every place has its script, a move target may be a bare object.
            if (p.find("move target") == std::string::npos) ADD_FAILURE() << p;
    }
}

// ---------------------------------------------------------------- --validate on a broken copy

TEST(LockFaults, ValidateReportsBrokenLockData) {
    json broken = {
        {"place31", {{"btnAns", {1, 3, 2, 2, 3}}, {"inputNums", {0, 0, 0, 0, 0, 0}}}},
        {"place34", {{"btnAns", {3, 1, 4, 4}}}},
        {"place10", {{"btnAns", {2, 4, 1, 3, 3, 5}}, {"panelAns", {7, 2, 13}}, {"inputPanelNums", {0, 0, 0}}}},
        {"place16", {{"btnAns", {4, 1, 3, 0}}}},
    };
    std::string dir = fixture::tempDir();
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "/Scenes' && cp '" ASSETS_DIR "'/Scenes/*.json '" + dir +
                           "/Scenes/' && ln -s '" ASSETS_DIR "/Resources' '" + dir + "/Resources'")
                              .c_str()),
              0);
    std::ofstream(dir + "/Scenes/gameScene.json") << shipped::sceneWith(broken);
    int status = -1;
    std::string out = fixture::runValidate(dir, status, true);
    EXPECT_NE(status, 0);
    for (const char* line : {
             "place31: btnAns has 5 entries",
             "place31: inputNums has 6 entries, needs at least 7",
             "place34: btnAns asks for key 4 twice",
             "place10: btnAns[5] is 5, outside 1..4",
             "place10: panelAns[2] is 13, outside 1..12",
             "place10: inputPanelNums has 3 entries, needs at least 12",
             "place16: btnAns[3] is 0, outside 1..4",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

    // The shipped copy reports nothing about these four places (until every
    // place has its script, a move target may still be a bare object).
    std::istringstream good(fixture::runValidate(ASSETS_DIR, status, true));
    std::string line;
    while (std::getline(good, line))
        for (const char* me : {"gameScene: place10:", "gameScene: place16:", "gameScene: place31:", "gameScene: place34:"})
            if (line.rfind(me, 0) == 0 && line.find("move target") == std::string::npos) ADD_FAILURE() << line;
}

}  // namespace
