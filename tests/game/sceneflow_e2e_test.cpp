// The scene flow through the real executable on the shipped scenes, driven
// through its automation mode: a saved game resumes at its place, the initial
// scene leads through the title into the game, a confirmed restart wipes the
// save, and the first press in the game starts the music.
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

Outcome play(const std::string& save, const std::string& script, const std::string& scene = "") {
    return fixture::runEscape(save, script, scene);
}

json readSave(const std::string& file) { return fixture::readJsonFile(file); }

TEST(EndToEnd, SavedGameResumesAtItsPlaceAndItsTapAreaMovesOn) {
    std::string save = fixture::tempDir() + "/save.json";
    json saved = {{"currentPlace", 14}, {"placeFlag", fixture::flagText({{Flag::redBox, 1}, {Flag::redCap, 1}})}};
    std::ofstream(save) << saved.dump();

    Outcome first = play(save, "state\ntap-area 0\nstate\n", "gameScene");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.states.size(), 2u);
    EXPECT_EQ(first.states[0]["scene"], "gameScene");
    EXPECT_EQ(first.states[0]["currentPlace"], 14);
    EXPECT_EQ(first.states[0]["place"]["placeNo"], 14);
    EXPECT_EQ(first.states[0]["place"]["tapAreas"][0]["shown"], true);
    EXPECT_EQ(first.states[1]["currentPlace"], 6);
    EXPECT_EQ(readSave(save)["currentPlace"], 6);

    Outcome second = play(save, "state\n", "gameScene");
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_EQ(second.states.size(), 1u);
    EXPECT_EQ(second.states[0]["currentPlace"], 6);
    EXPECT_EQ(second.states[0]["flags"][Flag::redBox], 1);
    EXPECT_EQ(second.states[0]["flags"][Flag::redCap], 1);
    EXPECT_EQ(second.states[0]["flags"][Flag::exitDoor], 0);
}

TEST(EndToEnd, FromTheInitialSceneThroughTheTitleIntoTheGame) {
    std::string save = fixture::tempDir() + "/save.json";
    std::ofstream(save) << json{{"currentPlace", 5}, {"boxitem0", 3}, {"boxitem2", 7}}.dump();

    Outcome r = play(save, "frames 3\nstate\nclick StartButton\nwait 0.9\nstate\nwait 0.1\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 3u);
    EXPECT_EQ(r.states[0]["scene"], "title");
    EXPECT_EQ(r.states[1]["scene"], "title");
    const json& game = r.states[2];
    EXPECT_EQ(game["scene"], "gameScene");
    EXPECT_EQ(game["currentPlace"], 5);
    ASSERT_GE(game["boxes"].size(), 3u);
    EXPECT_EQ(game["boxes"][0], 3);
    EXPECT_EQ(game["boxes"][1], -1);
    EXPECT_EQ(game["boxes"][2], 7);
    EXPECT_EQ(game["ads"]["created"], 1);
    EXPECT_EQ(game["ads"]["requests"], 1);
    EXPECT_EQ(game["ads"]["destroyed"], 0);
}

TEST(EndToEnd, RestartWipesTheSaveAtOnceOnceConfirmed) {
    const json progress = {{"currentPlace", 5}, {"boxitem0", 3}, {"soundMute", 1}};
    struct Case {
        const char* script;
        json after;  // the save when the process ends
    } cases[] = {
        // ended during the one-second wait: the progress is already gone, the sound setting stays
        {"frames 3\nclick RestartButton\nclick RestartConfirmYes\nquit\n", {{"soundMute", 1}, {"saveVersion", 2}}},
        // ended while the panel asks: nothing is lost
        {"frames 3\nclick RestartButton\nquit\n", progress},
    };
    for (const Case& c : cases) {
        std::string save = fixture::tempDir() + "/save.json";
        std::ofstream(save) << progress.dump();
        Outcome r = play(save, c.script);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readSave(save), c.after) << c.script;
    }
}

}  // namespace

namespace {
// The sound controller that plays in the game may be the title's (the game
// scene's copy then removes itself): the buttons' music cue must still reach it.
TEST(EndToEnd, FirstPressInTheGameStartsTheMusicAlsoAfterTheTitle) {
    std::string save = fixture::tempDir() + "/save.json";
    Outcome r = play(save, "frames 2\nclick StartButton\nwait 1.5\nclick MoveBtnCenter\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 1u);
    EXPECT_EQ(r.states[0]["bgm"]["clip"], "room1");
    EXPECT_TRUE(r.states[0]["bgm"]["playing"].get<bool>());
    EXPECT_EQ(r.err.find("no script SoundController"), std::string::npos) << r.err;
}
}  // namespace
