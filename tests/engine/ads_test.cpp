// The house banner: its picture from the resource store (in the language's
// own copy), the drawing in its place while there is none, and what the
// engine draws in the strip.
#include "engine/ads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/render.h"
#include "support/png_builder.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

// Drives the house banner through makeHouseAds over a resource store in a throwaway folder, and at
// the end through a whole headless engine. A test makes its BannerFolder, requests a banner with
// show and looks at what bannerPicture gives. Test pictures are one flat colour, so the red of the
// first pixel tells which file was taken. The captured log is part of the result: a missing
// picture must leave it empty, a broken one must add a single line.
constexpr eng::Size kStrip{320, 50};

// Owns the assets folder of one test and deletes it at the end. The process id in the name keeps
// test programs running side by side apart; within one process the name is the same, so two of
// these must not be alive at once.
struct BannerFolder {
    std::string dir = (fs::temp_directory_path() / ("ads_test." + std::to_string(::getpid()))).string();
    BannerFolder() {
        fs::remove_all(dir);
        fs::create_directories(dir + "/Resources/ui");
        fs::create_directories(dir + "/Scenes");
        eng::setLogQuiet(true);
        // Empties the captured log, so lines left by an earlier test are not counted in this one.
        eng::takeCapturedLog();
    }
    ~BannerFolder() {
        // With an error code a file system error does not throw, which would end the program from
        // a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A w x h picture of one colour at Resources/<path>.png.
    void picture(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) const {
        pngtest::Bytes px;
        for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, 255});
        const pngtest::Bytes png = pngtest::build(w, h, px);
        // The constructor makes only Resources/ui; a path such as ja/ui/houseBanner needs its
        // folders made here.
        fs::create_directories(fs::path(dir + "/Resources/" + path).parent_path());
        testfiles::write(dir + "/Resources/" + path + ".png", std::string(png.begin(), png.end()));
    }
};

void show(eng::AdNetwork& ads) {
    ads.loadAd(ads.createBanner("unit", eng::BannerSize::Standard, eng::BannerPosition::Bottom), {});
}

// The red channel of a sprite's first pixel: which picture it is.
int firstRed(const eng::Sprite* s) {
    // A null pointer and an empty sprite both give -1, which no colour byte can equal.
    const eng::Image* img = s && *s ? s->image() : nullptr;
    return img ? img->rgba[0] : -1;
}

TEST(HouseBanner, WithoutItsPictureTheBannerIsDrawnAtTheStripsSizeWithoutAWarning) {
    BannerFolder f;
    eng::ResourceStore store(f.dir + "/Resources");
    auto ads = eng::makeHouseAds(store);
    EXPECT_EQ(ads->bannerPicture(kStrip), nullptr) << "no banner yet";
    show(*ads);
    // The first size comes back at the end: a drawing kept from the 720x112 strip would fail
    // there.
    for (const eng::Size strip : {kStrip, eng::Size{720, 112}, kStrip}) {
        const eng::Sprite* s = ads->bannerPicture(strip);
        ASSERT_TRUE(s && *s);
        const eng::Image* img = s->image();
        ASSERT_NE(img, nullptr);
        const eng::Image want = eng::drawHouseBanner(strip.w, strip.h);
        EXPECT_EQ(img->w, strip.w);
        EXPECT_EQ(img->h, strip.h);
        // The sizes are compared first, so std::equal cannot read past a shorter picture.
        EXPECT_TRUE(img->rgba.size() == want.rgba.size() &&
                    std::equal(want.rgba.data(), want.rgba.data() + want.rgba.size(), img->rgba.data()))
            << "the drawing, at " << strip.w << "x" << strip.h;
    }
    show(*ads);  // looked for again at a request: still quietly absent
    ads->bannerPicture(kStrip);
    EXPECT_TRUE(eng::takeCapturedLog().empty()) << "a missing house banner picture is no fault";
    ads->destroyBanner(2);
    EXPECT_EQ(ads->bannerPicture(kStrip), nullptr) << "destroyed: nothing shown";
}

TEST(HouseBanner, ItsPictureIsTheLanguagesOwnCopyAndFollowsALanguageChange) {
    BannerFolder f;
    f.picture("ui/houseBanner", 640, 100, 10, 0, 0);
    f.picture("ja/ui/houseBanner", 640, 100, 20, 0, 0);
    eng::ResourceStore store(f.dir + "/Resources");
    auto ads = eng::makeHouseAds(store);
    show(*ads);
    const struct {
        const char* language;
        int red;  // which picture shows
    } cases[] = {{"en", 10}, {"ja", 20}, {"ko", 10}, {"ja", 20}};
    for (const auto& c : cases) {
        // No new show follows the change, so bannerPicture itself has to notice it. Korean has no
        // copy here and falls back to the plain picture, red 10.
        store.setLanguage(c.language);
        const eng::Sprite* s = ads->bannerPicture(kStrip);
        EXPECT_EQ(firstRed(s), c.red) << c.language;
        ASSERT_TRUE(s && *s);
        EXPECT_EQ(s->path(), eng::kHouseBannerPicture);
        EXPECT_EQ(s->data()->w, 640) << "the picture as it is, whatever the strip's size";
    }
    store.releaseUnused();
    EXPECT_EQ(store.spritesHeld(), 1u) << "the copies of the languages before are let go";
    // The one reference left is the banner's own.
    EXPECT_EQ(store.refsOf(eng::kHouseBannerPicture), 1);
    EXPECT_TRUE(eng::takeCapturedLog().empty());
}

TEST(HouseBanner, APictureThatArrivesLaterIsTakenAtTheNextRequest) {
    BannerFolder f;
    eng::ResourceStore store(f.dir + "/Resources");
    auto ads = eng::makeHouseAds(store);
    show(*ads);
    EXPECT_EQ(firstRed(ads->bannerPicture(kStrip)), eng::drawHouseBanner(320, 50).rgba[0]);
    f.picture("ui/houseBanner", 640, 100, 30, 0, 0);
    // The file exists by now, but no request came since, so the drawing stays until the next show.
    EXPECT_NE(firstRed(ads->bannerPicture(kStrip)), 30) << "not looked for at every drawing";
    show(*ads);
    EXPECT_EQ(firstRed(ads->bannerPicture(kStrip)), 30);
}

TEST(HouseBanner, ABrokenPictureWarnsOnceAndTheDrawingShowsInstead) {
    BannerFolder f;
    testfiles::write(f.dir + "/Resources/ui/houseBanner.png", "not a picture");
    eng::ResourceStore store(f.dir + "/Resources");
    auto ads = eng::makeHouseAds(store);
    show(*ads);
    // Four requests in all, one above and three here, must still give a single warning.
    for (int i = 0; i < 3; ++i) {
        const eng::Sprite* s = ads->bannerPicture(kStrip);
        ASSERT_TRUE(s && s->image());
        EXPECT_EQ(s->image()->w, kStrip.w) << "the drawing";
        show(*ads);
    }
    const std::vector<std::string> log = eng::takeCapturedLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(testfiles::contains(log[0], "ui/houseBanner"));
}

// The engine hands the renderer the banner's picture: it fills the strip.
TEST(HouseBanner, TheEngineDrawsThePictureInTheStrip) {
    BannerFolder f;
    f.picture("ui/houseBanner", 640, 100, 200, 40, 90);
    eng::EngineConfig cfg;
    cfg.assets = f.dir;
    eng::Engine e(cfg, eng::makeHeadlessBackend({540, 960}));
    show(e.ads());
    e.render();
    const eng::Framebuffer& fb = e.framebuffer();
    const eng::RectF strip = eng::bannerStrip({540, 960}, 1.0f);
    EXPECT_EQ(strip.w, 320);
    EXPECT_EQ(strip.h, 50);
    // Counts exact colour matches over the 320 x 50 = 16000 pixels of the strip. The picture's
    // 640x100 has the same proportions, and a flat colour stays the same when scaled.
    int inside = 0, total = 0;
    for (int y = int(strip.y); y < int(strip.y + strip.h); ++y)
        for (int x = int(strip.x); x < int(strip.x + strip.w); ++x) {
            const uint8_t* p = fb.rgba.data() + (size_t(y) * size_t(fb.w) + size_t(x)) * 4;
            inside += p[0] == 200 && p[1] == 40 && p[2] == 90;
            ++total;
        }
    EXPECT_EQ(inside, total);
    EXPECT_TRUE(eng::takeCapturedLog().empty());
}

}  // namespace
