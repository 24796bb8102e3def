// Swipes through the real pointer path of the executable (press, release):
// a horizontal swipe over the room view takes the side move button it
// brings in, a short drag stays a tap, and a swipe is never also a tap.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixture.h"

namespace {

using nlohmann::json;

// The game at `place` from a fresh save, `script` run after one `state`;
// the states before and after.
std::pair<json, json> playAt(int place, const std::string& script) {
    std::string save = fixture::tempDir() + "/save.json";
    std::ofstream(save) << json{{"currentPlace", place}}.dump();
    fixture::Run r = fixture::runEscape(save, "state\n" + script + "state\n", "gameScene");
    EXPECT_EQ(r.status, 0) << r.err;
    if (r.states.size() != 2) {
        ADD_FAILURE() << "expected two states: " << r.err;
        return {json::object(), json::object()};
    }
    return {r.states[0], r.states[1]};
}

// What a player action leaves behind.
json outcome(const json& st) {
    return {st["currentPlace"], st["flags"], st["boxes"], st["isDialogMode"], st["se"]};
}

std::string drag(double x1, double y1, double x2, double y2) {
    return "press " + std::to_string(x1) + " " + std::to_string(y1) + "\nrelease " + std::to_string(x2) + " " +
           std::to_string(y2) + "\n";
}

// The centre of tap area `index` of the state's place, in window pixels.
std::pair<double, double> centreOf(const json& st, int index) {
    const json& r = st["place"]["tapAreas"][index]["rect"];
    return {r[0].get<double>() + r[2].get<double>() / 2, r[1].get<double>() + r[3].get<double>() / 2};
}

TEST(Swipe, AcrossTheRoomViewTakesTheMoveButtonOnTheSideItBringsIn) {
    // Place 1 (a wall: left to 4, right to 2); its door is tap area 0, 135 px
    // wide, so each drag below starts and ends on it.
    enum Then { Moves, TapsTheDoor, Nothing };
    struct Case {
        const char* what;
        double dx, dy;  // from the door's centre, each end half of it
        Then then;
        int place;  // where it leads (Moves)
    };
    const std::vector<Case> cases = {
        {"swiping left reveals what is to the right", -120, 0, Moves, 2},
        {"swiping right reveals what is to the left", 120, 0, Moves, 4},
        {"a slanted swipe still counts", -120, 40, Moves, 2},
        {"a mostly vertical drag is no swipe (nor a tap: it leaves the door)", 30, 400, Nothing, 1},
        {"too short for a swipe is the tap it was", 60, 0, TapsTheDoor, 1},
    };
    auto [first, tapped] = playAt(1, "tap-area 0\n");
    ASSERT_EQ(first["moveTargets"], json({4, -1, 2}));
    auto [x, y] = centreOf(first, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [was, after] = playAt(1, drag(x - c.dx / 2, y - c.dy / 2, x + c.dx / 2, y + c.dy / 2));
        if (c.then == Moves) {
            EXPECT_EQ(after["currentPlace"], c.place);
            EXPECT_EQ(after["flags"], was["flags"]);  // the door was not tapped on the way
        }
        if (c.then == TapsTheDoor) {
            EXPECT_EQ(outcome(after), outcome(tapped));
        }
        if (c.then == Nothing) {
            EXPECT_EQ(outcome(after), outcome(was));
        }
    }
}

TEST(Swipe, AShortDragIsTheTapItWas) {
    // Tap area 0 of place 14 leads to place 6 when tapped; a drag of a few
    // pixels across it is that tap, whatever the way it wobbles.
    auto [st, unused] = playAt(14, "");
    auto [x, y] = centreOf(st, 0);
    auto [b1, tapped] = playAt(14, "tap-area 0\n");
    ASSERT_NE(tapped["currentPlace"], 14);
    for (double d : {-20.0, 20.0}) {
        auto [b2, dragged] = playAt(14, drag(x, y, x + d, y + d / 2));
        EXPECT_EQ(outcome(dragged), outcome(tapped)) << d;
    }
}

TEST(Swipe, InACloseUpWithoutSideButtonsItMovesNowhereAndTapsNothing) {
    auto [st, unused] = playAt(14, "");
    ASSERT_EQ(st["moveTargets"][0], -1);
    ASSERT_EQ(st["moveTargets"][2], -1);
    auto [x, y] = centreOf(st, 0);
    auto [was, after] = playAt(14, drag(x + 60, y, x - 60, y));
    EXPECT_EQ(outcome(after), outcome(was));
}

TEST(Swipe, FromAMoveButtonIsTheButtonsAlone) {
    // The UI keeps its presses: pressed on the left button and dragged off it
    // towards the right, nothing happens (no click, no swipe); released on it,
    // it is the left button's click as before.
    auto [st, unused] = playAt(1, "");
    const json& r = st["buttons"]["MoveBtnLeft"]["rect"];
    const double x = r[0].get<double>() + r[2].get<double>() / 2, y = r[1].get<double>() + r[3].get<double>() / 2;
    auto [w1, off] = playAt(1, drag(x, y, x + 200, y));
    EXPECT_EQ(off["currentPlace"], 1);
    auto [w2, on] = playAt(1, drag(x, y, x + 10, y));
    EXPECT_EQ(on["currentPlace"], 4);
}

}  // namespace
