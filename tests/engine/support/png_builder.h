// PNG files built chunk by chunk for the decoder tests: any colour type and
// depth, a chosen filter per row, zlib at any level and strategy, the data
// split over many IDAT chunks, extra chunks anywhere.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace pngtest {

using Bytes = std::vector<uint8_t>;

inline void put32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

inline Bytes chunk(const char* type, const Bytes& data) {
    Bytes c;
    put32(c, uint32_t(data.size()));
    c.insert(c.end(), type, type + 4);
    c.insert(c.end(), data.begin(), data.end());
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, data.data(), uInt(data.size()));
    put32(c, uint32_t(crc));
    return c;
}

struct Options {
    int colour = 6;       // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int depth = 8;
    int interlace = 0;    // only written into the header
    int filter = -1;      // every row's filter; -1: row y takes y % 5
    int level = 6;        // zlib
    int strategy = Z_DEFAULT_STRATEGY;
    int windowBits = 15;
    size_t idatSize = 0;  // split the data into IDATs of this size (0: one)
    bool emptyIdats = false;           // a zero-length IDAT before each one
    std::vector<Bytes> beforeData;     // whole chunks before the first IDAT
    std::vector<Bytes> betweenData;    // whole chunks after the first IDAT
    Bytes tail;                        // bytes appended to the zlib stream
    size_t cutStream = 0;              // drop this many bytes off the stream's end
};

inline int channelsOf(int colour) { return colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1; }

// Scanlines: filter byte, then the row filtered against the one above.
inline Bytes filtered(const Bytes& px, int w, int h, int bpp, int filter) {
    const size_t stride = size_t(w) * size_t(bpp);
    Bytes out;
    for (int y = 0; y < h; ++y) {
        const uint8_t* r = px.data() + size_t(y) * stride;
        const uint8_t* up = y ? r - stride : nullptr;
        const int f = filter >= 0 ? filter : y % 5;
        out.push_back(uint8_t(f));
        for (size_t i = 0; i < stride; ++i) {
            const int a = i >= size_t(bpp) ? r[i - size_t(bpp)] : 0, b = up ? up[i] : 0,
                      c = up && i >= size_t(bpp) ? up[i - size_t(bpp)] : 0;
            int pred = 0;
            if (f == 1) pred = a;
            if (f == 2) pred = b;
            if (f == 3) pred = (a + b) / 2;
            if (f == 4) {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            out.push_back(uint8_t(r[i] - pred));
        }
    }
    return out;
}

inline Bytes deflateBytes(const Bytes& raw, const Options& o) {
    z_stream z{};
    deflateInit2(&z, o.level, Z_DEFLATED, o.windowBits, 8, o.strategy);
    Bytes out(deflateBound(&z, uLong(raw.size())) + 16);
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = uInt(raw.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Grey or palette samples below 8 bits, one a byte in `px`, packed into rows
// from each byte's top bit; the bits after a row's last sample are set (they
// mean nothing, and a decoder must not read them as a pixel).
inline Bytes packed(const Bytes& px, int w, int h, int depth) {
    const size_t row = (size_t(w) * size_t(depth) + 7) / 8;
    Bytes out(row * size_t(h), 0xff);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t& b = out[size_t(y) * row + size_t(x) * size_t(depth) / 8];
            const int shift = 8 - depth - int(size_t(x) * size_t(depth) % 8), mask = (1 << depth) - 1;
            b = uint8_t((b & ~(mask << shift)) | ((px[size_t(y) * size_t(w) + size_t(x)] & mask) << shift));
        }
    return out;
}

// `px`: w*h pixels of the colour type's channels, depth/8 bytes each (one
// byte a sample below 8 bits).
inline Bytes build(int w, int h, const Bytes& px, const Options& o = {}) {
    const int bpp = std::max(1, channelsOf(o.colour) * o.depth / 8);
    const bool small = o.depth < 8;
    const Bytes rows = small ? packed(px, w, h, o.depth) : px;
    const int rowUnits = small ? int((size_t(w) * size_t(o.depth) + 7) / 8) : w;  // pixels, or bytes when packed
    Bytes z = deflateBytes(filtered(rows, rowUnits, h, bpp, o.filter), o);
    z.resize(z.size() - std::min(o.cutStream, z.size()));
    z.insert(z.end(), o.tail.begin(), o.tail.end());

    Bytes png = {137, 80, 78, 71, 13, 10, 26, 10};
    Bytes ihdr;
    put32(ihdr, uint32_t(w));
    put32(ihdr, uint32_t(h));
    for (int v : {o.depth, o.colour, 0, 0, o.interlace}) ihdr.push_back(uint8_t(v));
    auto add = [&](const Bytes& c) { png.insert(png.end(), c.begin(), c.end()); };
    add(chunk("IHDR", ihdr));
    for (const Bytes& c : o.beforeData) add(c);
    const size_t piece = o.idatSize ? o.idatSize : std::max<size_t>(z.size(), 1);
    for (size_t at = 0; at < z.size() || at == 0; at += piece) {
        if (o.emptyIdats) add(chunk("IDAT", {}));
        add(chunk("IDAT", Bytes(z.begin() + std::ptrdiff_t(at), z.begin() + std::ptrdiff_t(std::min(z.size(), at + piece)))));
        if (at == 0)
            for (const Bytes& c : o.betweenData) add(c);
        if (z.empty()) break;
    }
    add(chunk("IEND", {}));
    return png;
}

// A palette of n colours (what a PLTE chunk holds), and the transparency of
// its first entries (a tRNS chunk): spread so that neighbours differ.
inline Bytes palette(int n) {
    Bytes p;
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) p.push_back(uint8_t(i * (37 + 50 * c) + c * 90));
    return chunk("PLTE", p);
}
inline Bytes alphas(int n) {
    Bytes a;
    for (int i = 0; i < n; ++i) a.push_back(uint8_t(i % 3 == 0 ? 0 : i * 53));
    return chunk("tRNS", a);
}

// A picture with what real ones have: flat areas (long runs, repeated rows),
// gradients, noise, and in RGBA every kind of alpha.
inline Bytes pattern(int w, int h, int channels, uint32_t seed = 1) {
    Bytes px(size_t(w) * size_t(h) * size_t(channels));
    uint32_t s = seed;
    auto next = [&] { return s = s * 1664525u + 1013904223u, uint8_t(s >> 24); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = px.data() + (size_t(y) * size_t(w) + size_t(x)) * size_t(channels);
            const int zone = (x * 4 / std::max(w, 1) + (y * 3 / std::max(h, 1)) * 4) % 4;
            for (int c = 0; c < channels; ++c) {
                const bool alpha = channels == 4 && c == 3;
                uint8_t v;
                if (zone == 0) v = alpha ? 255 : uint8_t(40 * (c + 1));                 // flat
                else if (zone == 1) v = uint8_t(alpha ? (x * 7) : (x + y * (c + 1)));   // gradient
                else if (zone == 2) v = next();                                          // noise
                else v = alpha ? ((x / 3 + y) % 3 == 0 ? 0 : 128) : uint8_t(((x / 5) % 2) * 200);  // stripes
                p[c] = v;
            }
        }
    return px;
}

}  // namespace pngtest
