// How a player enters each code lock's answer: which tap areas are code input
// and the taps that enter the answer the scene gives the lock. This is the
// game's own knowledge of its locks, written down once for the search; the
// tap areas by the names the scripts use (places/PlaceNames.h, made with the
// scene) and the safe's turns from places/SafeWheels.h, as place25 has them.
#pragma once

#include <functional>
#include <vector>

class Place;

namespace solver {

struct Lock {
    int place;
    // Tap area i is code input while the own flag is ownFlag.
    std::function<bool(int i, int ownFlag)> isInput;
    // The tap sequences that enter an answer of the lock as its fields stand (one per input stage).
    std::function<std::vector<std::vector<int>>(const Place&)> entries;
};

const Lock* lockOf(int place);

}  // namespace solver
