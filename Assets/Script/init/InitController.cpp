/*
 * Tidies the save data and asks for the banner while the scene is being created, then loads the
 * title scene when it starts.
 */
#include "init/InitController.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "init/AdmobController.h"
#include "save/SaveData.h"

ESCAPE_SCRIPT(InitController)

void InitController::onCreate() {
    SaveData::tidy();
    if (AdmobController* ads = AdmobController::Find())
        ads->CreateBannerView();
    else
        eng::logWarning("InitController: no AdmobController on \"Admob\"; no banner");
}

void InitController::onStart() { eng::loadScene("title"); }
