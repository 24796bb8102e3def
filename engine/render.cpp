// Software renderer: everything ends up as straight-alpha "over" blits of
// Images into one RGBA framebuffer that stays opaque.
#include "engine/render.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <type_traits>
#include <vector>

#include "engine/components.h"
#include "engine/file_read.h"
#include "engine/object.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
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
    rgba.resize(size_t(w) * size_t(h) * 4);
    fill({0, 0, 0, 255});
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
//
// Sampling works on premultiplied texels (so transparent texels don't bleed
// their colour into the edges) and packed 32-bit pixels, two channels per
// multiply. All integer: the blend must stay cheap for full-screen draws.

namespace {

// x / 255 rounded, exact for x in 0..65535.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Bit position of channel c (0 r .. 3 a) in a pixel loaded as one uint32.
constexpr uint32_t shiftOf(int c) {
    return std::endian::native == std::endian::little ? uint32_t(8 * c) : uint32_t(24 - 8 * c);
}
constexpr uint32_t kAlphaShift = shiftOf(3);

inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (r << shiftOf(0)) | (g << shiftOf(1)) | (b << shiftOf(2)) | (a << shiftOf(3));
}

// Straight texel -> premultiplied packed pixel.
inline uint32_t premul(const uint8_t* p) {
    const uint32_t a = p[3];
    if (a == 255) return load(p);
    return pack(div255(p[0] * a), div255(p[1] * a), div255(p[2] * a), a);
}

// Lerp of all four 8-bit lanes of a packed pixel at once, f in 0..256 (the
// lanes are independent, so byte order does not matter). f = 0 returns a.
inline uint32_t lerp2(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}

// Per-draw constants: tint and opacity as 0..256 multipliers.
struct Blend {
    bool plain = false;    // white tint at full opacity: nothing to multiply
    bool uniform = false;  // white tint: every lane takes the same factor
    uint32_t k[3] = {256, 256, 256};
    uint32_t ka = 256;
};

Blend makeBlend(Color tint, float alpha) {
    Blend b;
    // Written so that NaN comes out as 0 (std::clamp would pass it on to the int conversion).
    const float opacity = (alpha > 0.0f ? std::min(alpha, 1.0f) : 0.0f) * (tint.a / 255.0f);
    b.ka = uint32_t(opacity * 256.0f + 0.5f);
    const uint8_t t[3] = {tint.r, tint.g, tint.b};
    for (int c = 0; c < 3; ++c) b.k[c] = uint32_t(t[c] / 255.0f * opacity * 256.0f + 0.5f);
    b.uniform = b.k[0] == b.ka && b.k[1] == b.ka && b.k[2] == b.ka;
    b.plain = b.uniform && b.ka == 256;
    return b;
}

// All four lanes times k/256 (k in 0..256), rounded.
inline uint32_t scale4(uint32_t v, uint32_t k) {
    const uint32_t rb = (((v & 0x00FF00FFu) * k + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint32_t ag = (((v >> 8) & 0x00FF00FFu) * k + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}

// Lane-wise x / 255 of two 16-bit lanes (each at most 255*255), rounded.
inline uint32_t div255x2(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

enum class Tinting { None, Uniform, PerChannel };

inline Tinting tintingOf(const Blend& b) {
    return b.plain ? Tinting::None : b.uniform ? Tinting::Uniform : Tinting::PerChannel;
}

template <Tinting T>
using TintingTag = std::integral_constant<Tinting, T>;

template <class F>
inline void dispatch(Tinting t, F&& f) {
    switch (t) {
    case Tinting::None: return f(TintingTag<Tinting::None>{});
    case Tinting::Uniform: return f(TintingTag<Tinting::Uniform>{});
    case Tinting::PerChannel: return f(TintingTag<Tinting::PerChannel>{});
    }
}

// A premultiplied source pixel over the straight (opaque) destination. The
// colour lanes never exceed the alpha lane, so the sum cannot carry across.
// T is a template argument so each inner loop compiles without the branch.
template <Tinting T>
inline void blendOver(uint8_t* dst, uint32_t src, uint32_t ka, const uint32_t* k) {
    if constexpr (T == Tinting::Uniform) {
        src = scale4(src, ka);
    } else if constexpr (T == Tinting::PerChannel) {
        auto lane = [&](int c, uint32_t f) { return (((src >> shiftOf(c)) & 255u) * f + 128) >> 8; };
        src = pack(lane(0, k[0]), lane(1, k[1]), lane(2, k[2]), lane(3, ka));
    }
    const uint32_t a = src >> kAlphaShift & 255u;
    if (a == 0) return;
    if (a == 255) {
        std::memcpy(dst, &src, 4);
        return;
    }
    const uint32_t keep = 255 - a, d = load(dst);
    const uint32_t rb = div255x2((d & 0x00FF00FFu) * keep), ag = div255x2(((d >> 8) & 0x00FF00FFu) * keep);
    const uint32_t out = src + (rb | (ag << 8));
    std::memcpy(dst, &out, 4);
}

// Texel-centre sampling along one axis: position s in source pixels (0..n),
// clamped at the edges; f is the weight of i1 in 0..256.
struct Tap {
    int i0, i1;
    uint32_t f;
};

inline Tap tapAt(float s, int n) {
    const float t = s - 0.5f;
    // Beyond the edge texels, told apart while still a float: far outside the
    // image (a sprite drawn a hair wide) the position does not fit an int.
    if (!(t > -1.0f)) return {0, 0, 0};  // also NaN
    if (!(t < float(n))) return {n - 1, n - 1, 0};
    const float fl = std::floor(t);
    int i0 = int(fl);
    uint32_t f = uint32_t((t - fl) * 256.0f + 0.5f);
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
// Clipped before the conversion to int: a sprite 1e30 units wide (or one whose
// corners overflowed to infinity or NaN) must not reach it out of range.
inline int pixelEdge(float v, int limit) {
    const float c = std::ceil(v - 0.5f);
    return c > 0.0f ? (c < float(limit) ? int(c) : limit) : 0;  // NaN: 0
}
inline void coveredRange(float a, float b, int limit, int& lo, int& hi) {
    lo = pixelEdge(a, limit);
    hi = pixelEdge(b, limit);
}

// A source row filtered horizontally onto the destination columns. Each one
// serves every destination row between it and its neighbour, so an upscaled
// image costs about one lerp per pixel instead of three.
struct FilteredRow {
    int source = -1;
    bool opaque = false;  // every texel read was opaque
    std::vector<uint32_t> px;  // premultiplied
};

void filterRow(FilteredRow& out, const uint8_t* row, const std::vector<Tap>& cols, int source) {
    out.source = source;
    out.px.resize(cols.size());
    uint8_t alphas = 255;
    for (size_t i = 0; i < cols.size(); ++i) {
        const uint8_t* p0 = row + size_t(cols[i].i0) * 4;
        const uint8_t* p1 = row + size_t(cols[i].i1) * 4;
        alphas &= uint8_t(p0[3] & p1[3]);
        out.px[i] = lerp2(premul(p0), premul(p1), cols[i].f);
    }
    out.opaque = alphas == 255;
}

// Where an upright draw lands and what it samples: the covered pixels, one
// column tap each, and the row tap of any covered row. Shared by the draw and
// by the fitting of a picture (so a fitted picture samples exactly as a draw).
struct AxisMapping {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    std::vector<Tap> cols;
    float top = 0, syScale = 0;
    int h = 0;
    bool flipY = false;

    Tap row(int y) const {
        float s = (y + 0.5f - top) * syScale;
        if (flipY) s = h - s;
        return tapAt(s, h);
    }
};

// False when the draw covers no pixel.
bool mapAxisAligned(const Framebuffer& fb, int imgW, int imgH, float cx, float cy, float dw, float dh, bool flipX,
                    bool flipY, AxisMapping& m) {
    const float left = cx - dw * 0.5f, top = cy - dh * 0.5f;
    coveredRange(left, left + dw, fb.w, m.x0, m.x1);
    coveredRange(top, top + dh, fb.h, m.y0, m.y1);
    if (m.x0 >= m.x1 || m.y0 >= m.y1) return false;

    // The mapping is separable: one tap table per axis, shared by all rows.
    const float sxScale = imgW / dw;
    m.cols.resize(size_t(m.x1 - m.x0));
    for (int x = m.x0; x < m.x1; ++x) {
        float s = (x + 0.5f - left) * sxScale;
        if (flipX) s = imgW - s;
        m.cols[size_t(x - m.x0)] = tapAt(s, imgW);
    }
    m.top = top;
    m.syScale = imgH / dh;
    m.h = imgH;
    m.flipY = flipY;
    return true;
}

void drawAxisAligned(Framebuffer& fb, const Image& img, float cx, float cy, float dw, float dh, bool flipX,
                     bool flipY, const Blend& b) {
    AxisMapping m;
    if (!mapAxisAligned(fb, img.w, img.h, cx, cy, dw, dh, flipX, flipY, m)) return;
    const std::vector<Tap>& cols = m.cols;
    const size_t stride = size_t(img.w) * 4;
    const size_t n = cols.size();
    const Tinting tinting = tintingOf(b);
    FilteredRow cache[2];
    // The row filtered from `source`, refilling the slot that does not hold `keep`.
    auto filtered = [&](int source, int keep) -> const FilteredRow& {
        for (const FilteredRow& f : cache)
            if (f.source == source) return f;
        FilteredRow& slot = cache[0].source == keep ? cache[1] : cache[0];
        filterRow(slot, img.rgba.data() + size_t(source) * stride, cols, source);
        return slot;
    };

    for (int y = m.y0; y < m.y1; ++y) {
        const Tap r = m.row(y);
        uint8_t* dst = fb.rgba.data() + (size_t(y) * size_t(fb.w) + size_t(m.x0)) * 4;
        const FilteredRow& a = filtered(r.i0, r.i1);
        const FilteredRow& c = r.f == 0 ? a : filtered(r.i1, r.i0);
        const uint32_t* pa = a.px.data();
        const uint32_t* pc = c.px.data();
        if (b.plain && a.opaque && c.opaque) {
            // Opaque and untinted: the filtered pixels are the result.
            if (r.f == 0) {
                std::memcpy(dst, pa, n * 4);
            } else {
                for (size_t i = 0; i < n; ++i) {
                    const uint32_t v = lerp2(pa[i], pc[i], r.f);
                    std::memcpy(dst + i * 4, &v, 4);
                }
            }
            continue;
        }
        auto run = [&](auto tag) {
            constexpr Tinting T = decltype(tag)::value;
            const uint32_t ka = b.ka, k[3] = {b.k[0], b.k[1], b.k[2]};
            if (r.f == 0) {
                for (size_t i = 0; i < n; ++i, dst += 4) blendOver<T>(dst, pa[i], ka, k);
            } else {
                for (size_t i = 0; i < n; ++i, dst += 4) blendOver<T>(dst, lerp2(pa[i], pc[i], r.f), ka, k);
            }
        };
        dispatch(tinting, run);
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
    const uint8_t* src = img.rgba.data();
    auto run = [&](auto tag) {
        constexpr Tinting T = decltype(tag)::value;
        const uint32_t ka = b.ka, k[3] = {b.k[0], b.k[1], b.k[2]};
        // Source coordinates in 16.16 fixed point, less half a texel (texel
        // centres), stepped per pixel; 64-bit so huge images cannot overflow.
        const int64_t one = 65536, limX = int64_t(img.w) * one, limY = int64_t(img.h) * one;
        // Positions and steps are bounded first (a huge or a hair-thin sprite
        // makes them overflow or NaN): +-2^40 stays far from int64's end
        // after any number of steps across a framebuffer, and far outside the image.
        auto fixed = [](double v) -> int64_t {
            constexpr double kBound = 1099511627776.0;  // 2^40
            return v > -kBound ? (v < kBound ? int64_t(std::llround(v)) : int64_t(kBound)) : -int64_t(kBound);
        };
        const int64_t stepXf = fixed(double(stepX) * 65536.0);
        const int64_t stepYf = fixed(double(stepY) * 65536.0);
        for (int y = y0; y < y1; ++y) {
            const float dy = y + 0.5f - cy;
            const float dx0 = x0 + 0.5f - cx;
            const double sx0 = double((dx0 * cs - dy * sn) * kx + fw * 0.5f);
            const double sy0 = double((dx0 * sn + dy * cs) * ky + fh * 0.5f);
            int64_t sx = fixed(sx0 * 65536.0), sy = fixed(sy0 * 65536.0);
            uint8_t* dst = fb.rgba.data() + (size_t(y) * size_t(fb.w) + size_t(x0)) * 4;
            for (int x = x0; x < x1; ++x, dst += 4, sx += stepXf, sy += stepYf) {
                if (sx < 0 || sx >= limX || sy < 0 || sy >= limY) continue;
                const int64_t tx = sx - one / 2, ty = sy - one / 2;
                const int cx0 = int(tx >> 16), cy0 = int(ty >> 16);  // floor, also below zero
                const uint32_t fx = uint32_t(tx >> 8) & 255u, fy = uint32_t(ty >> 8) & 255u;
                const size_t o0 = size_t(std::max(cx0, 0)) * 4, o1 = size_t(std::min(cx0 + 1, img.w - 1)) * 4;
                const uint8_t* row0 = src + size_t(std::max(cy0, 0)) * stride;
                const uint8_t* row1 = src + size_t(std::min(cy0 + 1, img.h - 1)) * stride;
                const uint32_t top = lerp2(premul(row0 + o0), premul(row0 + o1), fx);
                const uint32_t bottom = lerp2(premul(row1 + o0), premul(row1 + o1), fx);
                blendOver<T>(dst, lerp2(top, bottom, fy), ka, k);
            }
        }
    };
    dispatch(tintingOf(b), run);
}

// ---------------------------------------------------------------- fitting
//
// A picture fitted to one placement: the rows of the draw's output, made
// from source rows as they arrive (each output row needs at most two, each
// source row is filtered across once), kept premultiplied.
class Fitter {
public:
    Fitter(int h, AxisMapping m) : m_(std::move(m)), needed_(size_t(h), 0) {
        const int rows = m_.y1 - m_.y0;
        for (int y = m_.y0; y < m_.y1; ++y) {
            const Tap t = m_.row(y);
            needed_[size_t(t.i0)] = 1;
            if (t.f != 0) needed_[size_t(t.i1)] = 1;
        }
        out_.pixels.w = m_.x1 - m_.x0;
        out_.pixels.h = rows;
        // Every row is written before the picture is used (an unfinished fit is dropped).
        out_.pixels.rgba.allocate(size_t(out_.pixels.w) * size_t(rows) * 4);
        out_.opaqueRows.assign(size_t(rows), 0);
        out_.x = m_.x0;
        out_.y = m_.y0;
    }

    void row(int y, const uint8_t* rgba) {
        if (y == 0) {  // from the top again
            made_ = 0;
            slots_[0].source = slots_[1].source = -1;
        }
        if (!needed_[size_t(y)] || out_.pixels.rgba.empty()) return;  // (no memory for it: never done, drawn whole)
        FilteredRow& slot = slots_[0].source < slots_[1].source ? slots_[0] : slots_[1];
        filterRow(slot, rgba, m_.cols, y);
        const int rows = m_.y1 - m_.y0;
        const size_t n = m_.cols.size();
        while (made_ < rows) {
            const Tap t = m_.row(m_.y0 + made_);
            const FilteredRow* a = find(t.i0);
            const FilteredRow* c = t.f == 0 ? a : find(t.i1);
            if (!a || !c) break;
            uint8_t* dst = out_.pixels.rgba.data() + size_t(made_) * n * 4;
            uint32_t alphas = 255;
            for (size_t i = 0; i < n; ++i) {
                const uint32_t v = t.f == 0 ? a->px[i] : lerp2(a->px[i], c->px[i], t.f);
                alphas &= v >> kAlphaShift;
                std::memcpy(dst + i * 4, &v, 4);
            }
            out_.opaqueRows[size_t(made_)] = (alphas & 255u) == 255u;
            ++made_;
        }
    }

    bool done() const { return made_ == m_.y1 - m_.y0; }
    FittedImage take() { return std::move(out_); }

private:
    const FilteredRow* find(int source) const {
        for (const FilteredRow& f : slots_)
            if (f.source == source) return &f;
        return nullptr;
    }
    AxisMapping m_;
    std::vector<uint8_t> needed_;  // per source row: some output row samples it
    FilteredRow slots_[2];
    int made_ = 0;
    FittedImage out_;
};

void drawFitted(Framebuffer& fb, const FittedImage& f, const Blend& b) {
    const Image& img = f.pixels;
    const size_t n = size_t(img.w);
    const Tinting tinting = tintingOf(b);
    for (int y = 0; y < img.h; ++y) {
        const uint8_t* src = img.rgba.data() + size_t(y) * n * 4;
        uint8_t* dst = fb.rgba.data() + (size_t(f.y + y) * size_t(fb.w) + size_t(f.x)) * 4;
        if (b.plain && f.opaqueRows[size_t(y)]) {
            std::memcpy(dst, src, n * 4);
            continue;
        }
        auto run = [&](auto tag) {
            constexpr Tinting T = decltype(tag)::value;
            const uint32_t ka = b.ka, k[3] = {b.k[0], b.k[1], b.k[2]};
            for (size_t i = 0; i < n; ++i, dst += 4) blendOver<T>(dst, load(src + i * 4), ka, k);
        };
        dispatch(tinting, run);
    }
}

// Scene drawings so far: a fitted picture remembers the one it was made in.
uint64_t gSceneDrawings = 0;

// Fits and draws `d` when drawImage would draw it upright over fewer pixels
// than it has (such a draw that covers no pixel, or none visibly, decodes
// nothing); false when it is not to be fitted (the caller draws it whole).
bool drawSpriteFitted(Framebuffer& fb, SpriteData& d, float cx, float cy, float dw, float dh, float degrees,
                      Color tint, float alpha) {
    if (d.png.empty() || d.image.w > 0 || size_t(d.w) * size_t(d.h) * 4 < kFitBytes) return false;
    if (fb.w <= 0 || fb.h <= 0 || fb.rgba.size() < size_t(fb.w) * size_t(fb.h) * 4) return false;
    if (!(dw > 0.0f) || !(dh > 0.0f) || !std::isfinite(dw) || !std::isfinite(dh)) return false;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(degrees)) return false;
    float turn = std::fmod(degrees, 360.0f);
    if (turn < 0) turn += 360.0f;
    if (turn != 0.0f && turn != 360.0f) return false;
    const Blend b = makeBlend(tint, alpha);
    if (b.ka == 0) return true;  // nothing to draw, and nothing decoded for it
    const std::array<float, 6> placement{cx, cy, dw, dh, float(fb.w), float(fb.h)};
    if (!(d.fitted.valid() && d.fitted.placement == placement)) {
        AxisMapping m;
        if (!mapAxisAligned(fb, d.w, d.h, cx, cy, dw, dh, false, false, m)) return true;  // off the screen
        if (size_t(m.x1 - m.x0) * size_t(m.y1 - m.y0) >= size_t(d.w) * size_t(d.h)) return false;
        // Shown at two placements in one drawing: refitting both every frame
        // would cost more than the memory is worth.
        if (d.fitted.valid() && d.fitted.frame == gSceneDrawings) return false;
        d.fitted = FittedImage();
        Fitter fitter(d.h, std::move(m));
        if (!d.readRows([&](int y, const uint8_t* rgba) { fitter.row(y, rgba); })) return true;  // broken: warned
        if (!fitter.done()) return false;
        d.fitted = fitter.take();
        d.fitted.placement = placement;
        d.fitted.frame = gSceneDrawings;
    }
    drawFitted(fb, d.fitted, b);
    return true;
}

}  // namespace

void drawImage(Framebuffer& fb, const Image& img, float cx, float cy, float dw, float dh, float degrees,
               Color tint, float alpha) {
    if (img.w <= 0 || img.h <= 0 || img.rgba.size() < size_t(img.w) * size_t(img.h) * 4) return;
    if (fb.w <= 0 || fb.h <= 0 || fb.rgba.size() < size_t(fb.w) * size_t(fb.h) * 4) return;
    if (!(dw > 0.0f) || !(dh > 0.0f) || !std::isfinite(dw) || !std::isfinite(dh)) return;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(degrees)) return;
    const Blend b = makeBlend(tint, alpha);
    if (b.ka == 0) return;

    // Quarter turns are common (scene objects set 0/90/180/270) and must stay
    // crisp: exact sines, and the half turn reuses the axis-aligned path.
    float turn = std::fmod(degrees, 360.0f);
    if (turn < 0) turn += 360.0f;
    if (turn == 0.0f || turn == 360.0f) return drawAxisAligned(fb, img, cx, cy, dw, dh, false, false, b);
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

void drawSprite(Framebuffer& fb, const Sprite& s, float cx, float cy, float dw, float dh, float degrees, Color tint,
                float alpha) {
    if (!s) return;
    if (drawSpriteFitted(fb, *s.data(), cx, cy, dw, dh, degrees, tint, alpha)) return;
    if (const Image* img = s.image()) drawImage(fb, *img, cx, cy, dw, dh, degrees, tint, alpha);
}

// ---------------------------------------------------------------- camera

Vec3 Camera::screenToWorld(Vec3 s, Size screen) const {
    float ppu = pixelsPerUnit(screen);
    return {position.x + (s.x - screen.w * 0.5f) / ppu, position.y - (s.y - screen.h * 0.5f) / ppu, s.z};
}

Vec2 Camera::worldToScreen(Vec2 w, Size screen) const {
    float ppu = pixelsPerUnit(screen);
    return {screen.w * 0.5f + (w.x - position.x) * ppu, screen.h * 0.5f - (w.y - position.y) * ppu};
}

// ---------------------------------------------------------------- banner

RectF bannerStrip(Size screen, float pixelsPerUnit) {
    const int bw = std::max(1, int(std::lround(320.0f * pixelsPerUnit)));
    const int bh = std::max(1, int(std::lround(50.0f * pixelsPerUnit)));
    // Whole-pixel placement keeps a 1:1 blit sharp.
    return {float((screen.w - bw) / 2), float(screen.h - bh), float(bw), float(bh)};
}

// ---------------------------------------------------------------- scene

namespace {

// A sprite with pixels to give: its whole picture, or a file not found broken
// yet (its body is decoded when drawn).
bool drawable(const Sprite& s) {
    if (!s) return false;
    SpriteData& d = *s.data();
    if (d.late) d.arrive();  // its file may have come since
    return d.image.w > 0 ? d.image.h > 0 : !d.png.empty() && d.w > 0 && d.h > 0;
}

}  // namespace

void renderScene(Framebuffer& fb, const SceneView& view) {
    ++gSceneDrawings;
    fb.fill({24, 24, 28, 255});
    const Size screen = view.screen;
    const Camera& cam = view.camera;
    const float ppu = cam.pixelsPerUnit(screen);
    static const std::vector<SceneObject> kNone;
    const std::vector<SceneObject>& objects = view.world ? view.world->all() : kNone;

    struct Item {
        int order;
        size_t created;
        SceneObject obj;
        const Sprite* sprite;
        const Component* c;     // the SpriteDisplay or the UIImage
        const UIRect* rect;     // UI only
    };
    std::vector<Item> items;
    auto byOrder = [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.created < b.created;
    };

    // World sprites through the main camera.
    for (size_t i = 0; i < objects.size(); ++i) {
        const SceneObject& o = objects[i];
        if (!o.shownInTree()) continue;
        const SpriteDisplay* sd = o.get<SpriteDisplay>();
        if (!sd || !drawable(sd->sprite())) continue;
        items.push_back({sd->order, i, o, &sd->sprite(), sd, nullptr});
    }
    std::stable_sort(items.begin(), items.end(), byOrder);
    for (const Item& it : items) {
        const auto* sd = static_cast<const SpriteDisplay*>(it.c);
        const Vec2 at = cam.worldToScreen(it.obj.worldPosition(), screen);
        Vec2 size = sd->size;
        if (size.x == 0 && size.y == 0) {
            const SpriteData& d = *it.sprite->data();
            size = d.image.w > 0 ? Vec2{float(d.image.w), float(d.image.h)} : Vec2{float(d.w), float(d.h)};
        }
        drawSprite(fb, *it.sprite, at.x, at.y, size.x * ppu, size.y * ppu, it.obj.rotation(), {255, 255, 255, 255},
                   sd->alpha);
    }

    // UI on top, laid out on the screen.
    items.clear();
    for (size_t i = 0; i < objects.size(); ++i) {
        const SceneObject& o = objects[i];
        if (!o.shownInTree()) continue;
        const UIImage* ui = o.get<UIImage>();
        if (!ui) continue;
        const UIRect* rect = o.get<UIRect>();
        if (!rect || !drawable(ui->sprite())) continue;
        items.push_back({rect->order, i, o, &ui->sprite(), ui, rect});
    }
    std::stable_sort(items.begin(), items.end(), byOrder);
    const SceneObject pressed = view.pressed;
    auto darken = [](Color& c, float k) {
        c.r = uint8_t(c.r * k + 0.5f);
        c.g = uint8_t(c.g * k + 0.5f);
        c.b = uint8_t(c.b * k + 0.5f);
    };
    for (const Item& it : items) {
        const auto* ui = static_cast<const UIImage*>(it.c);
        RectF r = it.rect->rectOn(screen, ppu);
        Color tint = ui->tint;
        float alpha = 1.0f;
        // An image looks like the button it is part of: its own, or the
        // nearest one above it (an item box's picture goes with its box).
        SceneObject owner = it.obj;
        while (owner && !owner.get<UIButton>()) owner = owner.parent();
        if (const UIButton* btn = owner ? owner.get<UIButton>() : nullptr) {
            if (owner == pressed) {
                // Held: a little darker and smaller, shrunk towards the button's centre.
                darken(tint, 0.78f);
                const UIRect* br = owner.get<UIRect>();
                const RectF b = br ? br->rectOn(screen, ppu) : r;
                const float k = 0.93f, bx = b.x + b.w * 0.5f, by = b.y + b.h * 0.5f;
                r = {bx + (r.x - bx) * k, by + (r.y - by) * k, r.w * k, r.h * k};
            } else if (!btn->interactable() || !btn->enabled()) {
                // The usual greyed-out look of a control that does nothing now.
                darken(tint, 0.55f);
                alpha = 0.6f;
            }
        }
        drawSprite(fb, *it.sprite, r.x + r.w * 0.5f, r.y + r.h * 0.5f, r.w, r.h, it.obj.rotation(), tint, alpha);
    }

    if (view.banner && *view.banner) {
        const RectF strip = bannerStrip({fb.w, fb.h}, ppu);
        drawSprite(fb, *view.banner, strip.x + strip.w * 0.5f, strip.y + strip.h * 0.5f, strip.w, strip.h, 0.0f);
    }
}

// ---------------------------------------------------------------- files

// Encoded in memory and written here: stb's own file writer ignores what
// fwrite and fclose say, so a full disk left an empty file that "succeeded".
// Only into a regular file (or a new one): a FIFO would block the run.
bool writePng(const std::string& file, const Framebuffer& fb, std::string* why) {
    auto bad = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    if (fb.w <= 0 || fb.h <= 0 || fb.rgba.size() < size_t(fb.w) * size_t(fb.h) * 4) return bad("no picture to write");
    std::vector<uint8_t> png;
    auto append = [](void* to, void* data, int n) {
        auto* out = static_cast<std::vector<uint8_t>*>(to);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
    };
    if (!stbi_write_png_to_func(append, &png, fb.w, fb.h, 4, fb.rgba.data(), fb.w * 4)) return bad("cannot encode");
    std::string wrong;
    return writeRegularFile(file, png, wrong) || bad(wrong);
}

}  // namespace eng
