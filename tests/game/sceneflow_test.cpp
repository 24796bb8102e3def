// The scene flow: the initial scene creates the banner and moves on, the title
// requests an ad and starts or restarts the game one second after the press,
// the end of the game wipes the progress and returns to the title.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads.h"
#include "engine/components.h"
#include "engine/prefs.h"
#include "fixture.h"
#include "init/AdmobController.h"

namespace {

// Loading this scene gives one banner, while kAdmobOnly, with the same AdmobController alone,
// gives none. The first frame then moves on to the title.
const char* kInit = R"({"objects": [
  {"id": "admob", "name": "Admob", "components": [{"type": "AdmobController"}]},
  {"id": "init", "name": "Init", "components": [{"type": "InitController"}]}
]})";

// The AudioChannel sits on the same object as the controller, and the tests read the button sound
// from there. Buttons reach the controller by object id, script and method name, while the tests
// click them by object name.
const char* kTitle = R"({"objects": [
  {"id": "title", "name": "Title", "components": [
    {"type": "AudioChannel"},
    {"type": "TitleController", "fields": {"audioSE": "title", "btnSE": "se/button1"}}]},
  {"id": "start", "name": "StartBtn", "components": [
    {"type": "UIButton", "onClick": [{"target": "title", "script": "TitleController", "call": "startGame"}]}]},
  {"id": "restart", "name": "RestartBtn", "components": [
    {"type": "UIButton", "onClick": [{"target": "title", "script": "TitleController", "call": "restartGame"}]}]}
]})";

// Only what ends the game: the door-open overlay in close mode 2.
const char* kGame = R"({"objects": [
  {"id": "door", "name": "DoorOpenImg", "active": false, "components": [{"type": "UIImage"}]},
  {"id": "ui", "name": "MainUI", "components": [
    {"type": "MainUIManager", "fields": {"doorOpenImg": "door", "doorImgs": [null], "openTexts": [null]}}]}
]})";

// Without the Init object nothing creates a banner or changes the scene, so the counts start at
// zero and come from the handlers a test calls itself.
const char* kAdmobOnly = R"({"objects": [{"id": "admob", "name": "Admob", "components": [{"type": "AdmobController"}]}]})";

const char* kClear = R"({"objects": [{"id": "c", "name": "Clear", "components": [{"type": "GameClearController"}]}]})";

// Three keys and no saveVersion. A count of 3 therefore means an untouched save, and the single
// key left by a restart is the version that the wipe wrote.
const char* kProgress = R"({"placeFlag": "1,1,", "currentPlace": 7, "boxitem0": 2})";

bool countsAre(const eng::AdCounts& c, int created, int destroyed, int requests) {
    return c.created == created && c.destroyed == destroyed && c.requests == requests;
}

// countsAre only says yes or no, so the expectations print this text to show which count was off.
std::string countsText(const eng::AdCounts& c) {
    return std::to_string(c.created) + " created, " + std::to_string(c.destroyed) + " destroyed, " +
           std::to_string(c.requests) + " requests";
}

// Holds one game at a time. A test calls game() first, with a save text if it needs one, and then
// loads a scene, since game() loads none.
struct SceneFlow : ::testing::Test {
    std::string saveDir;
    std::unique_ptr<fixture::Game> g;

    // Empties the log of lines left by an earlier test, so that a test reading the log sees only
    // its own.
    void SetUp() override { fixture::log(); }
    void TearDown() override {
        // The game goes before its save directory, so nothing is still using the file when the
        // directory is removed.
        g.reset();
        // Runs only if game() made a directory. A failed removal is passed over and does not fail
        // the test.
        if (!saveDir.empty() && std::system(("rm -rf '" + saveDir + "'").c_str()) != 0) {}
    }
    fixture::Game& game(const std::string& save = "") {
        std::string file;
        if (!save.empty()) {
            saveDir = fixture::tempDir();
            file = saveDir + "/save.json";
            // The save must be on disk before the game is built below; the temporary stream is
            // closed by the end of this line.
            std::ofstream(file) << save;
        }
        // The new game is built before the old one in `g` is released. A test that needs a second
        // game resets `g` first, or the two would exist together for a moment.
        g = std::make_unique<fixture::Game>(
            fixture::Scenes{{"init", kInit}, {"title", kTitle}, {"gameScene", kGame}, {"gameclear", kClear},
                            {"admob", kAdmobOnly}},
            eng::Size{540, 960}, file);
        return *g;
    }
    const eng::AdCounts& ads() { return g->engine().ads().counts(); }
    std::string scene() { return g->engine().sceneName(); }
    // Opens the save file afresh, so this counts what is on disk. eng::prefs() shows the running
    // game's values instead, and the restart test checks both.
    size_t savedKeys() { return eng::PreferenceStore(g->prefsFile()).values().size(); }
    // From the initial scene to the title's first frame.
    void toTitle() {
        g->load("init");
        g->frame();  // init's first frame asks for the title
        g->frame();  // the title's first frame
        // A failed ASSERT leaves only this helper; the calling test carries on and will probably
        // fail further down as well.
        ASSERT_EQ(scene(), "title");
    }
};

// ---------------------------------------------------------------- the banner across the scenes

TEST_F(SceneFlow, OneBannerForTheWholeRunAndANewAdAtEveryTitle) {
    game();
    g->load("init");
    // Kept to compare after each change of scene: an equal handle later means the same object
    // lived on and was not built again.
    const eng::SceneObject admob = eng::find("Admob");
    EXPECT_TRUE(countsAre(ads(), 1, 0, 0)) << countsText(ads());

    g->frame();
    EXPECT_EQ(scene(), "title");
    EXPECT_TRUE(countsAre(ads(), 1, 0, 0)) << "no request before the title's first frame";
    g->frame();
    EXPECT_TRUE(countsAre(ads(), 1, 0, 1)) << countsText(ads());

    g->click("StartBtn");
    g->wait(1.0);
    ASSERT_EQ(scene(), "gameScene");
    EXPECT_TRUE(countsAre(ads(), 1, 0, 1)) << countsText(ads());
    EXPECT_EQ(eng::find("Admob"), admob);  // kept across the loads

    // Closing the door overlay ends the game. The next frame brings the title and the one after it
    // is the title's first, which makes the second request while the banner count stays at 1.
    eng::send(eng::find("MainUI"), "ShowDoorOpenImg", 0);
    eng::send(eng::find("MainUI"), "CloseDoorOpenImg");
    g->frame();
    ASSERT_EQ(scene(), "title");
    g->frame();
    EXPECT_TRUE(countsAre(ads(), 1, 0, 2)) << countsText(ads());
    EXPECT_EQ(eng::find("Admob"), admob);

    // Collects from the whole run, as the log was last emptied in SetUp. A "Destroy banner ad."
    // line would be picked up too, so the two loads below also show that the banner was not
    // replaced.
    std::vector<std::string> ours;
    for (const std::string& l : fixture::log())
        if (l.find("banner") != std::string::npos) ours.push_back(l);
    EXPECT_EQ(ours, (std::vector<std::string>{"Loading banner ad.", "Loading banner ad."}));
}

// One row of handler calls and what they must leave behind: the three counts, the complete log and
// whether a banner remains.
struct BannerCase {
    const char* name;
    std::vector<const char*> calls;  // handlers of AdmobController, in order
    int created, destroyed, requests;
    std::vector<std::string> log;
    bool banner;  // a banner exists afterwards
};

TEST_F(SceneFlow, BannerOperations) {
    // In "destroy, then load" the first call creates a banner, the second destroys it, and the
    // load finds none and creates another before its request: 2 created, 1 destroyed, 1 request.
    const std::vector<BannerCase> cases = {
        {"load with no banner creates one first", {"LoadBannerAd"}, 1, 0, 1, {"Loading banner ad."}, true},
        {"create replaces the banner", {"CreateBannerView", "CreateBannerView"}, 2, 1, 0, {"Destroy banner ad."}, true},
        {"destroy with no banner", {"DestroyBannerAd"}, 0, 0, 0, {}, false},
        {"destroy, then load", {"CreateBannerView", "DestroyBannerAd", "LoadBannerAd"}, 2, 1, 1,
         {"Destroy banner ad.", "Loading banner ad."}, true},
        {"loads reuse the banner", {"AdmobInit", "LoadBannerAd", "LoadBannerAd"}, 1, 0, 2,
         {"Loading banner ad.", "Loading banner ad."}, true},
        {"AdmobInit replaces too", {"AdmobInit", "AdmobInit"}, 2, 1, 0, {"Destroy banner ad."}, true},
    };
    for (const BannerCase& c : cases) {
        // Each case gets a new game so its counts start from zero. The old one has to be gone
        // before game() builds the next.
        g.reset();
        game();
        g->load("admob");
        eng::SceneObject o = eng::find("Admob");
        auto* admob = AdmobController::Find();
        // Lines logged while loading are dropped, because the complete log is compared with the
        // case's list below.
        fixture::log();
        // The result must be 1, meaning one script took the call. A handler that can no longer be
        // reached by its name fails here and does not pass as a call without effect.
        for (const char* call : c.calls) EXPECT_EQ(eng::send(o, call), 1) << c.name << ": " << call;
        EXPECT_TRUE(countsAre(ads(), c.created, c.destroyed, c.requests)) << c.name << ": " << countsText(ads());
        EXPECT_EQ(fixture::log(), c.log) << c.name;
        // An id of 0 in _bannerView means no banner.
        EXPECT_EQ(admob->_bannerView != 0, c.banner) << c.name;
    }
}

// Records what the controller asks of the network, in order.
class RecordingAds : public eng::AdNetwork {
public:
    std::vector<std::string> calls;
    // Addresses of the callbacks passed in, not copies. Two std::function objects cannot be
    // compared with each other, but their addresses can.
    std::vector<const std::function<void(const eng::InitStatus&)>*> callbacks;
    void setEventsOnMainThread(bool on) override { calls.push_back(on ? "main thread on" : "main thread off"); }
    void initialize(const std::function<void(const eng::InitStatus&)>& done) override {
        calls.push_back("initialize");
        callbacks.push_back(&done);
        // Answers before initialize returns, so no frame has to pass for the set-up to finish. The
        // check is needed because calling an empty std::function throws.
        if (done) done(eng::InitStatus{});
    }
    eng::BannerId createBanner(const std::string& unit, eng::BannerSize, eng::BannerPosition pos) override {
        calls.push_back("create " + unit + (pos == eng::BannerPosition::Bottom ? " bottom" : ""));
        // Ids start at 1, since the controller uses 0 for no banner.
        return ++last;
    }
    void loadAd(eng::BannerId b, const eng::AdRequest& r) override {
        std::string kw;
        for (const std::string& k : r.keywords) kw += " " + k;
        calls.push_back("load " + std::to_string(b) + kw);
    }
    void destroyBanner(eng::BannerId b) override { calls.push_back("destroy " + std::to_string(b)); }
    bool showsBanner() const override { return false; }
    eng::BannerId last = 0;
};

TEST_F(SceneFlow, TheControllerPassesTheConfiguredUnitAndKeyword) {
    game();
    RecordingAds rec;
    // Installed before the scene loads, so that the controller's very first calls are recorded.
    eng::setAds(&rec);
    eng::setAdSettings({"unit-from-settings", "keyword-from-settings"});
    g->load("init");
    g->frame();
    g->frame();
    // Banner 1 from the init scene still exists, so this call must destroy it before creating the
    // next.
    AdmobController::Find()->CreateBannerView();
    AdmobController::Find()->onCreate();  // a second set-up reuses the same callback
    // `rec` ends with this test body, but the game lives until TearDown. Putting the engine's own
    // network back keeps later calls off a destroyed object, and doing it before the checks covers
    // an early exit by ASSERT.
    eng::setAds(&g->engine().ads());

    EXPECT_EQ(rec.calls, (std::vector<std::string>{"main thread on", "initialize", "create unit-from-settings bottom",
                                                   "load 1 keyword-from-settings", "destroy 1",
                                                   "create unit-from-settings bottom", "main thread on",
                                                   "initialize"}));
    ASSERT_EQ(rec.callbacks.size(), 2u);
    EXPECT_EQ(rec.callbacks[0], rec.callbacks[1]);
}

// ---------------------------------------------------------------- title

TEST_F(SceneFlow, TitleFitsTheCamera) {
    game();
    toTitle();
    // The size is half the visible height: half of 640 is 320, and 320 * 960 / 540 = 568.889.
    EXPECT_NEAR(g->engine().camera().orthographicSize, 568.889f, 0.01);  // 540x960 shows all of 640 wide
}

TEST_F(SceneFlow, StartLoadsTheGameAfterExactlyOneSecondAndKeepsTheSave) {
    game(kProgress);
    toTitle();
    g->click("StartBtn");
    const double pressed = g->engine().time();
    auto* channel = eng::find("Title").get<eng::AudioChannel>();
    EXPECT_EQ(channel->clip().name(), "button1");
    EXPECT_TRUE(channel->isPlaying());

    // At 60 frames a second, 59 frames fall just short of the second and the 60th completes it.
    // Checking both sides catches a load that comes a frame early or late.
    g->frames(59);
    EXPECT_EQ(scene(), "title");
    g->frame();
    EXPECT_EQ(scene(), "gameScene");
    EXPECT_NEAR(g->engine().time() - pressed, 1.0, 1e-9);
    // Still the three keys of kProgress: starting neither removes one nor adds a version.
    EXPECT_EQ(savedKeys(), 3u);
    EXPECT_EQ(eng::prefs().getInt("currentPlace", -1), 7);
}

TEST_F(SceneFlow, RestartWipesTheSaveFileAtThePressBeforeTheWait) {
    game(kProgress);
    toTitle();
    ASSERT_EQ(savedKeys(), 3u);
    g->click("RestartBtn");
    EXPECT_EQ(savedKeys(), 1u);  // on disk already: quitting now starts afresh
    EXPECT_EQ(eng::prefs().values().size(), 1u);
    EXPECT_TRUE(eng::prefs().hasKey("saveVersion")) << "the version stays with the sound setting";
    EXPECT_TRUE(eng::find("Title").get<eng::AudioChannel>()->isPlaying());
    EXPECT_EQ(scene(), "title");
    g->frames(59);
    EXPECT_EQ(scene(), "title");
    g->frame();
    EXPECT_EQ(scene(), "gameScene");
}

TEST_F(SceneFlow, EachPressWaitsOnItsOwnAndTheFirstOneLoads) {
    game();
    toTitle();
    g->click("StartBtn");
    g->wait(0.5);
    g->click("RestartBtn");
    // The Restart press is only 29 frames old here, far from its own second, so the load must come
    // from the Start press.
    g->frames(29);
    ASSERT_EQ(scene(), "gameScene");
    // A second load of the scene would build a new door object. Finding the same one after two
    // more seconds, longer than the rest of the Restart wait, shows that none took place.
    const eng::SceneObject door = eng::find("DoorOpenImg");
    g->wait(2.0);  // the second press's routine ended with the title
    EXPECT_EQ(eng::find("DoorOpenImg"), door);
}

// ---------------------------------------------------------------- game clear

TEST_F(SceneFlow, GameClearGoesStraightToTheTitle) {
    game();
    g->load("gameclear");
    // A single frame is enough; there is no one-second wait as with the title's buttons.
    g->frame();
    EXPECT_EQ(scene(), "title");
}

}  // namespace
