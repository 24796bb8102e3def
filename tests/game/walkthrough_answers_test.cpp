// The walkthrough keys in every code lock's answer as answers.h has it (the
// answers the content tool writes into the scene and puts into the hints): a
// changed answer cannot leave the walkthrough, nor the hints, saying another.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/answers.h"
#include "places/SafeWheels.h"
#include "walkthrough_driver.h"

namespace {

using walkthrough::Line;

// One lock's entry: its place, what its taps are called, and how they add up.
enum class Entry { Sequence, Wheels, SafeButtons, Knob, Slots };
struct Lock {
    int place;
    std::string tap;  // "p31_key": p31_key1, p31_key2, ...
    Entry how;
    int values;  // Wheels: the values of a wheel
    const std::vector<int>& answer;
};

// What the walkthrough keys into each lock, its taps in order. A tap with an
// item held (`item N` before it) uses the item and keys nothing in, but on the
// slot board, where it puts piece N into the slot.
std::vector<int> keyedIn(const Lock& lock, const std::vector<Line>& steps) {
    std::vector<int> in;
    if (lock.how == Entry::Wheels || lock.how == Entry::SafeButtons || lock.how == Entry::Slots)
        in.assign(lock.how == Entry::SafeButtons ? safewheels::kWheels : lock.answer.size(), 0);
    int at = -1, held = -1;
    for (const Line& l : steps) {
        const std::vector<std::string>& w = l.words;
        if (w[0] == "at" && w.size() > 1) at = std::stoi(w[1]);
        if (w[0] == "item" && w.size() > 1) {
            held = std::stoi(w[1]);
            continue;
        }
        if (w[0] != "tap" || w.size() < 2) continue;
        const int item = held;
        held = -1;
        if (at != lock.place || w[1].rfind(lock.tap, 0) != 0) continue;
        const std::string rest = w[1].substr(lock.tap.size());
        int times = 1;
        if (w.size() > 2 && w[2].size() > 1 && w[2][0] == 'x') times = std::stoi(w[2].substr(1));
        if (lock.how == Entry::Knob) {
            if (rest != "left" && rest != "right") continue;
            for (int t = 0; t < times; ++t) in.push_back(rest == "left" ? 1 : 2);
            continue;
        }
        if (rest.empty() || rest.find_first_not_of("0123456789") != std::string::npos) continue;
        const int n = std::stoi(rest);
        switch (lock.how) {
            case Entry::Sequence:
                if (item < 0)
                    for (int t = 0; t < times; ++t) in.push_back(n);
                break;
            case Entry::Wheels:
                if (n >= 0 && n < static_cast<int>(in.size()))
                    in[static_cast<size_t>(n)] = (in[static_cast<size_t>(n)] + times) % lock.values;
                break;
            case Entry::SafeButtons:  // buttons 1..3, each turning every wheel
                for (int t = 0; t < times && n >= 1 && n <= safewheels::kButtons; ++t)
                    for (int k = 0; k < safewheels::kWheels; ++k)
                        in[static_cast<size_t>(k)] = safewheels::turned(in[static_cast<size_t>(k)], n - 1, k);
                break;
            case Entry::Slots:
                if (item >= 0 && n >= 0 && n < static_cast<int>(in.size())) in[static_cast<size_t>(n)] = item + 1;
                break;
            case Entry::Knob: break;
        }
    }
    return in;
}

TEST(WalkthroughAnswers, EveryCodeLockIsKeyedInAsAnswersHasIt) {
    using namespace content;
    const std::vector<Lock> locks = {
        {8, "p8_wheel", Entry::Wheels, 26, kAns8},
        {21, "p21_wheel", Entry::Wheels, 10, kAns21},
        {25, "p25_button", Entry::SafeButtons, 0, kAns25},
        {11, "p11_", Entry::Knob, 0, kAns11},
        {10, "p10_key", Entry::Sequence, 0, kAns10},
        {10, "p10_panel", Entry::Sequence, 0, kPanel10},
        {16, "p16_slot", Entry::Slots, 0, kAns16},
        {31, "p31_key", Entry::Sequence, 0, kAns31},
        {34, "p34_key", Entry::Sequence, 0, kAns34},
    };
    const std::vector<Line> steps = walkthrough::readSteps(std::string(TESTS_DIR) + "/game/walkthrough.txt");
    ASSERT_GT(steps.size(), 10u) << "walkthrough.txt has no steps";
    for (const Lock& lock : locks)
        EXPECT_EQ(keyedIn(lock, steps), lock.answer)
            << "walkthrough.txt at " << lock.place << ", the taps " << lock.tap << "*";
}

// The reading itself: a few steps as the walkthrough writes them, each lock's
// way of adding up its taps (a tap with an item held keys nothing in).
TEST(WalkthroughAnswers, TheStepsAddUpAsTheLocksTakeThem) {
    auto steps = [](std::vector<std::vector<std::string>> lines) {
        std::vector<Line> out;
        for (auto& w : lines) out.push_back({static_cast<int>(out.size()) + 1, w});
        return out;
    };
    const std::vector<int> wheels = {2, 0, 9}, safe = {1, 3, 3}, knob = {1, 1, 2}, keys = {2, 1}, slots = {0, 4};
    EXPECT_EQ(keyedIn({21, "p21_wheel", Entry::Wheels, 10, wheels},
                      steps({{"at", "21"}, {"tap", "p21_wheel0", "x2"}, {"tap", "p21_wheel2", "x19"}})),
              wheels);
    EXPECT_EQ(keyedIn({25, "p25_button", Entry::SafeButtons, 0, safe}, steps({{"at", "25"}, {"tap", "p25_button1"}})),
              safe);
    EXPECT_EQ(keyedIn({11, "p11_", Entry::Knob, 0, knob},
                      steps({{"at", "11"}, {"tap", "p11_left", "x2"}, {"tap", "p11_right"}, {"tap", "p11_back"}})),
              knob);
    EXPECT_EQ(keyedIn({31, "p31_key", Entry::Sequence, 0, keys},
                      steps({{"at", "31"}, {"item", "4"}, {"tap", "p31_key2"}, {"tap", "p31_key2"}, {"tap", "p31_key1"},
                             {"at", "32"}, {"tap", "p31_key1"}})),
              keys);
    EXPECT_EQ(keyedIn({16, "p16_slot", Entry::Slots, 0, slots},
                      steps({{"at", "16"}, {"item", "3"}, {"tap", "p16_slot1"}, {"tap", "p16_slot0"}})),
              slots);
}

}  // namespace
