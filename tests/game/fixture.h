// A game scene built from a JSON text in a temporary assets folder, on the
// headless backend, with a save file of its own.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "save/Flags.h"
#include "save/SaveData.h"

#ifndef ASSETS_DIR
#define ASSETS_DIR "Assets"
#endif

namespace fixture {

using Scenes = std::vector<std::pair<std::string, std::string>>;

inline std::string tempDir() {
    std::string t = ::testing::TempDir() + "escape-XXXXXX";
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back(0);
    const char* d = ::mkdtemp(buf.data());
    return d ? d : "/tmp";
}

using Flags = std::vector<std::pair<int, int>>;  // index, value; the rest are 0

inline std::vector<int> flagArray(const Flags& set) {
    std::vector<int> f(Flag::kCount, 0);
    for (auto [i, v] : set) f[static_cast<size_t>(i)] = v;
    return f;
}

// The "placeFlag" text of a save with these flags, as the game writes it.
inline std::string flagText(const Flags& set) { return SaveData::flagText(flagArray(set)); }

// A save file in a new folder holding this game, as the game itself writes it.
inline std::string saveFile(int at, const Flags& flags, const std::vector<int>& boxes) {
    const std::string file = tempDir() + "/save.json";
    eng::PreferenceStore store(file);
    SaveData::write(store, at, flagArray(flags), boxes);
    store.commit();
    return file;
}

class Game {
public:
    // scenes: name -> JSON text. The Resources folder is the shipped game's.
    explicit Game(Scenes scenes, eng::Size screen = {540, 960},
                  std::string prefsFile = "")
        : dir_(tempDir()) {
        eng::setLogQuiet(true);
        std::string mk = "mkdir -p '" + dir_ + "/Scenes'";
        if (std::system(mk.c_str()) != 0) ADD_FAILURE() << "cannot make " << dir_;
        if (::symlink((std::string(ASSETS_DIR) + "/Resources").c_str(), (dir_ + "/Resources").c_str()) != 0)
            ADD_FAILURE() << "cannot link resources";
        std::string list = "{\"scenes\": [";
        for (size_t i = 0; i < scenes.size(); ++i) {
            std::ofstream(dir_ + "/Scenes/" + scenes[i].first + ".json") << scenes[i].second;
            list += (i ? ", \"" : "\"") + scenes[i].first + "\"";
        }
        std::ofstream(dir_ + "/Scenes/scenes.json") << list << "]}";
        prefs_ = prefsFile.empty() ? dir_ + "/save.json" : prefsFile;
        eng::EngineConfig cfg;
        cfg.assets = dir_;
        cfg.prefsFile = prefs_;
        engine_ = std::make_unique<eng::Engine>(cfg, eng::makeHeadlessBackend(screen));
    }
    ~Game() {
        engine_.reset();
        std::string rm = "rm -rf '" + dir_ + "'";
        if (std::system(rm.c_str()) != 0) {}
    }

    // Loads the scene now; fails the test with the loader's message otherwise.
    bool load(const std::string& name) {
        std::string err;
        bool ok = engine_->loadSceneNow(name, err);
        EXPECT_TRUE(ok) << err;
        return ok;
    }
    void frame(std::vector<eng::PointerEvent> ev = {}) { engine_->runFrame(1.0 / 60.0, ev); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void wait(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
    // A tap at a world point, through the real pointer path.
    void tapWorld(eng::Vec2 w) {
        eng::Vec2 p = engine_->camera().worldToScreen(w, engine_->backend().screenSize());
        frame({{eng::PointerEvent::Down, p.x, p.y}, {eng::PointerEvent::Up, p.x, p.y}});
    }
    void tapObject(const std::string& name) { tapWorld(eng::find(name).worldPosition()); }
    void click(const std::string& name) {
        engine_->queueClick(eng::find(name));
        frame();
    }

    eng::Engine& engine() { return *engine_; }
    const std::string& prefsFile() const { return prefs_; }
    // The save file as the next start reads it, once what was asked for is
    // committed, as the end of a frame does (tests call scripts between frames).
    eng::PreferenceStore saved() {
        engine_->prefs().commit();
        return eng::PreferenceStore(prefs_);
    }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_, prefs_;
    std::unique_ptr<eng::Engine> engine_;
};

// Runs a shell command; its standard output, and its exit status in `status`
// (-1 when it did not exit normally).
inline std::string runCommand(const std::string& cmd, int& status) {
    status = -1;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return "";
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = ::pclose(p);
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

#ifdef ESCAPE_BIN
// escape --validate on an assets folder: what it printed (with its warnings
// when `withWarnings`) and its exit status.
inline std::string runValidate(const std::string& assets, int& status, bool withWarnings = false) {
    return runCommand(std::string("'") + ESCAPE_BIN + "' --validate --assets '" + assets + "' " +
                          (withWarnings ? "2>&1" : "2>/dev/null"),
                      status);
}

// What one run of the real executable gave.
struct Run {
    int status = -1;
    std::vector<nlohmann::json> states;  // every `state` line, in order
    std::string err;
};

// escape --headless on the shipped assets with a save file and an automation
// script; `scene` starts it elsewhere than in the first scene.
inline Run runEscape(const std::string& save, const std::string& script, const std::string& scene = "") {
    std::string dir = tempDir();
    std::ofstream(dir + "/script.txt") << script;
    std::string cmd = std::string("'") + ESCAPE_BIN + "' --headless --assets '" + ASSETS_DIR + "' --prefs '" + save +
                      "' --script '" + dir + "/script.txt'" + (scene.empty() ? "" : " --scene " + scene) + " 2>'" +
                      dir + "/err.txt'";
    Run r;
    std::istringstream lines(runCommand(cmd, r.status));
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '{') r.states.push_back(nlohmann::json::parse(line, nullptr, false));
    std::ifstream e(dir + "/err.txt");
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    return r;
}
#endif

// A JSON file as a value (discarded when missing or broken).
inline nlohmann::json readJsonFile(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str(), nullptr, false);
}

// Lines logged since the last call.
inline std::vector<std::string> log() { return eng::takeCapturedLog(); }

}  // namespace fixture
