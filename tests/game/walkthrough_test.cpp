// The whole game, played through the real executable in headless mode from a
// fresh save to the clear screen and back to the title, knowing only the
// automation contract. The steps are data (walkthrough.txt, beside this file),
// which is also the solution a person can read. At its "restart" step, halfway
// through, the process is killed (SIGKILL) and started again on the same save
// file: the game must resume exactly where it was.
#include <fstream>
#include <memory>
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
    }
    EXPECT_EQ(restarts, 1) << "walkthrough.txt kills the game once, halfway";
    st = player->state();
    EXPECT_EQ(st["scene"], "title") << "the clear screen leads back to the title";
    EXPECT_EQ(player->quit(), 0);
    // The end of the game wipes the save: no file, or one holding nothing.
    std::ifstream left(save);
    std::stringstream text;
    text << left.rdbuf();
    json saved = json::parse(text.str(), nullptr, false);
    EXPECT_TRUE(!left.good() || (saved.is_object() && saved.empty())) << text.str();
}

}  // namespace
