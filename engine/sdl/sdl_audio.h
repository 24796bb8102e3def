// The SDL backend's sound: SDL2_mixer, loaded once the first frame is up, one
// mixer channel per voice, the device parked while nothing is audible, and
// silence (said once) when there is no device. Only engine/sdl uses it.
#pragma once

#include <memory>

#include "engine/backend.h"

namespace eng {

class SdlAudio : public AudioBackend {
public:
    // Opens the device (the first frame is up); the first sound opens it
    // sooner. Voices made before keep their volume and loop.
    virtual void openNow() = 0;
    // Every poll of the loop; `idle`: it is about to wait with no deadline.
    virtual void atPoll(bool idle, double now) = 0;
};

// Opens nothing yet.
std::unique_ptr<SdlAudio> makeSdlAudio();

}  // namespace eng
