// A change that shows on another wall is told where: the walkthrough played in
// process, and after every step that writes a flag each view on the other
// walls entered before and after the write. A view that shows the change (its
// background, overlays or tap areas differ) on a wall other than the one the
// player stands at must have had its notice shown during the step, naming
// that wall; and no notice may show where no such view changed.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "places/TapAnswers.h"
#include "shipped_game.h"
#include "sound/SoundCue.h"
#include "walkthrough_driver.h"

namespace {

using shipped::Game;
using shipped::Save;
using walkthrough::Line;

const char* const kWalls[] = {"", "north", "east", "south", "west"};  // the walls are places 1..4

// The wall a place belongs to: the room view its back buttons lead to.
int wallOf(Game& g, int place) {
    const Place* p = g.gc().places[static_cast<size_t>(place)].get<Place>();
    for (int guard = 0; p && (p->placeNo < 1 || p->placeNo > 4) && guard < 10; ++guard)
        p = p->centerMovePlaceNo.get<Place>();
    return p ? p->placeNo : 0;
}

// What a view shows, as entered with the flags as they stand.
std::string viewOf(Game& g, int place) {
    g.gc().MovePlace(place);
    const Place& p = g.place();
    std::string v = p.background.get<eng::SpriteDisplay>()->sprite().path() + "|";
    for (const eng::SceneObject& o : p.bgDiffs) {
        const auto* d = o.get<eng::SpriteDisplay>();
        v += o.shownInTree() && d->sprite() ? d->sprite().path() + "," : std::string("-,");
    }
    v += "|";
    for (const eng::SceneObject& t : p.tapAreas) v += t.shownInTree() ? "1" : "0";
    return v;
}

// Flags read while entering each place (only those can change its view).
class Reads : public PlaceObserver {
public:
    std::set<int> flags;
    void flagRead(int i) override { flags.insert(i); }
    void flagWritten(int, int) override {}
    void inventoryConsulted() override {}
};

// One step of walkthrough.txt, played in process as its driver plays it on
// the executable; "hint" and "restart" (the process's own concerns) are skipped.
void play(Game& g, const Line& l) {
    const std::vector<std::string>& w = l.words;
    if (g.gc().isDialogMode && w[0] != "at") g.closeDialog();
    if (w[0] == "at") {
        for (int tries = 0; tries < 30 && g.current() != std::stoi(w[1]); ++tries) g.wait(0.1);
        ASSERT_EQ(g.current(), std::stoi(w[1])) << "walkthrough.txt line " << l.no;
    } else if (w[0] == "left" || w[0] == "back" || w[0] == "right") {
        g.click(w[0] == "left" ? "MoveBtnLeft" : w[0] == "back" ? "MoveBtnCenter" : "MoveBtnRight");
    } else if (w[0] == "tap") {
        const int times = w.size() == 3 ? std::stoi(w[2].substr(1)) : 1;
        for (int n = 0; n < times; ++n) {
            g.tap(w[1]);
            g.wait(0.3);
        }
    } else if (w[0] == "item") {
        const std::vector<int> boxes = g.boxes();
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i] == std::stoi(w[1])) g.select(static_cast<int>(i));
    } else if (w[0] == "wait") {
        g.wait(std::stod(w[1]));
    } else if (w[0] == "cleared") {
        g.wait(1.5);
    } else if (w[0] == "click") {
        g.click(w[1]);
    }
}

struct Account {
    std::vector<std::string> told, missing, unexplained;
};

// Plays the walkthrough on the shipped scene with `fields` changed, then
// enters the views of every step that wrote a flag with the flags of either
// side of it.
Account notices(const nlohmann::json& fields) {
    struct Step {
        std::string name;
        int at;  // where the player stood
        std::vector<int> before, after;
        std::string notice;  // shown during the step
    };
    std::vector<Step> steps;
    Game g(Save{PlaceNo::exitDoor, {}, {}, fields});
    SoundCue::Shown last;  // the notice line as the step before left it
    for (const Line& l : walkthrough::readSteps(std::string(TESTS_DIR) + "/game/walkthrough.txt")) {
        if (l.words[0] == "hint" || l.words[0] == "restart") continue;
        if (l.words[0] == "cleared") break;  // what follows leaves the game scene
        Step s{"line " + std::to_string(l.no) + " (" + l.words[0] + (l.words.size() > 1 ? " " + l.words[1] : "") + ")",
               g.current(), g.flags(0, Flag::kCount), {}, ""};
        play(g, l);
        s.after = g.flags(0, Flag::kCount);
        // a notice of this step: one that showed since, not the last one fading
        const SoundCue::Shown now = eng::findFirst<SoundCue>()->shown(SoundCue::displayOf(cue::Layer::Notice));
        if (!now.key.empty() && (last.key.empty() || now.left > last.left || now.key != last.key)) s.notice = now.key;
        last = now;
        steps.push_back(s);
    }

    Account a;
    g.open(Save{PlaceNo::north, {}, {}, fields});
    const int places = static_cast<int>(g.gc().places.size());
    std::vector<int> wall(static_cast<size_t>(places));
    for (int n = 0; n < places; ++n) wall[static_cast<size_t>(n)] = wallOf(g, n);
    for (const Step& s : steps) {
        std::set<std::string> need;
        if (s.before != s.after)
            for (int v = 0; v < places; ++v) {
                if (wall[static_cast<size_t>(v)] == wall[static_cast<size_t>(s.at)]) continue;
                Reads reads;
                Place::observer = &reads;
                FlagController::Instance()->flagNo = s.before;
                const std::string was = viewOf(g, v);
                Place::observer = nullptr;
                bool touched = false;
                for (int i : reads.flags)
                    touched = touched || s.before[static_cast<size_t>(i)] != s.after[static_cast<size_t>(i)];
                FlagController::Instance()->flagNo = s.after;
                if (touched && viewOf(g, v) != was) need.insert(kWalls[wall[static_cast<size_t>(v)]]);
            }
        for (const std::string& w : need) (w == s.notice ? a.told : a.missing).push_back(s.name + ": " + w);
        if (!s.notice.empty() && !need.count(s.notice)) a.unexplained.push_back(s.name + ": " + s.notice);
    }
    return a;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += "\n  " + x;
    return s;
}

TEST(Notices, EveryChangeOnAnotherWallOfTheWalkthroughIsToldWhere) {
    const Account a = notices(nlohmann::json::object());
    EXPECT_TRUE(a.missing.empty()) << "changes on another wall that no notice tells:" << joined(a.missing);
    EXPECT_TRUE(a.unexplained.empty()) << "notices with no change on that wall:" << joined(a.unexplained);
    // the gear (south) opens the hatch, the cannon (west) the hole, the safe (south) the wall panel
    ASSERT_EQ(a.told.size(), 3u) << joined(a.told);
    EXPECT_NE(a.told[0].find("north"), std::string::npos) << joined(a.told);
    EXPECT_NE(a.told[1].find("north"), std::string::npos) << joined(a.told);
    EXPECT_NE(a.told[2].find("west"), std::string::npos) << joined(a.told);
}

// A new change on another wall with no row in the notice table is caught.
TEST(Notices, AChangeWithoutItsNoticeIsCaught) {
    const Account a = notices({{"TapAnswers", {{"noticeWhen", nlohmann::json::array({"gearSocket>=1"})},
                                               {"noticeCues", nlohmann::json::array({"north"})}}}});
    ASSERT_EQ(a.missing.size(), 2u) << joined(a.missing);
    EXPECT_NE(a.missing[0].find("north"), std::string::npos) << "the cannon's hole" << joined(a.missing);
    EXPECT_NE(a.missing[1].find("west"), std::string::npos) << "the safe's wall panel" << joined(a.missing);
    EXPECT_EQ(a.told.size(), 1u) << joined(a.told);
}

}  // namespace
