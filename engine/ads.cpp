/*
 * Holds the global pointer behind ads() and the settings beside it, and supplies two networks that
 * work without any outside service. The house network shows a banner strip only between a load for
 * its current banner and that banner's destruction; the null one hands out ids but shows nothing.
 * Both record calls in the counters of the base class. A network must be installed with setAds
 * before ads() is used, or the program aborts.
 */
#include "engine/ads.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {
// Borrowed, not owned: an Engine keeps the network in its ads_ and clears or replaces this pointer
// in its destructor.
AdNetwork* gAds = nullptr;
AdSettings gSettings;

// The desktop stand-in for an ad network: one local banner, drawn by the
// renderer at the bottom of the screen while it exists.
class HouseAds : public AdNetwork {
public:
    void setEventsOnMainThread(bool) override {}
    void initialize(const std::function<void(const InitStatus&)>& done) override {
        if (done) done(InitStatus{});
    }
    BannerId createBanner(const std::string& adUnitId, BannerSize, BannerPosition) override {
        ++counts_.created;
        lastAdUnit_ = adUnitId;
        // Ids count up from 1 and are not reused, because 0 means no banner.
        banner_ = ++lastId_;
        return banner_;
    }
    void loadAd(BannerId banner, const AdRequest& request) override {
        ++counts_.requests;
        lastKeywords_ = request.keywords;
        // The request is counted even for an old id. The test against 0 keeps loadAd(0) from
        // matching when no banner exists.
        if (banner == banner_ && banner_ != 0) loaded_ = true;
    }
    void destroyBanner(BannerId banner) override {
        ++counts_.destroyed;
        if (banner == banner_) {
            banner_ = 0;
            loaded_ = false;
        }
    }
    bool showsBanner() const override { return banner_ != 0 && loaded_; }

private:
    BannerId banner_ = 0, lastId_ = 0;
    bool loaded_ = false;
};

// No ads: the calls are counted, nothing is shown.
class NullAds : public AdNetwork {
public:
    void setEventsOnMainThread(bool) override {}
    void initialize(const std::function<void(const InitStatus&)>& done) override {
        if (done) done(InitStatus{false});
    }
    BannerId createBanner(const std::string& adUnitId, BannerSize, BannerPosition) override {
        ++counts_.created;
        lastAdUnit_ = adUnitId;
        return ++lastId_;
    }
    void loadAd(BannerId, const AdRequest& request) override {
        ++counts_.requests;
        lastKeywords_ = request.keywords;
    }
    void destroyBanner(BannerId) override { ++counts_.destroyed; }
    bool showsBanner() const override { return false; }

private:
    BannerId lastId_ = 0;
};
}  // namespace

std::unique_ptr<AdNetwork> makeHouseAds() { return std::make_unique<HouseAds>(); }
std::unique_ptr<AdNetwork> makeNullAds() { return std::make_unique<NullAds>(); }

AdNetwork& ads() {
    if (!gAds) {
        std::fprintf(stderr, "engine: no ad network installed\n");
        std::abort();
    }
    return *gAds;
}
void setAds(AdNetwork* a) { gAds = a; }
const AdSettings& adSettings() { return gSettings; }
void setAdSettings(const AdSettings& s) { gSettings = s; }

}  // namespace eng
