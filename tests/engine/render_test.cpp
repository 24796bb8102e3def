// Software renderer: blits, blending, clipping and PNG output.
#include "engine/render.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

Image makeImage(int w, int h, const std::vector<Color>& px) {
    Image img;
    img.w = w;
    img.h = h;
    for (const Color& c : px) img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
    return img;
}

Image solid(int w, int h, Color c) { return makeImage(w, h, std::vector<Color>(size_t(w) * size_t(h), c)); }

Color at(const Framebuffer& fb, int x, int y) {
    const uint8_t* p = fb.rgba.data() + (size_t(y) * size_t(fb.w) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::string str(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

bool near(Color a, Color b, int tol) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tol && d(a.g, b.g) <= tol && d(a.b, b.b) <= tol && d(a.a, b.a) <= tol;
}

constexpr Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kNavy{0, 0, 100, 255};

struct Box {
    int x, y, w, h;
    bool has(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Pixels of `box` must all be `color` (within 1 for rounding).
struct Expect {
    Box box;
    Color color;
};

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

std::vector<DrawCase> drawCases() {
    const Color none{255, 255, 255, 255};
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
    };
}

TEST(DrawImage, Cases) {
    for (const DrawCase& c : drawCases()) {
        SCOPED_TRACE(c.name);
        Framebuffer fb;
        fb.resize(c.fbW, c.fbH);
        fb.fill(c.background);
        eng::drawImage(fb, c.img, c.cx, c.cy, c.dw, c.dh, c.degrees, c.tint, c.alpha);
        for (const Expect& e : c.expect)
            for (int y = e.box.y; y < e.box.y + e.box.h; ++y)
                for (int x = e.box.x; x < e.box.x + e.box.w; ++x)
                    EXPECT_TRUE(near(at(fb, x, y), e.color, 1))
                        << "pixel " << x << "," << y << " is " << str(at(fb, x, y)) << ", want " << str(e.color);
        for (int y = 0; y < fb.h; ++y)
            for (int x = 0; x < fb.w; ++x) {
                if (c.changed.has(x, y)) continue;
                EXPECT_TRUE(near(at(fb, x, y), c.background, 0))
                    << "pixel " << x << "," << y << " outside the drawn area changed to " << str(at(fb, x, y));
            }
    }
}

TEST(DrawImage, IgnoresAnEmptyFramebuffer) {
    Framebuffer fb;
    eng::drawImage(fb, solid(2, 2, kRed), 0, 0, 10, 10, 30);
    EXPECT_TRUE(fb.rgba.empty());
}

TEST(Framebuffer, ResizeAndFillKeepEveryPixelOpaque) {
    Framebuffer fb;
    fb.resize(3, 5);  // odd pixel count: the fill copies in doubling runs
    ASSERT_EQ(fb.rgba.size(), 3u * 5u * 4u);
    fb.fill({10, 20, 30, 0});
    for (int y = 0; y < fb.h; ++y)
        for (int x = 0; x < fb.w; ++x) ASSERT_TRUE(near(at(fb, x, y), {10, 20, 30, 255}, 0)) << x << "," << y;
    fb.resize(2, 2);
    EXPECT_EQ(fb.rgba.size(), 16u);
    fb.resize(-1, 4);
    EXPECT_EQ(fb.w, 0);
    EXPECT_TRUE(fb.rgba.empty());
    fb.fill(kRed);  // nothing to fill, nothing to crash
}

TEST(WritePng, RoundTripsThroughTheDecoder) {
    Framebuffer fb;
    fb.resize(3, 2);
    const Color px[6] = {kRed, kGreen, kBlue, kWhite, {12, 34, 56, 255}, kBlack};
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
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<uint8_t>(data, data + 24), fb.rgba);
    stbi_image_free(data);
    std::remove(file.c_str());
}

TEST(WritePng, FailsWithoutWritingAnything) {
    Framebuffer empty, small;
    small.resize(2, 2);
    struct {
        const char* name;
        std::string file;
        const Framebuffer* fb;
    } cases[] = {
        {"no pixels", testing::TempDir() + "render_test_empty.png", &empty},
        {"folder does not exist", testing::TempDir() + "no-such-folder/x/shot.png", &small},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(eng::writePng(c.file, *c.fb));
        std::FILE* f = std::fopen(c.file.c_str(), "rb");
        EXPECT_EQ(f, nullptr) << "a file was left behind";
        if (f) std::fclose(f);
    }
}

}  // namespace
