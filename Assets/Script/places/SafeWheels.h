// The safe's coupled wheels (place25): three wheels 0..7 that only three
// buttons turn, each button all three wheels by its own amounts. The place,
// its --validate check and the dead-end proof's way of keying an answer in all
// read the turns from here.
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace safewheels {

constexpr int kWheels = 3, kButtons = 3, kValues = 8;
// What button b adds to wheels 0, 1, 2 (modulo 8).
constexpr int kTurns[kButtons][kWheels] = {{1, 3, 3}, {2, 1, 2}, {1, 1, 1}};

// Wheel w after button b from value v.
constexpr int turned(int v, int b, int w) { return ((v + kTurns[b][w]) % kValues + kValues) % kValues; }

// How often to press each button, from all wheels at 0, to show `wheels`
// (the fewest presses of button 0 first, then of button 1); none when no
// presses show it. Presses commute and eight of one turn nothing, so 0..7 of
// each is every position the buttons reach.
inline std::optional<std::array<int, kButtons>> pressesShowing(const std::vector<int>& wheels) {
    if (wheels.size() != kWheels) return std::nullopt;
    for (int a = 0; a < kValues; ++a)
        for (int b = 0; b < kValues; ++b)
            for (int c = 0; c < kValues; ++c) {
                bool ok = true;
                for (int w = 0; w < kWheels; ++w)
                    ok = ok && (a * kTurns[0][w] + b * kTurns[1][w] + c * kTurns[2][w]) % kValues ==
                                   (wheels[static_cast<size_t>(w)] % kValues + kValues) % kValues;
                if (ok) return std::array<int, kButtons>{a, b, c};
            }
    return std::nullopt;
}

}  // namespace safewheels
