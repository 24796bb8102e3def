// The whole game, played through the real executable in headless mode from a
// fresh save to the clear screen and back to the title, knowing only the
// automation contract. The steps are data (walkthrough.txt, beside this file),
// which is also the solution a person can read. At its "restart" step, halfway
// through, the process is killed (SIGKILL) and started again on the same save
// file: the game must resume exactly where it was. Its "hint" steps open the
// hint control and check that the hint shown is the one for the step the
// walkthrough takes next; at the clear screen each counts once.
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixture.h"
#include "walkthrough_driver.h"

namespace {

using nlohmann::json;
using namespace walkthrough;

TEST(Walkthrough, FreshStartToTheClearScreenWithAKillHalfway) {
    const std::vector<Line> steps = readSteps(std::string(TESTS_DIR) + "/game/walkthrough.txt");
    ASSERT_GT(steps.size(), 10u);
    const std::string dir = fixture::tempDir();
    const std::string save = dir + "/save.json", err = dir + "/err.txt";

    auto player = std::make_unique<Player>(save, err);
    ASSERT_TRUE(player->running());
    json st = enterGame(*player);
    ASSERT_EQ(st["scene"], "gameScene");
    int restarts = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (isRestart(steps[i])) {
            json before = player->state();
            player->kill();
            player = std::make_unique<Player>(save, err);
            json after = enterGame(*player);
            ASSERT_EQ(progress(after), progress(before)) << "resumed differently after the kill at line "
                                                         << steps[i].no;
            ++restarts;
            continue;
        }
        std::string wrong = play(*player, steps[i]);
        ASSERT_EQ(wrong, "") << "walkthrough.txt line " << steps[i].no;
        if (steps[i].words[0] == "cleared") {
            // Every hint it opened counts, across the kill, once each.
            std::set<std::string> hints;
            size_t answers = 0;
            for (const Line& l : steps)
                if (l.words[0] == "hint") {
                    hints.insert(l.words[1]);
                    answers += l.words.size() == 3;
                }
            st = player->state();
            EXPECT_EQ(st["hint"]["nudges"], hints.size()) << st["hint"].dump();
            EXPECT_EQ(st["hint"]["answers"], answers) << st["hint"].dump();
        }
    }
    EXPECT_EQ(restarts, 1) << "walkthrough.txt kills the game once, halfway";
    st = player->state();
    EXPECT_EQ(st["scene"], "title") << "the clear screen leads back to the title";
    EXPECT_EQ(player->quit(), 0);
    // The end of the game wipes the save: no file, or one holding nothing but its version.
    std::ifstream left(save);
    std::stringstream text;
    text << left.rdbuf();
    json saved = json::parse(text.str(), nullptr, false);
    if (saved.is_object()) saved.erase("saveVersion");
    EXPECT_TRUE(!left.good() || (saved.is_object() && saved.empty())) << text.str();
}

// The rules do not change with the language: one game process plays the whole
// walkthrough once in each language, switched on the title between the games
// (the end of a game wipes its progress, never the language chosen).
TEST(Walkthrough, EveryLanguagePlaysTheSameGame) {
    std::vector<Line> steps;
    for (const Line& l : readSteps(std::string(TESTS_DIR) + "/game/walkthrough.txt"))
        if (!isRestart(l)) steps.push_back(l);
    const std::string dir = fixture::tempDir();
    Player player(dir + "/save.json", dir + "/err.txt");
    ASSERT_TRUE(player.running());
    // (English is the walkthrough above.)
    for (const char* code : {"ja", "zh", "ko", "es"}) {
        SCOPED_TRACE(code);
        player.send("frames 2");
        json st = player.state();
        ASSERT_EQ(st["scene"], "title");
        for (int i = 0; i < 5 && st["language"] != code; ++i) {
            player.send("click LanguageButton");
            st = player.state();
        }
        ASSERT_EQ(st["language"], code);
        st = enterGame(player);
        ASSERT_EQ(st["scene"], "gameScene");
        ASSERT_EQ(st["language"], code);
        for (const Line& l : steps) ASSERT_EQ(play(player, l), "") << "walkthrough.txt line " << l.no;
        st = player.state();
        EXPECT_EQ(st["scene"], "title") << "the clear screen leads back to the title";
        EXPECT_EQ(st["language"], code) << "the end of the game keeps the language";
    }
    EXPECT_EQ(player.quit(), 0);
}

}  // namespace
