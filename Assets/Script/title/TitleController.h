#pragma once

#include "engine/components.h"
#include "engine/resources.h"
#include "engine/script.h"

// The title: start resumes the saved game, restart wipes it first; either
// loads the game scene one second after the press.
class TitleController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(TitleController)

    eng::Ref<eng::AudioChannel> audioSE;
    eng::SoundClip btnSE;

    void startGame();
    void restartGame();
    void StartDelay(float _val);

    void bind(eng::Bindings& b) override;
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void playButtonSound();
};
