#include "title/TitleController.h"

#include <sstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "gamescene/SoundController.h"
#include "init/AdmobController.h"
#include "myscript/DisplayController.h"

ESCAPE_SCRIPT(TitleController)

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
}

void TitleController::onCreate() { DisplayController::AdjustCamera(); }

void TitleController::onUpdate() { DisplayController::FollowScreen(); }

void TitleController::onStart() {
    if (AdmobController* ads = AdmobController::Find())
        ads->LoadBannerAd();
    else
        eng::logWarning("TitleController: no AdmobController on \"Admob\"; no banner ad");
}

void TitleController::playButtonSound() {
    eng::AudioChannel* channel = audioSE.get();
    if (!channel) return;
    // The title's own channel follows the game's sound setting too.
    if (eng::findFirst<SoundController>())
        if (SoundController* sound = SoundController::Instance()) channel->setMute(sound->volume.Mute);
    channel->setClip(btnSE);
    channel->play();
}

bool TitleController::hasProgress() {
    const eng::PreferenceStore& p = eng::prefs();
    if (p.getInt("currentPlace", 0) != 0) return true;
    std::istringstream flags(p.getString("placeFlag", ""));
    for (std::string entry; std::getline(flags, entry, ',');)
        if (!entry.empty() && entry != "0") return true;
    for (const auto& [key, value] : p.values())
        if (key.rfind("boxitem", 0) == 0 && std::holds_alternative<int>(value) && std::get<int>(value) >= 0)
            return true;
    return false;
}

void TitleController::startGame() {
    if (taken) return;
    taken = true;
    restartConfirm.setShown(false);
    playButtonSound();
    StartDelay(1.0f);
}

void TitleController::restartGame() {
    if (taken) return;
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
    // At once, so a player who quits during the wait still finds a fresh game.
    eng::prefs().deleteAll();
    StartDelay(1.0f);
}

void TitleController::closeRestartConfirm() { restartConfirm.setShown(false); }

void TitleController::quitGame() {
    if (taken) return;  // the game is already on its way
    eng::quitGame();
}

void TitleController::StartDelay(float _val) {
    startRoutine("StartDelay", _val, [] { eng::loadScene("gameScene"); });
}
