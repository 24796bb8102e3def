#include "title/TitleController.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "init/AdmobController.h"
#include "myscript/DisplayController.h"

ESCAPE_SCRIPT(TitleController)

void TitleController::bind(eng::Bindings& b) {
    b.field("audioSE", audioSE);
    b.field("btnSE", btnSE);
    b.on("startGame", [this] { startGame(); });
    b.on("restartGame", [this] { restartGame(); });
    b.onFloat("StartDelay", [this](float s) { StartDelay(s); });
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
    channel->setClip(btnSE);
    channel->play();
}

void TitleController::startGame() {
    playButtonSound();
    StartDelay(1.0f);
}

void TitleController::restartGame() {
    playButtonSound();
    // At once, so a player who quits during the wait still finds a fresh game.
    eng::prefs().deleteAll();
    StartDelay(1.0f);
}

void TitleController::StartDelay(float _val) {
    startRoutine("StartDelay", _val, [] { eng::loadScene("gameScene"); });
}
