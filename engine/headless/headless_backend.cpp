// No window, no audio device: the clock is the engine's frame clock, and a
// voice "plays" for exactly its clip's length on that clock.
#include <cmath>
#include <vector>

#include "engine/backend.h"
#include "engine/render.h"

namespace eng {

namespace {

class SilentAudio : public AudioBackend {
public:
    int createVoice() override {
        for (size_t i = 0; i < voices_.size(); ++i)
            if (!voices_[i].used) {
                voices_[i] = Voice{};
                voices_[i].used = true;
                return static_cast<int>(i);
            }
        voices_.push_back(Voice{});
        voices_.back().used = true;
        return static_cast<int>(voices_.size() - 1);
    }
    void destroyVoice(int v) override {
        if (Voice* p = at(v)) *p = Voice{};
    }
    void play(int v, const Clip& clip, bool loop) override {
        if (Voice* p = at(v)) {
            p->playing = true;
            p->loop = loop;
            p->length = clip.seconds();
            p->start = now_;
        }
    }
    void stop(int v) override {
        if (Voice* p = at(v)) p->playing = false;
    }
    void pause(int v) override {
        if (Voice* p = at(v)) p->playing = false;
    }
    bool isPlaying(int v) const override {
        const Voice* p = v >= 0 && v < static_cast<int>(voices_.size()) ? &voices_[v] : nullptr;
        if (!p || !p->playing) return false;
        return p->loop || now_ - p->start < p->length - 1e-9;
    }
    void setLoop(int v, bool loop) override {
        if (Voice* p = at(v)) p->loop = loop;
    }
    void setVolume(int, float) override {}
    void advance(double now) override { now_ = now; }

private:
    struct Voice {
        bool used = false, playing = false, loop = false;
        double start = 0, length = 0;
    };
    Voice* at(int v) { return v >= 0 && v < static_cast<int>(voices_.size()) ? &voices_[v] : nullptr; }
    std::vector<Voice> voices_;
    double now_ = 0;
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Size s) : size_(s) {}
    const char* name() const override { return "headless"; }
    Size screenSize() const override { return size_; }
    double now() const override { return 0; }
    BackendEvents poll(double) override { return {}; }
    void present(const Framebuffer&) override {}
    AudioBackend& audio() override { return audio_; }
    bool headless() const override { return true; }

private:
    Size size_;
    SilentAudio audio_;
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend(Size screen) { return std::make_unique<HeadlessBackend>(screen); }

}  // namespace eng
