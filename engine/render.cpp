// Software renderer: everything ends up as straight-alpha "over" blits of
// Images into one RGBA framebuffer that stays opaque.
#include "engine/render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/object.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_easy_font.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {

// ---------------------------------------------------------------- framebuffer

void Framebuffer::resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == w && height == h && rgba.size() == size_t(w) * size_t(h) * 4) return;
    w = width;
    h = height;
    rgba.assign(size_t(w) * size_t(h) * 4, 0);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

void Framebuffer::fill(Color c) {
    // The framebuffer is what the screen shows, so it never carries transparency.
    const uint8_t px[4] = {c.r, c.g, c.b, 255};
    const size_t n = size_t(w) * size_t(h);
    if (n == 0) return;
    std::memcpy(rgba.data(), px, 4);
    // Doubling copies: far quicker than a per-pixel loop for a full screen.
    size_t done = 1;
    while (done < n) {
        const size_t k = std::min(done, n - done);
        std::memcpy(rgba.data() + done * 4, rgba.data(), k * 4);
        done += k;
    }
}

// ---------------------------------------------------------------- drawImage

namespace {

// Per-draw constants of the blend: tint and opacity folded into multipliers.
struct Blend {
    bool plain = false;  // white tint, full opacity: opaque texels are copied
    float opacity = 1;   // alpha * tint.a
    float mulOpaque[3];  // texel colour sum (x65536) -> output contribution
    float mulPremul[3];  // premultiplied sum (x65536*255) -> output contribution
    float alphaPremul;   // alpha sum (x65536*255) -> coverage
};

Blend makeBlend(Color tint, float alpha) {
    Blend b;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    b.opacity = alpha * (tint.a / 255.0f);
    b.plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && b.opacity >= 1.0f;
    const uint8_t t[3] = {tint.r, tint.g, tint.b};
    for (int c = 0; c < 3; ++c) {
        b.mulOpaque[c] = (t[c] / 255.0f) * b.opacity / 65536.0f;
        b.mulPremul[c] = b.mulOpaque[c] / 255.0f;
    }
    b.alphaPremul = b.opacity / (65536.0f * 255.0f);
    return b;
}

inline uint8_t toByte(float v) {
    const float r = v + 0.5f;
    return r >= 255.0f ? uint8_t(255) : r <= 0.0f ? uint8_t(0) : uint8_t(r);
}

// One destination pixel: bilinear sample between texels p00 p10 / p01 p11 with
// 8-bit fractions fx, fy, then blended over dst.
inline void blendPixel(uint8_t* dst, const uint8_t* p00, const uint8_t* p10, const uint8_t* p01,
                       const uint8_t* p11, uint32_t fx, uint32_t fy, const Blend& b) {
    const uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy);
    const uint32_t w01 = (256 - fx) * fy, w11 = fx * fy;  // the four sum to 65536
    if ((p00[3] & p10[3] & p01[3] & p11[3]) == 255) {
        uint32_t s[3];
        for (int c = 0; c < 3; ++c) s[c] = w00 * p00[c] + w10 * p10[c] + w01 * p01[c] + w11 * p11[c];
        if (b.plain) {
            for (int c = 0; c < 3; ++c) dst[c] = uint8_t((s[c] + 32768) >> 16);
            return;
        }
        const float keep = 1.0f - b.opacity;
        for (int c = 0; c < 3; ++c) dst[c] = toByte(float(s[c]) * b.mulOpaque[c] + dst[c] * keep);
        return;
    }
    // Interpolate premultiplied, so transparent texels don't bleed their colour.
    const uint32_t a00 = w00 * p00[3], a10 = w10 * p10[3], a01 = w01 * p01[3], a11 = w11 * p11[3];
    const uint32_t asum = a00 + a10 + a01 + a11;
    if (asum == 0) return;
    const float cover = float(asum) * b.alphaPremul;
    if (cover <= 0.0f) return;
    const float keep = 1.0f - cover;
    for (int c = 0; c < 3; ++c) {
        const uint64_t s = uint64_t(a00) * p00[c] + uint64_t(a10) * p10[c] + uint64_t(a01) * p01[c] +
                           uint64_t(a11) * p11[c];
        dst[c] = toByte(float(s) * b.mulPremul[c] + dst[c] * keep);
    }
}

// Texel-centre sampling along one axis: position s in source pixels (0..n),
// clamped at the edges.
struct Tap {
    int i0, i1;
    uint32_t f;
};

inline Tap tapAt(float s, int n) {
    const float t = s - 0.5f;
    const float fl = std::floor(t);
    int i0 = int(fl);
    uint32_t f = uint32_t(std::lround((t - fl) * 256.0f));
    if (f >= 256) {
        f = 0;
        ++i0;
    }
    int i1 = i0 + 1;
    i0 = std::clamp(i0, 0, n - 1);
    i1 = std::clamp(i1, 0, n - 1);
    return {i0, i1, f};
}

// Pixel range [lo, hi) whose centres fall into [a, b), clipped to [0, limit).
inline void coveredRange(float a, float b, int limit, int& lo, int& hi) {
    lo = std::max(0, int(std::ceil(a - 0.5f)));
    hi = std::min(limit, int(std::ceil(b - 0.5f)));
}

void drawAxisAligned(Framebuffer& fb, const Image& img, float cx, float cy, float dw, float dh, bool flipX,
                     bool flipY, const Blend& b) {
    const float left = cx - dw * 0.5f, top = cy - dh * 0.5f;
    int x0, x1, y0, y1;
    coveredRange(left, left + dw, fb.w, x0, x1);
    coveredRange(top, top + dh, fb.h, y0, y1);
    if (x0 >= x1 || y0 >= y1) return;

    // The mapping is separable: one tap table per axis, shared by all rows.
    const float sxScale = img.w / dw, syScale = img.h / dh;
    std::vector<Tap> cols(size_t(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        float s = (x + 0.5f - left) * sxScale;
        if (flipX) s = img.w - s;
        cols[size_t(x - x0)] = tapAt(s, img.w);
    }
    const size_t stride = size_t(img.w) * 4;
    for (int y = y0; y < y1; ++y) {
        float s = (y + 0.5f - top) * syScale;
        if (flipY) s = img.h - s;
        const Tap r = tapAt(s, img.h);
        const uint8_t* row0 = img.rgba.data() + size_t(r.i0) * stride;
        const uint8_t* row1 = img.rgba.data() + size_t(r.i1) * stride;
        uint8_t* dst = fb.rgba.data() + (size_t(y) * size_t(fb.w) + size_t(x0)) * 4;
        for (const Tap& c : cols) {
            const size_t o0 = size_t(c.i0) * 4, o1 = size_t(c.i1) * 4;
            blendPixel(dst, row0 + o0, row0 + o1, row1 + o0, row1 + o1, c.f, r.f, b);
            dst += 4;
        }
    }
}

void drawRotated(Framebuffer& fb, const Image& img, float cx, float cy, float dw, float dh, float cs, float sn,
                 const Blend& b) {
    // Screen offset of an image-local point (u right, v down), counter-clockwise
    // as seen on a +y-down screen: dx = u*cos + v*sin, dy = -u*sin + v*cos.
    const float hw = dw * 0.5f, hh = dh * 0.5f;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (int k = 0; k < 4; ++k) {
        const float u = (k & 1) ? hw : -hw, v = (k & 2) ? hh : -hh;
        const float dx = u * cs + v * sn, dy = -u * sn + v * cs;
        minX = std::min(minX, dx);
        maxX = std::max(maxX, dx);
        minY = std::min(minY, dy);
        maxY = std::max(maxY, dy);
    }
    int x0, x1, y0, y1;
    coveredRange(cx + minX, cx + maxX, fb.w, x0, x1);
    coveredRange(cy + minY, cy + maxY, fb.h, y0, y1);
    if (x0 >= x1 || y0 >= y1) return;

    // Inverse: u = dx*cos - dy*sin, v = dx*sin + dy*cos, then into source pixels.
    const float kx = img.w / dw, ky = img.h / dh;
    const float stepX = cs * kx, stepY = sn * ky;  // source step per pixel to the right
    const size_t stride = size_t(img.w) * 4;
    const float fw = float(img.w), fh = float(img.h);
    for (int y = y0; y < y1; ++y) {
        const float dy = y + 0.5f - cy;
        const float dx0 = x0 + 0.5f - cx;
        const float sx0 = (dx0 * cs - dy * sn) * kx + fw * 0.5f;
        const float sy0 = (dx0 * sn + dy * cs) * ky + fh * 0.5f;
        uint8_t* dst = fb.rgba.data() + (size_t(y) * size_t(fb.w) + size_t(x0)) * 4;
        for (int x = x0; x < x1; ++x, dst += 4) {
            // From the row start each time rather than accumulating: no drift.
            const float n = float(x - x0);
            const float px = sx0 + n * stepX, py = sy0 + n * stepY;
            if (!(px >= 0.0f && px < fw && py >= 0.0f && py < fh)) continue;
            const Tap c = tapAt(px, img.w), r = tapAt(py, img.h);
            const uint8_t* row0 = img.rgba.data() + size_t(r.i0) * stride;
            const uint8_t* row1 = img.rgba.data() + size_t(r.i1) * stride;
            const size_t o0 = size_t(c.i0) * 4, o1 = size_t(c.i1) * 4;
            blendPixel(dst, row0 + o0, row0 + o1, row1 + o0, row1 + o1, c.f, r.f, b);
        }
    }
}

}  // namespace

void drawImage(Framebuffer& fb, const Image& img, float cx, float cy, float dw, float dh, float degrees,
               Color tint, float alpha) {
    if (img.w <= 0 || img.h <= 0 || img.rgba.size() < size_t(img.w) * size_t(img.h) * 4) return;
    if (fb.w <= 0 || fb.h <= 0 || fb.rgba.size() < size_t(fb.w) * size_t(fb.h) * 4) return;
    if (!(dw > 0.0f) || !(dh > 0.0f) || !std::isfinite(dw) || !std::isfinite(dh)) return;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(degrees)) return;
    const Blend b = makeBlend(tint, alpha);
    if (b.opacity <= 0.0f) return;

    // Quarter turns are common (scene objects set 0/90/180/270) and must stay
    // crisp: exact sines, and the half turn reuses the axis-aligned path.
    float turn = std::fmod(degrees, 360.0f);
    if (turn < 0) turn += 360.0f;
    if (turn == 0.0f) return drawAxisAligned(fb, img, cx, cy, dw, dh, false, false, b);
    if (turn == 180.0f) return drawAxisAligned(fb, img, cx, cy, dw, dh, true, true, b);
    float cs, sn;
    if (turn == 90.0f) {
        cs = 0;
        sn = 1;
    } else if (turn == 270.0f) {
        cs = 0;
        sn = -1;
    } else {
        const double rad = double(turn) * 3.14159265358979323846 / 180.0;
        cs = float(std::cos(rad));
        sn = float(std::sin(rad));
    }
    drawRotated(fb, img, cx, cy, dw, dh, cs, sn, b);
}

// ---------------------------------------------------------------- UI layout

RectF UIRect::screenRect() const {
    const Size s = screenSize();
    const float scale = engine().camera().pixelsPerUnit(s);
    const float w = size.x * scale, h = size.y * scale;
    const float cx = anchor.x * float(s.w) + offset.x * scale;
    const float cy = anchor.y * float(s.h) + offset.y * scale;
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

// ---------------------------------------------------------------- banner

namespace {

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

// The house banner at w x h pixels: a rounded teal panel with a light rim and
// the caption in stb_easy_font, scaled to fit.
Image buildBanner(int w, int h) {
    Image img;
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
            const float inx = std::min(std::max(std::fabs(px - w * 0.5f) - (w * 0.5f - radius),
                                                std::fabs(py - h * 0.5f) - (h * 0.5f - radius)),
                                       0.0f);
            const float d = std::sqrt(qx * qx + qy * qy) + inx - radius;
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
    std::vector<char> verts(sizeof(kBannerText) * 1024);  // generous: a glyph is at most a few quads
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
    const float k = std::min((w - 2 * (radius + rim)) / (bx1 - bx0), (h * 0.45f) / (by1 - by0));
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

// Built at the strip's pixel size so it blits 1:1; rebuilt only if that changes.
const Image& bannerImage(int w, int h) {
    static Image cached;
    if (cached.w != w || cached.h != h) cached = buildBanner(w, h);
    return cached;
}

void drawBanner(Framebuffer& fb, float scale) {
    const int bw = std::max(1, int(std::lround(320.0f * scale)));
    const int bh = std::max(1, int(std::lround(50.0f * scale)));
    const Image& img = bannerImage(bw, bh);
    // Whole-pixel placement keeps the 1:1 blit sharp.
    const int left = (fb.w - bw) / 2, top = fb.h - bh;
    drawImage(fb, img, left + bw * 0.5f, top + bh * 0.5f, float(bw), float(bh), 0.0f);
}

}  // namespace

// ---------------------------------------------------------------- scene

void renderScene(Framebuffer& fb, bool bannerVisible) {
    fb.fill({24, 24, 28, 255});
    const Size screen = screenSize();
    const Camera& cam = engine().camera();
    const float ppu = cam.pixelsPerUnit(screen);
    const std::vector<GameObject>& objects = world().all();

    struct Item {
        int order;
        size_t created;
        GameObject obj;
        const Image* img;
        Component* c;
    };
    std::vector<Item> items;
    auto byOrder = [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.created < b.created;
    };

    // World sprites through the main camera.
    for (size_t i = 0; i < objects.size(); ++i) {
        const GameObject& o = objects[i];
        if (!o.activeInHierarchy()) continue;
        SpriteDisplay* sd = o.get<SpriteDisplay>();
        if (!sd || !sd->sprite()) continue;
        const Image* img = sd->sprite().image();
        if (!img || img->w <= 0 || img->h <= 0) continue;
        items.push_back({sd->order, i, o, img, sd});
    }
    std::stable_sort(items.begin(), items.end(), byOrder);
    for (const Item& it : items) {
        const auto* sd = static_cast<const SpriteDisplay*>(it.c);
        const Vec2 at = cam.worldToScreen(it.obj.worldPosition(), screen);
        Vec2 size = sd->size;
        if (size.x == 0 && size.y == 0) size = {float(it.img->w), float(it.img->h)};
        drawImage(fb, *it.img, at.x, at.y, size.x * ppu, size.y * ppu, it.obj.rotation(), {255, 255, 255, 255},
                  sd->alpha);
    }

    // UI on top, laid out on the screen.
    items.clear();
    for (size_t i = 0; i < objects.size(); ++i) {
        const GameObject& o = objects[i];
        if (!o.activeInHierarchy()) continue;
        UIImage* ui = o.get<UIImage>();
        if (!ui || !ui->sprite()) continue;
        UIRect* rect = o.get<UIRect>();
        if (!rect) continue;
        const Image* img = ui->sprite().image();
        if (!img || img->w <= 0 || img->h <= 0) continue;
        items.push_back({rect->order, i, o, img, ui});
    }
    std::stable_sort(items.begin(), items.end(), byOrder);
    for (const Item& it : items) {
        const auto* ui = static_cast<const UIImage*>(it.c);
        const RectF r = it.obj.get<UIRect>()->screenRect();
        Color tint = ui->tint;
        float alpha = 1.0f;
        if (const UIButton* btn = it.obj.get<UIButton>(); btn && !btn->interactable()) {
            // The usual greyed-out look of a button that can't be pressed.
            tint.r = uint8_t(tint.r * 0.55f + 0.5f);
            tint.g = uint8_t(tint.g * 0.55f + 0.5f);
            tint.b = uint8_t(tint.b * 0.55f + 0.5f);
            alpha = 0.6f;
        }
        drawImage(fb, *it.img, r.x + r.w * 0.5f, r.y + r.h * 0.5f, r.w, r.h, it.obj.rotation(), tint, alpha);
    }

    if (bannerVisible) drawBanner(fb, ppu);
}

// ---------------------------------------------------------------- files

bool writePng(const std::string& file, const Framebuffer& fb) {
    if (fb.w <= 0 || fb.h <= 0 || fb.rgba.size() < size_t(fb.w) * size_t(fb.h) * 4) return false;
    return stbi_write_png(file.c_str(), fb.w, fb.h, 4, fb.rgba.data(), fb.w * 4) != 0;
}

}  // namespace eng
