// The WAV decoder on arbitrary bytes: never a crash, never a clip beyond the
// length limit, and the samples match the length.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    eng::SoundClipData clip;
    std::string why;
    if (eng::ResourceStore::decodeWav(bytes, clip, &why)) {
        if (clip.channels <= 0 || clip.sampleRate <= 0 || clip.seconds < 0 ||
            clip.seconds > eng::ResourceStore::kMaxClipSeconds || clip.pcm.size() % size_t(clip.channels) != 0 ||
            std::fabs(double(clip.pcm.size() / size_t(clip.channels)) / clip.sampleRate - clip.seconds) > 1e-6)
            std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    return 0;
}
