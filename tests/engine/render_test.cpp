// Software renderer: blits, blending, clipping, scene layering and PNG output.
#include "engine/render.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/png_builder.h"

// Declarations only; the implementation lives in the engine library.
#if __has_include(<stb_image.h>)
#include <stb_image.h>
#else
#include <stb/stb_image.h>
#endif

namespace {

using eng::Color;
using eng::Framebuffer;
using eng::Image;

// px must hold exactly w*h colours, row by row with the top row first: the buffer is sized from
// px.size(), while w and h are stored as given and nothing compares the two.
Image makeImage(int w, int h, const std::vector<Color>& px) {
    Image img;
    img.w = w;
    img.h = h;
    img.rgba.assign(px.size() * 4, 0);
    for (size_t i = 0; i < px.size(); ++i) {
        // Four bytes per pixel in the order r, g, b, a, so pixel i starts at byte i * 4.
        uint8_t* d = img.rgba.data() + i * 4;
        d[0] = px[i].r, d[1] = px[i].g, d[2] = px[i].b, d[3] = px[i].a;
    }
    return img;
}

// Both sides are widened to size_t before multiplying, so the pixel count is not computed in int.
Image solid(int w, int h, Color c) { return makeImage(w, h, std::vector<Color>(size_t(w) * size_t(h), c)); }

// Reads one pixel from the row-major buffer without a range check, so callers must keep x in
// 0..w-1 and y in 0..h-1. In a frame 4 wide, pixel (1,2) starts at byte (2*4+1)*4 = 36.
Color at(const Framebuffer& fb, int x, int y) {
    const uint8_t* p = fb.rgba.data() + (size_t(y) * size_t(fb.w) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::string str(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// The tolerance applies to each channel by itself, not to their sum, and alpha counts as well.
// With tol 0 the colours must be equal. The lambda takes ints and subtracts the smaller value from
// the larger, so no difference wraps below zero.
bool near(Color a, Color b, int tol) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tol && d(a.g, b.g) <= tol && d(a.b, b.b) <= tol && d(a.a, b.a) <= tol;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity(),
                kMax = std::numeric_limits<float>::max();

constexpr Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kNavy{0, 0, 100, 255};

// Half-open on both axes: {3, 2, 2, 4} holds x 3..4 and y 2..5. A box of {0, 0, 0, 0} therefore
// holds no pixel, which is how the cases that draw nothing have the whole frame compared with the
// background.
struct Box {
    int x, y, w, h;
    bool has(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Pixels of `box` must all be `color` (within 1 for rounding).
struct Expect {
    Box box;
    Color color;
};

// One call of drawImage and what it must leave behind. cx, cy is the centre of the drawn rectangle
// in pixels and dw, dh its size before turning, so centre 2,2 with size 4x4 covers 0..4 on both
// axes.
struct DrawCase {
    const char* name;
    int fbW, fbH;
    Color background;
    Image img;
    float cx, cy, dw, dh, degrees;
    Color tint;
    float alpha;
    Box changed;                 // nothing outside it may differ from the background
    std::vector<Expect> expect;
};

// 2x2: red green / blue white.
const Image kQuad = makeImage(2, 2, {kRed, kGreen, kBlue, kWhite});
// 4x2, left half red, right half green: tells the turn direction apart.
const Image kHalves = makeImage(4, 2, {kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen});

// A pixel is covered when its centre, at +0.5, lies in the drawn shape: 2.2 with width 1 spans
// 1.7..2.7 and holds only the centre 2.5, pixel 2. The 4x4 square turned 45 degrees about (8,8)
// reaches 2.83 along each axis, so its box is pixels 5..10. Centre (8.5,6.5) is 0.5 + 1.5 = 2 away
// and red, while (7.5,5.5) is 0.5 + 2.5 = 3 away and stays black. Positive angles turn
// counter-clockwise as seen on screen.
std::vector<DrawCase> drawCases() {
    // White with full alpha is the neutral tint: multiplying by 255/255 leaves each channel as it
    // was.
    const Color none{255, 255, 255, 255};
    // How the mixed colours come about. Upscaling 2 texels to 4 pixels puts the centre of pixel 1
    // at 1.5 * 2/4 = 0.75, a quarter of the way between the texel centres 0.5 and 1.5, hence 191
    // and 64. Pixel 0 lands at 0.25, before the first centre, and keeps the exact corner colour.
    // Half alpha over navy gives blue 0 * 0.5 + 100 * 0.5 = 50. Tint 128 turns 200 into 200 *
    // 128/255 = 100. Tint alpha 128/255 times draw alpha 0.5 is about 0.25, so white over black
    // gives 64.
    return {
        {"upscaled 2x2 fills a 4x4 screen, corners exact, inner pixels interpolate", 4, 4, kBlack, kQuad, 2, 2,
         4, 4, 0, none, 1, {0, 0, 4, 4},
         {{{0, 0, 1, 1}, kRed},
          {{3, 0, 1, 1}, kGreen},
          {{0, 3, 1, 1}, kBlue},
          {{3, 3, 1, 1}, kWhite},
          {{1, 0, 1, 1}, {191, 64, 0, 255}},
          {{0, 1, 1, 1}, {191, 0, 64, 255}}}},
        {"1:1 in the top-left corner touches only its own pixels", 4, 4, kNavy, kQuad, 1, 1, 2, 2, 0, none, 1,
         {0, 0, 2, 2},
         {{{0, 0, 1, 1}, kRed}, {{1, 0, 1, 1}, kGreen}, {{0, 1, 1, 1}, kBlue}, {{1, 1, 1, 1}, kWhite}}},
        {"fractional edges cover the pixels whose centres they contain", 4, 1, kBlack, solid(1, 1, kRed), 2.2f,
         0.5f, 1, 1, 0, none, 1, {2, 0, 1, 1}, {{{2, 0, 1, 1}, kRed}}},
        {"half alpha blends with the background", 2, 2, kNavy, solid(1, 1, {200, 100, 0, 255}), 1, 1, 2, 2, 0,
         none, 0.5f, {0, 0, 2, 2}, {{{0, 0, 2, 2}, {100, 50, 50, 255}}}},
        {"texel alpha blends, framebuffer stays opaque", 2, 2, kNavy, solid(1, 1, {255, 255, 255, 128}), 1, 1, 2,
         2, 0, none, 1, {0, 0, 2, 2}, {{{0, 0, 2, 2}, {128, 128, 178, 255}}}},
        {"tint multiplies the colour", 2, 2, kBlack, solid(1, 1, {200, 100, 50, 255}), 1, 1, 2, 2, 0,
         {128, 255, 0, 255}, 1, {0, 0, 2, 2}, {{{0, 0, 2, 2}, {100, 100, 0, 255}}}},
        {"tint alpha and draw alpha multiply", 2, 2, kBlack, solid(1, 1, kWhite), 1, 1, 2, 2, 0,
         {255, 255, 255, 128}, 0.5f, {0, 0, 2, 2}, {{{0, 0, 2, 2}, {64, 64, 64, 255}}}},
        {"transparent texels do not bleed their colour when upscaled", 4, 1, kBlack,
         makeImage(2, 1, {kRed, {0, 255, 0, 0}}), 2, 0.5f, 4, 1, 0, none, 1, {0, 0, 4, 1},
         {{{0, 0, 1, 1}, kRed}, {{1, 0, 1, 1}, {191, 0, 0, 255}}, {{3, 0, 1, 1}, kBlack}}},
        {"90 degrees counter-clockwise: 4x2 becomes 2x4, left edge at the bottom", 8, 8, kBlack, kHalves, 4, 4, 4,
         2, 90, none, 1, {3, 2, 2, 4}, {{{3, 2, 2, 2}, kGreen}, {{3, 4, 2, 2}, kRed}}},
        {"-90 degrees turns clockwise: left edge on top", 8, 8, kBlack, kHalves, 4, 4, 4, 2, -90, none, 1,
         {3, 2, 2, 4}, {{{3, 2, 2, 2}, kRed}, {{3, 4, 2, 2}, kGreen}}},
        {"450 degrees is a quarter turn", 8, 8, kBlack, kHalves, 4, 4, 4, 2, 450, none, 1, {3, 2, 2, 4},
         {{{3, 2, 2, 2}, kGreen}, {{3, 4, 2, 2}, kRed}}},
        {"180 degrees mirrors both axes", 2, 2, kNavy, kQuad, 1, 1, 2, 2, 180, none, 1, {0, 0, 2, 2},
         {{{0, 0, 1, 1}, kWhite}, {{1, 0, 1, 1}, kBlue}, {{0, 1, 1, 1}, kGreen}, {{1, 1, 1, 1}, kRed}}},
        {"45 degrees covers a diamond inside its bounding box", 16, 16, kBlack, solid(4, 4, kRed), 8, 8, 4, 4, 45,
         none, 1, {5, 5, 6, 6},
         {{{7, 7, 2, 2}, kRed}, {{8, 6, 1, 1}, kRed}, {{5, 5, 1, 1}, kBlack}, {{10, 10, 1, 1}, kBlack},
          {{7, 5, 1, 1}, kBlack}}},
        {"partly off the top-left edge clips", 4, 4, kBlack, solid(4, 4, kRed), 0, 0, 4, 4, 0, none, 1,
         {0, 0, 2, 2}, {{{0, 0, 2, 2}, kRed}}},
        {"partly off the bottom-right edge, rotated, clips", 4, 4, kBlack, solid(8, 8, kRed), 4, 4, 6, 6, 30,
         none, 1, {0, 0, 4, 4}, {{{3, 3, 1, 1}, kRed}, {{0, 0, 1, 1}, kBlack}}},
        {"entirely off screen draws nothing", 4, 4, kBlack, solid(4, 4, kRed), 100, -50, 4, 4, 0, none, 1,
         {0, 0, 0, 0}, {}},
        {"zero width draws nothing", 4, 4, kBlack, solid(2, 2, kRed), 2, 2, 0, 4, 0, none, 1, {0, 0, 0, 0}, {}},
        {"zero height, rotated, draws nothing", 4, 4, kBlack, solid(2, 2, kRed), 2, 2, 4, 0, 30, none, 1,
         {0, 0, 0, 0}, {}},
        {"negative size draws nothing", 4, 4, kBlack, solid(2, 2, kRed), 2, 2, -4, -4, 0, none, 1, {0, 0, 0, 0},
         {}},
        {"zero alpha draws nothing", 4, 4, kBlack, solid(2, 2, kRed), 2, 2, 4, 4, 0, none, 0, {0, 0, 0, 0}, {}},
        {"empty image draws nothing", 4, 4, kBlack, Image{}, 2, 2, 4, 4, 0, none, 1, {0, 0, 0, 0}, {}},
        {"NaN alpha draws nothing", 4, 4, kBlack, solid(2, 2, kRed), 2, 2, 4, 4, 0, none, kNaN, {0, 0, 0, 0}, {}},
        {"NaN size draws nothing", 4, 4, kBlack, solid(2, 2, kRed), 2, 2, kNaN, 4, 0, none, 1, {0, 0, 0, 0}, {}},
        {"infinite size draws nothing", 4, 4, kBlack, solid(2, 2, kRed), 2, 2, kInf, kInf, 30, none, 1,
         {0, 0, 0, 0}, {}},
        // Sizes and places far beyond the screen, yet finite: the pixel range
        // is clipped before it becomes an int.
        {"1e30 wide over the screen fills it", 4, 4, kBlack, solid(2, 2, kRed), 2, 2, 1e30f, 1e30f, 0, none, 1,
         {0, 0, 4, 4}, {{{0, 0, 4, 4}, kRed}}},
        {"1e30 wide, turned 30 degrees, fills it", 4, 4, kBlack, solid(2, 2, kRed), 2, 2, 1e30f, 1e30f, 30, none, 1,
         {0, 0, 4, 4}, {{{0, 0, 4, 4}, kRed}}},
        {"the largest float, turned, fills it", 4, 4, kBlack, solid(2, 2, kRed), 2, 2, kMax, kMax, 45, none, 1,
         {0, 0, 4, 4}, {{{0, 0, 4, 4}, kRed}}},
        {"1e30 away draws nothing", 4, 4, kBlack, solid(2, 2, kRed), 1e30f, -1e30f, 4, 4, 0, none, 1, {0, 0, 0, 0},
         {}},
        {"1e30 away, turned, draws nothing", 4, 4, kBlack, solid(2, 2, kRed), -1e30f, 1e30f, 4, 4, 10, none, 1,
         {0, 0, 0, 0}, {}},
        {"1e30 away and 1e30 wide reaches back over the screen", 4, 4, kBlack, solid(2, 2, kRed), -1e30f, 2, 3e30f,
         4, 0, none, 1, {0, 0, 4, 4}, {{{0, 0, 4, 4}, kRed}}},
        {"a hair wide (1e-30) draws nothing", 4, 4, kBlack, solid(2, 2, kRed), 2, 2, 1e-30f, 1e-30f, 0, none, 1,
         {0, 0, 0, 0}, {}},
        {"a hair wide on a pixel centre, turned", 4, 4, kBlack, solid(2, 2, kRed), 1.5f, 1.5f, 1e-30f, 4, 30, none,
         1, {0, 0, 4, 4}, {}},
    };
}

// Runs each row on a fresh frame and checks it from two sides: the listed pixels must have their
// colour within 1, and every pixel outside the changed box must still be exactly the background.
TEST(DrawImage, Cases) {
    for (const DrawCase& c : drawCases()) {
        SCOPED_TRACE(c.name);
        Framebuffer fb;
        // The size must be set before the fill, which only paints pixels that exist.
        fb.resize(c.fbW, c.fbH);
        fb.fill(c.background);
        eng::drawImage(fb, c.img, c.cx, c.cy, c.dw, c.dh, c.degrees, c.tint, c.alpha);
        for (const Expect& e : c.expect)
            for (int y = e.box.y; y < e.box.y + e.box.h; ++y)
                for (int x = e.box.x; x < e.box.x + e.box.w; ++x)
                    EXPECT_TRUE(near(at(fb, x, y), e.color, 1))
                        << "pixel " << x << "," << y << " is " << str(at(fb, x, y)) << ", want " << str(e.color);
        // Scans the whole frame, so a stray pixel far from the drawn area is found too.
        for (int y = 0; y < fb.h; ++y)
            for (int x = 0; x < fb.w; ++x) {
                // Pixels inside the box that no Expect names are left unchecked. The last row uses
                // this: its box is the whole frame and its list is empty, so the draw only has to
                // return, whether or not the thin sliver hits a pixel centre.
                if (c.changed.has(x, y)) continue;
                EXPECT_TRUE(near(at(fb, x, y), c.background, 0))
                    << "pixel " << x << "," << y << " outside the drawn area changed to " << str(at(fb, x, y));
            }
    }
}

// Wraps pixels in a sprite without a file or a ResourceStore. Only the path and the decoded image
// are set; the other fields of SpriteData keep their defaults. All sprites made here share one
// path, so it cannot tell them apart.
eng::Sprite spriteOf(Image img) {
    auto d = std::make_shared<eng::SpriteData>();
    d->path = "test/sprite";
    d->image = std::move(img);
    return eng::Sprite(d);
}

// A 320x480 screen: 0.5 px per world and canvas unit with the default camera,
// so world (0,0) is pixel (160,240).
TEST(RenderScene, LayersWorldThenUiThenBanner) {
    eng::EngineConfig cfg;
    cfg.ads = false;
    eng::Engine engine(cfg, eng::makeHeadlessBackend({320, 480}));
    eng::World& w = engine.world();
    // The test does not hand kBg to the renderer. It is the colour renderScene is expected to
    // clear to by itself, since the frame is not filled beforehand.
    const Color kBg{24, 24, 28, 255}, kYellow{255, 255, 0, 255};

    // Positions and sizes are in world units with y pointing up. At 0.5 px per unit, position
    // {240, -300} lands on pixel 160 + 120 = 280, 240 + 150 = 390, and a size of 200 covers 100
    // px. Leaving out the parent passes an empty SceneObject.
    auto sprite = [&](const char* name, Color c, eng::Vec2 pos, eng::Vec2 size, int order,
                      eng::SceneObject parent = {}) {
        eng::SceneObject o = w.create(name, parent);
        o.setLocalPosition(pos);
        auto* sd = o.add<eng::SpriteDisplay>();
        sd->setSprite(spriteOf(solid(2, 2, c)));
        sd->size = size;
        sd->order = order;
        return o;
    };
    // The anchor is a fraction of the canvas, here 640x960 units, with y running down from the top
    // edge; the offset is added to it and gives the centre of the rect. Anchor {1, 0} with offset
    // {-40, 40} is canvas point (600,40), pixel (300,20).
    auto ui = [&](const char* name, Color c, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size, int order) {
        eng::SceneObject o = w.create(name);
        auto* r = o.add<eng::UIRect>();
        r->anchor = anchor;
        r->offset = offset;
        r->size = size;
        r->order = order;
        o.add<eng::UIImage>()->setSprite(spriteOf(solid(2, 2, c)));
        return o;
    };

    // Created first, yet UI: drawn over every world sprite.
    ui("centre mark", kYellow, {0.5f, 0.5f}, {0, 0}, {20, 20}, 0);
    sprite("red, order 1", kRed, {0, 0}, {200, 200}, 1);              // x 110..209
    sprite("green, order 0, later", kGreen, {0, 0}, {400, 400}, 0);   // below red though created later
    sprite("blue, order 1, later", kBlue, {100, 0}, {200, 200}, 1);   // over red where they overlap
    // The child would cover the background around pixel (160,390), where no other object is
    // placed, so a probe there shows whether hiding the parent hides it as well. The child itself
    // is not hidden.
    eng::SceneObject hidden = w.create("hidden parent");
    sprite("white, under a hidden parent", kWhite, {0, -300}, {100, 100}, 5, hidden);
    hidden.setShown(false);
    {
        // Size {0,0}: the image's own pixels in world units.
        eng::SceneObject o = w.create("own size");
        // Pixel 160 - 120 = 40 across and 240 - 150 = 90 down. The picture covers x 30..49 and y
        // 85..94, and the probes at 31,86 and at 28,90 and 40,96 sit just inside and just outside
        // of that.
        o.setLocalPosition({-240, 300});
        o.add<eng::SpriteDisplay>()->setSprite(spriteOf(solid(40, 20, kWhite)));  // 20x10 px around (40,90)
    }
    // Unturned it would be 50x10 px and cover x 255..304, so the probe at 262,390 would turn white
    // if the rotation were lost. Turned, it covers x 275..284 and y 365..414, which holds the
    // probe at 280,370.
    sprite("quarter turn", kWhite, {240, -300}, {100, 20}, 0).setRotation(90);  // 10x50 px around (280,390)
    // This rect and the next cover the same pixels, and the one with the higher order is created
    // first, so sorting by creation alone would show green at the probe.
    ui("ui red, order 2", kRed, {0.5f, 0}, {0, 40}, {40, 40}, 2);
    ui("ui green, order 1, later", kGreen, {0.5f, 0}, {0, 40}, {40, 40}, 1);
    ui("top-right corner", kWhite, {1, 0}, {-40, 40}, {40, 40}, 0);  // x 290..309, y 10..29
    ui("disabled button", kWhite, {0, 1}, {40, -80}, {40, 40}, 0)
        .add<eng::UIButton>()
        ->setInteractable(false);

    eng::Framebuffer fb;
    fb.resize(320, 480);
    eng::SceneView view = engine.sceneView();
    // The view keeps only the address of this sprite, so it has to live until renderScene returns.
    const eng::Sprite banner = spriteOf(solid(2, 2, kYellow));
    view.banner = &banner;
    eng::renderScene(fb, view);

    // One pixel for each layering rule, with its own tolerance: 0 where nothing may have been
    // drawn, 1 for a plain sprite and 2 for the dimmed button.
    struct {
        const char* what;
        int x, y;
        Color want;
        int tol;
    } probes[] = {
        {"background", 5, 240, kBg, 0},
        {"red above the lower order", 130, 240, kRed, 1},
        {"lower order still shows around it", 80, 240, kGreen, 1},
        {"same order: later creation on top", 190, 240, kBlue, 1},
        {"UI over the world", 160, 240, kYellow, 1},
        {"hidden parent hides its child", 160, 390, kBg, 0},
        {"own-size sprite inside", 31, 86, kWhite, 1},
        {"own-size sprite ends at its size", 28, 90, kBg, 0},
        {"own-size sprite ends at its size, below", 40, 96, kBg, 0},
        {"turned sprite stands upright", 280, 370, kWhite, 1},
        {"turned sprite is narrow", 262, 390, kBg, 0},
        {"UI order beats creation", 160, 20, kRed, 1},
        {"UI rect anchored top-right", 300, 20, kWhite, 1},
        {"UI rect ends at its size", 288, 20, kBg, 0},
        {"disabled button dimmed", 20, 440, {94, 94, 95, 255}, 2},
        {"beside the banner", 70, 470, kBg, 0},
        {"above the banner", 160, 452, kBg, 0},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(near(at(fb, p.x, p.y), p.want, p.tol))
            << p.what << ": pixel " << p.x << "," << p.y << " is " << str(at(fb, p.x, p.y)) << ", want " << str(p.want);

    // The banner's picture fills a 160x25 px strip centred on the bottom edge.
    int inside = 0;
    // Each match adds 1, so only the full count of 4000 proves that the strip has no gap: x
    // 80..239 and y 455..479.
    for (int y = 455; y < 480; ++y)
        for (int x = 80; x < 240; ++x) inside += near(at(fb, x, y), kYellow, 1);
    EXPECT_EQ(inside, 160 * 25);
    // One pixel beyond the left, right and top edge; the bottom edge of the strip is the edge of
    // the screen.
    EXPECT_TRUE(near(at(fb, 79, 470), kBg, 0) && near(at(fb, 240, 470), kBg, 0) && near(at(fb, 160, 454), kBg, 0))
        << "the strip ends at its size";

    // The same frame is used again without clearing it, and the new view has no banner set. The
    // pixel that was yellow must be background again, so renderScene has to repaint what the last
    // drawing left.
    eng::renderScene(fb, engine.sceneView());
    EXPECT_TRUE(near(at(fb, 160, 470), kBg, 0)) << "banner drawn while hidden";
}

// What a scene file or a script can hand the renderer: a size of 1e30 or NaN,
// a place 1e30 away, a NaN turn. None is undefined behaviour (the sanitized
// build aborts on it); the huge sprite covers the screen, the others draw nothing.
TEST(RenderScene, SizesAndPlacesFarBeyondTheScreenDrawNothingHarmful) {
    eng::EngineConfig cfg;
    cfg.ads = false;
    eng::Engine engine(cfg, eng::makeHeadlessBackend({320, 480}));
    eng::World& w = engine.world();
    // The order is what makes this test work: the two blue sprites that fill the screen have
    // orders 0 and 1, and all others have order 2 or are UI, so they are drawn later. A pixel that
    // one of them painted would stay visible on the blue.
    auto sprite = [&](const char* name, Color c, eng::Vec2 pos, eng::Vec2 size, int order) {
        eng::SceneObject o = w.create(name);
        o.setLocalPosition(pos);
        auto* sd = o.add<eng::SpriteDisplay>();
        sd->setSprite(spriteOf(solid(2, 2, c)));
        sd->size = size;
        sd->order = order;
        return o;
    };
    // Anchor and order are left at their defaults, as only odd offsets and sizes matter here.
    auto ui = [&](const char* name, Color c, eng::Vec2 offset, eng::Vec2 size) {
        eng::SceneObject o = w.create(name);
        auto* r = o.add<eng::UIRect>();
        r->offset = offset;
        r->size = size;
        o.add<eng::UIImage>()->setSprite(spriteOf(solid(2, 2, c)));
        return o;
    };
    sprite("1e30 wide", kBlue, {0, 0}, {1e30f, 1e30f}, 0);
    sprite("1e30 wide, turned", kBlue, {0, 0}, {1e30f, 1e30f}, 1).setRotation(30);
    sprite("NaN wide", kRed, {0, 0}, {kNaN, 100}, 2);
    sprite("NaN high, turned", kRed, {0, 0}, {100, kNaN}, 2).setRotation(30);
    sprite("1e30 away", kGreen, {1e30f, -1e30f}, {100, 100}, 2);
    sprite("1e30 away, turned", kGreen, {-1e30f, 0}, {100, 100}, 2).setRotation(10);
    sprite("NaN turn", kWhite, {0, 0}, {100, 100}, 2).setRotation(kNaN);
    // In world units its left edge is at kMax - kMax/2, still far to the right of the screen,
    // while its right edge at 1.5 * kMax is more than a float can hold.
    sprite("the largest float away and as wide", kWhite, {kMax, 0}, {kMax, kMax}, 2);
    ui("UI NaN wide", kWhite, {0, 0}, {kNaN, 40});
    ui("UI 1e30 away", kWhite, {1e30f, 0}, {40, 40});
    ui("UI a hair wide", kWhite, {0, 0}, {1e-30f, 40});

    eng::Framebuffer fb;
    fb.resize(320, 480);
    eng::renderScene(fb, engine.sceneView());
    // Counts the pixels that are not blue. It has to be 0 over the whole frame, which shows at
    // once that the huge sprites cover everything and that the others left no mark.
    int other = 0;
    for (int y = 0; y < fb.h; ++y)
        for (int x = 0; x < fb.w; ++x) other += !near(at(fb, x, y), kBlue, 1);
    EXPECT_EQ(other, 0) << "pixel 160,240 is " << str(at(fb, 160, 240));
}

// The frame is never resized, so it has no pixels. The picture is turned and centred on the
// origin, and the draw must neither write to the buffer nor make it grow.
TEST(DrawImage, IgnoresAnEmptyFramebuffer) {
    Framebuffer fb;
    eng::drawImage(fb, solid(2, 2, kRed), 0, 0, 10, 10, 30);
    EXPECT_TRUE(fb.rgba.empty());
}

TEST(Framebuffer, ResizeAndFillKeepEveryPixelOpaque) {
    Framebuffer fb;
    fb.resize(3, 5);  // odd pixel count: the fill copies in doubling runs
    // An ASSERT, because at() reads without a range check and the loops below would run past a
    // buffer that is too small. The expected size is 60 bytes.
    ASSERT_EQ(fb.rgba.size(), 3u * 5u * 4u);
    // The colour comes with alpha 0, yet each pixel must read back with 255: fill takes red, green
    // and blue and keeps the frame opaque.
    fb.fill({10, 20, 30, 0});
    for (int y = 0; y < fb.h; ++y)
        for (int x = 0; x < fb.w; ++x) ASSERT_TRUE(near(at(fb, x, y), {10, 20, 30, 255}, 0)) << x << "," << y;
    fb.resize(2, 2);
    EXPECT_EQ(fb.rgba.size(), 16u);
    // One negative side makes the frame empty, with w set to 0 and no bytes, instead of a negative
    // number turning into a huge size.
    fb.resize(-1, 4);
    EXPECT_EQ(fb.w, 0);
    EXPECT_TRUE(fb.rgba.empty());
    fb.fill(kRed);  // nothing to fill, nothing to crash
}

// Writes six different pixels and reads the file back with stb_image, a decoder independent of
// eng::writePng, so swapped channels, rows or columns would show.
TEST(WritePng, RoundTripsThroughTheDecoder) {
    Framebuffer fb;
    fb.resize(3, 2);
    const Color px[6] = {kRed, kGreen, kBlue, kWhite, {12, 34, 56, 255}, kBlack};
    // Row-major like the frame itself: index 4, the {12, 34, 56} pixel, is column 1 of row 1.
    // Three unequal channels reveal a swap that pure red or white might hide.
    for (int i = 0; i < 6; ++i) {
        uint8_t* p = fb.rgba.data() + i * 4;
        p[0] = px[i].r;
        p[1] = px[i].g;
        p[2] = px[i].b;
        p[3] = px[i].a;
    }
    const std::string file = testing::TempDir() + "render_test_roundtrip.png";
    ASSERT_TRUE(eng::writePng(file, fb));
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file stores, so the bytes can be
    // compared with the frame directly. n receives the file's own channel count and is not
    // checked.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // 24 bytes is 3 * 2 pixels of 4 bytes. All six source pixels have alpha 255, so the comparison
    // holds whether or not the file stores an alpha channel.
    EXPECT_EQ(std::vector<uint8_t>(data, data + 24), fb.rgba);
    // stb_image allocated this buffer, so its own function has to release it.
    stbi_image_free(data);
    std::remove(file.c_str());
}

// The two failures come at different stages, a frame without pixels and a path that cannot be
// opened. Both must return false, give a reason and leave no file.
TEST(WritePng, FailsWithoutWritingAnything) {
    Framebuffer empty, small;
    small.resize(2, 2);
    // why is only a part of the expected message. For the missing folder it is the system's own
    // text for ENOENT, and the rest of the message is left open.
    struct {
        const char* name;
        std::string file;
        const Framebuffer* fb;
        const char* why;
    } cases[] = {
        {"no pixels", testing::TempDir() + "render_test_empty.png", &empty, "no picture"},
        {"folder does not exist", testing::TempDir() + "no-such-folder/x/shot.png", &small, "No such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(eng::writePng(c.file, *c.fb, &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // Opening for reading does not create a file, so a null result proves that nothing is
        // there.
        std::FILE* f = std::fopen(c.file.c_str(), "rb");
        EXPECT_EQ(f, nullptr) << "a file was left behind";
        if (f) std::fclose(f);
    }
}

// Only a regular file (or a new one) is written: a FIFO would block the run
// until something reads it, a device (here /dev/full, which fails every
// write) is no place for a picture. Each is refused before a byte is
// written, and left as it was.
TEST(WritePng, AFifoOrADeviceIsRefusedWithoutBlocking) {
    Framebuffer fb;
    fb.resize(64, 64);
    fb.fill(kNavy);
    // The process id keeps test runs that share the temp folder from using the same name.
    const std::string fifo = testing::TempDir() + "render_test_fifo_" + std::to_string(::getpid());
    // mkfifo fails when the name already exists, so a leftover from an earlier run has to go
    // first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string file, why;
    };
    std::vector<Case> cases = {{fifo, "a FIFO, not a file"}};
    // Not every system has /dev/full, so this case is added only where it exists.
    if (std::filesystem::exists("/dev/full")) cases.push_back({"/dev/full", "a device, not a file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string why;
        EXPECT_FALSE(eng::writePng(c.file, fb, &why));
        // The whole message is compared here, unlike in the tests that search for a part of it,
        // because the text must say which kind of thing the path is.
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(std::filesystem::exists(c.file)) << "it is not removed";
    }
    std::filesystem::remove(fifo);
}

// A regular file cut short (here by the process's file size limit) is
// removed: what was written is no picture.
TEST(WritePng, AShortWriteLeavesNoFileBehind) {
    const std::string file = testing::TempDir() + "render_test_short_" + std::to_string(::getpid()) + ".png";
    Framebuffer fb;
    fb.resize(256, 256);
    // The multiplication comes before the shift, and the cast keeps the low 8 bits of the result.
    // The bytes must be hard to compress, or the 262144 bytes of the frame could shrink below the
    // 4096 byte limit and the write would succeed.
    for (size_t i = 0; i < fb.rgba.size(); ++i) fb.rgba[i] = uint8_t(i * 2654435761u >> 13);  // hard to compress
    // The size limit holds for a whole process, so it is set in a child. The test process goes on
    // without it and can still write its own output.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Beyond the limit a write fails with EFBIG (SIGXFSZ ignored, or it would kill).
        std::signal(SIGXFSZ, SIG_IGN);
        // The first value is the soft limit, which a write runs into, and the second is the hard
        // limit.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string why;
        // The child cannot report through gtest to its parent, so the result travels in the exit
        // code. It leaves with _exit, which skips exit handlers and does not flush stdio buffers
        // copied from the parent.
        const bool ok = eng::writePng(file, fb, &why);
        ::_exit(ok ? 1 : why.find("too large") != std::string::npos ? 0 : 2);
    }
    int status = 0;
    // Waiting comes first: the file may only be examined once the child has finished writing and
    // cleaning up.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // False when a signal ended the child, in which case there is no exit code to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported written; 2: another reason than EFBIG";
    EXPECT_FALSE(std::filesystem::exists(file)) << "the cut-off file was left behind";
    // Clears the temp folder even when the check above has failed.
    std::filesystem::remove(file);
}

}  // namespace

// ---- large pictures drawn smaller than they are: fitted (decoded at the
// size they are drawn), the very pixels the whole picture gives

namespace {

namespace fs = std::filesystem;

// Two pictures of more than eng::kFitBytes decoded, as the game has: an
// opaque RGB one (the title, the backgrounds) and an RGBA one with every kind
// of alpha, in a resources folder of their own.
struct Pictures {
    // Stays empty when the temporary folder could not be made.
    std::string dir;
    Pictures() {
        // mkdtemp replaces the six X in place with a unique ending, so it needs a writable string
        // and tmpl holds the real name afterwards.
        std::string tmpl = (fs::temp_directory_path() / "fit_test.XXXXXX").string();
        if (::mkdtemp(tmpl.data())) dir = tmpl;
        // The channel count given to the pattern has to match the PNG colour type: 3 with type 2
        // (RGB), 4 with type 6 (RGBA) and 1 with type 0 (greyscale). Decoded to four bytes per
        // pixel, 640x760 takes 1945600 bytes, 720x600 takes 1728000 and 600x500 takes 1200000.
        write("rgb", pngtest::build(640, 760, pngtest::pattern(640, 760, 3, 11), opts(2)));
        write("rgba", pngtest::build(720, 600, pngtest::pattern(720, 600, 4, 12), opts(6)));
        write("grey", pngtest::build(600, 500, pngtest::pattern(600, 500, 1, 13), opts(0)));
        // A good header over a body that breaks off.
        const pngtest::Bytes whole = pngtest::build(640, 760, pngtest::pattern(640, 760, 3, 14), opts(2));
        // Keeping the first half of the file leaves the signature and the header whole, so the
        // size can still be read, while the picture data ends too early.
        write("broken", pngtest::Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2)));
    }
    ~Pictures() {
        // The error_code overload reports a failure instead of throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static pngtest::Options opts(int colour) {
        pngtest::Options o;
        o.colour = colour;
        return o;
    }
    void write(const std::string& name, const pngtest::Bytes& b) {
        std::FILE* f = std::fopen((dir + "/" + name + ".png").c_str(), "wb");
        if (!f) return;
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    // Gives the reference for the comparisons: the file decoded in full, past any sprite or store
    // object, so nothing a sprite holds can influence it.
    Image whole(const std::string& name) const {
        std::FILE* f = std::fopen((dir + "/" + name + ".png").c_str(), "rb");
        std::vector<uint8_t> b;
        uint8_t buf[65536];
        // The test of f guards fread against a file that did not open; then b stays empty. The
        // loop ends at the first read that returns nothing, and n says how much of the buffer
        // counts in the last round.
        for (size_t n; f && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) b.insert(b.end(), buf, buf + n);
        if (f) std::fclose(f);
        Image img;
        eng::ResourceStore::decodePng(b, img);
        return img;
    }
};

// What a sprite holds after a draw. Fitted means only a copy at the drawn size, Whole means the
// full decoded image, and Nothing means the picture is still pending because the draw had no need
// of its pixels.
enum class Held { Fitted, Whole, Nothing };

// The size is a share because the pictures differ in size. For the 640x760 one, 0.675 gives
// 432x513, and with the centre at 270,480 the left edge is at 54 and the top edge at 223.5, half a
// pixel off the grid.
struct FitCase {
    const char* name;
    float cx, cy, kx, ky;  // centre, and the drawn size as a share of the picture's
    float degrees;
    Color tint;
    float alpha;
    Held held;
};

// Draws the same placement twice over, through drawSprite, which may decode at the drawn size, and
// through drawImage with the whole picture, and demands identical frames with no tolerance. The
// flags of the sprite then show which way was taken. A turn of 360 degrees still counts as
// unturned and is fitted, while 90, 180 and 30 degrees need the whole picture, as does any drawn
// size not below its own.
TEST(DrawSprite, FittedOrWholeTheSamePixels) {
    Pictures pics;
    ASSERT_FALSE(pics.dir.empty());
    const Color none{255, 255, 255, 255};
    const std::vector<FitCase> cases = {
        {"at 0.675, half a pixel off the pixel grid (the title in 540x960)", 270, 480, 0.675f, 0.675f, 0, none, 1,
         Held::Fitted},
        {"at half its size", 200, 300, 0.5f, 0.5f, 0, none, 1, Held::Fitted},
        {"a third wide, nine tenths high", 150.3f, 333.7f, 0.33f, 0.9f, 0, none, 1, Held::Fitted},
        {"off the top-left edges", 40, 30, 0.6f, 0.6f, 0, none, 1, Held::Fitted},
        {"off the bottom-right edges", 900, 950, 0.7f, 0.5f, 360, none, 1, Held::Fitted},
        {"tinted and half transparent", 270, 480, 0.5f, 0.5f, 0, {200, 150, 100, 255}, 0.5f, Held::Fitted},
        {"held down: a little smaller and darker", 270, 480, 0.675f * 0.93f, 0.675f * 0.93f, 0, {199, 199, 199, 255},
         1, Held::Fitted},
        {"a quarter turn", 270, 480, 0.5f, 0.5f, 90, none, 1, Held::Whole},
        {"a half turn", 270, 480, 0.5f, 0.5f, 180, none, 1, Held::Whole},
        {"turned 30 degrees", 270, 480, 0.5f, 0.5f, 30, none, 1, Held::Whole},
        {"larger than it is", 500, 500, 1.5f, 1.2f, 0, none, 1, Held::Whole},
        {"at its own size", 500, 500, 1, 1, 0, none, 1, Held::Whole},
        {"off the screen", 3000, 480, 0.5f, 0.5f, 0, none, 1, Held::Nothing},
        {"fully transparent", 270, 480, 0.5f, 0.5f, 0, none, 0, Held::Nothing},
    };
    for (const char* picture : {"rgb", "rgba", "grey"}) {
        const Image whole = pics.whole(picture);
        // The pictures must reach the fitting threshold, otherwise the cases that expect
        // Held::Fitted would have no basis.
        ASSERT_GE(size_t(whole.w) * size_t(whole.h) * 4, eng::kFitBytes) << picture;
        for (const FitCase& c : cases) {
            SCOPED_TRACE(std::string(picture) + ": " + c.name);
            // A new store for each case gives a sprite that nothing has decoded yet. With a shared
            // one, what an earlier case left behind would decide the outcome.
            eng::ResourceStore store(pics.dir);
            const eng::Sprite s = store.loadSprite(picture);
            ASSERT_TRUE(s);
            const float dw = whole.w * c.kx, dh = whole.h * c.ky;
            Framebuffer fitted, drawn;
            // Both frames start with the same background, so differences in blending at the edges
            // or through alpha show up too.
            for (Framebuffer* fb : {&fitted, &drawn}) {
                fb->resize(1000, 1000);
                fb->fill(kNavy);
            }
            eng::drawSprite(fitted, s, c.cx, c.cy, dw, dh, c.degrees, c.tint, c.alpha);
            eng::drawImage(drawn, whole, c.cx, c.cy, dw, dh, c.degrees, c.tint, c.alpha);
            // Compared as a bool on purpose: EXPECT_EQ on the vectors would try to print the
            // contents of two 4000000 byte frames.
            EXPECT_TRUE(fitted.rgba == drawn.rgba) << "the frames differ";
            const eng::SpriteData& d = *s.data();
            // Exactly one of these three conditions is expected to be true for each case, so a
            // sprite that kept both a fitted and a whole copy would fail.
            EXPECT_EQ(d.fitted.valid(), c.held == Held::Fitted);
            EXPECT_EQ(d.image.w > 0, c.held == Held::Whole);
            EXPECT_EQ(d.pending, c.held == Held::Nothing);
            if (c.held == Held::Fitted) {
                EXPECT_LT(size_t(d.fitted.pixels.w) * size_t(d.fitted.pixels.h), size_t(whole.w) * size_t(whole.h));
                // A fitted copy serves one size only, so the compressed bytes must stay until the
                // whole picture has been decoded.
                EXPECT_FALSE(d.png.empty()) << "the file is kept, to fit it again";
            }
            // Drawn again the same way: the same pixels, from what is held.
            eng::drawSprite(fitted, s, c.cx, c.cy, dw, dh, c.degrees, c.tint, c.alpha);
            eng::drawImage(drawn, whole, c.cx, c.cy, dw, dh, c.degrees, c.tint, c.alpha);
            EXPECT_TRUE(fitted.rgba == drawn.rgba) << "the frames differ on the second draw";
        }
    }
}

// Another place or size in a later drawing fits it again; two in the same
// drawing (the same picture shown twice) decode it whole from then on.
TEST(DrawSprite, AFittedPictureFollowsItsPlacement) {
    Pictures pics;
    eng::EngineConfig cfg;
    cfg.ads = false;
    eng::Engine engine(cfg, eng::makeHeadlessBackend({320, 480}));
    Framebuffer scratch;
    scratch.resize(320, 480);
    // The sprite under test is not part of this engine's scene. Rendering it only starts a new
    // drawing, so that the next placement counts as a move and not as a second place in the same
    // drawing.
    auto nextDrawing = [&] { eng::renderScene(scratch, engine.sceneView()); };

    eng::ResourceStore store(pics.dir);
    const eng::Sprite s = store.loadSprite("rgb");
    const Image whole = pics.whole("rgb");
    // A reference to the sprite's own data, so the checks below see its state after each draw. It
    // is valid while s lives.
    const eng::SpriteData& d = *s.data();
    Framebuffer fb, want;
    fb.resize(540, 960);
    want.resize(540, 960);
    // Draws into both frames at one placement. Neither is cleared in between, so they pile up the
    // same pictures and can be compared after any number of calls.
    auto both = [&](float cx, float cy, float k) {
        eng::drawSprite(fb, s, cx, cy, whole.w * k, whole.h * k, 0);
        eng::drawImage(want, whole, cx, cy, whole.w * k, whole.h * k, 0);
    };

    both(270, 480, 0.675f);
    ASSERT_TRUE(d.fitted.valid());
    nextDrawing();
    // A new size in a new drawing: the copy is replaced by one 640 * 0.5 = 320 pixels wide, and
    // the whole image is still not decoded.
    both(270, 480, 0.5f);
    EXPECT_TRUE(d.fitted.valid());
    EXPECT_EQ(d.fitted.pixels.w, int(std::lround(whole.w * 0.5f)));
    EXPECT_EQ(d.image.w, 0) << "fitted again, not decoded whole";
    EXPECT_TRUE(fb.rgba == want.rgba);

    both(100, 100, 0.4f);  // a second placement in the same drawing
    EXPECT_FALSE(d.fitted.valid());
    EXPECT_EQ(d.image.w, whole.w);
    // With the whole picture decoded, any size can be drawn from it and the compressed bytes are
    // let go.
    EXPECT_TRUE(d.png.empty());
    nextDrawing();
    // The first placement again, alone in its drawing, which was fitted at the start. It now uses
    // the whole picture, as there are no file bytes left to fit from.
    both(270, 480, 0.675f);
    EXPECT_FALSE(d.fitted.valid()) << "whole from then on";
    EXPECT_TRUE(fb.rgba == want.rgba);
}

// A body that breaks off warns once, as the whole decode would, and draws
// nothing, then or later.
TEST(DrawSprite, ABrokenPictureWarnsOnceAndDrawsNothing) {
    Pictures pics;
    eng::setLogQuiet(true);
    // Throws away what earlier code logged, so that the count at the end covers this test alone.
    eng::takeCapturedLog();
    eng::ResourceStore store(pics.dir);
    const eng::Sprite s = store.loadSprite("broken");
    ASSERT_TRUE(s) << "the header is good";
    Framebuffer fb;
    fb.resize(540, 960);
    fb.fill(kNavy);
    const std::vector<uint8_t> before = fb.rgba;
    eng::drawSprite(fb, s, 270, 480, 320, 380, 0);
    // The width changes from 320 to 300, so the second draw cannot pass as a repeat of the first.
    // It still may not add a second warning.
    eng::drawSprite(fb, s, 270, 480, 300, 380, 0);
    // Taking the log also empties it. This has to happen before the second store runs, or the two
    // warnings would end up in one list.
    const std::vector<std::string> fittedLog = eng::takeCapturedLog();
    EXPECT_TRUE(fb.rgba == before);

    eng::ResourceStore other(pics.dir);
    const eng::Sprite twin = other.loadSprite("broken");
    // Asking for the image forces the whole decode, the other way to the same broken data.
    EXPECT_EQ(twin.image(), nullptr);
    EXPECT_EQ(fittedLog, eng::takeCapturedLog()) << "the same warning as a whole decode gives";
    // Two empty logs would be equal as well, so the count makes sure there was a warning.
    ASSERT_EQ(fittedLog.size(), 1u);
}

}  // namespace

// ---------------------------------------------------------------- late pictures

namespace {

// A picture announced to come later (the web build's title keeps its dialogs'
// pictures for after the first frame): it loads with the announced size,
// draws nothing while missing, holds the frame only while shown, and once
// its file is there draws exactly as a picture that was there all along.
struct LateFolder {
    // The assets folder lies inside pics.dir, so the destructor of this member removes it too.
    Pictures pics;  // rgb, rgba, grey, broken in pics.dir
    std::string assets;
    LateFolder() {
        assets = pics.dir + "/assets";
        // Paths like dialog/panel are looked up below Resources, and the copy in arrive() needs
        // the folder to exist.
        fs::create_directories(assets + "/Resources/dialog");
    }
    // name is a resource path without its extension, and from is one of the pictures in pics.dir.
    // Overwriting is allowed, so a second arrival under the same name replaces the first.
    void arrive(const std::string& name, const std::string& from) {
        fs::copy_file(pics.dir + "/" + from + ".png", assets + "/Resources/" + name + ".png",
                      fs::copy_options::overwrite_existing);
    }
};

// Follows one picture through its states: announced, hidden, shown while missing, arrived. It then
// compares the frame with that of a second engine that found the file from the start.
TEST(LatePicture, LoadsPendingAndHoldsTheFrameOnlyWhileShown) {
    LateFolder f;
    eng::setLogQuiet(true);
    eng::takeCapturedLog();
    eng::EngineConfig cfg;
    cfg.ads = false;
    cfg.assets = f.assets;
    eng::Engine engine(cfg, eng::makeHeadlessBackend({540, 960}));
    // Stands in for the list of files still to come. Returning true announces the path and fills
    // in the size the sprite gets before its file is there; false leaves the path to be treated as
    // missing.
    engine.resources().setLateFiles([](const std::string& path, int& w, int& h) {
        if (path != "dialog/panel") return false;
        w = 720, h = 600;
        return true;
    });

    const eng::Sprite s = engine.resources().loadSprite("dialog/panel");
    ASSERT_TRUE(s) << "announced: loads though its file is not here";
    EXPECT_TRUE(s.data()->late);
    EXPECT_EQ(s.data()->w, 720);
    EXPECT_EQ(s.data()->h, 600);
    EXPECT_FALSE(engine.resources().loadSprite("dialog/other")) << "not announced: missing, as ever";
    const std::vector<std::string> log = eng::takeCapturedLog();
    ASSERT_EQ(log.size(), 1u) << "only the unannounced one warns";
    EXPECT_NE(log[0].find("dialog/other"), std::string::npos);

    eng::World& w = engine.world();
    eng::SceneObject dialog = w.create("dialog");
    auto* r = dialog.add<eng::UIRect>();
    r->size = {720, 600};
    dialog.add<eng::UIImage>()->setSprite(s);
    // Hidden before the first question, so that the same dialog can be asked about in both states.
    dialog.setShown(false);
    EXPECT_FALSE(engine.picturesWaiting()) << "hidden: the frame draws";
    dialog.setShown(true);
    EXPECT_TRUE(engine.picturesWaiting()) << "shown and not here: the frame waits";

    Framebuffer fb;
    fb.resize(540, 960);
    eng::renderScene(fb, engine.sceneView());  // drawn anyway (a screenshot): the picture is left out, nothing breaks
    // Drawing without the picture does not end the wait; only the arrival of the file does.
    EXPECT_TRUE(engine.picturesWaiting());

    f.arrive("dialog/panel", "rgba");
    // Nothing reloads the sprite after the copy: asking whether pictures are waiting is what
    // notices the file. That is why late is checked after this call.
    EXPECT_FALSE(engine.picturesWaiting()) << "here now";
    EXPECT_FALSE(s.data()->late);
    eng::renderScene(fb, engine.sceneView());

    // The same scene with the picture there from the start.
    eng::Engine twin(cfg, eng::makeHeadlessBackend({540, 960}));
    eng::SceneObject same = twin.world().create("dialog");
    same.add<eng::UIRect>()->size = {720, 600};
    same.add<eng::UIImage>()->setSprite(twin.resources().loadSprite("dialog/panel"));
    Framebuffer want;
    want.resize(540, 960);
    eng::renderScene(want, twin.sceneView());
    EXPECT_TRUE(fb.rgba == want.rgba) << "drawn as if it had been there all along";
    // Neither the wait, nor the draw without the picture, nor the arrival may log anything.
    EXPECT_TRUE(eng::takeCapturedLog().empty());
}

// In another language, a picture's own copy announced as on its way is
// waited for: the English one that is already there is not drawn instead.
TEST(LatePicture, ALanguagesOwnCopyIsWaitedForNotTheEnglishOne) {
    LateFolder f;
    // LateFolder makes only the folder for the English pictures, and the later copy needs this
    // one.
    fs::create_directories(f.assets + "/Resources/ja/dialog");
    f.arrive("dialog/panel", "rgba");  // the English one, here
    eng::setLogQuiet(true);
    eng::takeCapturedLog();
    eng::ResourceStore store(f.assets + "/Resources");
    store.setLanguage("ja");
    // The store asks with the language in front of the path, so only the Japanese copy is
    // announced and the plain path is not.
    store.setLateFiles([](const std::string& path, int& w, int& h) {
        if (path != "ja/dialog/panel") return false;
        w = 640, h = 760;
        return true;
    });
    const eng::Sprite s = store.loadSprite("dialog/panel");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s.data()->late);
    // The English file is already there, so a true here would mean it had been taken for the
    // announced one.
    EXPECT_FALSE(s.data()->arrive());
    // The 640x760 picture matches the announced size. The English one is 720x600, so the width
    // checked below tells them apart.
    fs::copy_file(f.pics.dir + "/rgb.png", f.assets + "/Resources/ja/dialog/panel.png");
    EXPECT_TRUE(s.data()->arrive());
    ASSERT_NE(s.image(), nullptr);
    EXPECT_EQ(s.image()->w, 640) << "its own copy, not the English picture (720x600)";
    EXPECT_TRUE(eng::takeCapturedLog().empty());
}

// What can come instead of the announced picture: each draws nothing and
// stops the wait (a frame never waits for ever on a bad file), with one
// warning; an announcement no picture can have is no announcement.
TEST(LatePicture, WhatArrivesInsteadWarnsOnceAndEndsTheWait) {
    // loads says whether the sprite comes into being at all. It is false when the announced size
    // is refused, and then the path counts as missing at once.
    struct Case {
        const char* what;
        int w, h;          // announced
        const char* from;  // what arrives ("" nothing)
        bool loads;
        const char* warning;  // "" none
    };
    // In the first row the file is sound but 720x600 where 640x700 was announced. In the second
    // the size in the header matches and only the body is cut, so the fault appears when it is
    // decoded.
    const std::vector<Case> cases = {
        {"another size than announced", 640, 700, "rgba", true, "not the size it was announced at"},
        {"a body that breaks off", 640, 760, "broken", true, "dialog/panel"},
        {"announced at no size", 0, 600, "", false, "missing"},
        {"announced larger than any picture may be", 720, eng::ResourceStore::kMaxImageSide + 1, "", false,
         "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LateFolder f;
        eng::setLogQuiet(true);
        eng::takeCapturedLog();
        eng::ResourceStore store(f.assets + "/Resources");
        // Announces any path at the size of the current case. It holds a reference to c, which is
        // fine because the store lives no longer than this round of the loop.
        store.setLateFiles([&](const std::string&, int& w, int& h) {
            w = c.w, h = c.h;
            return true;
        });
        const eng::Sprite s = store.loadSprite("dialog/panel");
        ASSERT_EQ(bool(s), c.loads);
        if (*c.from) f.arrive("dialog/panel", c.from);
        if (s) {
            // True means that the wait is over, not that the picture is usable: the draws below
            // still leave the frame untouched.
            EXPECT_TRUE(s.data()->arrive()) << "the wait ends";
            Framebuffer fb;
            fb.resize(540, 960);
            fb.fill(kNavy);
            const std::vector<uint8_t> before = fb.rgba;
            eng::drawSprite(fb, s, 270, 480, 320, 380, 0);
            // Drawn a second time to show that the failure is remembered: the log checked below
            // may hold only one warning.
            eng::drawSprite(fb, s, 270, 480, 320, 380, 0);
            EXPECT_TRUE(fb.rgba == before) << "draws nothing";
        }
        // Taken after the draws, so it covers loading, arrival and drawing together. For the two
        // refused sizes the single warning comes from loadSprite, as nothing else ran.
        const std::vector<std::string> log = eng::takeCapturedLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(c.warning), std::string::npos) << log[0];
    }
}

}  // namespace
