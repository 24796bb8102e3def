#pragma once

#include "engine/ads.h"
#include "engine/script.h"

// The banner advertisement over the engine's ad network. Lives on the object
// named "Admob", which survives every scene load.
class AdmobController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(AdmobController)

    eng::BannerId _bannerView = 0;  // 0: no banner

    void CreateBannerView();
    void DestroyBannerAd();
    void LoadBannerAd();
    void AdmobInit();

    // The controller on the object named "Admob", or nullptr.
    static AdmobController* Find();

    void bind(eng::Bindings& b) override;
    void onCreate() override;
};
