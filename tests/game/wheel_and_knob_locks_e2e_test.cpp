// The wheel and knob locks (places 8, 21, 25, 11) in the real executable on
// the shipped scenes: each is solved by a script that reads the answer from
// `state` alone; and --validate on a broken copy of the scenes reports the
// lock data that cannot work.
#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixture.h"

namespace {

using nlohmann::json;

// Each test writes a save and a script, runs the executable as a separate process and judges it by
// its exit status, its printed states and its messages. A lock is solved in two runs: the first
// only prints the state, from which the test works out the taps, and the second starts from the
// same save and plays them. The last test damages a copy of the scenes instead and reads what the
// validation prints.
struct Result {
    // Stays -1 when the process could not be started or did not exit normally, so a crash cannot
    // pass for status 0.
    int status = -1;
    std::vector<json> states;
    std::string out, err;
};

Result run(const std::string& args) {
    std::string dir = fixture::tempDir();
    // popen gives back only standard output, so the error text goes through a file in a fresh
    // directory.
    std::string cmd = std::string("'") + ESCAPE_BIN + "' " + args + " 2>'" + dir + "/err.txt'";
    Result r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // The output is read to its end first; closing the pipe earlier could cut the process off
    // while it is still writing.
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '{') r.states.push_back(json::parse(line, nullptr, false));
    std::ifstream e(dir + "/err.txt");
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    return r;
}

// Plays the script in the game scene, resuming from `save`.
Result play(const std::string& save, const std::string& script) {
    std::string f = fixture::tempDir() + "/script.txt";
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before the process starts.
    std::ofstream(f) << script;
    return run(std::string("--headless --assets '") + ASSETS_DIR + "' --prefs '" + save + "' --script '" + f +
               "' --scene gameScene");
}

std::string saveAt(int place, const fixture::Flags& flags) {
    std::string file = fixture::tempDir() + "/save.json";
    std::ofstream(file) << json{{"currentPlace", place}, {"placeFlag", fixture::flagText(flags)}}.dump();
    return file;
}

// What the lock shows before any input: its answer and its tap areas.
json lockState(const std::string& save) {
    Result r = play(save, "state\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Without a state this returns a null value, whose btnAns has size 0, and the size check in
    // the calling test then stops it.
    return r.states.empty() ? json() : r.states[0]["place"];
}

// Taps the script enters, then checks the flag and the move one second later.
void solveWith(const std::string& save, int place, const std::string& taps, int target) {
    // The states are taken at once, after half a second and after a full second. The flag and
    // sound must be there in the first, while the move must fall between the second and the third.
    Result r = play(save, taps + "state\nwait 0.5\nstate\nwait 0.5\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 3u) << r.out;
    EXPECT_EQ(r.states[0]["flags"][place], 1) << r.states[0]["place"].dump();
    EXPECT_EQ(r.states[0]["se"].back(), "correct2");
    EXPECT_EQ(r.states[1]["currentPlace"], place);
    EXPECT_EQ(r.states[2]["currentPlace"], target);
}

std::string tapsOn(int area, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += "tap-area " + std::to_string(area) + "\n";
    return s;
}

// The wheels are seen to start at 0 and one tap turns a wheel by one, so each digit is also its
// number of taps: a 3 takes three, a 0 none.
TEST(CodeLocksEndToEnd, Place21DigitWheelsSolvedFromState) {
    std::string save = saveAt(21, {{Flag::chestFrontKey, 1}});
    json p = lockState(save);
    ASSERT_EQ(p["btnAns"].size(), 4u) << p.dump();
    EXPECT_EQ(p["inputNums"], json(std::vector<int>(4, 0)));
    std::string taps;
    for (int k = 0; k < 4; ++k) taps += tapsOn(k, p["btnAns"][k].get<int>());
    solveWith(save, 21, taps, 22);
}

TEST(CodeLocksEndToEnd, Place8LetterWheelsSolvedFromState) {
    std::string save = saveAt(8, {});
    json p = lockState(save);
    ASSERT_EQ(p["btnAns"].size(), 3u) << p.dump();
    std::string taps;
    for (int k = 0; k < 3; ++k) taps += tapsOn(k, p["btnAns"][k].get<int>());
    solveWith(save, 8, taps, 15);
}

TEST(CodeLocksEndToEnd, Place25CoupledWheelsSolvedFromState) {
    std::string save = saveAt(25, {{Flag::switchBox, 2}});
    json p = lockState(save);
    ASSERT_EQ(p["btnAns"].size(), 3u) << p.dump();
    std::vector<int> w = p["btnAns"].get<std::vector<int>>();
    // Each tap turns all three wheels: area 1 by 1, 3 and 3, area 2 by 2, 1 and 2, area 3 by 1
    // each. One tap on area 1 and one on area 2 give 3, 4, 5. Eight taps on an area bring the
    // wheels back to where they were, so trying 0 to 7 for each covers all the positions.
    std::string taps;
    for (int a = 0; a < 8 && taps.empty(); ++a)
        for (int b = 0; b < 8 && taps.empty(); ++b)
            for (int c = 0; c < 8 && taps.empty(); ++c)
                if ((a + 2 * b + c) % 8 == w[0] && (3 * a + b + c) % 8 == w[1] && (3 * a + 2 * b + c) % 8 == w[2])
                    taps = tapsOn(1, a) + tapsOn(2, b) + tapsOn(3, c);
    ASSERT_FALSE(taps.empty()) << "unreachable answer " << p["btnAns"].dump();
    solveWith(save, 25, taps, 3);
}

TEST(CodeLocksEndToEnd, Place11KnobSolvedFromStateWithTheRotationShown) {
    std::string save = saveAt(11, {});
    json p = lockState(save);
    ASSERT_EQ(p["btnAns"].size(), 13u) << p.dump();
    EXPECT_EQ(p["inputCnt"], 0);
    // Answers are 1 or 2 and the tap areas 0 or 1, hence the minus one. The wait after each tap
    // lets the knob's pause run out, as a tap during it is dropped.
    std::string taps;
    for (const json& e : p["btnAns"]) taps += "tap-area " + std::to_string(e.get<int>() - 1) + "\nwait 0.05\n";
    Result first = play(save, "tap-area 0\nstate\nwait 0.05\ntap-area 1\ntap-area 1\nwait 0.05\nstate\n");
    ASSERT_EQ(first.states.size(), 2u) << first.err;
    EXPECT_EQ(first.states[0]["place"]["overlays"][2]["rotation"], 30.0);
    // One turn each way gives 30 - 30 = 0 and a count of 2; had the third tap counted, the count
    // would be 3.
    EXPECT_EQ(first.states[1]["place"]["overlays"][2]["rotation"], 0.0);  // the second tap fell in the pause
    EXPECT_EQ(first.states[1]["place"]["inputCnt"], 2);
    solveWith(save, 11, taps, 38);
}

// A copy of the shipped scenes with some lock data changed.
std::string brokenCopy(const std::function<void(json&)>& edit) {
    std::string dir = fixture::tempDir();
    std::string mk = "mkdir -p '" + dir + "/Scenes' && cp '" + ASSETS_DIR + "'/Scenes/*.json '" + dir + "/Scenes/'";
    EXPECT_EQ(std::system(mk.c_str()), 0);
    // Only the scenes are copied, as only they are edited; the resources are linked to the shipped
    // ones.
    EXPECT_EQ(::symlink((std::string(ASSETS_DIR) + "/Resources").c_str(), (dir + "/Resources").c_str()), 0);
    std::ifstream in(dir + "/Scenes/gameScene.json");
    json scene = json::parse(in);
    edit(scene);
    std::ofstream(dir + "/Scenes/gameScene.json") << scene.dump(1);
    return dir;
}

// Returns a reference into the scene, so that assigning to a field changes the scene which is then
// written out.
json& fieldsOf(json& scene, const std::string& place) {
    for (json& o : scene["objects"])
        if (o.value("id", o.value("name", "")) == place)
            for (json& c : o["components"])
                if (c["type"] == place) return c["fields"];
    // A reference has to be returned even when nothing is found, so the edit lands in this spare
    // value and the test is marked as failed.
    static json none;
    ADD_FAILURE() << place << " has no script in the scene";
    return none;
}

TEST(CodeLocksEndToEnd, ValidateReportsLockDataThatCannotWork) {
    // The shipped scenes go first: if they already drew such complaints, finding them for the
    // broken copy would say nothing about the edits.
    Result good = run(std::string("--validate --assets '") + ASSETS_DIR + "'");
    for (const char* p : {"place8:", "place21:", "place25:", "place11:", "place27:", "place35:", "place38:"})
        for (const char* what : {"btnAns", "inputNums", "missing sprite", "overlays", "tap areas"})
            EXPECT_EQ(good.out.find(std::string(p) + " " + what), std::string::npos) << good.out;

    std::string dir = brokenCopy([](json& s) {
        fieldsOf(s, "place8")["inputNums"] = {0, 0};
        fieldsOf(s, "place21")["btnAns"] = {3, 10, 1, 5};
        // Going by the coupled wheels, the third minus the first is twice the taps on area 1, so
        // it must be even; 7 - 4 = 3 is not.
        fieldsOf(s, "place25")["btnAns"] = {4, 2, 7};
        fieldsOf(s, "place11")["inputNums"] = std::vector<int>(12, 0);
        fieldsOf(s, "place11")["btnAns"] = {1, 1, 2, 1, 2, 2, 2, 1, 1, 2, 1, 2, 3};
    });
    Result bad = run("--validate --assets '" + dir + "'");
    EXPECT_NE(bad.status, 0);
    for (const char* line : {"place8: inputNums has 2 entries, needs at least 3", "place21: btnAns[1] is 10, outside 0..9",
                             "place25: btnAns 4 2 7 cannot be reached", "place11: inputNums has 12 entries, needs at least 13",
                             "place11: btnAns[12] is 3, outside 1..2"})
        EXPECT_NE(bad.out.find(line), std::string::npos) << line << "\n" << bad.out;
}

}  // namespace
