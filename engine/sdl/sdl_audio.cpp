// The SDL backend's sound through SDL2_mixer (see sdl_audio.h): the mixer is
// loaded with dlopen when the sound opens, each voice is a mixer channel, and
// the device is parked while nothing is audible, so an idle game makes no
// wake-ups.
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/silent_audio.h"

namespace eng {
namespace {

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

// ---- opening the sound device
//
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

// Voices made before the mixer is open keep their settings here and get them
// back as mixer voices when it opens: after the first frame is up, or at the
// first sound if one comes sooner (so nothing plays before it is open).
class LateAudio final : public SdlAudio {
public:
    LateAudio() = default;
    ~LateAudio() override {
        real_.reset();  // closes the mixer before its subsystem goes
        releaseSubsystem();
    }
    LateAudio(const LateAudio&) = delete;
    LateAudio& operator=(const LateAudio&) = delete;

    void openNow() override {
        if (real_) return;
        real_ = open();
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

    void atPoll(bool idle, double now) override {
        if (releaseWhenIdle_ && (idle || now > kReleaseLatest)) releaseSubsystem();
    }

private:
    static constexpr double kReleaseLatest = 5;  // seconds, if the game never idles

    std::unique_ptr<AudioBackend> open() {
        std::unique_ptr<QuietStderr> quiet = std::make_unique<QuietStderr>();
        subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        std::string error;
        const MixerLib* mix = nullptr;
        if (!subsystem_) {
            error = SDL_GetError();
        } else if (!(mix = mixerLib(error))) {
        } else if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            error = SDL_GetError();
            mix = nullptr;
        }
        quiet.reset();
        if (mix) return std::make_unique<MixerAudio>(*mix);
        logWarning("no audio device (" + error + "); playing silently");
        // With no device to open, SDL's audio (ALSA here) still runs a hotplug
        // thread that wakes ten times a second, and stopping it waits out its
        // sleep (up to 0.1 s, measured at 95 ms before the first frame). So it
        // is stopped at the first idle poll, after the first frame is up.
        releaseWhenIdle_ = subsystem_;
        return makeSilentAudio();
    }
    void releaseSubsystem() {
        releaseWhenIdle_ = false;
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }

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

    std::unique_ptr<AudioBackend> real_;
    bool subsystem_ = false;         // SDL's audio is initialised
    bool releaseWhenIdle_ = false;   // ... for no device: let it go at the next idle poll
    std::vector<Pending> voices_;
};

}  // namespace

std::unique_ptr<SdlAudio> makeSdlAudio() { return std::make_unique<LateAudio>(); }

}  // namespace eng
