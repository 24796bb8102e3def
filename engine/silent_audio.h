// Audio without a device: voices keep time on the engine's frame clock, so a
// channel "plays" for exactly its clip's length and scripts that wait for a
// sound to end behave as they would with sound. The headless backend uses it,
// and the SDL backend falls back to it when no audio device opens.
#pragma once

#include <memory>

#include "engine/backend.h"

namespace eng {

std::unique_ptr<AudioBackend> makeSilentAudio();

}  // namespace eng
