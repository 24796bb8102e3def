// The browser build (Emscripten only): the page's canvas as the screen, the
// browser's animation frames as the main loop, localStorage under the save file.
#pragma once

#include <string>

#include "engine/backend.h"

namespace eng {

class Engine;

namespace web {

// Runs the engine on the browser's animation frames and returns at once: the
// browser owns the loop. A frame is asked for only when input arrived, the
// screen changed, or the engine has something due, so an idle tab costs
// nothing. When the page is hidden or left, the engine commits its saves at
// once (Engine::commitSaves, whose hook carries the save to localStorage).
void startLoop(Engine& e);
// Something outside the loop ran frames or changed state (the automation
// entry point): look again at what is due.
void wake();

// The save file lives in the in-memory file system at `file`; localStorage
// holds its text under `key`, and a value the store found unusable (moved to
// "<file>.corrupt") under "<key>.corrupt". restoreSave writes the stored text
// to `file` before the preference store reads it; mirrorSave copies what the
// store did since (saved, wiped, kept aside) back into localStorage, and tries
// again at its next call when localStorage refused.
void restoreSave(const std::string& file, const std::string& key);
void mirrorSave(const std::string& file, const std::string& key);

// A message on the page in place of the game (a broken build or scene).
void showFatal(const std::string& message);

}  // namespace web
}  // namespace eng
