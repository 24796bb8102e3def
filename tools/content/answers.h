// The answers of the code locks, and the keys' looks: the locks, the views
// that draw their clues, the hint texts (answer_words.cpp puts them into each
// language's words), the README's table and the game's tests all read them
// from here. Plain data only, so that the tests can include it too.
#pragma once

#include <vector>

namespace content {

// letter wheels, value v shows the letter A+v
inline const std::vector<int> kAns8 = {14, 22, 11};
// digit wheels
inline const std::vector<int> kAns21 = {3, 8, 1, 5};
// coupled wheels 0..7, turned only by the three buttons (places/SafeWheels.h)
inline const std::vector<int> kAns25 = {5, 2, 7};
// the knob's turns: 1 left (counter-clockwise), 2 right
inline const std::vector<int> kAns11 = {1, 1, 2, 1, 2, 2, 2, 1, 1, 2, 1, 2, 2};
// the cabinet keypad's keys 1..4 (palette.h: kKeyColorName10)
inline const std::vector<int> kAns10 = {2, 4, 1, 3, 3, 1};
// the panel board's panels 1..12, in rows of kPanelColumns10 from the top left
inline const std::vector<int> kPanel10 = {7, 2, 12};
inline constexpr int kPanelColumns10 = 4, kPanelRows10 = 3;
// per slot (0 top left, 1 top right, 2 bottom left, 3 bottom right) its piece + 1
// (items 0..3: the round, triangle, square and star pieces)
inline const std::vector<int> kAns16 = {4, 1, 3, 2};
// the red box's keys: key b has b stripes
inline const std::vector<int> kAns31 = {1, 3, 2, 2, 3, 1, 2};
// the cannon's keys 1..4
inline const std::vector<int> kAns34 = {3, 1, 4, 2};

// The cannon's key symbols (symbol() in things.h: 0 moon, 1 sun, 2 star,
// 3 cloud); the cabinet keypad's colours and marks are in palette.h.
inline constexpr int kKeySymbol34[4] = {0, 1, 2, 3};
inline constexpr const char* kSymbolName[4] = {"moon", "sun", "star", "cloud"};

// Every code lock: the name a text puts its answer in by ("{place21}",
// answer_words.h), what it is, its answer, and its clue and where that is.
struct LockAnswer {
    const char* name;
    const char* lock;
    const std::vector<int>* answer;
    const char* clue;
    const char* where;
};
inline const std::vector<LockAnswer>& lockAnswers() {
    static const std::vector<LockAnswer> locks = {
        {"place8", "place8, letter wheels (value v shows letter A+v)", &kAns8,
         "the card with the letters in the casket; the owl picture in the other variant; the panel's note",
         "place9 (place9diff0, diff1), place35"},
        {"place21", "place21, digit wheels", &kAns21, "the letter: dots in four boxes", "place23 (overlay 0)"},
        {"place25", "place25, coupled wheels 0..7 (wheel 0 + wheel 2 even: reachable)", &kAns25,
         "the photo of the safe; the plates over the buttons give each one's turns of the three wheels",
         "place5; place25"},
        {"place11", "place11, knob (1 = left arrow, counter-clockwise)", &kAns11,
         "turn arrows scratched in the hatch, one a turn", "place40"},
        {"place10", "place10 keypad (keys 1..4 red diamond, blue cross, green ring, yellow heart)", &kAns10,
         "coloured dots, one a key press, each with its key's mark", "place6 (behind the painting)"},
        {"panel10", "place10 panels (1..12, rows of 4)", &kPanel10,
         "the grid of the panels, those to press numbered in their order", "place17 and place18 (under the board)"},
        {"place16", "place16 slots (piece + 1)", &kAns16, "the card under the board", "place16 (sprite 16)"},
        {"place31", "place31 keys (key b has b stripes)", &kAns31, "flags with stripes, one a key press",
         "place41 (outside the window)"},
        {"place34", "place34 keys (moon, sun, star, cloud)", &kAns34, "the painting: the symbols in their order",
         "place12, place14"},
    };
    return locks;
}

}  // namespace content
