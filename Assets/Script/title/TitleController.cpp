#include "title/TitleController.h"

#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/language.h"
#include "engine/log.h"
#include "init/AdmobController.h"
#include "myscript/DisplayController.h"
#include "save/SaveData.h"
#include "sound/SoundController.h"

ESCAPE_SCRIPT(TitleController)

namespace {
// The language the title's control asked for, saved once the title shows in it.
std::string& chosenLanguage() {
    static std::string chosen;
    return chosen;
}
}  // namespace

void TitleController::bind(eng::Bindings& b) {
    b.field("audioSE", audioSE);
    b.field("btnSE", btnSE);
    b.field("restartConfirm", restartConfirm);
    b.watch("taken", taken);
    b.on("startGame", [this] { startGame(); });
    b.on("restartGame", [this] { restartGame(); });
    b.onFloat("StartDelay", [this](float s) { StartDelay(s); });
    b.on("confirmRestart", [this] { confirmRestart(); });
    b.on("closeRestartConfirm", [this] { closeRestartConfirm(); });
    b.on("quitGame", [this] { quitGame(); });
    b.on("nextLanguage", [this] { nextLanguage(); });
}

void TitleController::onCreate() {
    SaveData::tidy();
    // The choice is kept only when its pictures came: where they may still be
    // on their way (the web build), a title that had to stay in the language
    // it showed saves nothing.
    if (std::string chosen = std::exchange(chosenLanguage(), ""); !chosen.empty() && chosen == eng::language())
        SaveData::setLanguage(chosen);
    DisplayController::AdjustCamera();
}

void TitleController::onUpdate() { DisplayController::FollowScreen(); }

void TitleController::onStart() {
    if (AdmobController* ads = AdmobController::Find())
        ads->LoadBannerAd();
    else
        eng::logWarning("TitleController: no AdmobController on \"Admob\"; no banner ad");
}

void TitleController::playButtonSound() {
    eng::AudioChannel* channel = audioSE.get();
    // The findFirst test keeps Instance from warning in a title scene that has no controller. The
    // mute flag is copied at each press, before the sound is played.
    if (!channel) return;
    // The title's own channel follows the game's sound setting too.
    if (eng::findFirst<SoundController>())
        if (SoundController* sound = SoundController::Instance()) channel->setMute(sound->volume.Mute);
    channel->setClip(btnSE);
    channel->play();
}

bool TitleController::hasProgress() { return SaveData::hasProgress(); }

void TitleController::startGame() {
    if (taken) return;
    taken = true;
    restartConfirm.setShown(false);
    playButtonSound();
    StartDelay(1.0f);
}

void TitleController::restartGame() {
    if (taken) return;
    // `taken` stays false while the panel is up, since confirmRestart would otherwise refuse its
    // own press. Without a panel, or with nothing to lose, the wipe follows at once.
    if (restartConfirm && hasProgress()) {
        playButtonSound();
        restartConfirm.setShown(true);
        return;
    }
    wipeAndStart();
}

void TitleController::confirmRestart() {
    if (taken) return;
    wipeAndStart();
}

void TitleController::wipeAndStart() {
    taken = true;
    restartConfirm.setShown(false);
    playButtonSound();
    // With this frame, so a player who quits during the wait still finds a fresh game.
    SaveData::wipe();
    StartDelay(1.0f);
}

void TitleController::closeRestartConfirm() { restartConfirm.setShown(false); }

void TitleController::quitGame() {
    if (taken) return;  // the game is already on its way
    eng::quitGame();
}

void TitleController::nextLanguage() {
    if (taken) return;  // the game is already on its way
    const std::string next = eng::nextLanguage(eng::language());
    chosenLanguage() = next;
    eng::setLanguage(next);
    playButtonSound();
    // The title again, its pictures in the new language (they load by language).
    eng::loadScene("title");
}

// Neither tests nor sets `taken`; startGame and wipeAndStart set it before they call this.
void TitleController::StartDelay(float _val) {
    startRoutine("StartDelay", _val, [] { eng::loadScene("gameScene"); });
}
