// The end of the game and a walk round the room, through the real executable
// on the shipped scenes.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixture.h"

namespace {

using nlohmann::json;

using Outcome = fixture::Run;

// escape --headless on the shipped assets, started in the game scene.
Outcome play(const std::string& save, const std::string& script) {
    return fixture::runEscape(save, script, "gameScene");
}

// The stream is a temporary that closes at the end of its own statement, so the whole save is on
// disk before the path goes back to a caller that starts the game on it.
std::string saveFile(const json& j) {
    std::string f = fixture::tempDir() + "/save.json";
    std::ofstream(f) << j.dump();
    return f;
}

// Indexing a const json needs the key to be there, so this is only for states of the game scene;
// the last state of the run below, taken at the title, is checked by its scene name instead.
bool clearShown(const json& state) { return state["buttons"]["ClearClose"]["shown"] == true; }

TEST(RoomEndToEnd, TheUnlockedDoorLeadsToTheClearScreenAndOnToTheTitle) {
    std::string save = saveFile({{"currentPlace", 1}, {"placeFlag", fixture::flagText({{Flag::exitDoor, 1}})}, {"boxitem0", 4}});
    Outcome r = play(save, "state\ntap-area 0\nstate\nwait 0.9\nstate\nwait 0.2\nstate\nclick ClearClose\nframes 2\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 5u) << r.err;
    EXPECT_FALSE(clearShown(r.states[0]));
    const json& open = r.states[1];
    EXPECT_EQ(open["currentPlace"], 1);
    for (const json& t : open["place"]["tapAreas"]) EXPECT_EQ(t["shown"], false) << t["name"];
    EXPECT_EQ(open["place"]["overlays"][6]["shown"], true);
    EXPECT_FALSE(clearShown(r.states[2]));
    EXPECT_EQ(r.states[2]["se"], json::array());
    EXPECT_TRUE(clearShown(r.states[3]));
    EXPECT_EQ(r.states[3]["se"], json::array({"soundlogo36"}));
    EXPECT_EQ(r.states[4]["scene"], "title");
    std::ifstream in(save);
    std::stringstream ss;
    ss << in.rdbuf();
    // Nothing left but the save's version.
    EXPECT_TRUE(ss.str().empty() || json::parse(ss.str(), nullptr, false) == json::object() ||
                json::parse(ss.str(), nullptr, false) == json({{"saveVersion", 2}}))
        << ss.str();
}

TEST(RoomEndToEnd, WalkingRoundTheRoomAndIntoTheCloseUps) {
    std::string script = "state\n";
    for (int i = 0; i < 4; ++i) script += "click MoveBtnRight\nstate\n";
    Outcome r = play(saveFile({{"currentPlace", 1}}), script);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 5u) << r.err;
    std::vector<int> walked;
    for (const json& s : r.states) walked.push_back(s["currentPlace"]);
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 3, 4, 1}));
    // Each wall's tap areas lead into its close-ups (the close-ups are other
    // views' business: each run stops at the first step in).
    struct Case {
        int wall, tapArea, to;
    };
    for (Case c : {Case{1, 0, 0}, Case{1, 1, 5}, Case{1, 2, 10}, Case{2, 0, 12}, Case{2, 1, 19}, Case{3, 0, 25},
                   Case{3, 1, 27}, Case{4, 0, 29}, Case{4, 1, 30}, Case{4, 2, 34}, Case{4, 3, 35}, Case{4, 4, 37}}) {
        // A new run for each case, because the tap leaves the wall and the next tap area has to be
        // tried from there.
        Outcome in = play(saveFile({{"currentPlace", c.wall}}), "tap-area " + std::to_string(c.tapArea) + "\nstate\n");
        ASSERT_EQ(in.status, 0) << in.err;
        ASSERT_EQ(in.states.size(), 1u) << in.err;
        EXPECT_EQ(in.states[0]["currentPlace"], c.to) << "place" << c.wall << " tap area " << c.tapArea;
    }
}

}  // namespace
