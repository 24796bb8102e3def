/*
 * Voices are slots in a vector, and a slot's index is the handle callers hold. Nothing counts
 * down: play stamps the voice with now_, and running compares that stamp with the current now_ and
 * the clip length. Time moves only through advance, so two queries between advances see the same
 * clock. Handles that are out of range or freed are ignored through get.
 */
#include "engine/silent_audio.h"

#include <cmath>
#include <vector>

namespace eng {

namespace {

class SilentAudio final : public AudioBackend {
public:
    int createVoice() override {
        // The lowest free slot is reused first, so a handle kept after destroyVoice can later name
        // another voice.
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
    void destroyVoice(int voice) override {
        if (Voice* v = get(voice)) *v = Voice{};
    }
    void play(int voice, const SoundClip& clip, bool loop) override {
        Voice* v = get(voice);
        if (!v) return;
        v->loop = loop;
        // A clip that tests false leaves the voice stopped, even with loop set.
        v->playing = static_cast<bool>(clip);
        v->paused = false;
        v->start = now_;
        v->length = clip.seconds();
    }
    void stop(int voice) override {
        if (Voice* v = get(voice)) v->playing = false;
    }
    void pause(int voice) override {
        Voice* v = get(voice);
        if (v && running(*v)) v->paused = true;
    }
    bool isPlaying(int voice) const override {
        const Voice* v = get(voice);
        return v && running(*v) && !v->paused;
    }
    // With start 10, length 2 and now_ 15, fmod gives 1, so start becomes 14 and the voice ends at
    // 16.
    void setLoop(int voice, bool loop) override {
        Voice* v = get(voice);
        if (!v) return;
        // Looping off lets the pass that is playing finish, as the mixer does.
        if (v->loop && !loop && running(*v) && v->length > 0)
            v->start = now_ - std::fmod(now_ - v->start, v->length);
        // Stored last, since the test above needs the old value.
        v->loop = loop;
    }
    void setVolume(int, float) override {}
    void advance(double now) override { now_ = now; }

private:
    struct Voice {
        bool used = false, loop = false, playing = false, paused = false;
        double start = 0, length = 0;
    };
    // The small slack keeps a clip of N frames from reading as playing on the
    // frame its time is up, when frame times add up a rounding error short.
    bool running(const Voice& v) const { return v.playing && (v.loop || now_ - v.start < v.length - 1e-9); }
    // The pointer holds only until createVoice grows the vector.
    Voice* get(int voice) {
        return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[voice].used ? &voices_[voice] : nullptr;
    }
    const Voice* get(int voice) const { return const_cast<SilentAudio*>(this)->get(voice); }

    std::vector<Voice> voices_;
    double now_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentAudio() { return std::make_unique<SilentAudio>(); }

}  // namespace eng
