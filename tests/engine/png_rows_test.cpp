// PNG rows read as they are inflated: the bytes stb_image gives, whatever
// the encoder did (every filter, every kind of deflate block, the data split
// over many chunks), for every kind of picture it takes (RGB, RGBA, grey and
// alpha, grey and palette at every depth, with and without transparency),
// and a refusal, never a different picture, for anything else (the caller
// then decodes the whole picture with stb_image).
#include "engine/png_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <stb_image.h>

#include "engine/resources.h"
#include "support/png_builder.h"

namespace {

using pngtest::Bytes;
using pngtest::Options;

// What one run of the row decoder left behind. ok is the decoder's final verdict, separate from
// rows: a stream can hand over its full height of rows and still end with ok false, so tests check
// both.
struct Streamed {
    bool ok = false;
    Bytes rgba;  // the rows, one after the other
    int rows = 0;
};

// Copies w * 4 bytes from the pointer on each callback and counts the call, so rgba holds rows * w
// * 4 bytes even after a refusal. A size mismatch against the whole decode therefore means too few
// or too many rows.
Streamed stream(const Bytes& png, int w, int h) {
    Streamed s;
    s.ok = eng::streamPngRows(png, w, h, [&](const uint8_t* r) {
        s.rgba.insert(s.rgba.end(), r, r + size_t(w) * 4);
        ++s.rows;
    });
    return s;
}

// A picture both decoders must take. colour and depth here overwrite those in o when the case is
// run, so setting them in o has no effect.
struct Accepted {
    const char* name;
    int w, h, colour;
    Options o;
    int depth = 8;
    int colours = 0;  // palette pictures: the PLTE's entries (put before o.beforeData)
};

TEST(PngRows, GiveTheBytesOfTheWholeDecode) {
    // filter -1 means all five filters in turn, while 0 to 4 holds one filter for the whole
    // picture. Unless a strategy is named, zlib's default one is used.
    auto opts = [](int filter, int level, int strategy = Z_DEFAULT_STRATEGY) {
        Options o;
        o.filter = filter;
        o.level = level;
        o.strategy = strategy;
        return o;
    };
    // Chunks given here land ahead of the image data. For a palette picture they must not include
    // the PLTE, which the loop below puts in front of them.
    auto before = [&](std::vector<Bytes> chunks, int filter = -1) {
        Options o = opts(filter, 6);
        o.beforeData = std::move(chunks);
        return o;
    };
    // The tRNS of a grey picture is one 16-bit sample, high byte first. greyKey(1, 40) is thus 1 *
    // 256 + 40 = 296, which no 8-bit sample can equal, yet it must act as 40 because stb_image
    // keeps the low byte.
    auto greyKey = [](int hi, int lo) { return pngtest::chunk("tRNS", {uint8_t(hi), uint8_t(lo)}); };
    Options split = opts(-1, 6);
    // Seven bytes an IDAT puts chunk ends in the middle of rows and codes: one filtered RGBA row
    // 40 wide is already 161 bytes before compression. The decoder has to carry its state over
    // each end, and over chunks that bring no bytes at all.
    split.idatSize = 7;
    split.emptyIdats = true;
    Options ancillary = opts(-1, 6);
    // Chunks of 100 bytes give the stream several IDATs, so that the tIME has a place between two
    // of them.
    ancillary.idatSize = 100;
    ancillary.beforeData = {pngtest::chunk("tEXt", {'a', 0, 'b'}), pngtest::chunk("gAMA", {0, 0, 177, 143})};
    ancillary.betweenData = {pngtest::chunk("tIME", Bytes(7, 1))};
    Options smallWindow = opts(2, 9);
    // A window of 2^9 = 512 bytes is shorter than two rows of the picture it is used for (90 * 3 +
    // 1 = 271 bytes each), so matches have to be resolved across a window that wraps within two
    // rows.
    smallWindow.windowBits = 9;
    Options trailing = opts(-1, 6);
    trailing.tail = {1, 2, 3, 4};  // after the stream's end: ignored by both
    Options noChecksum = opts(-1, 6);
    noChecksum.cutStream = 4;  // the Adler-32 is not needed for the pixels
    // Starts from split to keep its tiny and empty IDATs. The tRNS has 40 entries against the 50
    // colours of its case, so the last ten must come out opaque.
    Options paletteSplit = split;
    paletteSplit.beforeData = {pngtest::alphas(40)};

    // Filters left to their default run through all five, a row each in turn.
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

        {"palette, 256 colours, opaque", 67, 41, 3, opts(-1, 6), 8, 256},
        {"palette, a tRNS for every entry", 67, 41, 3, before({pngtest::alphas(256)}), 8, 256},
        {"palette, a short tRNS (the rest opaque)", 61, 37, 3, before({pngtest::alphas(7)}), 8, 200},
        {"palette, an empty tRNS", 30, 20, 3, before({pngtest::chunk("tRNS", {})}), 8, 20},
        {"palette, a single colour", 9, 5, 3, opts(-1, 6), 8, 1},
        {"palette, no filter", 50, 30, 3, opts(0, 6), 8, 100},
        {"palette, sub", 50, 30, 3, opts(1, 6), 8, 100},
        {"palette, up", 50, 30, 3, opts(2, 6), 8, 100},
        {"palette, average", 50, 30, 3, opts(3, 6), 8, 100},
        {"palette, Paeth", 50, 30, 3, opts(4, 6), 8, 100},
        {"palette, stored blocks", 70, 40, 3, opts(-1, 0), 8, 64},
        {"palette, run lengths only", 680, 20, 3, opts(-1, 9, Z_RLE), 8, 256},
        {"palette, split over many IDATs", 40, 30, 3, paletteSplit, 8, 50},
        {"palette, 4 bits, odd width", 33, 21, 3, before({pngtest::alphas(5)}), 4, 16},
        {"palette, 4 bits, fewer entries than 16", 31, 20, 3, opts(-1, 6), 4, 11},
        {"palette, 2 bits, odd width", 7, 30, 3, before({pngtest::alphas(4)}), 2, 4},
        {"palette, 1 bit, 13 wide", 13, 30, 3, opts(-1, 6), 1, 2},
        {"palette, 1 bit, a single pixel", 1, 1, 3, opts(-1, 6), 1, 2},
        {"grey", 67, 41, 0, opts(-1, 6)},
        {"grey, Paeth", 50, 30, 0, opts(4, 6)},
        {"grey, one value transparent", 67, 41, 0, before({greyKey(0, 40)})},
        {"grey, a tRNS value past 8 bits (its low byte, as stb_image reads it)", 40, 30, 0, before({greyKey(1, 40)})},
        {"grey, 4 bits", 35, 20, 0, opts(-1, 6), 4},
        {"grey, 4 bits, one value transparent", 35, 20, 0, before({greyKey(0, 3)}), 4},
        {"grey, 2 bits, one value transparent", 23, 20, 0, before({greyKey(0, 2)}), 2},
        {"grey, 1 bit, 13 wide", 13, 20, 0, opts(-1, 6), 1},
        {"grey and alpha, every filter in turn", 67, 41, 4, opts(-1, 6)},
        {"grey and alpha, average", 50, 30, 4, opts(3, 6)},
    };
    // stb_image's decode is the reference for each case. The row callback, the decode into a
    // caller's buffer and the store's own decode are all held to the same bytes.
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        Options o = c.o;
        o.colour = c.colour;
        o.depth = c.depth;
        Bytes px = pngtest::pattern(c.w, c.h, pngtest::channelsOf(c.colour));
        if (c.colour == 3) {
            // Folds the pattern into the palette's range, since an index past the last entry is
            // refused. With 11 colours at 4 bits, a value of 27 becomes 27 % 11 = 5.
            for (uint8_t& v : px) v = uint8_t(v % c.colours);
            // Goes to the front because o.beforeData may already hold a tRNS, and a tRNS ahead of
            // its PLTE is one of the refused pictures below.
            o.beforeData.insert(o.beforeData.begin(), pngtest::palette(c.colours));
        }
        const Bytes png = pngtest::build(c.w, c.h, px, o);
        // A failed ASSERT returns from the function it stands in. Inside this lambda it ends the
        // current case alone and the loop goes on to the next one.
        [&] {
            eng::Image whole;
            std::string why;
            ASSERT_TRUE(eng::ResourceStore::decodePngWithStb(png, whole, &why)) << why;
            const size_t n = whole.rgba.size();
            const Streamed s = stream(png, c.w, c.h);
            ASSERT_TRUE(s.ok);
            EXPECT_EQ(s.rows, c.h);
            // Has to be an ASSERT: the comparison below reads n bytes from both buffers and would
            // run past a shorter one.
            ASSERT_EQ(s.rgba.size(), n);
            EXPECT_EQ(0, std::memcmp(s.rgba.data(), whole.rgba.data(), n)) << "rows differ from stb_image's";
            // decodePngRows gets a bare pointer and no length, so the buffer must already hold w *
            // h * 4 bytes. n is that size as stb_image reported it.
            Bytes into(n);
            ASSERT_TRUE(eng::decodePngRows(png, c.w, c.h, into.data()));
            EXPECT_EQ(0, std::memcmp(into.data(), whole.rgba.data(), n)) << "the whole picture differs from stb_image's";
            // What the store decodes the picture with.
            eng::Image ours;
            ASSERT_TRUE(eng::ResourceStore::decodePng(png, ours, &why)) << why;
            EXPECT_EQ(ours.w, c.w);
            EXPECT_EQ(ours.h, c.h);
            ASSERT_EQ(ours.rgba.size(), n);
            EXPECT_EQ(0, std::memcmp(ours.rgba.data(), whole.rgba.data(), n));
        }();
    }
}

// A picture the row decoder must turn down. Some cases are valid PNGs it leaves to the whole
// decoder, such as interlaced ones or 16 bits a channel; others are broken.
struct Refused {
    const char* name;
    Bytes png;
    int w = 40, h = 30;  // what the header is expected to say
};

TEST(PngRows, LeaveEverythingElseToTheWholeDecoder) {
    const int w = 40, h = 30;
    // The pattern's height is scaled by depth / 8 to supply enough bytes: at 16 bits a channel, 30
    // * 16 / 8 = 60 rows of single bytes make up 30 rows of two-byte samples.
    auto make = [&](int colour, Options o = {}, int depth = 8) {
        o.colour = colour;
        o.depth = depth;
        return pngtest::build(w, h, pngtest::pattern(w, h * depth / 8, pngtest::channelsOf(colour)), o);
    };
    // Lets an entry of the table below change one or two options in place and leave the rest at
    // their defaults.
    auto with = [](auto change) {
        Options o;
        change(o);
        return o;
    };
    const Bytes good = make(6);
    auto cut = [&](size_t keep) { return Bytes(good.begin(), good.begin() + std::ptrdiff_t(keep)); };

    // A filter type PNG does not have, in the second row.
    Bytes raw = pngtest::filtered(pngtest::pattern(w, h, 4), w, h, 4, 0);
    // A filtered row is its filter byte followed by w * 4 = 160 bytes of pixels, so index 161 is
    // the filter byte of the second row. PNG defines types 0 to 4, which makes 5 the first invalid
    // one.
    raw[size_t(w) * 4 + 1] = 5;
    const Options plain;
    // Assembled chunk by chunk because the changed byte lies in data that is already filtered,
    // while build starts from plain pixels.
    Bytes badFilter = {137, 80, 78, 71, 13, 10, 26, 10};
    {
        Bytes ihdr;
        pngtest::put32(ihdr, w);
        pngtest::put32(ihdr, h);
        // Depth 8, colour type 6 (RGBA), then compression, filter set and interlace, all 0. The
        // header is an ordinary one, so the filter byte is what has to cause the refusal.
        for (int v : {8, 6, 0, 0, 0}) ihdr.push_back(uint8_t(v));
        for (const Bytes& c : {pngtest::chunk("IHDR", ihdr), pngtest::chunk("IDAT", pngtest::deflateBytes(raw, plain)),
                               pngtest::chunk("IEND", {})})
            badFilter.insert(badFilter.end(), c.begin(), c.end());
    }
    // The same stream behind a header that asks for a preset dictionary.
    Bytes dictionary = good;
    // Starts after the 8-byte signature and stops at the first IDAT. The zlib header's two bytes,
    // CMF and FLG, come straight after the chunk's type, at i + 4 and i + 5.
    for (size_t i = 8; i + 8 < dictionary.size(); ++i)
        if (std::memcmp(dictionary.data() + i, "IDAT", 4) == 0) {
            const int cmf = dictionary[i + 4];
            int flg = (dictionary[i + 5] & 0xc0) | 0x20;  // FDICT
            // zlib wants CMF * 256 + FLG to be a multiple of 31, so the low five bits are worked
            // out again; otherwise the header would be refused for its check and not for the
            // dictionary. With CMF 0x78 and FLG 0x9c, FLG becomes 0xa0, 30880 % 31 is 4, and
            // adding 27 gives 0xbb: 30907 = 31 * 997. The outer % 31 keeps a remainder of 0 from
            // adding 31.
            flg |= (31 - (cmf * 256 + flg) % 31) % 31;
            dictionary[i + 5] = uint8_t(flg);
            break;
        }

    // Palette pictures of 16 colours: the PLTE and tRNS as given.
    auto indexed = [&](std::vector<Bytes> before, std::vector<Bytes> between = {}, int depth = 8, int top = 15) {
        Options o;
        o.colour = 3;
        o.depth = depth;
        o.beforeData = std::move(before);
        o.betweenData = std::move(between);
        Bytes px = pngtest::pattern(w, h, 1);
        for (uint8_t& v : px) v = uint8_t(v % 16);
        // The default of 15 is the last valid index of a 16-colour palette, so cases that leave it
        // alone are refused for their chunks. Passing 16 puts a single index just past the end, in
        // the middle of the picture.
        px[px.size() / 2] = uint8_t(top);  // the largest index, once
        return pngtest::build(w, h, px, o);
    };
    const Bytes plte = pngtest::palette(16);
    // Reuses make for pictures that have no palette of their own. Colour 4 turns the same helper
    // to grey and alpha, where a tRNS is not allowed.
    auto grey = [&](std::vector<Bytes> before, int colour = 0) {
        return make(colour, with([&](Options& o) { o.beforeData = std::move(before); }));
    };

    // The cut lengths follow from chunk sizes. An empty IEND is 4 + 4 + 4 = 12 bytes, so
    // good.size() - 12 drops exactly that chunk, and 8 + 25 keeps the signature and the IHDR (4 +
    // 4 + 13 + 4). A PLTE of 47 bytes is 15 colours and 2 bytes over. The size case pairs a sound
    // 40-wide picture with an expected width of 41.
    const std::vector<Refused> cases = {
        {"16 bits a channel", make(6, {}, 16)},
        {"grey at 16 bits", make(0, {}, 16)},
        {"RGB at 4 bits (no such PNG)", make(2, {}, 4)},
        {"interlaced", make(6, with([](Options& o) { o.interlace = 1; }))},
        {"interlaced palette", make(3, with([&](Options& o) { o.beforeData = {pngtest::palette(256)}; o.interlace = 1; }))},
        {"transparency for a colour", make(2, with([](Options& o) { o.beforeData = {pngtest::chunk("tRNS", Bytes(6, 0))}; }))},
        {"an index past the palette", indexed({plte}, {}, 8, 16)},
        {"an index past the palette, 4 bits", indexed({pngtest::palette(15)}, {}, 4, 15)},
        {"an index past the palette, 2 bits", indexed({pngtest::palette(3)}, {}, 2, 3)},
        {"a palette picture without a palette", indexed({})},
        {"the palette after the data", indexed({}, {plte})},
        {"two palettes", indexed({plte, plte})},
        {"an empty palette", indexed({pngtest::chunk("PLTE", {})})},
        {"a palette of more than 256 colours", indexed({pngtest::palette(257)})},
        {"a palette cut inside a colour", indexed({pngtest::chunk("PLTE", Bytes(47, 1))})},
        {"transparency before the palette", indexed({pngtest::alphas(4), plte})},
        {"transparency for more entries than the palette", indexed({plte, pngtest::alphas(17)})},
        {"transparency after the data", indexed({plte}, {pngtest::alphas(4)})},
        {"transparency twice", indexed({plte, pngtest::alphas(4), pngtest::alphas(4)})},
        {"a palette in a grey picture", grey({plte})},
        {"a grey tRNS of 4 bytes", grey({pngtest::chunk("tRNS", Bytes(4, 0))})},
        {"transparency for grey and alpha", grey({pngtest::chunk("tRNS", Bytes(2, 0))}, 4)},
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
    // A control for the helper: if indexed built pictures that were broken anyway, the palette
    // refusals below would pass without testing what they name.
    ASSERT_TRUE(stream(indexed({plte, pngtest::alphas(4)}), w, h).ok) << "the palette pictures above, as they should be";
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        // Just the verdict is checked. Some faults show up late in the stream, so rows may already
        // have been handed over by then.
        EXPECT_FALSE(stream(c.png, c.w, c.h).ok);
        Bytes rgba(size_t(c.w) * size_t(c.h) * 4);
        EXPECT_FALSE(eng::decodePngRows(c.png, c.w, c.h, rgba.data()));
    }
}

// The store decodes with the row decoder first: a broken palette picture it
// refuses goes to stb_image, which says what is wrong.
TEST(PngRows, ABrokenPalettePictureFailsWithAReason) {
    // Here both decoders have to fail, so each case is a picture stb_image cannot read either, not
    // merely one the row decoder leaves to it.
    const int w = 24, h = 16;
    auto indexed = [&](std::vector<Bytes> before, size_t cutStream = 0) {
        Options o;
        o.colour = 3;
        o.beforeData = std::move(before);
        o.cutStream = cutStream;
        Bytes px = pngtest::pattern(w, h, 1);
        // Indices stay in 0 to 7, within the palette of 8, so the pixels are never the cause of a
        // failure.
        for (uint8_t& v : px) v = uint8_t(v % 8);
        return pngtest::build(w, h, px, o);
    };
    const Bytes plte = pngtest::palette(8), good = indexed({plte});
    // Keeps the signature (8), the IHDR (25) and 20 bytes of the PLTE: its length and type take 8,
    // which leaves 12 bytes, or 4 of the 8 colours.
    Bytes cutPalette(good.begin(), good.begin() + 8 + 25 + 20);  // inside the PLTE chunk
    const struct {
        const char* name;
        Bytes png;
    } cases[] = {
        {"no palette", indexed({})},
        {"transparency for more entries than the palette", indexed({plte, pngtest::alphas(9)})},
        {"transparency before the palette", indexed({pngtest::alphas(2), plte})},
        {"a palette cut inside a colour", indexed({pngtest::chunk("PLTE", Bytes(20, 1))})},
        {"a stream cut short", indexed({plte}, 30)},
        {"the file cut inside the palette", cutPalette},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the check that it is empty speaks for this decode and cannot
        // be upset by an earlier one.
        eng::Image img;
        std::string why;
        EXPECT_FALSE(eng::ResourceStore::decodePng(c.png, img, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(img.rgba.empty());
    }
    // The unaltered picture from the same helper decodes, which ties the failures above to the
    // change each case makes.
    eng::Image img;
    EXPECT_TRUE(eng::ResourceStore::decodePng(good, img));
}

// A stream whose rows are all there but whose last block is broken: the
// whole decoder reads to the end and fails, so this must not draw it.
TEST(PngRows, ABrokenBlockAfterTheRowsIsRefused) {
    const int w = 30, h = 20;
    const Bytes raw = pngtest::filtered(pngtest::pattern(w, h, 4), w, h, 4, -1);
    z_stream z{};
    deflateInit(&z, 6);
    // deflateBound is meant for a stream finished in one go. The 64 bytes to spare leave room for
    // the empty stored block that a sync flush adds.
    Bytes out(deflateBound(&z, uLong(raw.size())) + 64);
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = uInt(raw.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    // A sync flush also ends on a byte boundary, so the next byte appended is read as the start of
    // a new block header.
    deflate(&z, Z_SYNC_FLUSH);  // every row out, no final block yet
    out.resize(z.total_out);
    deflateEnd(&z);
    // Deflate reads bits from the low end: 0x07 is 111 in binary, so the first bit (1) marks the
    // final block and the next two (3) give its type.
    out.push_back(0x07);  // a final block of the reserved type 3
    out.push_back(0x00);
    // Wrapped by hand, since the stream was made and altered outside build.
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
    // The full height arriving together with ok false is the point of this test: a caller has to
    // wait for the verdict before it uses the rows it was given.
    EXPECT_EQ(s.rows, h) << "every row came";
    EXPECT_FALSE(s.ok);
}

// A stream cut anywhere near its end (its check value, its last block, a
// block after a flush and no final one): drawn here only where stb_image draws
// it, with its pixels. The 11x3 grey picture whose stream stops short of its
// end (tests/fuzz/crashes/png) was drawn here and refused there.
TEST(PngRows, AStreamCutNearItsEndIsDrawnOnlyWhereStbImageDrawsIt) {
    // flush is passed to deflate as it stands: Z_FINISH writes a final block and the Adler-32,
    // Z_SYNC_FLUSH writes neither.
    struct Kind {
        const char* name;
        int w, h, colour, level, strategy, flush;
    };
    const std::vector<Kind> kinds = {
        {"grey, dynamic codes", 11, 3, 0, 9, Z_DEFAULT_STRATEGY, Z_FINISH},
        {"RGB, fixed codes", 17, 5, 2, 6, Z_FIXED, Z_FINISH},
        {"RGBA, stored blocks", 9, 4, 6, 0, Z_DEFAULT_STRATEGY, Z_FINISH},
        {"RGBA, flushed with no final block", 23, 6, 6, 6, Z_DEFAULT_STRATEGY, Z_SYNC_FLUSH},
        {"grey, run lengths", 40, 2, 0, 6, Z_RLE, Z_FINISH},
    };
    int refusedByBoth = 0;
    for (const Kind& k : kinds) {
        const int ch = pngtest::channelsOf(k.colour);
        const Bytes raw = pngtest::filtered(pngtest::pattern(k.w, k.h, ch), k.w, k.h, ch, -1);
        z_stream z{};
        // Window bits of 15 ask for the zlib wrapping that PNG uses. The call is deflateInit2
        // because the strategy, here fixed codes or run lengths, cannot be given to deflateInit.
        deflateInit2(&z, k.level, Z_DEFLATED, 15, 8, k.strategy);
        Bytes full(deflateBound(&z, uLong(raw.size())) + 64);
        z.next_in = const_cast<Bytef*>(raw.data());
        z.avail_in = uInt(raw.size());
        z.next_out = full.data();
        z.avail_out = uInt(full.size());
        deflate(&z, k.flush);
        full.resize(z.total_out);
        deflateEnd(&z);
        // In a finished stream, cuts 1 to 4 eat into the 4-byte Adler-32 and cuts from 5 up reach
        // the deflate data, its last block first. The second condition keeps at least 3 bytes, so
        // the two-byte zlib header is never cut.
        for (size_t cut = 0; cut <= 12 && cut + 2 < full.size(); ++cut) {
            SCOPED_TRACE(std::string(k.name) + ", " + std::to_string(cut) + " bytes cut off");
            Bytes png = {137, 80, 78, 71, 13, 10, 26, 10};
            Bytes ihdr;
            pngtest::put32(ihdr, uint32_t(k.w));
            pngtest::put32(ihdr, uint32_t(k.h));
            for (int v : {8, k.colour, 0, 0, 0}) ihdr.push_back(uint8_t(v));
            // The cut is made before the chunk is built, so the IDAT's length matches its
            // shortened data and the file itself stays well formed.
            const Bytes data(full.begin(), full.end() - std::ptrdiff_t(cut));
            for (const Bytes& c : {pngtest::chunk("IHDR", ihdr), pngtest::chunk("IDAT", data), pngtest::chunk("IEND", {})})
                png.insert(png.end(), c.begin(), c.end());
            Bytes ours(size_t(k.w) * size_t(k.h) * 4);
            const bool drawn = eng::decodePngRows(png, k.w, k.h, ours.data());
            eng::Image stb;
            const bool theirs = eng::ResourceStore::decodePngWithStb(png, stb);
            // Checked in one direction. A picture refused here but drawn by stb_image is allowed,
            // as the store then falls back to it; one drawn here and refused there is the failure.
            if (drawn) {
                ASSERT_TRUE(theirs) << "drawn here, refused by stb_image";
                EXPECT_EQ(0, std::memcmp(ours.data(), stb.rgba.data(), ours.size()));
            }
            // Adds 1 when neither decoder took the picture.
            refusedByBoth += !drawn && !theirs;
        }
    }
    // Without this the loop could pass with cuts too shallow to make either decoder refuse, and
    // the agreement would show little.
    EXPECT_GT(refusedByBoth, 0) << "the cuts reach into what both need";
}

// The header as stb_image reads it (a build without stb_image sizes pictures
// by pngSize alone): the same yes or no, and the same size, for every kind of
// header and every field gone wrong.
TEST(PngRows, TheHeaderSaysWhatStbImageReadsInIt) {
    // The defaults describe a valid 40 by 30 RGBA header, so a case spells out its fields up to
    // the one it changes.
    struct Header {
        const char* name;
        uint32_t w = 40, h = 30;
        int depth = 8, colour = 6, compression = 0, filter = 0, interlace = 0;
        const char* type = "IHDR";
        size_t length = 13;
    };
    auto png = [](const Header& c) {
        Bytes ihdr;
        pngtest::put32(ihdr, c.w);
        pngtest::put32(ihdr, c.h);
        for (int v : {c.depth, c.colour, c.compression, c.filter, c.interlace}) ihdr.push_back(uint8_t(v));
        // 12 drops the interlace byte and 14 adds a zero after it, so the length is what is wrong
        // and the fields still present are good.
        ihdr.resize(c.length);
        Bytes b = {137, 80, 78, 71, 13, 10, 26, 10};
        Bytes plte = pngtest::palette(4);  // a palette picture is read up to its data
        // The one-byte IDAT is no real picture data. That is enough here, as both calls read the
        // size without decoding pixels.
        for (const Bytes& k : {pngtest::chunk(c.type, ihdr), plte, pngtest::chunk("IDAT", {0}), pngtest::chunk("IEND", {})})
            b.insert(b.end(), k.begin(), k.end());
        return b;
    };
    // No expected answer is listed, because stb_image's own is the standard. The two sizes around
    // 2^24 sit on either side of the largest dimension it takes by default.
    std::vector<Header> cases = {
        {"RGBA"}, {"RGB", 40, 30, 8, 2}, {"grey and alpha", 40, 30, 8, 4}, {"palette", 40, 30, 8, 3},
        {"palette at 1 bit", 40, 30, 1, 3}, {"grey at 2 bits", 40, 30, 2, 0}, {"16 bits", 40, 30, 16, 6},
        {"interlaced", 40, 30, 8, 6, 0, 0, 1}, {"one pixel", 1, 1}, {"2^24 wide", 1u << 24, 1},
        {"no width", 0, 30}, {"no height", 40, 0}, {"2^24 + 1 tall", 1, (1u << 24) + 1},
        {"3 bits", 40, 30, 3, 0}, {"32 bits", 40, 30, 32, 6}, {"colour type 1", 40, 30, 8, 1},
        {"colour type 5", 40, 30, 8, 5}, {"colour type 7", 40, 30, 8, 7}, {"palette at 16 bits", 40, 30, 16, 3},
        {"compression 1", 40, 30, 8, 6, 1}, {"filter set 1", 40, 30, 8, 6, 0, 1},
        {"interlace 2", 40, 30, 8, 6, 0, 0, 2}, {"a header of 12 bytes", 40, 30, 8, 6, 0, 0, 0, "IHDR", 12},
        {"a header of 14 bytes", 40, 30, 8, 6, 0, 0, 0, "IHDR", 14}, {"another chunk first", 40, 30, 8, 6, 0, 0, 0, "IHDr"},
    };
    for (const Header& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes b = png(c);
        int w = -1, h = -1, sw = -1, sh = -1, n = 0;
        const bool ours = eng::pngSize(b, w, h);
        const bool stb = stbi_info_from_memory(b.data(), int(b.size()), &sw, &sh, &n) != 0;
        EXPECT_EQ(ours, stb);
        // Sizes mean something only after a yes, so a case that both refuse is finished with the
        // comparison above.
        if (ours && stb) {
            EXPECT_EQ(std::make_pair(w, h), std::make_pair(sw, sh));
        }
    }
    // Not a PNG at all, or cut inside its header.
    const Bytes good = png({"RGBA"});
    // The lengths are nothing, a signature one byte short, the signature alone, a cut right after
    // the width (8 + 8 + 4 = 20), and one byte short of the full header chunk (8 + 25 = 33). The
    // last shows that the chunk's CRC must be there too.
    for (size_t keep : {size_t(0), size_t(7), size_t(8), size_t(20), size_t(32)}) {
        int w = 0, h = 0;
        EXPECT_FALSE(eng::pngSize(Bytes(good.begin(), good.begin() + std::ptrdiff_t(keep)), w, h)) << keep << " bytes";
    }
    Bytes wrongSignature = good;
    // Replaces the P of the signature's PNG letters and leaves a good header behind it, so the
    // signature alone has to cause the refusal.
    wrongSignature[1] = 'Q';
    int w = 0, h = 0;
    EXPECT_FALSE(eng::pngSize(wrongSignature, w, h));
}

}  // namespace
