#pragma once

#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/object.h"
#include "engine/script.h"

// One extra sound-effect channel with timed fades and looping.
class SEController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(SEController)

    eng::AudioChannel* SEsource = nullptr;
    float endTime = 0, fadeTime = 0, currentTime = 0, delayTime = 0;
    bool FadeStart = false, FadeInStart = false;

    static void FadeOutSE(const std::string& _name, float _endTime, float _delayTime = 0);
    static void FadeInSE(const std::string& _name, float _fadeTime, float _delayTime = 0);
    static void LoopSE(const std::string& _name, float _volume);
    static void SEend();

    void bind(eng::Bindings& b) override;
    void onCreate() override;
    void onUpdate() override;

private:
    // --validate: the object must carry an AudioChannel.
    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;
    // The controller on obj, or nullptr with one warning.
    static SEController* current();
    void noteStarted() const;
    static void lookUpClip(const std::string& _name);
    static void startFade(const std::string& _name, float SEController::*length, float _length, float _delayTime,
                          bool SEController::*flag, float volume);
    static eng::SceneObject obj;
};
