// Player comfort on the shipped title and game scenes: the title answers one
// press only and asks before a new game wipes progress, the back key closes
// what is open before it goes back, the sound setting is kept, and controls
// look pressed while held and dimmed while they do nothing.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/prefs.h"
#include "fixture.h"
#include "gamescene/GamesceneController.h"
#include "shipped_game.h"
#include "sound/SoundController.h"

namespace {

const char* kProgress = R"({"placeFlag": "0,0,0,1,", "currentPlace": 3, "boxitem0": 2})";

struct Comfort : ::testing::Test {
    std::string saveDir = fixture::tempDir();
    std::string save = saveDir + "/save.json";
    std::unique_ptr<fixture::Game> g;

    void TearDown() override {
        g.reset();
        if (std::system(("rm -rf '" + saveDir + "'").c_str()) != 0) {}
    }
    // The shipped title and game scene on this test's save file (written first when given).
    fixture::Game& start(const std::string& scene, const char* saveText = nullptr) {
        if (saveText) std::ofstream(save) << saveText;
        g.reset();
        g = std::make_unique<fixture::Game>(
            fixture::Scenes{{"title", shipped::sceneText("title")}, {"gameScene", shipped::sceneText()}},
            eng::Size{540, 960}, save);
        g->load(scene);
        g->frames(2);
        return *g;
    }
    std::string scene() { return g->engine().sceneName(); }
    bool shown(const char* name) { return eng::find(name).shownInTree(); }
    eng::PreferenceStore saved() { return eng::PreferenceStore(save); }
    void key(const char* name) {
        eng::KeyEvent k;
        ASSERT_TRUE(eng::parseKeyName(name, k)) << name;
        g->engine().queueKey(k);
        g->frame();
    }
    int currentPlace() { return GamesceneController::Find()->currentPlace; }

    struct Look {
        double mean = 0, contrast = 0;  // brightness, and its spread (brightest - darkest)
    };
    // What is drawn over a control, after a fresh render.
    Look look(const char* name) {
        g->engine().render();
        const eng::Framebuffer& fb = g->engine().framebuffer();
        const eng::RectF r = eng::find(name).get<eng::UIRect>()->screenRect();
        double sum = 0, lo = 1e9, hi = 0;
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.h); ++y)
            for (int x = int(r.x); x < int(r.x + r.w); ++x) {
                const uint8_t* p = &fb.rgba[(size_t(y) * size_t(fb.w) + size_t(x)) * 4];
                const double v = p[0] + p[1] + p[2];
                sum += v;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
                ++n;
            }
        return {n ? sum / n : 0, hi - lo};
    }
    double brightness(const char* name) { return look(name).mean; }
    eng::Vec2 centre(const char* name) {
        const eng::RectF r = eng::find(name).get<eng::UIRect>()->screenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
};

// Once START or NEW GAME is taken, neither button answers until the game
// scene is up: START then NEW GAME used to wipe the game being continued.
TEST_F(Comfort, TheFirstTitleButtonTakenIsTheOnlyOne) {
    struct Case {
        const char* what;
        std::vector<const char*> clicks;
        bool wiped;
    } cases[] = {
        {"START, then NEW GAME in the wait", {"StartButton", "RestartButton"}, false},
        {"START, then NEW GAME confirmed", {"StartButton", "RestartButton", "RestartConfirmYes"}, false},
        {"NEW GAME confirmed, then START", {"RestartButton", "RestartConfirmYes", "StartButton"}, true},
        {"KEEP PLAYING, then NEW GAME", {"RestartButton", "RestartConfirmNo", "RestartButton"}, false},
    };
    for (const Case& c : cases) {
        start("title", kProgress);
        for (const char* b : c.clicks) g->click(b);
        EXPECT_FALSE(shown("RestartConfirm")) << c.what;
        g->wait(1.1);
        EXPECT_EQ(scene(), "gameScene") << c.what;
        EXPECT_EQ(saved().hasKey("boxitem0"), !c.wiped) << c.what;
        EXPECT_EQ(currentPlace(), c.wiped ? 0 : 3) << c.what;
    }
}

TEST_F(Comfort, NewGameAsksFirstOnlyWhenThereIsProgress) {
    // Progress: the panel, nothing wiped, no game started, however long it waits.
    start("title", kProgress);
    g->click("RestartButton");
    EXPECT_TRUE(shown("RestartConfirm"));
    g->wait(2);
    EXPECT_EQ(scene(), "title");
    EXPECT_EQ(saved().getInt("currentPlace"), 3);
    // Its close control changes nothing; asked again, "start over" wipes at once.
    g->click("RestartConfirmClose");
    EXPECT_FALSE(shown("RestartConfirm"));
    g->click("RestartButton");
    g->click("RestartConfirmYes");
    EXPECT_EQ(saved().values().size(), 1u);  // the save's version, no progress
    EXPECT_TRUE(saved().hasKey("saveVersion"));
    g->wait(1.1);
    EXPECT_EQ(scene(), "gameScene");

    // No progress (a save holding only zeros counts as none): a new game at once.
    for (const char* none : {"{}", R"({"placeFlag": "0,0,0,", "currentPlace": 0, "boxitem0": -1})"}) {
        start("title", none);
        g->click("RestartButton");
        EXPECT_FALSE(shown("RestartConfirm")) << none;
        g->wait(1.1);
        EXPECT_EQ(scene(), "gameScene") << none;
    }
}

// The "start over?" panel is hidden on the title: its pictures cost nothing at
// start and are decoded, and drawn, when it opens.
TEST_F(Comfort, TheHiddenPanelIsDecodedWhenItOpens) {
    start("title", kProgress);
    auto pending = [](const char* name) { return eng::find(name).get<eng::UIImage>()->sprite().data()->pending; };
    const double before = brightness("RestartConfirmPanel");
    for (const char* name : {"RestartConfirm", "RestartConfirmPanel", "RestartConfirmYes", "RestartConfirmNo"})
        EXPECT_TRUE(pending(name)) << name;
    EXPECT_FALSE(pending("Title"));
    g->click("RestartButton");
    const double open = brightness("RestartConfirmPanel");
    for (const char* name : {"RestartConfirm", "RestartConfirmPanel", "RestartConfirmYes", "RestartConfirmNo"})
        EXPECT_FALSE(pending(name)) << name;
    EXPECT_GT(std::abs(open - before), 20) << "the panel is drawn once it opens";
}

// The title picture (drawn at 540x945 of its 800x1400 here) and a room's
// background are held at the size they are drawn, and the frame is the one
// the whole pictures give.
TEST_F(Comfort, LargePicturesAreHeldAtTheSizeTheyAreDrawn) {
    struct {
        const char* scene;
        const char* save;
        size_t atLeast;  // pictures fitted
    } cases[] = {{"title", nullptr, 1}, {"gameScene", kProgress, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        start(c.scene, c.save);
        g->engine().render();
        const std::vector<uint8_t> fitted = g->engine().framebuffer().rgba;
        std::vector<eng::Sprite> held;
        for (const eng::SceneObject& o : eng::world().all()) {
            if (!o.shownInTree()) continue;
            const eng::UIImage* ui = o.get<eng::UIImage>();
            const eng::SpriteDisplay* sd = o.get<eng::SpriteDisplay>();
            const eng::Sprite& s = ui ? ui->sprite() : sd ? sd->sprite() : eng::Sprite();
            if (!s || !s.data()->fitted.valid()) continue;
            const eng::SpriteData& d = *s.data();
            EXPECT_EQ(d.image.w, 0) << d.path << " is held whole too";
            EXPECT_LT(size_t(d.fitted.pixels.w) * size_t(d.fitted.pixels.h), size_t(d.w) * size_t(d.h))
                << d.path << ": " << d.fitted.pixels.w << "x" << d.fitted.pixels.h << " of " << d.w << "x" << d.h;
            held.push_back(s);
        }
        EXPECT_GE(held.size(), c.atLeast);
        for (const eng::Sprite& s : held) ASSERT_NE(s.image(), nullptr) << s.path();  // now whole
        g->engine().render();
        EXPECT_TRUE(g->engine().framebuffer().rgba == fitted) << "the whole pictures draw another frame";
    }
}

// The back keys close the open dialog first, then press the back button,
// then do nothing; all three keys are the same.
TEST_F(Comfort, BackClosesTheDialogThenGoesBackThenDoesNothing) {
    for (const char* k : {"Escape", "Backspace", "AC_Back"}) {
        // place 5 (the side table) leads back to place 1, whose walls have no back button
        start("gameScene", R"({"currentPlace": 5, "boxitem0": 3})");
        g->click("ItemBox0");
        g->click("ItemBox0");
        ASSERT_TRUE(shown("ItemDialog"));
        key(k);
        EXPECT_FALSE(shown("ItemDialog")) << k;
        EXPECT_EQ(currentPlace(), 5) << k;
        key(k);
        EXPECT_EQ(currentPlace(), 1) << k;
        EXPECT_FALSE(shown("MoveBtnCenter")) << k;
        key(k);
        EXPECT_EQ(currentPlace(), 1) << k;
        EXPECT_EQ(scene(), "gameScene") << k;
        EXPECT_FALSE(g->engine().quitRequested()) << k;
    }
}

TEST_F(Comfort, BackOnTheTitleClosesThePanelThenQuits) {
    start("title", kProgress);
    g->click("RestartButton");
    key("Escape");
    EXPECT_FALSE(shown("RestartConfirm"));
    EXPECT_FALSE(g->engine().quitRequested());
    key("AC_Back");
    EXPECT_TRUE(g->engine().quitRequested());
    EXPECT_EQ(saved().getInt("currentPlace"), 3);
}

TEST_F(Comfort, FullScreenKeysSwitchIt) {
    start("title");
    key("F11");
    EXPECT_TRUE(g->engine().backend().fullscreen());
    key("Alt+Return");
    EXPECT_FALSE(g->engine().backend().fullscreen());
    key("Return");  // Enter alone is no switch
    EXPECT_FALSE(g->engine().backend().fullscreen());
}

// Muted on the title: still muted after the program starts again and after a
// new game's wipe, on every channel of the sound controller.
TEST_F(Comfort, TheSoundSettingIsKept) {
    start("title");
    g->click("SoundButton");
    EXPECT_EQ(saved().getInt(SoundController::KEY_MUTE), 1);

    start("title");  // the program again, same save
    SoundController* s = SoundController::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->volume.Mute);
    EXPECT_EQ(eng::find("SoundButton").get<eng::UIImage>()->sprite().path(), "ui/soundOff");
    g->click("RestartButton");  // nothing to lose: wipes at once
    g->wait(1.1);
    ASSERT_EQ(scene(), "gameScene");
    EXPECT_EQ(saved().getInt(SoundController::KEY_MUTE), 1);
    EXPECT_TRUE(s->SEsource[0]->mute());
    EXPECT_TRUE(s->BGMsource->mute());

    g->click("SoundButton");  // the game's own control
    g->frame();
    EXPECT_FALSE(s->SEsource[0]->mute());
    EXPECT_EQ(saved().getInt(SoundController::KEY_MUTE, 1), 0);
    EXPECT_EQ(eng::find("SoundButton").get<eng::UIImage>()->sprite().path(), "ui/soundOn");
}

TEST_F(Comfort, AHeldControlLooksPressedUntilThePressLeavesIt) {
    start("title");
    const double normal = brightness("StartButton");
    const eng::Vec2 c = centre("StartButton");
    g->frame({{eng::PointerEvent::Down, c.x, c.y}});
    EXPECT_LT(brightness("StartButton"), normal * 0.9);
    g->frame({{eng::PointerEvent::Move, c.x, c.y + 300}});  // dragged off
    EXPECT_DOUBLE_EQ(brightness("StartButton"), normal);
    g->frame({{eng::PointerEvent::Up, c.x, c.y + 300}});
    g->wait(1.1);
    EXPECT_EQ(scene(), "title");  // no click either
}

TEST_F(Comfort, MoveButtonsLookDimmedWhileTheDialogIsOpen) {
    start("gameScene", R"({"currentPlace": 5, "boxitem0": 3})");
    // Dimmed is faded: its arrow stands out less from the wall behind it.
    const double normal = look("MoveBtnCenter").contrast;
    g->click("ItemBox0");
    g->click("ItemBox0");
    ASSERT_TRUE(shown("ItemDialog"));
    EXPECT_LT(look("MoveBtnCenter").contrast, normal * 0.7);
    g->click("ItemDialogClose");
    EXPECT_DOUBLE_EQ(look("MoveBtnCenter").contrast, normal);
}

}  // namespace
