// The shipped game scene's screen controls as a player meets them: the music
// started by the first press in the game, the help card (the door-open overlay
// in its close-only mode), the two ways out of the clear screen, the slot
// board's animator reset, and the music clip itself looping without a click.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/components.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "fixture.h"
#include "shipped_game.h"
#include "sound/SoundController.h"

namespace {

std::string assetText(const std::string& rel) {
    std::ifstream in(std::string(ASSETS_DIR) + "/" + rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The shipped title and game scenes, started in the game with a saved place.
std::string savedAtPlace5(const std::string& more) {
    std::string file = fixture::tempDir() + "/save.json";
    std::ofstream(file) << R"({"currentPlace": 5)" << more << "}";
    return file;
}

struct Played {
    explicit Played(const std::string& moreSave = "")
        : game({{"gameScene", shipped::sceneText()}, {"title", shipped::sceneText("title")}},
               eng::Size{540, 960}, savedAtPlace5(moreSave)) {
        fixture::log();
        game.load("gameScene");
        game.frame();
    }
    fixture::Game game;

    const eng::AudioChannel* music() { return eng::findFirst<SoundController>()->BGMsource; }
    std::string musicClip() { return music()->clip() ? music()->clip().name() : ""; }
    bool shown(const std::string& name) { return eng::find(name).shownInTree(); }
    std::string picture(const std::string& name) { return eng::find(name).get<eng::UIImage>()->sprite().path(); }
    bool moveEnabled() { return eng::find("MoveBtnCenter").get<eng::UIButton>()->enabled(); }
    // A press and release on the middle of a control, through the pointer.
    void press(const std::string& control) {
        eng::RectF r = eng::find(control).get<eng::UIRect>()->screenRect();
        float x = r.x + r.w / 2, y = r.y + r.h / 2;
        game.frame({{eng::PointerEvent::Down, x, y}, {eng::PointerEvent::Up, x, y}});
    }
};

}  // namespace

TEST(Screens, MusicStartsWithTheFirstPressAndIsNotRestartedByLaterOnes) {
    Played p;
    EXPECT_EQ(p.musicClip(), "");
    p.game.click("MoveBtnCenter");  // place5 back to the north wall
    ASSERT_EQ(p.musicClip(), "room1");
    EXPECT_TRUE(p.music()->isPlaying());
    EXPECT_TRUE(p.music()->loop());
    p.game.wait(3);
    p.game.click("HelpButton");
    p.game.click("DoorOpenClose");
    EXPECT_EQ(p.musicClip(), "room1");
    EXPECT_TRUE(p.music()->isPlaying());
}

TEST(Screens, HelpCardShowsTheLockedDoorAndOnlyCloses) {
    Played p;
    p.game.click("HelpButton");
    EXPECT_TRUE(p.shown("DoorOpenImg"));
    EXPECT_EQ(p.picture("DoorOpenImg"), "ui/doorOpen1");
    EXPECT_EQ(p.picture("DoorOpenText"), "ui/openText1");
    EXPECT_FALSE(p.moveEnabled());
    p.game.click("MoveBtnCenter");  // under the card: nothing moves
    EXPECT_EQ(eng::prefs().getInt("currentPlace", -1), 5);

    p.game.click("DoorOpenClose");
    p.game.frame();
    EXPECT_FALSE(p.shown("DoorOpenImg"));
    EXPECT_TRUE(p.moveEnabled());
    EXPECT_NE(eng::find("GamesceneController"), eng::SceneObject());  // still in the game
    EXPECT_EQ(eng::prefs().getInt("currentPlace", -1), 5);             // nothing wiped
}

// With the item dialog open the help card cannot be opened: closing it would
// enable the move buttons the dialog keeps disabled.
TEST(Screens, HelpIsOutOfReachWhileTheItemDialogIsOpen) {
    Played p(R"(, "boxitem0": 5)");
    p.press("ItemBox0");
    p.press("ItemBox0");
    ASSERT_TRUE(p.shown("ItemDialog"));
    ASSERT_FALSE(p.moveEnabled());
    p.press("HelpButton");
    EXPECT_FALSE(p.shown("DoorOpenImg"));
    EXPECT_FALSE(p.moveEnabled());
    p.press("ItemDialogClose");
    EXPECT_FALSE(p.shown("ItemDialog"));
    p.press("HelpButton");  // the dialog closed, help answers again
    EXPECT_TRUE(p.shown("DoorOpenImg"));
}

TEST(Screens, BothWaysOutOfTheClearScreenStopTheMusicWipeAndLeadToTheTitle) {
    for (const char* way : {"outside", "title"}) {
        SCOPED_TRACE(way);
        Played p;
        p.game.click("MoveBtnCenter");
        ASSERT_EQ(p.musicClip(), "room1");
        eng::send(eng::find("ClearCanvas"), "Open", 0);
        ASSERT_TRUE(p.shown("ClearCanvas"));
        if (std::string(way) == "outside") {
            p.game.click("ClearOutside");
            EXPECT_EQ(p.musicClip(), "");
            // the open door, drawn over the clear screen
            EXPECT_TRUE(p.shown("DoorOpenImg"));
            EXPECT_EQ(p.picture("DoorOpenImg"), "ui/doorOpen0");
            EXPECT_GT(eng::find("DoorOpenImg").get<eng::UIRect>()->order,
                      eng::find("ClearCanvas").get<eng::UIRect>()->order);
            p.game.click("DoorOpenClose");
        } else {
            p.game.click("ClearClose");
            EXPECT_EQ(p.musicClip(), "");
        }
        p.game.frame();
        EXPECT_EQ(eng::prefs().getInt("currentPlace", -1), -1);
        EXPECT_NE(eng::find("StartButton"), eng::SceneObject());
        EXPECT_EQ(eng::find("GamesceneController"), eng::SceneObject());
    }
}

TEST(Screens, SlotBoardAnimatorIsResetBySetDef) {
    Played p;
    eng::SceneObject anim = eng::find("p16_anim");
    ASSERT_NE(anim, eng::SceneObject());
    auto* a = anim.get<eng::Animator>();
    ASSERT_NE(a, nullptr);
    a->setBool("animStart", true);
    EXPECT_EQ(eng::send(anim, "setDef"), 1);
    EXPECT_FALSE(a->getBool("animStart"));
}

// The music loops: the jump from its last sample to its first is no bigger
// than an ordinary step between neighbouring samples, and it does not fade
// out before the loop point (a dip would be heard every 21 seconds).
TEST(Screens, MusicLoopsWithoutAClick) {
    std::string bytes = assetText("Resources/bgm/room1.wav");
    eng::SoundClipData clip;
    ASSERT_TRUE(eng::ResourceStore::decodeWav(std::vector<uint8_t>(bytes.begin(), bytes.end()), clip));
    ASSERT_EQ(clip.channels, 1);
    const std::vector<int16_t>& s = clip.pcm;
    ASSERT_GT(s.size(), 44100u);
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    const int typical = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(s.front() - s.back()), typical);
    auto rms = [&](size_t from, size_t n) {
        double sum = 0;
        for (size_t i = from; i < from + n; ++i) sum += double(s[i]) * s[i];
        return std::sqrt(sum / double(n));
    };
    const size_t tenth = static_cast<size_t>(clip.sampleRate / 10);
    EXPECT_GT(rms(s.size() - tenth, tenth), 0.3 * rms(0, s.size() - 1));
    EXPECT_GT(rms(0, tenth), 0.3 * rms(0, s.size() - 1));
}

// Every clip the sound controller holds is a sound of its own: audible, and
// no two the same file under different names.
TEST(Screens, EverySoundEffectIsAudibleAndItsOwn) {
    nlohmann::json scene = nlohmann::json::parse(shipped::sceneText());
    std::vector<std::string> paths;
    for (const auto& o : scene["objects"])
        if (o["name"] == "SoundController") paths = o["components"][0]["fields"]["SE"].get<std::vector<std::string>>();
    ASSERT_GE(paths.size(), 10u);
    std::vector<std::vector<int16_t>> seen;
    for (const std::string& p : paths) {
        SCOPED_TRACE(p);
        std::string bytes = assetText("Resources/" + p + ".wav");
        eng::SoundClipData clip;
        ASSERT_TRUE(eng::ResourceStore::decodeWav(std::vector<uint8_t>(bytes.begin(), bytes.end()), clip));
        int peak = 0;
        for (int16_t v : clip.pcm) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 8000);
        for (const auto& other : seen) EXPECT_NE(other, clip.pcm);
        seen.push_back(clip.pcm);
    }
}
