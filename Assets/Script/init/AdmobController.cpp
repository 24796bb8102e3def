/*
 * Manages one banner through a single id, where 0 means none. CreateBannerView, LoadBannerAd and
 * DestroyBannerAd all go by that id, so they can be called in any order: loading creates a missing
 * banner and creating replaces an old one. The ad network is set up once in onCreate.
 */
#include "init/AdmobController.h"

#include <functional>

#include "engine/engine.h"
#include "engine/log.h"

ESCAPE_SCRIPT(AdmobController)

namespace {
// The game needs nothing from the network's start-up, so one empty callback
// serves every initialisation.
const std::function<void(const eng::InitStatus&)>& initCompleted() {
    static const std::function<void(const eng::InitStatus&)> done = [](const eng::InitStatus&) {};
    return done;
}
}  // namespace

void AdmobController::bind(eng::Bindings& b) {
    b.watch("_bannerView", _bannerView);
    b.on("CreateBannerView", [this] { CreateBannerView(); });
    b.on("DestroyBannerAd", [this] { DestroyBannerAd(); });
    b.on("LoadBannerAd", [this] { LoadBannerAd(); });
    b.on("AdmobInit", [this] { AdmobInit(); });
}

AdmobController* AdmobController::Find() { return eng::find("Admob").get<AdmobController>(); }

void AdmobController::onCreate() {
    // The banner's id lives in this object; losing it on a scene load would leave no way to
    // destroy the banner.
    eng::keepAcrossLoads(owner());
    eng::ads().setEventsOnMainThread(true);
    eng::ads().initialize(initCompleted());
}

void AdmobController::CreateBannerView() {
    // Only one id is kept, so the old banner has to go before its id is overwritten.
    if (_bannerView != 0) DestroyBannerAd();
    _bannerView = eng::ads().createBanner(eng::adSettings().adUnitId, eng::BannerSize::Standard,
                                          eng::BannerPosition::Bottom);
}

void AdmobController::DestroyBannerAd() {
    if (_bannerView == 0) return;
    eng::logLine("Destroy banner ad.");
    eng::ads().destroyBanner(_bannerView);
    _bannerView = 0;
}

void AdmobController::LoadBannerAd() {
    if (_bannerView == 0) CreateBannerView();
    eng::AdRequest request;
    // An empty setting adds no keyword, rather than an empty one.
    if (!eng::adSettings().keyword.empty()) request.keywords.insert(eng::adSettings().keyword);
    eng::logLine("Loading banner ad.");
    eng::ads().loadAd(_bannerView, request);
}

void AdmobController::AdmobInit() { CreateBannerView(); }
