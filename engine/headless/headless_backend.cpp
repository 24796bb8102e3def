// No window, no audio device: the clock is the engine's frame clock, and a
// voice "plays" for exactly its clip's length on that clock.
#include <memory>

#include "engine/backend.h"
#include "engine/render.h"
#include "engine/silent_audio.h"

namespace eng {

namespace {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Size s) : size_(s), audio_(makeSilentAudio()) {}
    const char* name() const override { return "headless"; }
    Size screenSize() const override { return size_; }
    double now() const override { return 0; }
    BackendEvents poll(double) override { return {}; }
    void present(const Framebuffer&) override {}
    AudioBackend& audio() override { return *audio_; }
    bool headless() const override { return true; }
    bool fullscreen() const override { return fullscreen_; }
    void setFullscreen(bool on) override { fullscreen_ = on; }

private:
    Size size_;
    bool fullscreen_ = false;
    std::unique_ptr<AudioBackend> audio_;
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend(Size screen) { return std::make_unique<HeadlessBackend>(screen); }

}  // namespace eng
