// Random play across the real game: taps on tap areas and anywhere, clicks on
// whatever buttons are shown, presses and releases apart, and waits, from a
// fresh start and from saves at several places. Every few hundred actions the
// flags, the item boxes, the current place and the save on disk must be valid
// and agree. Deterministic: fixed seeds, the headless backend's virtual clock.
//
// SOAK_ACTIONS sets the actions per start (default 1000, a short run); the
// number of places reached is printed, so a longer run shows the coverage.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "inspect/inspect.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "fixture.h"
#include "gamescene/GamesceneController.h"
#include "gamescene/ItemController.h"
#include "places/Place.h"
#include "save/SaveData.h"
#include "tests/support/files.h"

namespace {

using nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCheckEvery = 200;

int actionsPerStart() {
    const char* v = std::getenv("SOAK_ACTIONS");
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 1000;
}

std::string flagText(const json& flags) { return SaveData::flagText(flags.get<std::vector<int>>()); }

class Player {
public:
    Player(const std::string& save, uint32_t seed)
        : save_(save), rng_(seed) {
        eng::setLogQuiet(true);
        eng::EngineConfig cfg;
        cfg.assets = ASSETS_DIR;
        cfg.prefsFile = save;
        engine_ = std::make_unique<eng::Engine>(cfg, eng::makeHeadlessBackend({540, 960}));
    }

    bool start(const std::string& scene) {
        std::string error;
        std::string first = scene.empty() ? engine_->firstScene(error) : scene;
        bool ok = !first.empty() && engine_->loadSceneNow(first, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }

    // One random action; false once the run has failed.
    bool act() {
        eng::Engine& e = *engine_;
        const eng::Size screen = e.backend().screenSize();
        std::uniform_real_distribution<float> x(0, float(screen.w)), y(0, float(screen.h));
        const int roll = std::uniform_int_distribution<int>(0, 99)(rng_);
        if (e.sceneName() == "title" && roll < 60) {
            // Mostly into the game; now and then a new game, which wipes the save.
            click(roll < 54 ? "StartButton" : "RestartButton");
        } else if (roll < 45) {
            std::string why;
            int index = std::uniform_int_distribution<int>(0, 7)(rng_);
            if (eng::SceneObject area = inspect::currentTapArea(index, why)) {
                eng::Vec2 c = area.worldPosition();
                if (auto* box = area.get<eng::BoxCollider>()) c = {c.x + box->offset.x, c.y + box->offset.y};
                eng::Vec2 p = e.camera().worldToScreen(c, screen);
                tap(p.x, p.y);
            } else {
                tap(x(rng_), y(rng_));
            }
        } else if (roll < 70) {
            std::vector<eng::SceneObject> shown;
            for (const eng::SceneObject& o : e.world().all())
                if (o.get<eng::UIButton>() && o.shownInTree()) shown.push_back(o);
            if (!shown.empty()) {
                e.queueClick(shown[std::uniform_int_distribution<size_t>(0, shown.size() - 1)(rng_)]);
                frame({});
            }
        } else if (roll < 82) {
            tap(x(rng_), y(rng_));
        } else if (roll < 87) {
            // A press and a release apart, maybe somewhere else.
            frame({{eng::PointerEvent::Down, x(rng_), y(rng_)}});
            for (int k = std::uniform_int_distribution<int>(0, 20)(rng_); k > 0; --k) frame({});
            frame({{eng::PointerEvent::Up, x(rng_), y(rng_)}});
        } else {
            for (int k = std::uniform_int_distribution<int>(1, 90)(rng_); k > 0; --k) frame({});
        }
        record();
        EXPECT_FALSE(e.failed()) << e.fatalError();
        return !e.failed();
    }

    // The game in memory is valid, and the save on disk holds the same.
    void check(const std::string& when) {
        SCOPED_TRACE(when);
        eng::Engine& e = *engine_;
        if (e.sceneName() != "gameScene") return;
        json st = app::engineState(e);
        inspect::addGameState(st);
        GamesceneController* g = GamesceneController::Find();
        ASSERT_NE(g, nullptr);
        const int places = static_cast<int>(g->places.size());
        ASSERT_TRUE(st["currentPlace"].is_number_integer());
        const int current = st["currentPlace"];
        EXPECT_TRUE(current >= 0 && current < places) << current;
        ASSERT_EQ(st["flags"].size(), static_cast<size_t>(Flag::kCount));
        for (int i = 0; i < Flag::kCount; ++i) {
            // a value the registry gives that flag; a flag it does not name stays 0
            const int v = st["flags"][static_cast<size_t>(i)];
            const Flag::Def* d = Flag::at(i);
            EXPECT_TRUE(v >= 0 && v <= (d ? d->max : 0)) << "flag " << (d ? std::string(d->name) : std::to_string(i)) << " = " << v;
        }
        const int items = itemCount();
        for (const json& b : st["boxes"]) EXPECT_TRUE(b >= -1 && b < items) << b;

        eng::PreferenceStore::Parsed disk = eng::PreferenceStore::parse(testfiles::read(save_));
        ASSERT_EQ(disk.problem, "") << "the save on disk is unusable";
        EXPECT_TRUE(disk.oddKeys.empty());
        auto intOr = [&](const std::string& key, int def) {
            auto it = disk.values.find(key);
            if (it == disk.values.end()) return def;
            const int* v = std::get_if<int>(&it->second);
            EXPECT_NE(v, nullptr) << key;
            return v ? *v : def;
        };
        EXPECT_EQ(intOr("currentPlace", 0), current);
        auto flags = disk.values.find("placeFlag");
        const std::string memoryFlags = flagText(st["flags"]);
        if (flags == disk.values.end()) {
            EXPECT_EQ(memoryFlags, flagText(json(std::vector<int>(Flag::kCount, 0))));  // nothing set since the last wipe
        } else {
            const std::string* text = std::get_if<std::string>(&flags->second);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(*text, memoryFlags);
        }
        for (size_t i = 0; i < st["boxes"].size(); ++i)
            EXPECT_EQ(intOr("boxitem" + std::to_string(i), -1), st["boxes"][i].get<int>()) << "box " << i;
        for (const auto& [key, value] : disk.values) EXPECT_TRUE(SaveData::isKey(key)) << key;
    }

    const std::set<int>& reached() const { return reached_; }
    eng::Engine& engine() { return *engine_; }

private:
    void frame(std::vector<eng::PointerEvent> ev) { engine_->runFrame(kFrame, ev); }
    void tap(float px, float py) { frame({{eng::PointerEvent::Down, px, py}, {eng::PointerEvent::Up, px, py}}); }
    void click(const std::string& name) {
        if (eng::SceneObject o = engine_->world().find(name)) engine_->queueClick(o);
        frame({});
    }
    void record() {
        if (engine_->sceneName() != "gameScene") return;
        if (GamesceneController* g = GamesceneController::Find()) reached_.insert(g->currentPlace);
    }
    // The inventory's pictures are the item numbers there are.
    static int itemCount() {
        ItemController* inv = ItemController::Find();
        return inv && !inv->items.empty() ? static_cast<int>(inv->items.size()) : 13;
    }

    std::string save_;
    std::mt19937 rng_;
    std::unique_ptr<eng::Engine> engine_;
    std::set<int> reached_;
};

// The places of the game scene that have a place script, in list order.
std::vector<int> scriptedPlaces() {
    const std::string dir = fixture::tempDir();
    Player p(dir + "/probe.json", 1);
    std::vector<int> out;
    if (!p.start("gameScene")) return out;
    if (GamesceneController* g = GamesceneController::Find())
        for (size_t i = 0; i < g->places.size(); ++i)
            if (g->places[i] && g->places[i].get<Place>()) out.push_back(static_cast<int>(i));
    return out;
}

void play(Player& p, int actions, const std::string& label) {
    for (int i = 1; i <= actions; ++i) {
        if (!p.act()) return;
        if (i % kCheckEvery == 0 || i == actions) p.check(label + ", action " + std::to_string(i));
        if (testing::Test::HasFatalFailure()) return;
    }
}

TEST(Soak, RandomPlayKeepsTheGameAndItsSaveValid) {
    const int actions = actionsPerStart();
    const std::vector<int> scripted = scriptedPlaces();
    ASSERT_FALSE(scripted.empty());
    std::set<int> reached;
    int totalPlaces = 0;

    // A fresh start through the first scene and the title.
    {
        const std::string dir = fixture::tempDir();
        Player p(dir + "/save.json", 20261224);
        ASSERT_TRUE(p.start(""));
        play(p, actions, "fresh start");
        reached.insert(p.reached().begin(), p.reached().end());
        eng::takeCapturedLog();
    }
    // Saves at up to four places spread over the list, started in the game scene.
    std::vector<int> starts;
    for (size_t k = 0; k < 4 && k < scripted.size(); ++k) starts.push_back(scripted[k * scripted.size() / 4]);
    for (size_t k = 0; k < starts.size(); ++k) {
        const std::string dir = fixture::tempDir(), save = dir + "/save.json";
        std::ofstream(save) << json{{"currentPlace", starts[k]}}.dump();
        Player p(save, 7000 + static_cast<uint32_t>(k));
        ASSERT_TRUE(p.start("gameScene"));
        if (GamesceneController* g = GamesceneController::Find()) totalPlaces = static_cast<int>(g->places.size());
        p.check("start at place " + std::to_string(starts[k]));
        play(p, actions, "from place " + std::to_string(starts[k]));
        reached.insert(p.reached().begin(), p.reached().end());
        eng::takeCapturedLog();
    }
    std::printf("soak: %d actions from %zu starts reached %zu of %d places (%zu with a script)\n",
                actions * int(1 + starts.size()), 1 + starts.size(), reached.size(), totalPlaces, scripted.size());
    testing::Test::RecordProperty("placesReached", static_cast<int>(reached.size()));
    EXPECT_GE(reached.size(), 1u);
}

}  // namespace
