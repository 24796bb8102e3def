// Every wide view agrees with the close-ups entered from it. A table names,
// for each thing a close-up shows in detail, where the same thing lies in the
// view it is entered from. The game is played through the walkthrough, and in
// every state it passes the two regions are rendered as the player sees them:
// whenever one of them changes between two states, the other must change too
// (a hatch open in the room and shut up close, an item on the shelf up close
// and gone from the room, a lever fitted in one and not the other).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render.h"
#include "fixture.h"
#include "gamescene/GamesceneController.h"
#include "shipped_game.h"
#include "walkthrough_driver.h"

namespace {

using nlohmann::json;

// A rectangle of a place's view, in view pixels (640 x 760, y down), as the
// content tool's descriptions give them.
struct Region {
    int place;
    double x, y, w, h;
};

using FlagsNow = std::vector<int>;

struct Agreement {
    const char* what;
    Region wide, close;
    // When the close-up can be seen at all (it is not entered otherwise); empty: always.
    std::function<bool(const FlagsNow&)> reachable = {};
};

// Where a tap on the cabinet (place 1) leads: its keypad and board, its knob
// or its inside, by what has been opened.
int cabinetLeadsTo(const FlagsNow& f) {
    if (f[11] == 1) return 38;
    if (f[10] == 4 && f[11] == 0) return 11;
    if (f[10] == 2 && f[38] == 0) return 38;
    return 10;
}

// The things a close-up shows that its wide view shows too.
std::vector<Agreement> agreements() {
    return {
        // the north wall
        {"the wall hatch and its battery", {1, 106, 116, 98, 78}, {39, 190, 210, 260, 260},
         [](const FlagsNow& f) { return f[28] > 0; }},
        {"the cabinet's board powered", {1, 458, 250, 84, 134}, {10, 110, 356, 420, 20},
         [](const FlagsNow& f) { return cabinetLeadsTo(f) == 10; }},
        {"the gear in the open cabinet", {1, 465, 436, 32, 32}, {38, 170, 250, 130, 130},
         [](const FlagsNow& f) { return cabinetLeadsTo(f) == 38; }},
        {"the cabinet's back panel and the small key", {1, 503, 423, 29, 44}, {38, 340, 220, 200, 200},
         [](const FlagsNow& f) { return cabinetLeadsTo(f) == 38; }},
        {"the key in the cracked hole", {1, 465, 100, 90, 70}, {7, 250, 426, 140, 100},
         [](const FlagsNow& f) { return f[34] == 2; }},
        // the east wall
        {"the slot board: its pieces, then the niche under it", {2, 170, 262, 110, 100}, {12, 140, 266, 190, 180}},
        {"the slot board, close", {12, 140, 266, 190, 180}, {16, 130, 120, 380, 380},
         [](const FlagsNow& f) { return f[16] == 0; }},
        {"the key cap under the opened board", {12, 140, 266, 190, 180}, {18, 250, 420, 140, 130},
         [](const FlagsNow& f) { return f[16] > 0; }},
        {"the chest's lock and its key", {2, 437, 441, 26, 30}, {19, 266, 320, 70, 80}},
        {"the square piece in the tray", {2, 452, 394, 60, 16}, {19, 300, 204, 160, 54}},
        {"the tray, close", {19, 300, 204, 160, 54}, {24, 250, 310, 140, 140}},
        {"the side compartment's hatch", {2, 548, 410, 12, 60}, {20, 340, 250, 150, 180}},
        {"the dial's cover on the chest's side", {19, 512, 296, 14, 60}, {20, 160, 260, 150, 110}},
        // the south wall
        {"the safe's door", {3, 112, 348, 128, 184}, {25, 130, 130, 320, 200}},
        {"the lever in the safe's switch box", {3, 261, 459, 32, 60}, {25, 490, 460, 70, 130}},
        {"the lever, close", {25, 490, 460, 70, 130}, {26, 240, 210, 160, 320}},
        {"the gear in the bookcase's socket", {3, 372, 334, 50, 50}, {27, 140, 420, 160, 160}},
        {"the socket, close", {27, 140, 420, 160, 160}, {28, 200, 220, 240, 240},
         [](const FlagsNow& f) { return f[28] == 0; }},
        {"the triangle piece in the bookcase's nook", {3, 454, 140, 66, 80}, {27, 340, 170, 200, 130}},
        {"the nook, close", {27, 340, 170, 200, 130}, {36, 250, 320, 150, 150}},
        // the west wall
        {"the red cap in the open red box", {4, 150, 440, 60, 50}, {32, 270, 370, 100, 80},
         [](const FlagsNow& f) { return f[31] == 2; }},
        {"the red cap, close", {32, 270, 370, 100, 80}, {33, 220, 290, 200, 180},
         [](const FlagsNow& f) { return f[31] == 2; }},
        {"the cannon's muzzle", {4, 400, 430, 50, 40}, {34, 390, 110, 140, 130},
         [](const FlagsNow& f) { return f[34] < 2; }},
        {"the star piece in the basket", {4, 482, 438, 56, 52}, {37, 260, 256, 120, 120},
         [](const FlagsNow& f) { return f[25] == 0; }},
        {"the wall panel", {4, 370, 100, 170, 190}, {35, 150, 380, 250, 190}},
        {"the small chest in the wall panel", {4, 384, 212, 82, 64}, {35, 150, 300, 250, 270}},
        {"the striped cap on the red box", {4, 172, 490, 16, 16}, {30, 296, 456, 46, 46},
         [](const FlagsNow& f) { return f[31] != 2; }},
    };
}

// The distinct flag states the walkthrough passes, in its order.
std::vector<json> walkthroughStates() {
    using namespace walkthrough;
    const std::string dir = fixture::tempDir();
    Player player(dir + "/save.json", dir + "/err.txt");
    std::vector<json> out;
    std::set<std::string> seen;
    if (!player.running()) return out;
    json st = enterGame(player);
    for (const Line& l : readSteps(std::string(TESTS_DIR) + "/game/walkthrough.txt")) {
        if (isRestart(l)) continue;  // the same state again
        if (!play(player, l).empty()) break;
        st = player.state();
        if (st.is_null() || st["scene"] != "gameScene") break;
        if (seen.insert(st["flags"].dump()).second) out.push_back(st);
    }
    player.quit();
    if (std::system(("rm -rf '" + dir + "'").c_str()) != 0) {}
    return out;
}

// The pixels of a rendered region, a little inside it (its rim is shared with
// what lies around it).
struct Crop {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
};

// Two crops show the same when no more than a few pixels differ plainly.
bool same(const Crop& a, const Crop& b) {
    if (a.w != b.w || a.h != b.h) return false;
    size_t differ = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])));
        differ += d > 40;
    }
    return differ * 200 <= static_cast<size_t>(a.w * a.h);  // up to 0.5 %
}

class Renderer {
public:
    explicit Renderer(const json& st) {
        fixture::Flags flags;
        for (size_t i = 0; i < st["flags"].size(); ++i)
            if (int v = st["flags"][i]; v != 0) flags.push_back({static_cast<int>(i), v});
        std::vector<int> boxes = st["boxes"].get<std::vector<int>>();
        game_ = std::make_unique<fixture::Game>(fixture::Scenes{{"gameScene", shipped::sceneText()}}, kScreen,
                                                fixture::saveFile(1, flags, boxes));
        game_->load("gameScene");
        game_->frame();
    }
    // The region as the player sees it on arriving at its place.
    Crop crop(const Region& r) {
        GamesceneController* gc = GamesceneController::Find();
        if (gc->currentPlace != r.place || !rendered_) {
            gc->MovePlace(r.place);
            game_->engine().render();
            rendered_ = true;
        }
        const eng::Framebuffer& fb = game_->engine().framebuffer();
        const eng::Camera& cam = game_->engine().camera();
        // view pixel (vx, vy) is world (vx - 320, 480 - vy)
        eng::Vec2 a = cam.worldToScreen({float(r.x - 320), float(480 - r.y)}, kScreen);
        eng::Vec2 b = cam.worldToScreen({float(r.x + r.w - 320), float(480 - r.y - r.h)}, kScreen);
        const int x0 = std::max(0, int(a.x) + 1), y0 = std::max(0, int(a.y) + 1);
        const int x1 = std::min(fb.w, int(b.x) - 1), y1 = std::min(fb.h, int(b.y) - 1);
        Crop c;
        c.w = std::max(0, x1 - x0);
        c.h = std::max(0, y1 - y0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int k = 0; k < 3; ++k) c.rgb.push_back(fb.rgba[static_cast<size_t>((y * fb.w + x) * 4 + k)]);
        return c;
    }

private:
    static constexpr eng::Size kScreen{360, 640};
    std::unique_ptr<fixture::Game> game_;
    bool rendered_ = false;
};

// The flags two states differ in: "f28 0->1, f39 0->1".
std::string flagChange(const json& a, const json& b) {
    std::ostringstream out;
    for (size_t i = 0; i < a["flags"].size(); ++i)
        if (a["flags"][i] != b["flags"][i])
            out << (out.tellp() > 0 ? ", " : "") << "f" << i << " " << a["flags"][i] << "->" << b["flags"][i];
    return out.str();
}

// What each state's crops look like, as classes of equal pictures: the
// picture of state s is class[s].
std::vector<int> classes(const std::vector<Crop>& crops) {
    std::vector<int> cls;
    std::vector<size_t> reps;
    for (size_t s = 0; s < crops.size(); ++s) {
        int found = -1;
        for (size_t k = 0; k < reps.size() && found < 0; ++k)
            if (same(crops[reps[k]], crops[s])) found = static_cast<int>(k);
        if (found < 0) {
            found = static_cast<int>(reps.size());
            reps.push_back(s);
        }
        cls.push_back(found);
    }
    return cls;
}

TEST(ViewsAgree, EveryWideViewChangesWithItsCloseUps) {
    const std::vector<json> states = walkthroughStates();
    ASSERT_GT(states.size(), 30u) << "the walkthrough did not play through";
    const std::vector<Agreement> table = agreements();
    // crops[entry][state]: wide and close
    std::vector<std::vector<Crop>> wide(table.size()), close(table.size());
    std::vector<std::vector<size_t>> seenIn(table.size());  // the states where the close-up can be seen
    for (size_t s = 0; s < states.size(); ++s) {
        Renderer r(states[s]);
        const FlagsNow f = states[s]["flags"].get<FlagsNow>();
        // by place, so each place is entered once a state
        std::map<int, std::vector<std::pair<size_t, bool>>> byPlace;
        for (size_t e = 0; e < table.size(); ++e) {
            if (table[e].reachable && !table[e].reachable(f)) continue;
            seenIn[e].push_back(s);
            byPlace[table[e].wide.place].push_back({e, true});
            byPlace[table[e].close.place].push_back({e, false});
        }
        for (auto& [place, uses] : byPlace)
            for (auto [e, isWide] : uses)
                (isWide ? wide : close)[e].push_back(r.crop(isWide ? table[e].wide : table[e].close));
    }
    for (size_t e = 0; e < table.size(); ++e) {
        const Agreement& a = table[e];
        ASSERT_FALSE(seenIn[e].empty()) << a.what << ": the walkthrough never shows it";
        ASSERT_GT(wide[e][0].w * wide[e][0].h, 0) << a.what << ": the wide region is off the screen";
        ASSERT_GT(close[e][0].w * close[e][0].h, 0) << a.what << ": the close region is off the screen";
        const std::vector<int> wc = classes(wide[e]), cc = classes(close[e]);
        // Each picture of the one goes with one picture of the other: report
        // the two states closest to each other where one changes and the
        // other does not.
        size_t bestI = 0, bestJ = 0, bestChanges = SIZE_MAX;
        for (size_t i = 0; i < wc.size(); ++i)
            for (size_t j = i + 1; j < wc.size(); ++j)
                if ((wc[i] == wc[j]) != (cc[i] == cc[j])) {
                    const json& fi = states[seenIn[e][i]]["flags"];
                    const json& fj = states[seenIn[e][j]]["flags"];
                    size_t changes = 0;
                    for (size_t k = 0; k < fi.size(); ++k) changes += fi[k] != fj[k];
                    if (changes < bestChanges) {
                        bestChanges = changes;
                        bestI = i;
                        bestJ = j;
                    }
                }
        if (bestChanges == SIZE_MAX) continue;
        const bool wideSame = wc[bestI] == wc[bestJ];
        ADD_FAILURE() << a.what << ": place" << (wideSame ? a.close.place : a.wide.place) << " changes and place"
                      << (wideSame ? a.wide.place : a.close.place) << " does not, between two states of the walkthrough ("
                      << flagChange(states[seenIn[e][bestI]], states[seenIn[e][bestJ]]) << ")";
    }
}

}  // namespace
