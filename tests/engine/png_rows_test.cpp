// PNG rows read as they are inflated: the bytes stb_image gives, whatever
// the encoder did (every filter, every kind of deflate block, the data split
// over many chunks), and a refusal, never a different picture, for anything
// else (the caller then decodes the whole picture with stb_image).
#include "engine/png_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources.h"
#include "support/png_builder.h"

namespace {

using pngtest::Bytes;
using pngtest::Options;

struct Streamed {
    bool ok = false;
    Bytes rgba;  // the rows, one after the other
    int rows = 0;
};

Streamed stream(const Bytes& png, int w, int h) {
    Streamed s;
    s.ok = eng::streamPngRows(png, w, h, [&](const uint8_t* r) {
        s.rgba.insert(s.rgba.end(), r, r + size_t(w) * 4);
        ++s.rows;
    });
    return s;
}

struct Accepted {
    const char* name;
    int w, h, colour;
    Options o;
};

TEST(PngRows, GiveTheBytesOfTheWholeDecode) {
    auto opts = [](int filter, int level, int strategy = Z_DEFAULT_STRATEGY) {
        Options o;
        o.filter = filter;
        o.level = level;
        o.strategy = strategy;
        return o;
    };
    Options split = opts(-1, 6);
    split.idatSize = 7;
    split.emptyIdats = true;
    Options ancillary = opts(-1, 6);
    ancillary.idatSize = 100;
    ancillary.beforeData = {pngtest::chunk("tEXt", {'a', 0, 'b'}), pngtest::chunk("gAMA", {0, 0, 177, 143})};
    ancillary.betweenData = {pngtest::chunk("tIME", Bytes(7, 1))};
    Options smallWindow = opts(2, 9);
    smallWindow.windowBits = 9;
    Options trailing = opts(-1, 6);
    trailing.tail = {1, 2, 3, 4};  // after the stream's end: ignored by both
    Options noChecksum = opts(-1, 6);
    noChecksum.cutStream = 4;  // the Adler-32 is not needed for the pixels

    const std::vector<Accepted> cases = {
        {"RGBA, every filter in turn", 67, 41, 6, opts(-1, 6)},
        {"RGB, every filter in turn", 67, 41, 2, opts(-1, 6)},
        {"RGB, no filter", 50, 30, 2, opts(0, 6)},
        {"RGBA, sub", 50, 30, 6, opts(1, 6)},
        {"RGB, up", 50, 30, 2, opts(2, 6)},
        {"RGBA, average", 50, 30, 6, opts(3, 6)},
        {"RGB, Paeth", 50, 30, 2, opts(4, 6)},
        {"stored blocks (level 0)", 120, 90, 6, opts(-1, 0)},
        {"fixed Huffman codes", 80, 60, 2, opts(-1, 6, Z_FIXED)},
        {"Huffman codes only, no matches", 80, 60, 6, opts(-1, 6, Z_HUFFMAN_ONLY)},
        {"run lengths only (distance 1)", 80, 60, 2, opts(-1, 6, Z_RLE)},
        {"fastest", 80, 60, 6, opts(-1, 1)},
        {"smallest", 300, 200, 2, opts(-1, 9)},
        {"long rows over many windows", 2000, 40, 6, opts(-1, 9)},
        {"a single pixel", 1, 1, 6, opts(-1, 6)},
        {"a single column", 1, 50, 2, opts(-1, 6)},
        {"data split over many IDATs, empty ones among them", 40, 30, 6, split},
        {"ancillary chunks before and among the IDATs", 40, 30, 2, ancillary},
        {"a 512-byte window", 90, 50, 2, smallWindow},
        {"bytes after the stream's end", 40, 30, 6, trailing},
        {"no checksum after the stream", 40, 30, 2, noChecksum},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        Options o = c.o;
        o.colour = c.colour;
        const Bytes png = pngtest::build(c.w, c.h, pngtest::pattern(c.w, c.h, pngtest::channelsOf(c.colour)), o);
        eng::Image whole;
        std::string why;
        ASSERT_TRUE(eng::ResourceStore::decodePng(png, whole, &why)) << why;
        const Streamed s = stream(png, c.w, c.h);
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(s.rows, c.h);
        ASSERT_EQ(s.rgba.size(), whole.rgba.size());
        EXPECT_EQ(0, std::memcmp(s.rgba.data(), whole.rgba.data(), s.rgba.size())) << "rows differ from stb_image's";
    }
}

struct Refused {
    const char* name;
    Bytes png;
    int w = 40, h = 30;  // what the header is expected to say
};

TEST(PngRows, LeaveEverythingElseToTheWholeDecoder) {
    const int w = 40, h = 30;
    auto make = [&](int colour, Options o = {}, int depth = 8) {
        o.colour = colour;
        o.depth = depth;
        return pngtest::build(w, h, pngtest::pattern(w, h * depth / 8, pngtest::channelsOf(colour)), o);
    };
    auto with = [](auto change) {
        Options o;
        change(o);
        return o;
    };
    const Bytes good = make(6);
    auto cut = [&](size_t keep) { return Bytes(good.begin(), good.begin() + std::ptrdiff_t(keep)); };

    // A filter type PNG does not have, in the second row.
    Bytes raw = pngtest::filtered(pngtest::pattern(w, h, 4), w, h, 4, 0);
    raw[size_t(w) * 4 + 1] = 5;
    const Options plain;
    Bytes badFilter = {137, 80, 78, 71, 13, 10, 26, 10};
    {
        Bytes ihdr;
        pngtest::put32(ihdr, w);
        pngtest::put32(ihdr, h);
        for (int v : {8, 6, 0, 0, 0}) ihdr.push_back(uint8_t(v));
        for (const Bytes& c : {pngtest::chunk("IHDR", ihdr), pngtest::chunk("IDAT", pngtest::deflateBytes(raw, plain)),
                               pngtest::chunk("IEND", {})})
            badFilter.insert(badFilter.end(), c.begin(), c.end());
    }
    // The same stream behind a header that asks for a preset dictionary.
    Bytes dictionary = good;
    for (size_t i = 8; i + 8 < dictionary.size(); ++i)
        if (std::memcmp(dictionary.data() + i, "IDAT", 4) == 0) {
            const int cmf = dictionary[i + 4];
            int flg = (dictionary[i + 5] & 0xc0) | 0x20;  // FDICT
            flg |= (31 - (cmf * 256 + flg) % 31) % 31;
            dictionary[i + 5] = uint8_t(flg);
            break;
        }

    const std::vector<Refused> cases = {
        {"grey", make(0)},
        {"grey and alpha", make(4)},
        {"a palette", make(3, with([](Options& o) { o.beforeData = {pngtest::chunk("PLTE", Bytes(768, 9))}; }))},
        {"16 bits a channel", make(6, {}, 16)},
        {"interlaced", make(6, with([](Options& o) { o.interlace = 1; }))},
        {"transparency for a colour", make(2, with([](Options& o) { o.beforeData = {pngtest::chunk("tRNS", Bytes(6, 0))}; }))},
        {"an unknown critical chunk", make(6, with([](Options& o) { o.beforeData = {pngtest::chunk("XXXX", {})}; }))},
        {"a stream cut short", make(6, with([](Options& o) { o.cutStream = 40; }))},
        {"a filter PNG does not have", badFilter},
        {"a preset dictionary", dictionary},
        {"no IEND", cut(good.size() - 12)},
        {"cut inside a chunk", cut(good.size() / 2)},
        {"only the header", cut(8 + 25)},
        {"another size than the header said", good, 41, 30},
        {"not a PNG", Bytes(100, 7)},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(stream(c.png, c.w, c.h).ok);
    }
}

// A stream whose rows are all there but whose last block is broken: the
// whole decoder reads to the end and fails, so this must not draw it.
TEST(PngRows, ABrokenBlockAfterTheRowsIsRefused) {
    const int w = 30, h = 20;
    const Bytes raw = pngtest::filtered(pngtest::pattern(w, h, 4), w, h, 4, -1);
    z_stream z{};
    deflateInit(&z, 6);
    Bytes out(deflateBound(&z, uLong(raw.size())) + 64);
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = uInt(raw.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_SYNC_FLUSH);  // every row out, no final block yet
    out.resize(z.total_out);
    deflateEnd(&z);
    out.push_back(0x07);  // a final block of the reserved type 3
    out.push_back(0x00);
    Bytes png = {137, 80, 78, 71, 13, 10, 26, 10};
    Bytes ihdr;
    pngtest::put32(ihdr, w);
    pngtest::put32(ihdr, h);
    for (int v : {8, 6, 0, 0, 0}) ihdr.push_back(uint8_t(v));
    for (const Bytes& c : {pngtest::chunk("IHDR", ihdr), pngtest::chunk("IDAT", out), pngtest::chunk("IEND", {})})
        png.insert(png.end(), c.begin(), c.end());

    eng::Image whole;
    EXPECT_FALSE(eng::ResourceStore::decodePng(png, whole)) << "stb_image reads the broken block too";
    const Streamed s = stream(png, w, h);
    EXPECT_EQ(s.rows, h) << "every row came";
    EXPECT_FALSE(s.ok);
}

}  // namespace
