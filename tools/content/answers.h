// The answers of the code locks, and the keys' looks: the locks and the views
// that draw their clues both read them from here.
#pragma once

#include <vector>

#include "things.h"

namespace content {

// ---- the answers of the code locks, and where their clues are drawn
// place8  letters O W L          clue: place9 (left cupboard of the hole)
// place21 digits 3 8 1 5         clue: place23 (the letter on the chest)
// place25 wheels 5 2 7           clue: place5 (the photo on the side table)
// place11 knob, 13 turns         clue: place40 (inside the wall hatch)
// place10 keys 2 4 1 3 3 1       clue: place6 (behind the painting)
// place10 panels 7 2 12          clue: place17 (under the slot board)
// place16 star, circle, square, triangle   clue: the card under the board (place16)
// place31 keys 1 3 2 2 3 1 2     clue: place41 (the flags outside the window)
// place34 star moon cloud sun    clue: the painting (places 12 and 14)
inline const std::vector<int> kAns8 = {14, 22, 11};
inline const std::vector<int> kAns21 = {3, 8, 1, 5};
inline const std::vector<int> kAns25 = {5, 2, 7};
inline const std::vector<int> kAns11 = {1, 1, 2, 1, 2, 2, 2, 1, 1, 2, 1, 2, 2};
inline const std::vector<int> kAns10 = {2, 4, 1, 3, 3, 1};
inline const std::vector<int> kPanel10 = {7, 2, 12};
inline const std::vector<int> kAns16 = {4, 1, 3, 2};
inline const std::vector<int> kAns31 = {1, 3, 2, 2, 3, 1, 2};
inline const std::vector<int> kAns34 = {3, 1, 4, 2};

// The cannon's key symbols; the cabinet keypad's colours and marks are in palette.h.
inline constexpr int kKeySymbol34[4] = {0, 1, 2, 3};  // moon, sun, star, cloud

}  // namespace content
