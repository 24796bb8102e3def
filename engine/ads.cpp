#include "engine/ads.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace eng {

// ---------------------------------------------------------------- the house banner, drawn

namespace {

inline uint8_t toByte(float v) {
    const float r = v + 0.5f;
    return r >= 255.0f ? uint8_t(255) : r <= 0.0f ? uint8_t(0) : uint8_t(r);
}

const char kBannerText[] = "ESCAPE ROOM  -  MORE PUZZLES SOON";

// Fraction of the pixel [px, px+1) x [py, py+1) covered by the rectangle.
inline float rectCoverage(float px, float py, float x0, float y0, float x1, float y1) {
    const float w = std::min(px + 1.0f, x1) - std::max(px, x0);
    const float h = std::min(py + 1.0f, y1) - std::max(py, y0);
    return (w > 0 && h > 0) ? w * h : 0.0f;
}

inline void blendInto(Image& img, int x, int y, const uint8_t c[3], float a) {
    uint8_t* p = img.rgba.data() + (size_t(y) * size_t(img.w) + size_t(x)) * 4;
    a = std::min(a, 1.0f);
    for (int k = 0; k < 3; ++k) p[k] = toByte(c[k] * a + p[k] * (1.0f - a));
}

}  // namespace

// A rounded teal panel with a light rim and the caption in stb_easy_font,
// scaled to fit.
Image drawHouseBanner(int w, int h) {
    Image img;
    if (w <= 0 || h <= 0 || w > ResourceStore::kMaxImageSide || h > ResourceStore::kMaxImageSide) return img;
    img.w = w;
    img.h = h;
    img.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    const float unit = h / 50.0f;  // canvas units -> pixels
    const float radius = std::max(1.0f, 8.0f * unit), rim = std::max(1.0f, 2.0f * unit);
    const uint8_t fillC[3] = {14, 92, 102}, rimC[3] = {96, 196, 190};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Signed distance to the rounded rectangle (negative inside).
            const float px = x + 0.5f, py = y + 0.5f;
            const float qx = std::max(std::fabs(px - w * 0.5f) - (w * 0.5f - radius), 0.0f);
            const float qy = std::max(std::fabs(py - h * 0.5f) - (h * 0.5f - radius), 0.0f);
            const float inside = std::min(std::max(std::fabs(px - w * 0.5f) - (w * 0.5f - radius),
                                                std::fabs(py - h * 0.5f) - (h * 0.5f - radius)),
                                       0.0f);
            const float d = std::sqrt(qx * qx + qy * qy) + inside - radius;
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover <= 0) continue;
            const float rimMix = std::clamp(d + rim + 0.5f, 0.0f, 1.0f);  // 1 on the rim
            uint8_t* p = img.rgba.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
            for (int k = 0; k < 3; ++k) p[k] = toByte(fillC[k] + (rimC[k] - fillC[k]) * rimMix);
            p[3] = toByte(cover * 255.0f);
        }
    }

    // stb_easy_font emits axis-aligned quads (4 vertices of 16 bytes each).
    char text[sizeof(kBannerText)];
    std::memcpy(text, kBannerText, sizeof(kBannerText));
    std::vector<char> verts(sizeof(kBannerText) * 1024);  // room for 16 quads a glyph
    unsigned char white[4] = {255, 255, 255, 255};
    const int quads = stb_easy_font_print(0, 0, text, white, verts.data(), int(verts.size()));
    float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
    std::vector<float> rects;  // x0 y0 x1 y1 per quad
    for (int q = 0; q < quads; ++q) {
        float r[4] = {1e30f, 1e30f, -1e30f, -1e30f};
        for (int v = 0; v < 4; ++v) {
            float xy[2];
            std::memcpy(xy, verts.data() + (size_t(q) * 4 + size_t(v)) * 16, sizeof xy);
            r[0] = std::min(r[0], xy[0]);
            r[1] = std::min(r[1], xy[1]);
            r[2] = std::max(r[2], xy[0]);
            r[3] = std::max(r[3], xy[1]);
        }
        rects.insert(rects.end(), r, r + 4);
        bx0 = std::min(bx0, r[0]);
        by0 = std::min(by0, r[1]);
        bx1 = std::max(bx1, r[2]);
        by1 = std::max(by1, r[3]);
    }
    if (rects.empty() || bx1 <= bx0 || by1 <= by0) return img;
    const float k = std::min((w - 2 * (radius + rim + 6 * unit)) / (bx1 - bx0), (h * 0.45f) / (by1 - by0));
    if (!(k > 0)) return img;
    const float ox = (w - (bx1 - bx0) * k) * 0.5f - bx0 * k;
    const float oy = (h - (by1 - by0) * k) * 0.5f - by0 * k;
    const uint8_t textC[3] = {240, 250, 246};
    for (size_t i = 0; i < rects.size(); i += 4) {
        const float x0 = rects[i] * k + ox, y0 = rects[i + 1] * k + oy;
        const float x1 = rects[i + 2] * k + ox, y1 = rects[i + 3] * k + oy;
        const int ix0 = std::max(0, int(std::floor(x0))), ix1 = std::min(w, int(std::ceil(x1)));
        const int iy0 = std::max(0, int(std::floor(y0))), iy1 = std::min(h, int(std::ceil(y1)));
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) {
                const float a = rectCoverage(float(x), float(y), x0, y0, x1, y1);
                if (a > 0) blendInto(img, x, y, textC, a);
            }
    }
    return img;
}

// ---------------------------------------------------------------- networks

namespace {
// Borrowed, not owned: an Engine keeps the network in its ads_ and clears or replaces this pointer
// in its destructor.
AdNetwork* gAds = nullptr;
AdSettings gSettings;

// The desktop stand-in for an ad network: one local banner, shown at the
// bottom of the screen while it exists.
class HouseAds : public AdNetwork {
public:
    explicit HouseAds(ResourceStore& store) : store_(store) {}
    ~HouseAds() override { store_.unloadSprite(picture_); }
    void setEventsOnMainThread(bool) override {}
    void initialize(const std::function<void(const InitStatus&)>& done) override {
        if (done) done(InitStatus{});
    }
    BannerId createBanner(const std::string& adUnitId, BannerSize, BannerPosition) override {
        ++counts_.created;
        lastAdUnit_ = adUnitId;
        banner_ = ++lastId_;
        return banner_;
    }
    void loadAd(BannerId banner, const AdRequest& request) override {
        ++counts_.requests;
        lastKeywords_ = request.keywords;
        if (banner == banner_ && banner_ != 0) loaded_ = true;
        // A request fetches the banner afresh: a picture missing before (not
        // yet arrived on the web) is looked for again.
        if (!picture_) looked_ = false;
    }
    void destroyBanner(BannerId banner) override {
        ++counts_.destroyed;
        if (banner == banner_) {
            banner_ = 0;
            loaded_ = false;
        }
    }
    bool showsBanner() const override { return banner_ != 0 && loaded_; }

    const Sprite* bannerPicture(Size strip) override {
        if (!showsBanner()) return nullptr;
        if (const Sprite* own = ownPicture()) return own;
        // No picture: the drawing, made at the strip's size so it is drawn 1:1.
        const Image* held = drawn_ ? drawn_.data()->decoded() : nullptr;
        if (!held || held->w != strip.w || held->h != strip.h) {
            auto d = std::make_shared<SpriteData>();
            d->path = kHouseBannerPicture;
            d->image = drawHouseBanner(strip.w, strip.h);
            d->w = d->image.w;
            d->h = d->image.h;
            drawn_ = Sprite(std::move(d));
        }
        return &drawn_;
    }

private:
    // The picture in the store's language, looked for once a language (and
    // again at a request while it is missing): its absence is no fault, so
    // it is looked for without the store's warning.
    const Sprite* ownPicture() {
        if (!looked_ || language_ != store_.language()) {
            looked_ = true;
            language_ = store_.language();
            store_.unloadSprite(picture_);
            picture_ = Sprite();
            const std::string own = language_ + "/" + kHouseBannerPicture;
            if (store_.spriteExists(kHouseBannerPicture) || store_.spriteExists(own))
                picture_ = store_.loadSprite(kHouseBannerPicture);
        }
        // A broken file has warned (once) and gives nothing: drawn instead.
        return picture_ && picture_.image() ? &picture_ : nullptr;
    }

    ResourceStore& store_;
    BannerId banner_ = 0, lastId_ = 0;
    bool loaded_ = false;
    bool looked_ = false;
    std::string language_;
    Sprite picture_, drawn_;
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

std::unique_ptr<AdNetwork> makeHouseAds(ResourceStore& store) { return std::make_unique<HouseAds>(store); }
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
