// Looking into the running game from outside its scripts: the game's half of
// the automation `state`, the tap areas of the current place and where they
// lie on the screen, and the --validate checks of every scene. Used by the
// program (app/), the dead-end proof (tools/solver) and the tests.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace inspect {

// The automation `state`'s game fields (place, flags, boxes, SEs, hints...),
// added to `state`: read from whatever game scripts are loaded.
void addGameState(nlohmann::json& state);
// Tap area `index` of the current place, or none with `why` set.
eng::SceneObject currentTapArea(int index, std::string& why);
// Where a tap area's collider lies on the screen, in window pixels (none: empty).
eng::RectF tapAreaScreenRect(const eng::SceneObject& tapArea);

// --validate: every scene of the build order, built and checked; problems printed.
int validateScenes(eng::Engine& e, std::ostream& out);
// Part of it, for a scene with places: tap areas over drawn art, clear of the
// controls in the default layout.
void checkTapAreas(const std::vector<eng::SceneObject>& objects, std::vector<std::string>& problems);
// --validate: every button and tap area is a fingertip's target (66 pixels on
// its short side in the 540x960 layout), and neighbours shown together do not
// overlap unless one lies inside the other (target_check.cpp).
void checkTargets(const std::vector<eng::SceneObject>& objects, std::vector<std::string>& problems);
// Part of it, for every scene: positions, sizes, offsets and anchors finite and
// within reach of the screen.
void checkGeometry(const std::vector<eng::SceneObject>& objects, std::vector<std::string>& problems);

}  // namespace inspect
