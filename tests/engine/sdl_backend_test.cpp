// The SDL backend itself, on SDL's dummy video and audio drivers (no display,
// no sound card). The dummy audio device consumes sound at the real rate, so
// these tests wait on the wall clock for what the mixer does; each wait is
// bounded and asks only whether something happened, never how fast.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/backend.h"
#include "engine/log.h"
#include "engine/silent_audio.h"

namespace {

struct SdlBackendTest : testing::Test {
    void SetUp() override {
        eng::setLogQuiet(true);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend = eng::makeSdlBackend({108, 192}, "test");
        if (!backend) GTEST_SKIP() << "SDL cannot start with its dummy drivers here";
    }
    void TearDown() override { backend.reset(); }

    // A tone of the given length, as decoded samples (16-bit stereo, 44.1 kHz).
    static eng::SoundClip tone(double seconds) {
        auto d = std::make_shared<eng::SoundClipData>();
        d->path = d->name = "tone";
        d->sampleRate = 44100;
        d->channels = 2;
        d->seconds = seconds;
        const int frames = static_cast<int>(seconds * d->sampleRate);
        for (int i = 0; i < frames; ++i) {
            auto v = static_cast<int16_t>(8000 * std::sin(i * 0.05));
            d->pcm.push_back(v);
            d->pcm.push_back(v);
        }
        return eng::SoundClip(d);
    }

    // Runs the backend's frame work until `done` holds or `limit` seconds pass.
    template <class F>
    bool within(double limit, F done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (std::chrono::steady_clock::now() < end) {
            backend->audio().advance(backend->now());
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // True when the voice keeps playing through `seconds` of wall clock.
    bool playsThrough(int voice, double seconds) { return !within(seconds, [&] { return !audio().isPlaying(voice); }); }

    eng::AudioBackend& audio() { return backend->audio(); }
    std::unique_ptr<eng::Backend> backend;
};

// Looping switched off while a looping clip plays: the current pass ends and
// the clip stops (a fade after a loop plays once).
TEST_F(SdlBackendTest, LoopOffWhilePlayingEndsAfterThePass) {
    int v = audio().createVoice();
    ASSERT_GE(v, 0);
    audio().play(v, tone(0.05), true);
    EXPECT_TRUE(playsThrough(v, 0.3)) << "a looping clip goes on past its length";
    audio().setLoop(v, false);
    EXPECT_TRUE(within(3.0, [&] { return !audio().isPlaying(v); })) << "still playing after looping was switched off";
    // Played again, the clip takes the flag as it now stands.
    audio().play(v, tone(0.05), false);
    EXPECT_TRUE(within(3.0, [&] { return !audio().isPlaying(v); }));
    audio().destroyVoice(v);
}

// Looping switched on while a single pass plays: the clip goes on looping.
TEST_F(SdlBackendTest, LoopOnWhilePlayingKeepsTheClipGoing) {
    int v = audio().createVoice();
    ASSERT_GE(v, 0);
    audio().play(v, tone(0.1), false);
    audio().setLoop(v, true);
    EXPECT_GE(audio().nextDeadline(backend->now()), 0.0) << "the end of the pass must wake the loop";
    EXPECT_TRUE(playsThrough(v, 0.5));
    audio().stop(v);
    EXPECT_FALSE(audio().isPlaying(v));
    audio().destroyVoice(v);
}

// The silent voices of the headless backend follow the same rule on the frame clock.
TEST(SilentAudio, LoopOffLetsThePassThatPlaysFinish) {
    auto audio = eng::makeSilentAudio();
    int v = audio->createVoice();
    auto d = std::make_shared<eng::SoundClipData>();
    d->seconds = 0.1;
    audio->play(v, eng::SoundClip(d), true);
    audio->advance(0.35);  // in the fourth pass
    audio->setLoop(v, false);
    audio->advance(0.39);
    EXPECT_TRUE(audio->isPlaying(v));
    audio->advance(0.401);
    EXPECT_FALSE(audio->isPlaying(v));
}

}  // namespace
