// The scene files, made from the same description as the pictures.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "desc.h"

namespace content {

// Writes Scenes/scenes.json, init.json, title.json and gameScene.json under
// `scenesDir`. Places in `scripted` get their place script with its fields;
// the others only their objects.
bool writeScenes(const std::string& scenesDir, const std::vector<Place>& places, const std::set<int>& scripted);

}  // namespace content
