// The item views through the real executable on the shipped scenes: the chest
// key taken in the hole and both ways into its cupboards, kept across a
// restart; the exit door opened with the door key; and --validate on them.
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

using Played = fixture::Run;

// escape --headless on the shipped assets, started in the game scene.
Played play(const std::string& save, const std::string& script) {
    return fixture::runEscape(save, script, "gameScene");
}

json readSave(const std::string& file) { return fixture::readJsonFile(file); }

// Reads one entry of the saved placeFlag text, a comma-separated list indexed by flag number: from
// "0,1,0", index 1 gives 1. A list that is absent or too short gives -99, which matches none of
// the flag values expected here, so a missing entry fails the comparison instead of passing as 0.
int savedFlag(const json& save, int i) {
    std::stringstream ss(save.value("placeFlag", std::string()));
    std::string v;
    for (int k = 0; std::getline(ss, v, ','); ++k)
        if (k == i) return std::stoi(v);
    return -99;
}

std::string newSave(const json& contents) {
    std::string f = fixture::tempDir() + "/save.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path goes to another process.
    std::ofstream(f) << contents.dump();
    return f;
}

TEST(ItemViewsEndToEnd, ChestKeyAndBothCupboardsOfTheHoleSurviveARestart) {
    // Box 0 is already filled, so the key has to land in box 1. The save names no flags, and the
    // first state confirms that the view starts at 0.
    std::string save = newSave({{"currentPlace", 7}, {"boxitem0", 3}});
    Played r = play(save,
                 "state\n"
                 "tap-area 0\nstate\n"          // the chest key
                 "click ItemDialogClose\n"
                 "tap-area 1\nstate\n"          // the left cupboard
                 "click MoveBtnCenter\n"
                 "tap-area 2\nstate\n");        // the right cupboard
    // These two checks stop the test on failure, because the states are indexed by position below:
    // 0 fresh, 1 key taken, 2 left cupboard, 3 right cupboard.
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 4u);

    const json& fresh = r.states[0];
    EXPECT_EQ(fresh["currentPlace"], 7);
    EXPECT_EQ(fresh["place"]["placeFlagNo"], 0);
    EXPECT_EQ(fresh["place"]["overlays"][0]["shown"], true);
    EXPECT_EQ(fresh["place"]["overlays"][0]["sprite"], "roomBG/place7/place7diff0");

    const json& taken = r.states[1];
    EXPECT_EQ(taken["boxes"][0], 3);
    EXPECT_EQ(taken["boxes"][1], 10);
    EXPECT_EQ(taken["isDialogMode"], true);
    EXPECT_EQ(taken["se"], json::array({"decision5"}));
    EXPECT_EQ(taken["flags"][Flag::chestKey], 1);
    // Picture and tap area go together, so the key can't be taken a second time.
    EXPECT_EQ(taken["place"]["tapAreas"][0]["shown"], false);
    EXPECT_EQ(taken["place"]["overlays"][0]["shown"], false);

    struct Variant {
        // A reference into r.states, so the run must outlive the loop over the variants.
        const json& st;
        int flag9;
        const char *background, *overlay;
    };
    // Both cupboards are place 9. Tap area 1 enters it with flag 9 at 0 and tap area 2 with 1, and
    // that value picks the background and the overlay.
    for (const Variant& v : {Variant{r.states[2], 0, "roomBG/place9/place9", "roomBG/place9/place9diff0"},
                             Variant{r.states[3], 1, "roomBG/place9/place9a", "roomBG/place9/place9diff1"}}) {
        SCOPED_TRACE(v.flag9);
        EXPECT_EQ(v.st["currentPlace"], 9);
        EXPECT_EQ(v.st["flags"][Flag::cupboard], v.flag9);
        EXPECT_EQ(v.st["place"]["placeFlagNo"], v.flag9);
        EXPECT_EQ(v.st["place"]["background"], v.background);
        EXPECT_EQ(v.st["place"]["overlays"][0]["sprite"], v.overlay);
        // In either variant the view starts shut: the overlay is hidden and only the first of the
        // two tap areas is shown.
        EXPECT_EQ(v.st["place"]["overlays"][0]["shown"], false);
        EXPECT_EQ(v.st["place"]["tapAreas"][0]["shown"], true);
        EXPECT_EQ(v.st["place"]["tapAreas"][1]["shown"], false);
    }

    // The next start resumes in the right cupboard with the key in its box.
    Played next = play(save, "state\nclick MoveBtnCenter\nstate\n");
    ASSERT_EQ(next.status, 0) << next.err;
    ASSERT_EQ(next.states.size(), 2u);
    // A second process has only the save file to go by, so these values show what the first one
    // wrote.
    EXPECT_EQ(next.states[0]["currentPlace"], 9);
    EXPECT_EQ(next.states[0]["boxes"][0], 3);
    EXPECT_EQ(next.states[0]["boxes"][1], 10);
    EXPECT_EQ(next.states[0]["place"]["background"], "roomBG/place9/place9a");
    EXPECT_EQ(next.states[1]["currentPlace"], 7);
    EXPECT_EQ(next.states[1]["place"]["overlays"][0]["shown"], false);
    EXPECT_EQ(next.states[1]["place"]["tapAreas"][0]["shown"], false);
}

TEST(ItemViewsEndToEnd, DoorKeyOpensTheExitDoorAndTheRoomFollowsOneSecondLater) {
    std::string save = newSave({{"currentPlace", 0}, {"boxitem0", 12}});
    // The script quits without a wait, so the delayed move has not happened when the process ends.
    Played r = play(save,
                 "click ItemBox0\nstate\n"  // select the door key
                 "tap-area 0\nstate\n"      // the door
                 "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 2u);
    EXPECT_EQ(r.states[0]["selectedItemNo"], 12);
    const json& opened = r.states[1];
    EXPECT_EQ(opened["se"], json::array({"key-in1"}));
    EXPECT_EQ(opened["currentPlace"], 0);
    EXPECT_EQ(opened["boxes"][0], -1);
    // The process ended within the second: flag 0 was already saved.
    json saved = readSave(save);
    EXPECT_EQ(savedFlag(saved, Flag::exitDoor), 1);
    EXPECT_EQ(saved["boxitem0"], -1);
    EXPECT_EQ(saved["currentPlace"], 0);

    // The first save now has the door open and the key spent, so the timing needs a new one.
    std::string save2 = newSave({{"currentPlace", 0}, {"boxitem0", 12}});
    // The waits bracket the delay: still place 0 after 0.95 s, place 1 once the total reaches 1.0
    // s.
    Played later = play(save2, "click ItemBox0\ntap-area 0\nwait 0.95\nstate\nwait 0.05\nstate\n");
    ASSERT_EQ(later.status, 0) << later.err;
    ASSERT_EQ(later.states.size(), 2u);
    EXPECT_EQ(later.states[0]["currentPlace"], 0);
    EXPECT_EQ(later.states[1]["currentPlace"], 1);
    EXPECT_EQ(readSave(save2)["currentPlace"], 1);
}

TEST(ItemViewsEndToEnd, ValidationFindsNothingMissingInTheseThirteenViews) {
    // Only standard output is searched. The quotes keep paths with spaces whole in the shell.
    std::string cmd = std::string("'") + ESCAPE_BIN + "' --validate --assets '" + ASSETS_DIR + "' 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    std::istringstream lines(out);
    std::string line;
    for (int place : {0, 7, 9, 15, 18, 22, 24, 26, 28, 33, 36, 37, 39}) {
        // The closing colon ends the number, so a search for place7 does not also match place70.
        std::string me = ": place" + std::to_string(place) + ": ";
        // Reading to the end leaves the stream failed, and seekg does nothing on a failed stream,
        // so the state is cleared before rewinding for the next place.
        lines.clear();
        lines.seekg(0);
        while (std::getline(lines, line)) {
            if (line.find(me) == std::string::npos) continue;
            // Does not end the test, so one run reports each matching line.
            ADD_FAILURE() << line;
        }
    }
}

}  // namespace
