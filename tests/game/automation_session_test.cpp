// The automation commands one line at a time (what the web page's
// escapeCommand runs) against a whole --script run, on the shipped game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

class ShippedGame {
public:
    // One folder for every game of a test, so their logs name the same save file.
    ShippedGame() {
        dir_ = std::filesystem::temp_directory_path() / ("escape-session-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        eng::setLogQuiet(true);
        eng::EngineConfig cfg;
        cfg.assets = ASSETS_DIR;
        cfg.prefsFile = (dir_ / "save.json").string();
        engine = std::make_unique<eng::Engine>(cfg, eng::makeHeadlessBackend({540, 960}));
        std::string error;
        const std::string first = engine->firstScene(error);
        EXPECT_TRUE(!first.empty() && engine->loadSceneNow(first, error)) << error;
    }
    ~ShippedGame() {
        engine.reset();
        eng::takeCapturedLog();
        eng::setLogQuiet(false);
        std::filesystem::remove_all(dir_);
    }
    std::unique_ptr<eng::Engine> engine;

private:
    std::filesystem::path dir_;
};

const std::vector<std::string> kScript = {
    "frames 2", "state", "# a comment", "", "click StartButton", "wait 1.5", "state", "tap 1 2 3", "state",
};

std::string wholeScript() {
    ShippedGame g;
    std::string text;
    for (const std::string& l : kScript) text += l + "\n";
    std::istringstream in(text);
    std::ostringstream out, err;
    EXPECT_EQ(app::runAutomation(*g.engine, in, out, err), 2);
    return out.str() + err.str();
}

TEST(AutomationSession, LineByLineIsTheWholeScriptUpToItsError) {
    const std::string whole = wholeScript();
    ShippedGame g;
    app::AutomationSession session(*g.engine);
    std::string joined;
    for (const std::string& l : kScript) joined += session.run(l);
    // --script stops at the bad line 8; the session printed the same up to there.
    ASSERT_NE(whole.find("escape: script line 8: tap wants X Y\n"), std::string::npos) << whole;
    EXPECT_EQ(joined.substr(0, whole.size()), whole);
    // and goes on: the line after it is line 9 and runs.
    const std::string after = joined.substr(whole.size());
    EXPECT_EQ(nlohmann::json::parse(after)["scene"], "gameScene");
}

TEST(AutomationSession, SeveralLinesInOneCallCountEach) {
    ShippedGame g;
    app::AutomationSession session(*g.engine);
    EXPECT_EQ(session.run("frames 1\n\nframes 1"), "");
    EXPECT_EQ(session.run("nonsense\n"), "escape: script line 4: unknown command 'nonsense'\n");
    EXPECT_EQ(session.run(""), "");  // an empty line, like one in a script
    EXPECT_EQ(session.run("state 1"), "escape: script line 6: state takes no arguments\n");
}

// The rect in `state` is where the button really is: a plain tap at its
// centre goes through the pointer path and starts the game.
TEST(AutomationSession, ButtonRectInStateIsWhereATapHitsIt) {
    ShippedGame g;
    app::AutomationSession session(*g.engine);
    nlohmann::json st = nlohmann::json::parse(session.run("frames 2\nstate"));
    const auto& r = st["buttons"]["StartButton"]["rect"];
    ASSERT_EQ(r.size(), 4u);
    const double x = r[0].get<double>() + r[2].get<double>() / 2, y = r[1].get<double>() + r[3].get<double>() / 2;
    EXPECT_EQ(session.run("tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1.5"), "");
    EXPECT_EQ(nlohmann::json::parse(session.run("state"))["scene"], "gameScene");
}

}  // namespace
