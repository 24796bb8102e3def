// Scene files: JSON descriptions of objects, their components and the public
// fields of their scripts.
//
//   { "objects": [
//       { "id": "door", "name": "TapDoor", "parent": "room", "active": true,
//         "position": [0, 120], "rotation": 0,
//         "components": [
//           { "type": "BoxCollider", "size": [200, 300], "offset": [0, 0] },
//           { "type": "SpriteDisplay", "sprite": "roomBG/place1/place1diff0", "size": [640, 960], "order": 1 },
//           { "type": "UIRect", "anchor": [0.5, 1], "offset": [0, -60], "size": [120, 120], "order": 0 },
//           { "type": "UIImage", "sprite": "ui/box", "tint": [255, 255, 255, 255] },
//           { "type": "UIButton", "interactable": true, "enabled": true,
//             "onClick": [ { "target": "items", "script": "ItemController",
//                            "call": "checkItemboxStatus", "arg": 0 } ],
//             "keys": ["back"] },
//           { "type": "AudioChannel", "clip": "se/button", "loop": false, "volume": 1 },
//           { "type": "Animator" },
//           { "type": "place1", "fields": { "placeNo": 1, "tapAreas": ["door"] } } ] } ] }
//
// Object and script references name object ids; a script reference takes the
// first script of the field's class on that object. Sprites and clips are
// resource paths. A button's "keys" lists the key actions that click it (only
// "back": Escape, Backspace, the phone's back key). "arg" is an integer, a float (written with a point) or a string.
// A problem names the file, the object, the field and what was wrong, and the
// load leaves nothing behind.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/script.h"

namespace eng {

// A scene file (and the list of scenes) is read up to this size: the game's
// largest is 82 KB; a file that never ends is refused here, not read whole.
constexpr size_t kSceneMaxFileBytes = 16u << 20;

// Scenes need a handful of levels; a file nested deeper is refused where it
// goes too deep, before it becomes a tree.
constexpr int kSceneMaxDepth = 64;

// A scene's objects, and any list in it (a script's places, items or boxes, a
// component list, click bindings): the game's scenes have 445 objects and
// lists of at most 42 entries. A longer one is refused, named once, while the
// file is parsed: the game's start goes over such lists, some of them for each
// entry, so their length is what keeps it quick.
constexpr long kSceneMaxObjects = 4096;
constexpr long kSceneMaxListEntries = 1024;

struct SceneLoadResult {
    bool ok = false;
    std::string error;                 // "file: object 'x': field 'y': problem"
    std::vector<SceneObject> objects;   // in file order
    std::vector<Script*> scripts;      // in file order, for onCreate
};

// Parses and builds a scene from JSON text. On failure every object it made is
// destroyed at once.
SceneLoadResult buildScene(const std::string& fileLabel, const std::string& jsonText);
SceneLoadResult loadSceneFile(const std::string& path);

}  // namespace eng
