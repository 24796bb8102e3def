#pragma once

#include "engine/components.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/script.h"

// The title: start resumes the saved game, restart wipes it first; either
// loads the game scene one second after the press. The first press taken
// is the only one: a second button pressed during the wait does nothing.
// Restart over saved progress first asks on `restartConfirm`, when the
// scene has that panel.
class TitleController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(TitleController)

    eng::Ref<eng::AudioChannel> audioSE;
    eng::SoundClip btnSE;
    eng::SceneObject restartConfirm;  // optional: the "start over?" panel, hidden

    void startGame();
    void restartGame();
    void StartDelay(float _val);
    void confirmRestart();       // the panel's "start over"
    void closeRestartConfirm();  // the panel's close control (and the back key)
    void quitGame();             // the back key on the title
    // The language control: the next language, and the title shown in it at once
    // (saved as the player's choice once the title shows in it).
    void nextLanguage();

    // The save holds anything a new game would lose.
    static bool hasProgress();

    void bind(eng::Bindings& b) override;
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void playButtonSound();
    void wipeAndStart();
    // Both title buttons answer one press only, until the scene changes.
    bool taken = false;
};
