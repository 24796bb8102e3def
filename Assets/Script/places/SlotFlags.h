// Flags slot0..slot3 (save/Flags.h): what each of place16's four slots holds (piece + 1, 0 empty).
// place16 changes them; place2 and place12 draw them too. A value outside
// 0..4 (an edited save) reads as an empty slot, and each place that reads it
// says so once a game scene for each slot, not at every visit.
#pragma once

#include <set>
#include <string>

#include "engine/log.h"
#include "save/Flags.h"

class SlotFlags {
public:
    static constexpr int kFirst = Flag::slot0, kSlots = Flag::kSlots, kPieces = 4;

    // Slot k's flag as `place` read it (`raw`): 0..4, or 0 for a value outside.
    int checked(const std::string& place, int k, int raw) {
        if (raw >= 0 && raw <= kPieces) return raw;
        if (warned_.insert(k).second)
            eng::logWarning(place + ": slot flag " + std::to_string(kFirst + k) + " is " + std::to_string(raw) +
                            ", outside 0.." + std::to_string(kPieces) + ": the slot counts as empty");
        return 0;
    }

private:
    std::set<int> warned_;  // slots already said to be out of range
};
