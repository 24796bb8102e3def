// The SDL backend itself, on SDL's dummy video and audio drivers (no display,
// no sound card). The dummy audio device consumes sound at the real rate, so
// these tests wait on the wall clock for what the mixer does; each wait is
// bounded and asks only whether something happened, never how fast.
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/backend.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/silent_audio.h"

namespace {

struct SdlBackendTest : testing::Test {
    void SetUp() override {
        eng::setLogQuiet(true);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend = eng::makeSdlBackend({108, 192}, "test");
        if (!backend) GTEST_SKIP() << "SDL cannot start with its dummy drivers here";
        // As in the game, the audio opens once the first frame is up.
        eng::Framebuffer fb;
        fb.resize(4, 4);
        backend->present(fb);
        backend->poll(0);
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

// The one open audio device (the mixer's), or 0.
SDL_AudioDeviceID openDevice() {
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    return 0;
}

// Nothing audible: the device is paused. A sound resumes it before play()
// returns, and the device really runs then (the clip plays to its end); a
// muted voice does not count as audible.
TEST_F(SdlBackendTest, TheDeviceIsPausedWhileNothingIsAudible) {
    const SDL_AudioDeviceID dev = openDevice();
    if (dev == 0) GTEST_SKIP() << "the mixer opened no device here";
    EXPECT_EQ(SDL_GetAudioDeviceStatus(dev), SDL_AUDIO_PAUSED) << "silent from the start";

    int se = audio().createVoice(), music = audio().createVoice();
    ASSERT_GE(se, 0);
    ASSERT_GE(music, 0);
    audio().play(se, tone(0.05), false);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(dev), SDL_AUDIO_PLAYING);
    EXPECT_TRUE(within(3.0, [&] { return !audio().isPlaying(se); })) << "the resumed device never played the clip out";
    EXPECT_EQ(SDL_GetAudioDeviceStatus(dev), SDL_AUDIO_PAUSED) << "the frame after the clip ended";

    audio().setVolume(music, 0.0f);  // muted music
    audio().play(music, tone(0.05), true);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(dev), SDL_AUDIO_PAUSED);
    audio().setVolume(music, 0.5f);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(dev), SDL_AUDIO_PLAYING);
    EXPECT_TRUE(playsThrough(music, 0.3)) << "the unmuted loop goes on";
    audio().pause(music);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(dev), SDL_AUDIO_PAUSED);
    audio().play(music, tone(0.05), true);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(dev), SDL_AUDIO_PLAYING);
    audio().destroyVoice(music);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(dev), SDL_AUDIO_PAUSED);
    audio().destroyVoice(se);
}

// The mixer opens after the first frame: voices made before keep what was set
// on them; a sound asked for sooner opens it at once.
TEST_F(SdlBackendTest, VoicesMadeBeforeTheAudioOpensKeepTheirSettings) {
    backend.reset();
    backend = eng::makeSdlBackend({108, 192}, "test");
    ASSERT_TRUE(backend);
    int muted = audio().createVoice();
    ASSERT_GE(muted, 0);
    audio().setVolume(muted, 0.0f);
    audio().setLoop(muted, true);
    EXPECT_FALSE(audio().isPlaying(muted));
    EXPECT_EQ(openDevice(), 0u) << "no device before the first frame";

    eng::Framebuffer fb;
    fb.resize(4, 4);
    backend->present(fb);
    backend->poll(0);
    const SDL_AudioDeviceID dev = openDevice();
    if (dev == 0) GTEST_SKIP() << "the mixer opened no device here";
    audio().play(muted, tone(0.05), true);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(dev), SDL_AUDIO_PAUSED) << "the volume set before was lost";
    audio().setVolume(muted, 1.0f);
    EXPECT_TRUE(playsThrough(muted, 0.3)) << "the loop set before was lost";

    backend.reset();
    backend = eng::makeSdlBackend({108, 192}, "test");
    ASSERT_TRUE(backend);
    int early = audio().createVoice();
    audio().play(early, tone(0.05), false);
    EXPECT_NE(openDevice(), 0u);
    EXPECT_TRUE(audio().isPlaying(early)) << "a sound before the first frame plays";
}

// A clip that ends by itself wakes a loop that waits for events, so the
// device is paused without any input.
TEST_F(SdlBackendTest, AClipThatEndsWakesTheLoop) {
    const SDL_AudioDeviceID dev = openDevice();
    if (dev == 0) GTEST_SKIP() << "the mixer opened no device here";
    backend->poll(0);  // what the window's creation queued
    int v = audio().createVoice();
    ASSERT_GE(v, 0);
    audio().play(v, tone(0.05), false);
    const double limit = 30, start = backend->now();
    backend->poll(limit);
    EXPECT_LT(backend->now() - start, limit) << "nothing woke the loop when the clip ended";
    audio().advance(backend->now());
    EXPECT_FALSE(audio().isPlaying(v));
    EXPECT_EQ(SDL_GetAudioDeviceStatus(dev), SDL_AUDIO_PAUSED);
    audio().destroyVoice(v);
}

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

namespace {

// Both presentations put the engine's RGBA frame into the window unchanged,
// whatever byte order the window uses (the dummy driver's is XRGB).
TEST(SdlPresentation, TheFrameReachesTheWindowInItsOwnColours) {
    eng::setLogQuiet(true);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (eng::Presentation how : {eng::Presentation::Software, eng::Presentation::Accelerated}) {
        SCOPED_TRACE(how == eng::Presentation::Software ? "software" : "accelerated");
        auto backend = eng::makeSdlBackend({37, 20}, "test", how);  // not a multiple of four
        if (!backend) GTEST_SKIP() << "SDL cannot start with its dummy drivers here";
        const eng::Size size = backend->screenSize();
        ASSERT_EQ(size.w, 37);
        ASSERT_EQ(size.h, 20);
        eng::Framebuffer fb;
        fb.resize(size.w, size.h);
        auto colour = [](int x, int y) {
            return std::array<uint8_t, 3>{static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 12),
                                          static_cast<uint8_t>(200 - x - y)};
        };
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x) {
                auto c = colour(x, y);
                uint8_t* p = &fb.rgba[(static_cast<size_t>(y) * size.w + x) * 4];
                p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
            }
        backend->present(fb);

        SDL_Window* win = nullptr;
        for (Uint32 id = 1; id < 256 && !win; ++id) win = SDL_GetWindowFromID(id);
        ASSERT_NE(win, nullptr);
        SDL_Surface* surface = SDL_GetWindowSurface(win);
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(surface->format->BytesPerPixel, 4);
        int wrong = 0;
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x) {
                Uint32 px;
                std::memcpy(&px, static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
                Uint8 r, g, b;
                SDL_GetRGB(px, surface->format, &r, &g, &b);
                auto c = colour(x, y);
                if (r != c[0] || g != c[1] || b != c[2]) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "pixels that differ from the frame";
    }
}

}  // namespace

namespace {

// Sets environment variables for one test and gives the old values back.
class ScopedEnv {
public:
    explicit ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (const auto& [name, value] : vars) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old ? std::string(old) : std::string(), old != nullptr});
            if (value) ::setenv(name, value, 1);
            else ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        for (const Saved& s : saved_) {
            if (s.was) ::setenv(s.name, s.value.c_str(), 1);
            else ::unsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char* name;
        std::string value;
        bool was;
    };
    std::vector<Saved> saved_;
};

// The environment's locales come first, in gettext's order; SDL's own list
// (which puts LANG before LANGUAGE and reads no LC_*) only after them.
TEST_F(SdlBackendTest, TheEnvironmentComesFirstInGettextsOrder) {
    {
        ScopedEnv env({{"LANGUAGE", nullptr}, {"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", nullptr}, {"LANG", "en_US.UTF-8"}});
        EXPECT_EQ(eng::languageForLocales(backend->preferredLocales()), "ja");
    }
    {
        ScopedEnv env({{"LANGUAGE", "fr:es"}, {"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", "ko_KR.UTF-8"}});
        const auto l = backend->preferredLocales();
        ASSERT_GE(l.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 3), (std::vector<std::string>{"fr", "es", "ko_KR.UTF-8"}));
        EXPECT_EQ(eng::languageForLocales(l), "es");
    }
}

// The window is called by the game's name in the language the game is drawn in.
TEST_F(SdlBackendTest, TheWindowTitleFollowsTheLanguage) {
    SDL_Window* win = nullptr;
    for (Uint32 id = 1; id < 256 && !win; ++id) win = SDL_GetWindowFromID(id);
    ASSERT_NE(win, nullptr);
    eng::ResourceStore store(::testing::TempDir() + "/no_resources");
    eng::setResources(&store);
    eng::Framebuffer fb;
    fb.resize(4, 4);
    for (const char* code : {"ja", "zh", "ko", "es", "en"}) {
        store.setLanguage(code);
        backend->present(fb);
        EXPECT_STREQ(SDL_GetWindowTitle(win), eng::gameName(code)) << code;
    }
    eng::setResources(nullptr);
}

}  // namespace
