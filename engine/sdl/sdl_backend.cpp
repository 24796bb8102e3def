// The desktop backend: one SDL2 window, the engine's RGBA frames copied into
// the window surface (or, on request, a texture of SDL's accelerated
// renderer), mouse and first-finger touch as pointer events, and sound
// through SDL2_mixer (or silence when there is no audio device).
//
// Idle cost matters more than anything here: the engine sleeps in poll() and
// only presents when something changed, so every event we do not need is
// switched off or filtered out before it can wake the loop.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>
#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/startclock.h"
#include "engine/backend.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/silent_audio.h"

namespace eng {
namespace {

class Clock {
public:
    Clock() : start_(SDL_GetPerformanceCounter()), freq_(static_cast<double>(SDL_GetPerformanceFrequency())) {}
    double now() const { return static_cast<double>(SDL_GetPerformanceCounter() - start_) / freq_; }

private:
    Uint64 start_;
    double freq_;
};

// A WAV file around decoded samples, in the one form the mixer is handed
// (16-bit PCM, whatever the clip's file held).
std::vector<uint8_t> wavFromPcm(const SoundClipData& d) {
    const uint32_t dataBytes = static_cast<uint32_t>(d.pcm.size() * 2);
    const uint32_t channels = static_cast<uint32_t>(d.channels), rate = static_cast<uint32_t>(d.sampleRate);
    std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
    size_t at = 0;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char* t) {
        std::memcpy(&out[at], t, 4);
        at += 4;
    };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // integer PCM
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (int16_t s : d.pcm) put(static_cast<uint16_t>(s), 2);
    return out;
}

// ---- SDL2_mixer, loaded when the audio opens.
//
// The mixer pulls in its codec libraries (sixteen here, fluidsynth and all):
// linked, they cost about 10 ms of every start before the first frame and
// 3 MB. The game only needs them once its first frame is up, so the mixer is
// opened with dlopen then, and called through this table.
struct MixerLib {
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_QuerySpec) QuerySpec;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_ExpireChannel) ExpireChannel;
    decltype(&::Mix_Pause) Pause;
    decltype(&::Mix_Resume) Resume;
    decltype(&::Mix_Paused) Paused;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_ChannelFinished) ChannelFinished;
};

// The loaded mixer, or nullptr with `error` set. Loaded once, kept to the end.
const MixerLib* mixerLib(std::string& error) {
    static MixerLib lib{};
    static std::string failure;
    static const bool loaded = [] {
        void* h = nullptr;
        for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"})
            if ((h = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
        if (!h) {
            const char* e = dlerror();
            failure = e ? e : "cannot load SDL2_mixer";
            return false;
        }
        bool all = true;
        auto get = [&](auto& fn, const char* sym) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(h, sym));
            if (!fn) {
                all = false;
                failure = std::string("SDL2_mixer has no ") + sym;
            }
        };
        get(lib.OpenAudio, "Mix_OpenAudio");
        get(lib.CloseAudio, "Mix_CloseAudio");
        get(lib.QuerySpec, "Mix_QuerySpec");
        get(lib.AllocateChannels, "Mix_AllocateChannels");
        get(lib.LoadWAV_RW, "Mix_LoadWAV_RW");
        get(lib.FreeChunk, "Mix_FreeChunk");
        get(lib.PlayChannelTimed, "Mix_PlayChannelTimed");
        get(lib.HaltChannel, "Mix_HaltChannel");
        get(lib.ExpireChannel, "Mix_ExpireChannel");
        get(lib.Pause, "Mix_Pause");
        get(lib.Resume, "Mix_Resume");
        get(lib.Paused, "Mix_Paused");
        get(lib.Playing, "Mix_Playing");
        get(lib.Volume, "Mix_Volume");
        get(lib.ChannelFinished, "Mix_ChannelFinished");
        return all;
    }();
    if (!loaded) error = failure;
    return loaded ? &lib : nullptr;
}

// ---- audio through SDL2_mixer: one mixer channel per voice.
//
// The mixer fixes a chunk's loop count when it starts, so a loop switched while
// the clip plays is applied here: looping off lets the current pass finish and
// then halts the channel (an expiry at the end of the pass); looping on for a
// single pass plays the clip again, looping, once that pass has ended (in
// advance(), woken by nextDeadline()).
//
// While nothing is audible the device is parked (see parkWhenSilent()).
class MixerAudio final : public AudioBackend {
public:
    explicit MixerAudio(const MixerLib& mix) : mix_(mix) {
        channels_ = mix_.AllocateChannels(kFirstChannels);
        voices_.assign(static_cast<size_t>(std::max(channels_, 0)), Voice{});
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (mix_.QuerySpec(&freq, &format, &channels) != 0)
            bytesPerMs_ = freq * channels * (SDL_AUDIO_BITSIZE(format) / 8) / 1000.0;
        device_ = mixerDevice();
        if (device_ != 0) {
            if (finishedEvent() != 0) mix_.ChannelFinished(wakeOnFinish);
            parkWhenSilent();
        }
    }
    ~MixerAudio() override {
        mix_.ChannelFinished(nullptr);
        unpark();  // closing waits for the device's thread, which must not be held
        mix_.HaltChannel(-1);
        for (auto& entry : chunks_)
            if (entry.second.chunk) mix_.FreeChunk(entry.second.chunk);
        chunks_.clear();
        mix_.CloseAudio();
    }
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    int createVoice() override {
        for (size_t i = 0; i < voices_.size(); ++i)
            if (!voices_[i].used) {
                voices_[i] = Voice{};
                voices_[i].used = true;
                resetChannel(static_cast<int>(i));
                return static_cast<int>(i);
            }
        // All taken: double the mixer's channels (existing ones keep playing).
        const int want = std::max(kFirstChannels, channels_ * 2);
        const int got = mix_.AllocateChannels(want);
        if (got <= channels_) {
            logWarning("audio: cannot allocate more mixer channels");
            return -1;
        }
        const int first = channels_;
        channels_ = got;
        voices_.resize(static_cast<size_t>(got), Voice{});
        voices_[static_cast<size_t>(first)].used = true;
        resetChannel(first);
        return first;
    }
    void destroyVoice(int voice) override {
        if (!valid(voice)) return;
        resetChannel(voice);
        voices_[static_cast<size_t>(voice)] = Voice{};
        parkWhenSilent();
    }
    void play(int voice, const SoundClip& clip, bool loop) override {
        if (!valid(voice)) return;
        Voice& v = voices_[static_cast<size_t>(voice)];
        v.loop = loop;
        v.requeue = false;
        mix_.HaltChannel(voice);
        Mix_Chunk* chunk = chunkFor(clip);
        if (chunk && !start(voice, chunk, loop)) logWarning("audio: cannot play " + clip.name() + ": " + SDL_GetError());
        parkWhenSilent();
    }
    void stop(int voice) override {
        if (!valid(voice)) return;
        voices_[static_cast<size_t>(voice)].requeue = false;
        mix_.HaltChannel(voice);
        parkWhenSilent();
    }
    void pause(int voice) override {
        if (!valid(voice)) return;
        voices_[static_cast<size_t>(voice)].requeue = false;
        mix_.Pause(voice);
        parkWhenSilent();
    }
    bool isPlaying(int voice) const override {
        return valid(voice) && (sounding(voice) || voices_[static_cast<size_t>(voice)].requeue);
    }
    void setLoop(int voice, bool loop) override {
        if (!valid(voice)) return;
        Voice& v = voices_[static_cast<size_t>(voice)];
        v.loop = loop;
        if (!sounding(voice)) return;  // the next play takes the flag as it is
        if (v.loopingPass) {
            // Off: halt when the current pass ends; on again: cancel that.
            mix_.ExpireChannel(voice, loop ? -1 : std::max<Uint32>(1, msLeftInPass(v)));
        } else {
            v.requeue = loop;
        }
        parkWhenSilent();
    }
    void setVolume(int voice, float volume) override {
        if (!valid(voice)) return;
        const float v = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
        const int level = static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
        mix_.Volume(voice, level);
        voices_[static_cast<size_t>(voice)].level = level;
        parkWhenSilent();
    }
    void advance(double) override {
        for (size_t i = 0; i < voices_.size(); ++i) {
            Voice& v = voices_[i];
            if (!v.requeue || sounding(static_cast<int>(i))) continue;
            v.requeue = false;
            if (v.chunk && !start(static_cast<int>(i), v.chunk, true))
                logWarning(std::string("audio: cannot loop a clip: ") + SDL_GetError());
        }
        parkWhenSilent();  // a sound that ended since the last frame
    }
    double nextDeadline(double) const override {
        double best = -1;
        for (const Voice& v : voices_)
            if (v.requeue) {
                double left = msLeftInPass(v) / 1000.0;
                if (best < 0 || left < best) best = left;
            }
        return best;
    }

private:
    static constexpr int kFirstChannels = 32;

    struct Voice {
        bool used = false;
        bool loop = false;         // the flag as last set
        bool loopingPass = false;  // started with endless loops
        bool requeue = false;      // play again, looping, when this pass ends
        int level = MIX_MAX_VOLUME;
        Mix_Chunk* chunk = nullptr;
        Uint32 startTicks = 0, passMs = 0;
    };

    struct Cached {
        std::weak_ptr<SoundClipData> owner;  // a freed clip's address may come back for another
        Mix_Chunk* chunk = nullptr;     // nullptr: could not be read (warned once)
    };

    bool valid(int voice) const {
        return voice >= 0 && voice < channels_ && voices_[static_cast<size_t>(voice)].used;
    }
    bool sounding(int voice) const { return mix_.Playing(voice) && !mix_.Paused(voice); }

    bool start(int voice, Mix_Chunk* chunk, bool loop) {
        Voice& v = voices_[static_cast<size_t>(voice)];
        if (mix_.PlayChannelTimed(voice, chunk, loop ? -1 : 0, -1) < 0) return false;
        mix_.Resume(voice);  // a channel paused before must not stay paused over the new sound
        v.chunk = chunk;
        v.loopingPass = loop;
        v.startTicks = SDL_GetTicks();
        v.passMs = bytesPerMs_ > 0 ? static_cast<Uint32>(chunk->alen / bytesPerMs_) : 0;
        return true;
    }
    static Uint32 msLeftInPass(const Voice& v) {
        if (v.passMs == 0) return 0;
        Uint32 played = (SDL_GetTicks() - v.startTicks) % v.passMs;
        return v.passMs - played;
    }

    void resetChannel(int ch) {
        mix_.HaltChannel(ch);
        mix_.Volume(ch, MIX_MAX_VOLUME);
    }

    // ---- parking the device while nothing is audible.
    //
    // A paused SDL2 device still runs its thread, writing silence every period
    // (45 wake-ups a second at our buffer size). Holding the device's lock as
    // well parks that thread on a mutex: a silent game makes no wake-ups at all.
    // The next sound lets it go before the call that starts the sound returns.
    // The mixer's lock is recursive, so our own Mix_* calls still run.

    bool audible() const {
        for (size_t i = 0; i < voices_.size(); ++i) {
            const Voice& v = voices_[i];
            if (v.used && v.level > 0 && (v.requeue || sounding(static_cast<int>(i)))) return true;
        }
        return false;
    }
    void parkWhenSilent() {
        if (device_ == 0) return;
        if (audible()) {
            unpark();
        } else if (!parked_) {
            SDL_PauseAudioDevice(device_, 1);
            SDL_LockAudioDevice(device_);
            parked_ = true;
        }
    }
    void unpark() {
        if (!parked_) return;
        SDL_PauseAudioDevice(device_, 0);  // before the thread runs again, so its next period is sound
        SDL_UnlockAudioDevice(device_);
        parked_ = false;
    }
    // SDL_mixer 2.6 does not tell which device it opened. We are its only user
    // of audio, so it is the one device that is not stopped.
    static SDL_AudioDeviceID mixerDevice() {
        SDL_AudioDeviceID found = 0;
        for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
            if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) {
                if (found != 0) return 0;  // not ours alone: leave it running
                found = id;
            }
        return found;
    }
    // A sound that ends by itself must wake the loop, so the next frame parks the
    // device; the mixer calls this on its own thread.
    static Uint32 finishedEvent() {
        static const Uint32 type = SDL_RegisterEvents(1);
        return type == static_cast<Uint32>(-1) ? 0 : type;
    }
    static void SDLCALL wakeOnFinish(int) {
        SDL_Event e{};
        e.type = finishedEvent();
        SDL_PushEvent(&e);
    }

    Mix_Chunk* chunkFor(const SoundClip& clip) {
        const std::shared_ptr<SoundClipData>& d = clip.data();
        if (!d) return nullptr;
        auto it = chunks_.find(d.get());
        if (it != chunks_.end()) {
            if (!it->second.owner.expired()) return it->second.chunk;
            if (it->second.chunk) {
                for (Voice& v : voices_)
                    if (v.chunk == it->second.chunk) {
                        const int level = v.level;
                        v = Voice{true};
                        v.level = level;
                    }
                mix_.FreeChunk(it->second.chunk);
            }
            chunks_.erase(it);
        }
        Mix_Chunk* chunk = nullptr;
        if (!d->samples().empty() && d->channels > 0 && d->sampleRate > 0) {
            const std::vector<uint8_t> wav = wavFromPcm(*d);
            chunk = mix_.LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        }
        if (!chunk) logWarning("audio: cannot read clip " + d->path + ": " + SDL_GetError());
        chunks_[d.get()] = Cached{d, chunk};
        return chunk;
    }

    const MixerLib& mix_;
    int channels_ = 0;
    double bytesPerMs_ = 0;
    SDL_AudioDeviceID device_ = 0;
    bool parked_ = false;
    std::vector<Voice> voices_;
    std::unordered_map<const SoundClipData*, Cached> chunks_;
};

// ---- keys: the few the game answers, by the names the automation `key` uses.
const char* keyName(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE: return "Escape";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_AC_BACK: return "AC_Back";  // the phone's back key
    case SDLK_F11: return "F11";
    case SDLK_RETURN: return "Return";
    case SDLK_KP_ENTER: return "Keypad_Enter";
    default: return nullptr;
    }
}

// Voices made before the mixer is open keep their settings here and get them
// back as mixer voices when it opens: after the first frame is up, or at the
// first sound if one comes sooner (so nothing plays before it is open).
class LateAudio final : public AudioBackend {
public:
    explicit LateAudio(std::function<std::unique_ptr<AudioBackend>()> opener) : opener_(std::move(opener)) {}

    void openNow() {
        if (real_ || !opener_) return;
        auto open = std::move(opener_);
        opener_ = nullptr;
        real_ = open();
        if (!real_) real_ = makeSilentAudio();
        for (Pending& p : voices_) {
            if (!p.used) continue;
            p.real = real_->createVoice();
            real_->setVolume(p.real, p.volume);
            real_->setLoop(p.real, p.loop);
        }
    }

    int createVoice() override {
        size_t i = 0;
        while (i < voices_.size() && voices_[i].used) ++i;
        if (i == voices_.size()) voices_.emplace_back();
        voices_[i] = Pending{};
        voices_[i].used = true;
        if (real_) voices_[i].real = real_->createVoice();
        return static_cast<int>(i);
    }
    void destroyVoice(int voice) override {
        Pending* p = at(voice);
        if (!p) return;
        if (real_) real_->destroyVoice(p->real);
        *p = Pending{};
    }
    void play(int voice, const SoundClip& clip, bool loop) override {
        Pending* p = at(voice);
        if (!p) return;
        openNow();  // a sound wants the device now
        p->loop = loop;
        real_->play(p->real, clip, loop);
    }
    void stop(int voice) override {
        if (Pending* p = at(voice); p && real_) real_->stop(p->real);
    }
    void pause(int voice) override {
        if (Pending* p = at(voice); p && real_) real_->pause(p->real);
    }
    bool isPlaying(int voice) const override {
        const Pending* p = at(voice);
        return p && real_ && real_->isPlaying(p->real);
    }
    void setLoop(int voice, bool loop) override {
        Pending* p = at(voice);
        if (!p) return;
        p->loop = loop;
        if (real_) real_->setLoop(p->real, loop);
    }
    void setVolume(int voice, float volume) override {
        Pending* p = at(voice);
        if (!p) return;
        p->volume = volume;
        if (real_) real_->setVolume(p->real, volume);
    }
    void advance(double now) override {
        if (real_) real_->advance(now);
    }
    double nextDeadline(double now) const override { return real_ ? real_->nextDeadline(now) : -1; }

private:
    struct Pending {
        bool used = false;
        int real = -1;
        bool loop = false;
        float volume = 1;
    };
    Pending* at(int voice) {
        return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[static_cast<size_t>(voice)].used
                   ? &voices_[static_cast<size_t>(voice)]
                   : nullptr;
    }
    const Pending* at(int voice) const { return const_cast<LateAudio*>(this)->at(voice); }

    std::function<std::unique_ptr<AudioBackend>()> opener_;
    std::unique_ptr<AudioBackend> real_;
    std::vector<Pending> voices_;
};

// Drops what would only wake the loop. The filter runs before SDL's renderer
// sees events, so the window states it tracks (shown, hidden, minimised...)
// all pass; only pointer crossings, focus and moves go.
int SDLCALL filterEvents(void*, SDL_Event* e) {
    switch (e->type) {
    case SDL_WINDOWEVENT:
        switch (e->window.event) {
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_HIT_TEST:
            return 0;
        default:
            return 1;
        }
    case SDL_MOUSEMOTION:
        // A phone has no hover: only drags are pointer moves.
        return e->motion.which != SDL_TOUCH_MOUSEID && (e->motion.state & SDL_BUTTON_LMASK) ? 1 : 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return e->button.which != SDL_TOUCH_MOUSEID && e->button.button == SDL_BUTTON_LEFT ? 1 : 0;
    case SDL_KEYDOWN:
        return !e->key.repeat && keyName(e->key.keysym.sym) ? 1 : 0;
    default:
        return 1;
    }
}

void ignoreUnusedEvents() {
    static const Uint32 unused[] = {
        SDL_KEYUP, SDL_TEXTEDITING, SDL_TEXTINPUT, SDL_KEYMAPCHANGED, SDL_TEXTEDITING_EXT,
        SDL_MOUSEWHEEL, SDL_JOYAXISMOTION, SDL_JOYBALLMOTION, SDL_JOYHATMOTION, SDL_JOYBUTTONDOWN,
        SDL_JOYBUTTONUP, SDL_JOYDEVICEADDED, SDL_JOYDEVICEREMOVED, SDL_JOYBATTERYUPDATED,
        SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP,
        SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED, SDL_CONTROLLERDEVICEREMAPPED,
        SDL_CONTROLLERTOUCHPADDOWN, SDL_CONTROLLERTOUCHPADMOTION, SDL_CONTROLLERTOUCHPADUP,
        SDL_CONTROLLERSENSORUPDATE, SDL_DOLLARGESTURE, SDL_DOLLARRECORD, SDL_MULTIGESTURE,
        SDL_CLIPBOARDUPDATE, SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE,
        SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED, SDL_SENSORUPDATE, SDL_SYSWMEVENT,
        SDL_DISPLAYEVENT, SDL_LOCALECHANGED,
    };
    for (Uint32 type : unused) SDL_EventState(type, SDL_IGNORE);
}

// ---- presentation: how a finished frame reaches the window.
//
// The engine has already drawn the frame in software, so by default it goes
// straight into the window's own surface (X11 shared memory and the like):
// one copy, no renderer, no GL driver. The accelerated presenter keeps SDL's
// default renderer for machines where that pays; it uploads the frame into a
// streaming texture.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual Size pixelSize() const = 0;
    virtual void present(const Framebuffer& fb) = 0;
    virtual void deviceReset() {}  // the renderer lost its textures
};

// RGBA bytes (the engine's order) into a surface row of another 32-bit order.
void copyFrameRows(const Framebuffer& fb, int w, int h, void* dst, int pitch, Uint32 format) {
    const auto* src = fb.rgba.data();
    const size_t srcPitch = static_cast<size_t>(fb.w) * 4;
    if (format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_XBGR8888) {
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(dst) + static_cast<size_t>(y) * pitch, src + y * srcPitch,
                        static_cast<size_t>(w) * 4);
    } else if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_XRGB8888) {
        // Swap red and blue: rotating the red-blue half of a pixel by 16 bits
        // swaps them. Four pixels at a time (SSE2, NEON, or plain code).
        typedef uint32_t Quad __attribute__((vector_size(16)));
        const Quad rb = {0x00ff00ffu, 0x00ff00ffu, 0x00ff00ffu, 0x00ff00ffu};
        for (int y = 0; y < h; ++y) {
            const uint8_t* in = src + y * srcPitch;
            uint8_t* out = static_cast<uint8_t*>(dst) + static_cast<size_t>(y) * pitch;
            int x = 0;
            for (; x + 4 <= w; x += 4) {
                Quad q;
                std::memcpy(&q, in + x * 4, 16);
                const Quad m = q & rb;
                q = (q & ~rb) | (m << 16) | (m >> 16);
                std::memcpy(out + x * 4, &q, 16);
            }
            for (; x < w; ++x) {
                uint32_t p;
                std::memcpy(&p, in + x * 4, 4);
                p = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
                std::memcpy(out + x * 4, &p, 4);
            }
        }
    } else {
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ABGR8888, src, static_cast<int>(srcPitch), format, dst, pitch);
    }
}

class SurfacePresenter final : public Presenter {
public:
    explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

    // Makes the surface once up front, so a failure shows before the first frame.
    bool ready() const { return SDL_GetWindowSurface(window_) != nullptr; }

    Size pixelSize() const override {
        Size s;
        // A resize invalidates the surface; SDL makes the new one here.
        if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
            s.w = surface->w;
            s.h = surface->h;
        } else {
            SDL_GetWindowSize(window_, &s.w, &s.h);
        }
        return s;
    }

    void present(const Framebuffer& fb) override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) {
            if (!warned_) logWarning(std::string("sdl: no window surface to draw into: ") + SDL_GetError());
            warned_ = true;
            return;
        }
        // A frame drawn just before a resize fills what it covers; the resize brings a new one.
        const int w = std::min(fb.w, surface->w), h = std::min(fb.h, surface->h);
        if (w < surface->w || h < surface->h) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        copyFrameRows(fb, w, h, surface->pixels, surface->pitch, surface->format->format);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(window_);
    }

private:
    SDL_Window* window_;
    bool warned_ = false;
};

class TexturePresenter final : public Presenter {
public:
    TexturePresenter(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    }
    ~TexturePresenter() override {
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }
    TexturePresenter(const TexturePresenter&) = delete;
    TexturePresenter& operator=(const TexturePresenter&) = delete;

    Size pixelSize() const override {
        Size s;
        if (SDL_GetRendererOutputSize(renderer_, &s.w, &s.h) != 0) SDL_GetWindowSize(window_, &s.w, &s.h);
        return s;
    }

    void present(const Framebuffer& fb) override {
        if (!texture_ || texW_ != fb.w || texH_ != fb.h) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, fb.w, fb.h);
            if (!texture_) {
                if (!warned_) logWarning(std::string("sdl: cannot create the frame texture: ") + SDL_GetError());
                warned_ = true;
                return;
            }
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);  // the frame is opaque; its alpha means nothing
            texW_ = fb.w;
            texH_ = fb.h;
        }
        SDL_UpdateTexture(texture_, nullptr, fb.rgba.data(), fb.w * 4);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    void deviceReset() override {
        // The texture went with the device; the next present makes a new one.
        texture_ = nullptr;
        texW_ = texH_ = 0;
    }

private:
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
    bool warned_ = false;
};

// Set before the window exists. Without this SDL backs the window surface with
// a texture of a GL renderer on Linux (and first makes a hidden GL window to
// test the driver), which loads the very driver we mean to avoid.
void preparePresentation(Presentation how) {
    if (how == Presentation::Software)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
}

// The presenter asked for, or the other one when it cannot start here.
std::unique_ptr<Presenter> makePresenter(SDL_Window* win, Presentation how) {
    auto surface = [&]() -> std::unique_ptr<Presenter> {
        auto p = std::make_unique<SurfacePresenter>(win);
        if (p->ready()) return p;
        return nullptr;
    };
    auto accelerated = [&]() -> std::unique_ptr<Presenter> {
        SDL_Renderer* ren = SDL_CreateRenderer(win, -1, 0);
        if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
        if (!ren) return nullptr;
        return std::make_unique<TexturePresenter>(win, ren);
    };
    std::unique_ptr<Presenter> p = how == Presentation::Software ? surface() : accelerated();
    if (p) return p;
    const std::string why = SDL_GetError();
    p = how == Presentation::Software ? accelerated() : surface();
    if (p)
        logWarning(std::string("sdl: the ") + (how == Presentation::Software ? "window surface" : "accelerated renderer") +
                   " is not available (" + why + "); presenting through the " +
                   (how == Presentation::Software ? "accelerated renderer" : "window surface"));
    return p;
}

// ---- opening the sound device

// Without a sound device the audio libraries under SDL (ALSA's, chiefly)
// write their own lines to stderr while SDL tries them; the caller reports
// the failure once, so stderr is shut for the attempt.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

class SdlBackend final : public Backend {
public:
    SdlBackend(SDL_Window* window, std::unique_ptr<Presenter> presenter, bool audioSubsystem)
        : window_(window), presenter_(std::move(presenter)), audioSubsystem_(audioSubsystem) {}

    ~SdlBackend() override {
        audio_.reset();  // closes the mixer before SDL goes
        if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetEventFilter(nullptr, nullptr);
        presenter_.reset();
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void setAudio(std::unique_ptr<AudioBackend> a) { audio_ = std::move(a); }
    // The mixer opens after the first frame is up (see MixerLib).
    void openAudioAfterFirstFrame() {
        auto late = std::make_unique<LateAudio>([this] { return openAudio(); });
        late_ = late.get();
        audio_ = std::move(late);
    }
    // With no device to open, SDL's audio (ALSA here) still runs a hotplug
    // thread that wakes ten times a second, and stopping it waits out its
    // sleep (up to 0.1 s, measured at 95 ms before the first frame). So we
    // stop it at the first idle poll, after the first frame is up.
    void releaseAudioWhenIdle() { idleAudioRelease_ = true; }

    const char* name() const override { return "sdl"; }

    Size screenSize() const override { return presenter_->pixelSize(); }

    double now() const override { return clock_.now(); }

    BackendEvents poll(double timeoutSeconds) override {
        if (late_ && presented_) late_->openNow();
        if (idleAudioRelease_ && (timeoutSeconds < 0 || now() > kAudioReleaseLatest)) releaseAudio();
        BackendEvents out;
        SDL_Event e;
        bool have = false;
        if (timeoutSeconds < 0) {
            have = SDL_WaitEvent(&e) == 1;
        } else if (timeoutSeconds > 0) {
            const double ms = std::ceil(timeoutSeconds * 1000.0);
            have = SDL_WaitEventTimeout(&e, ms >= INT_MAX ? INT_MAX : std::max(1, static_cast<int>(ms))) == 1;
        } else {
            have = SDL_PollEvent(&e) == 1;
        }
        if (!have) return out;
        prepareScale();
        do handle(e, out);
        while (SDL_PollEvent(&e) == 1);
        return out;
    }

    void present(const Framebuffer& fb) override {
        if (fb.w <= 0 || fb.h <= 0 || fb.rgba.size() < static_cast<size_t>(fb.w) * fb.h * 4) return;
        presenter_->present(fb);
        if (!presented_) {
            presented_ = true;
            if (const char* b = std::getenv("ESCAPE_BENCH_FIRST_FRAME"); b && *b && std::strcmp(b, "0") != 0) {
                std::printf("first-frame %.4f\n", secondsSinceProcessStart());
                std::fflush(stdout);
            }
        }
    }

    AudioBackend& audio() override { return *audio_; }
    bool headless() const override { return false; }

    bool fullscreen() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }
    void setFullscreen(bool on) override {
        // The desktop's own mode: no mode switch, the frame just gets the whole screen.
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            logWarning(std::string("sdl: cannot switch full screen: ") + SDL_GetError());
    }
    void setWindowIcon(const Image& icon) override {
        if (icon.w <= 0 || icon.h <= 0 || icon.rgba.size() < static_cast<size_t>(icon.w) * icon.h * 4) return;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.w,
                                                                  icon.h, 32, icon.w * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return;
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }

private:
    static constexpr double kAudioReleaseLatest = 5;  // seconds, if the game never idles

    std::unique_ptr<AudioBackend> openAudio() {
        std::unique_ptr<QuietStderr> quiet = std::make_unique<QuietStderr>();
        audioSubsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        std::string error;
        const MixerLib* mix = nullptr;
        if (!audioSubsystem_) {
            error = SDL_GetError();
        } else if (!(mix = mixerLib(error))) {
        } else if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            error = SDL_GetError();
            mix = nullptr;
        }
        quiet.reset();
        if (mix) return std::make_unique<MixerAudio>(*mix);
        logWarning("no audio device (" + error + "); playing silently");
        if (audioSubsystem_) releaseAudioWhenIdle();
        return makeSilentAudio();
    }

    void releaseAudio() {
        idleAudioRelease_ = false;
        if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystem_ = false;
    }

    // Mouse positions come in window units; the frame is in drawable pixels.
    void prepareScale() {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const Size px = screenSize();
        screen_ = px;
        scaleX_ = ww > 0 && px.w > 0 ? static_cast<float>(px.w) / ww : 1.0f;
        scaleY_ = wh > 0 && px.h > 0 ? static_cast<float>(px.h) / wh : 1.0f;
    }

    static void push(BackendEvents& out, PointerEvent::Type type, float x, float y) {
        // Several moves in one wake: only the last position counts.
        if (type == PointerEvent::Move && !out.pointer.empty() && out.pointer.back().type == PointerEvent::Move) {
            out.pointer.back().x = x;
            out.pointer.back().y = y;
            return;
        }
        out.pointer.push_back(PointerEvent{type, x, y});
    }

    void handle(const SDL_Event& e, BackendEvents& out) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:  // our only window: closing it is quitting
                out.quit = true;
                break;
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                out.resized = true;
                prepareScale();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESTORED:
                out.exposed = true;
                break;
            default:
                break;
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
        case SDL_RENDER_TARGETS_RESET:
            out.exposed = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            presenter_->deviceReset();
            out.exposed = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            push(out, e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Down : PointerEvent::Up, e.button.x * scaleX_,
                 e.button.y * scaleY_);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
            push(out, PointerEvent::Move, e.motion.x * scaleX_, e.motion.y * scaleY_);
            break;
        case SDL_KEYDOWN:
            if (const char* name = keyName(e.key.keysym.sym); name && !e.key.repeat)
                out.keys.push_back(KeyEvent{name, (e.key.keysym.mod & KMOD_ALT) != 0});
            break;
        case SDL_FINGERDOWN:
            if (finger_) break;  // only the first finger points
            finger_ = true;
            touchId_ = e.tfinger.touchId;
            fingerId_ = e.tfinger.fingerId;
            push(out, PointerEvent::Down, e.tfinger.x * screen_.w, e.tfinger.y * screen_.h);
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (!finger_ || e.tfinger.touchId != touchId_ || e.tfinger.fingerId != fingerId_) break;
            if (e.type == SDL_FINGERUP) finger_ = false;
            push(out, e.type == SDL_FINGERUP ? PointerEvent::Up : PointerEvent::Move, e.tfinger.x * screen_.w,
                 e.tfinger.y * screen_.h);
            break;
        default:
            break;
        }
    }

    SDL_Window* window_;
    std::unique_ptr<Presenter> presenter_;
    bool audioSubsystem_;
    bool presented_ = false, idleAudioRelease_ = false;
    Clock clock_;
    std::unique_ptr<AudioBackend> audio_;
    LateAudio* late_ = nullptr;
    Size screen_;
    float scaleX_ = 1, scaleY_ = 1;
    bool finger_ = false;
    SDL_TouchID touchId_ = 0;
    SDL_FingerID fingerId_ = 0;
};

// ---- the window

// SDL falls back to its offscreen driver when there is no display at all; a
// game nobody can see is no use, so that counts as no display unless someone
// asked for a windowless driver by name (SDL_VIDEODRIVER, as the tests do).
bool haveDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && SDL_strcasecmp(asked, driver) == 0;
}

// The first window: the size asked for (--size), or else the largest
// phone-shaped (9:16) window that fits the display's usable area with a
// margin for the window's frame; either way no larger than that area.
Size firstWindowSize(Size asked) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return asked.w > 0 && asked.h > 0 ? asked : Size{540, 960};
    const double roomW = usable.w * 0.92, roomH = usable.h * 0.90;
    double w = asked.w > 0 && asked.h > 0 ? asked.w : roomH * 9.0 / 16.0;
    double h = asked.w > 0 && asked.h > 0 ? asked.h : roomH;
    const double k = std::min({1.0, roomW / w, roomH / h});
    return {std::max(1, static_cast<int>(w * k)), std::max(1, static_cast<int>(h * k))};
}

// Below this the game is not shrunk further: the controls stay tappable.
void setMinimumSize(SDL_Window* win, Size first) {
    SDL_SetWindowMinimumSize(win, std::min(270, first.w), std::min(480, first.h));
}

}  // namespace

std::unique_ptr<Backend> makeSdlBackend(Size window, const std::string& title, Presentation presentation) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");           // we present rarely; never block on the display
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");     // touches arrive once, as fingers
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");     // and clicks once, as the mouse
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");   // smooth if the frame and window ever differ
    preparePresentation(presentation);

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "escape: cannot open a window (no display?): %s\n", SDL_GetError());
        return nullptr;
    }
    if (!haveDisplay()) {
        std::fprintf(stderr, "escape: there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)\n");
        SDL_Quit();
        return nullptr;
    }
    SDL_StopTextInput();  // SDL starts text input with the video on desktops; we take no typing
    ignoreUnusedEvents();
    SDL_SetEventFilter(filterEvents, nullptr);

    const Size first = firstWindowSize(window);
    // High-DPI: the frame is rendered at the drawable size (screenSize()), not scaled up.
    SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, first.w, first.h,
                                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        std::fprintf(stderr, "escape: cannot open a window (no display?): %s\n", SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<Presenter> presenter = makePresenter(win, presentation);
    if (!presenter) {
        std::fprintf(stderr, "escape: cannot draw into the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(win);
        SDL_Quit();
        return nullptr;
    }
    // After the presenter: an OpenGL renderer remakes the X window, which loses its size hints.
    setMinimumSize(win, first);

    auto backend = std::make_unique<SdlBackend>(win, std::move(presenter), false);
    backend->openAudioAfterFirstFrame();
    return backend;
}

}  // namespace eng
