#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "save/SaveData.h"

// Volumes applied to every channel every frame.
struct SoundVolume {
    float BGM = 1.0f;
    float SE = 1.0f;
    bool Mute = false;
    void Init() { *this = SoundVolume(); }
};

// The game's sound service: one looping music channel and 16 sound-effect
// channels; clips are found by name in the BGM and SE lists of the scene.
class SoundController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(SoundController)

    static constexpr int kSEChannels = 16;
    // The player's sound on/off setting; not progress, so it outlives the wipes.
    static constexpr const char* KEY_MUTE = SaveData::kSoundMute;

    SoundVolume volume;
    eng::AudioChannel* BGMsource = nullptr;
    std::array<eng::AudioChannel*, kSEChannels> SEsource{};
    std::vector<eng::SoundClip> BGM;
    std::vector<eng::SoundClip> SE;

    // The single controller (warns "SoundControlleris nothing" when there is none).
    static SoundController* Instance();

    void PlayBGM(const std::string& _name);
    void StopBGM();
    void PauseBGM();
    void PlaySE(const std::string& _name);
    void StopSE();
    // The sound setting: muted or not, saved at once under KEY_MUTE.
    void SetMute(bool _mute);

    // SE names played since the last call (the automation `state` reads it).
    static std::vector<std::string> takePlayed();
    static void notePlayed(const std::string& name);

    void bind(eng::Bindings& b) override;
    void onCreate() override;
    void onUpdate() override;

private:
    // --validate: every SE name the game plays must be a clip in SE.
    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;
    static eng::Ref<SoundController> instance;
};
