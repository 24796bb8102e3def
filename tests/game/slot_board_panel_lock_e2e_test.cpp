// The real executable on the shipped scenes solving the slot board and the
// two-panel lock, knowing only what `state` prints.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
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

json readJson(const std::string& file) { return fixture::readJsonFile(file); }

// The box that holds item n in a `state`, or -1.
int boxOf(const json& st, int n) {
    for (size_t i = 0; i < st["boxes"].size(); ++i)
        if (st["boxes"][i] == n) return static_cast<int>(i);
    return -1;
}

// The tap area of the current place named `name` in a `state`, or -1.
int tapNamed(const json& st, const std::string& name) {
    for (const json& t : st["place"]["tapAreas"])
        if (t["name"] == name) return t["index"];
    return -1;
}

TEST(EndToEndLocks, SlotBoardWithItems0To3ArrivesAtPlace18) {
    std::string save = fixture::tempDir() + "/save.json";
    std::ofstream(save) << json{{"currentPlace", 16}, {"boxitem0", 2}, {"boxitem1", 0}, {"boxitem2", 3},
                                {"boxitem3", 1}}
                               .dump();
    Played first = play(save, "state\n");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.states.size(), 1u);
    const json& st = first.states[0];
    ASSERT_EQ(st["currentPlace"], 16);
    // Slot k wants the piece btnAns[k] - 1.
    std::string script;
    for (int k = 0; k < 4; ++k) {
        int piece = st["place"]["btnAns"][k].get<int>() - 1;
        int box = boxOf(st, piece);
        ASSERT_GE(box, 0) << piece;
        script += "click ItemBox" + std::to_string(box) + "\n";
        script += "tap-area " + std::to_string(tapNamed(st, "p16_slot" + std::to_string(k))) + "\n";
    }
    script += "state\nwait 1.1\nstate\n";
    Played r = play(save, script);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 2u);
    EXPECT_EQ(r.states[0]["flags"][Flag::slotBoard], 1);
    EXPECT_EQ(r.states[0]["se"].back(), "correct2");
    EXPECT_EQ(r.states[1]["currentPlace"], 18);
    json saved = readJson(save);
    EXPECT_EQ(saved["currentPlace"], 18);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(saved["boxitem" + std::to_string(i)], -1);
}

TEST(EndToEndLocks, TwoPanelLockFromTheStartToSolved) {
    std::string save = fixture::tempDir() + "/save.json";
    std::ofstream(save) << json{{"currentPlace", 10}, {"boxitem0", 7}, {"boxitem1", 5}}.dump();
    Played look = play(save, "state\n");
    ASSERT_EQ(look.status, 0) << look.err;
    const json& st = look.states.at(0);
    ASSERT_EQ(st["place"]["placeFlagNo"], 0);

    // Item 5 into the socket, then the keys: key b is tap area b - 1.
    std::string script = "click ItemBox" + std::to_string(boxOf(st, 5)) + "\ntap-area 0\nstate\n";
    for (const json& b : st["place"]["btnAns"]) script += "tap-area " + std::to_string(b.get<int>() - 1) + "\nwait 0.1\n";
    script += "state\nwait 1\nstate\n";
    Played keys = play(save, script);
    ASSERT_EQ(keys.status, 0) << keys.err;
    ASSERT_EQ(keys.states.size(), 3u);
    EXPECT_EQ(keys.states[0]["place"]["placeFlagNo"], 1);
    EXPECT_EQ(keys.states[1]["flags"][Flag::cabinet], 2);
    EXPECT_EQ(keys.states[2]["currentPlace"], 38);

    // The way back goes through the hub; the save is put back at the cabinet.
    json saved = readJson(save);
    saved["currentPlace"] = 10;
    std::ofstream(save) << saved.dump();
    Played back = play(save, "state\n");
    const json& st2 = back.states.at(0);
    ASSERT_EQ(st2["place"]["placeFlagNo"], 2);
    script = "click ItemBox" + std::to_string(boxOf(st2, 7)) + "\ntap-area " +
             std::to_string(tapNamed(st2, "p10_battery")) + "\nstate\n";
    // Panel p is tap area 4 + p.
    for (const json& p : st2["place"]["panelAns"]) script += "tap-area " + std::to_string(4 + p.get<int>()) + "\nwait 0.2\n";
    script += "state\nwait 1\nstate\n";
    Played panels = play(save, script);
    ASSERT_EQ(panels.status, 0) << panels.err;
    ASSERT_EQ(panels.states.size(), 3u);
    EXPECT_EQ(panels.states[0]["place"]["placeFlagNo"], 3);
    EXPECT_EQ(panels.states[1]["flags"][Flag::cabinet], 4);
    EXPECT_EQ(panels.states[1]["place"]["inputPanelNums"].size(), 12u);
    EXPECT_EQ(panels.states[2]["currentPlace"], 11);
    EXPECT_EQ(readJson(save)["boxitem0"], -1);
    EXPECT_EQ(readJson(save)["boxitem1"], -1);
}

}  // namespace
