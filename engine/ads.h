// Ad network interface: exactly what the banner controller needs.
//
// The house implementation shows a local banner of standard size (320x50
// canvas units) at the bottom of the screen and counts requests; the null
// implementation shows nothing. Both count what they were asked, and keep the
// ad unit and keywords they were last asked for, for `state`.
//
// The house banner is a picture of the game's, "ui/houseBanner" (640x100,
// in the language's own copy where it has one), read through the resource
// store; without it the banner is drawn here, in English.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/resources.h"
#include "engine/types.h"

namespace eng {

enum class BannerSize { Standard };          // 320x50
enum class BannerPosition { Bottom };

struct AdRequest {
    std::set<std::string> keywords;
};

struct InitStatus {
    bool ready = true;
};

using BannerId = int;  // 0: none

struct AdCounts {
    int created = 0, destroyed = 0, requests = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void setEventsOnMainThread(bool on) = 0;
    virtual void initialize(const std::function<void(const InitStatus&)>& done) = 0;
    virtual BannerId createBanner(const std::string& adUnitId, BannerSize size, BannerPosition pos) = 0;
    virtual void loadAd(BannerId banner, const AdRequest& request) = 0;
    virtual void destroyBanner(BannerId banner) = 0;

    virtual bool showsBanner() const = 0;   // a banner strip is drawn
    // What the strip shows while showsBanner(), for a strip of `strip` pixels
    // (render.h's bannerStrip); null when nothing is shown.
    virtual const Sprite* bannerPicture(Size /*strip*/) { return nullptr; }
    const AdCounts& counts() const { return counts_; }
    // The ad unit of the newest banner and the keywords of the newest request.
    const std::string& lastAdUnit() const { return lastAdUnit_; }
    const std::set<std::string>& lastKeywords() const { return lastKeywords_; }

protected:
    AdCounts counts_;
    std::string lastAdUnit_;
    std::set<std::string> lastKeywords_;
};

// The house banner's picture comes from `store`, which must outlive it.
std::unique_ptr<AdNetwork> makeHouseAds(ResourceStore& store);
std::unique_ptr<AdNetwork> makeNullAds();

// Settings the banner controller passes on; from the build, the command line
// or the environment (ESCAPE_AD_UNIT, ESCAPE_AD_KEYWORD).
struct AdSettings {
    std::string adUnitId;
    std::string keyword;
};

// The resource path of the house banner's picture.
inline constexpr const char* kHouseBannerPicture = "ui/houseBanner";
// The house banner as drawn without its picture: w x h pixels, straight alpha.
Image drawHouseBanner(int w, int h);

AdNetwork& ads();
void setAds(AdNetwork* a);
const AdSettings& adSettings();
void setAdSettings(const AdSettings& s);

}  // namespace eng
