// A PNG's rows as the data is inflated. The inflater is our own: zlib copies
// the long overlapping matches of flat pictures a byte at a time (over the
// title it took twice as long as stb_image's whole decode), and stb_image has
// no way to stop part way. It is strict where stb_image is lenient (a truncated
// stream, an incomplete code, more length codes than deflate has): any doubt
// and the caller falls back on stb_image, so what this accepts stb_image
// accepts too, with the same bytes, deflate being deterministic.
#include "engine/png_rows.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

// ---------------------------------------------------------------- inflate

constexpr int kMaxBits = 15, kFastBits = 10;
constexpr size_t kHistory = 32768, kMaxMatch = 258;

// A canonical Huffman code: a lookup of the first kFastBits bits for the
// short codes, a walk by code length for the rest.
struct Huffman {
    uint16_t fast[1 << kFastBits];  // symbol << 4 | length, 0: not a short code
    uint16_t counts[kMaxBits + 1];
    uint16_t symbols[288];

    // False for an over-subscribed code, or an incomplete one of more than
    // one symbol (a lone distance code is common; zlib allows it too).
    bool build(const uint8_t* lengths, int n) {
        std::memset(counts, 0, sizeof counts);
        std::memset(fast, 0, sizeof fast);
        for (int s = 0; s < n; ++s) ++counts[lengths[s]];
        counts[0] = 0;
        int left = 1, used = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            left = (left << 1) - counts[len];
            if (left < 0) return false;
            used += counts[len];
        }
        if (left > 0 && used > 1) return false;
        uint16_t offsets[kMaxBits + 2];
        offsets[1] = 0;
        for (int len = 1; len <= kMaxBits; ++len) offsets[len + 1] = uint16_t(offsets[len] + counts[len]);
        uint32_t code = 0, next[kMaxBits + 1];  // the first code of each length
        for (int len = 1; len <= kMaxBits; ++len) next[len] = code = (code + counts[len - 1]) << 1;
        for (int s = 0; s < n; ++s) {
            const int len = lengths[s];
            if (!len) continue;
            symbols[offsets[len]++] = uint16_t(s);
            const uint32_t c = next[len]++;
            if (len > kFastBits) continue;
            uint32_t rev = 0;  // deflate sends codes from their top bit
            for (int i = 0; i < len; ++i) rev |= ((c >> i) & 1u) << (len - 1 - i);
            for (uint32_t j = rev; j < (1u << kFastBits); j += 1u << len) fast[j] = uint16_t(s << 4 | len);
        }
        return true;
    }
};

class Inflater {
public:
    Inflater(const uint8_t* in, size_t n) : in_(in), n_(n), win_(kHistory + 4 * kHistory) {
        // The zlib header: deflate, a window deflate allows, no preset dictionary.
        if (n < 2 || (in[0] & 15) != 8 || (in[0] >> 4) > 7 || (in[0] * 256 + in[1]) % 31 != 0 || (in[1] & 32))
            failed_ = true;
        pos_ = 2;
        theirPos_ = 2;
    }

    // Up to n bytes of the stream into out; fewer only at its end or on an error.
    size_t read(uint8_t* out, size_t n) {
        size_t got = 0;
        while (got < n) {
            if (rd_ == end_ && !fill()) break;
            const size_t k = std::min(n - got, end_ - rd_);
            std::memcpy(out + got, win_.data() + rd_, k);
            rd_ += k;
            got += k;
        }
        return got;
    }
    bool ended() const { return done_ && rd_ == end_; }
    bool failed() const { return failed_; }

private:
    // Whether `need` bits are there (refilling), false at the end of the input.
    bool have(int need) {
        while (nbits_ <= 56 && pos_ < n_) {
            bits_ |= uint64_t(in_[pos_++]) << nbits_;
            nbits_ += 8;
        }
        return nbits_ >= need;
    }
    uint32_t take(int k) {
        const uint32_t v = uint32_t(bits_ & ((uint64_t(1) << k) - 1));
        bits_ >>= k;
        nbits_ -= k;
        theirBits_ -= k;
        return v;
    }
    bool bitsOf(int k, uint32_t& v) {
        if (theirBits_ < k) theirFill();
        if (!have(k)) return false;
        v = take(k);
        return true;
    }
    // stb_image's bit buffer, counted alongside ours: it refills to more than
    // 24 bits, with zero bytes once the input is used up, and refuses to read
    // a symbol when it holds fewer than 16 bits and the input is used up (a
    // zlib stream ends with its 4-byte check value, so a stream that runs out
    // sooner has lost its end). A picture drawn here must draw there, so
    // such a stream is refused here too, at the same symbol.
    void theirFill() {
        do {
            if (theirPos_ < n_) ++theirPos_;
            theirBits_ += 8;
        } while (theirBits_ <= 24);
    }
    // After a stored block both buffers are empty, at the byte after it.
    void theirStoredEnd() {
        theirBits_ = 0;
        theirPos_ = pos_ - size_t(nbits_ / 8);
    }
    // The next symbol of `h`, or -1.
    int decode(const Huffman& h) {
        if (theirBits_ < 16) {
            if (theirPos_ >= n_) return -1;
            theirFill();
        }
        have(kMaxBits);
        const uint16_t e = h.fast[bits_ & ((1u << kFastBits) - 1)];
        if (e) {
            if ((e & 15) > nbits_) return -1;
            take(e & 15);
            return e >> 4;
        }
        // A long code: canonical, one bit at a time.
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxBits && len <= nbits_; ++len) {
            code |= int((bits_ >> (len - 1)) & 1u);
            const int count = h.counts[len];
            if (code - first < count) {
                take(len);
                return h.symbols[index + code - first];
            }
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

    bool fail() {
        failed_ = true;
        return false;
    }

    // Inflates more into the window once everything before is handed out;
    // false when there is nothing more (the end, or an error).
    bool fill() {
        if (failed_ || done_) return false;
        if (end_ > win_.size() - kMaxMatch - kHistory) {  // keep the history, make room
            std::memmove(win_.data(), win_.data() + end_ - kHistory, kHistory);
            end_ = rd_ = kHistory;
        }
        // What came before an error is still handed out; the error ends the stream.
        const size_t start = end_;
        while (!done_ && !failed_ && end_ + kMaxMatch <= win_.size()) {
            if (!block_) {
                if (last_) done_ = true;
                else startBlock();
            } else if (block_ == 1) {
                copyStored();
            } else {
                symbol();
            }
        }
        return end_ > start;
    }

    bool startBlock() {
        uint32_t head;
        if (!bitsOf(3, head)) return fail();
        last_ = head & 1;
        switch (head >> 1) {
        case 0: {
            take(nbits_ & 7);  // to a byte boundary
            uint32_t len, nlen;
            if (!bitsOf(16, len) || !bitsOf(16, nlen) || len != (~nlen & 0xffffu)) return fail();
            stored_ = len;
            block_ = len ? 1 : 0;
            if (!block_) theirStoredEnd();
            return true;
        }
        case 1: {
            uint8_t l[288 + 32];
            std::memset(l, 8, 144);
            std::memset(l + 144, 9, 112);
            std::memset(l + 256, 7, 24);
            std::memset(l + 280, 8, 8);
            std::memset(l + 288, 5, 32);
            lit_.build(l, 288);
            dist_.build(l + 288, 32);
            block_ = 2;
            return true;
        }
        case 2: return dynamicTables() ? (block_ = 2, true) : fail();
        default: return fail();
        }
    }

    bool dynamicTables() {
        static const uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        uint32_t hlit, hdist, hclen;
        if (!bitsOf(5, hlit) || !bitsOf(5, hdist) || !bitsOf(4, hclen)) return false;
        const int nlen = int(hlit) + 257, ndist = int(hdist) + 1, ncode = int(hclen) + 4;
        if (nlen > 286 || ndist > 30) return false;
        uint8_t cl[19] = {};
        for (int i = 0; i < ncode; ++i) {
            uint32_t v;
            if (!bitsOf(3, v)) return false;
            cl[kOrder[i]] = uint8_t(v);
        }
        Huffman codes;
        if (!codes.build(cl, 19)) return false;
        uint8_t l[286 + 30] = {};
        for (int i = 0; i < nlen + ndist;) {
            const int s = decode(codes);
            if (s < 0) return false;
            if (s < 16) {
                l[i++] = uint8_t(s);
                continue;
            }
            uint32_t extra;
            int repeat;
            uint8_t value = 0;
            if (s == 16) {
                if (i == 0 || !bitsOf(2, extra)) return false;
                value = l[i - 1];
                repeat = 3 + int(extra);
            } else if (s == 17) {
                if (!bitsOf(3, extra)) return false;
                repeat = 3 + int(extra);
            } else {
                if (!bitsOf(7, extra)) return false;
                repeat = 11 + int(extra);
            }
            if (i + repeat > nlen + ndist) return false;
            std::memset(l + i, value, size_t(repeat));
            i += repeat;
        }
        if (l[256] == 0) return false;  // no end of block
        return lit_.build(l, nlen) && dist_.build(l + nlen, ndist);
    }

    bool copyStored() {
        while (stored_ > 0 && end_ < win_.size()) {
            uint8_t* d = win_.data() + end_;
            size_t k = std::min<size_t>(stored_, win_.size() - end_);
            if (nbits_ >= 8) {  // bytes already in the bit buffer first
                *d = uint8_t(take(8));
                k = 1;
            } else {
                if (pos_ >= n_) return fail();
                k = std::min(k, n_ - pos_);
                std::memcpy(d, in_ + pos_, k);
                pos_ += k;
            }
            end_ += k;
            total_ += k;
            stored_ -= uint32_t(k);
        }
        if (stored_ == 0) {
            block_ = 0;
            theirStoredEnd();
        }
        return true;
    }

    bool symbol() {
        static const uint16_t kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                               33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                               6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        const int s = decode(lit_);
        if (s < 0) return fail();
        if (s < 256) {
            win_[end_++] = uint8_t(s);
            ++total_;
            return true;
        }
        if (s == 256) {
            block_ = 0;
            return true;
        }
        if (s > 285) return fail();
        uint32_t extra;
        if (!bitsOf(kLenExtra[s - 257], extra)) return fail();
        const size_t len = kLenBase[s - 257] + extra;
        const int ds = decode(dist_);
        if (ds < 0 || ds >= 30 || !bitsOf(kDistExtra[ds], extra)) return fail();
        const size_t dist = kDistBase[ds] + extra;
        if (dist > total_) return fail();
        uint8_t* d = win_.data() + end_;
        const uint8_t* from = d - dist;
        if (dist >= len) {
            std::memcpy(d, from, len);
        } else if (dist == 1) {
            std::memset(d, *from, len);
        } else {
            // Overlapping: the output repeats with period `dist`, so what is
            // copied so far (a whole number of periods) is the source of the rest.
            std::memcpy(d, from, dist);
            for (size_t done = dist; done < len;) {
                const size_t k = std::min(done, len - done);
                std::memcpy(d + done, d, k);
                done += k;
            }
        }
        end_ += len;
        total_ += len;
        return true;
    }

    const uint8_t* in_;
    size_t n_, pos_ = 0;
    uint64_t bits_ = 0;
    int nbits_ = 0;
    size_t theirPos_ = 0;  // the bytes stb_image's buffer has taken in
    int theirBits_ = 0;    // and the bits it holds (with its zero bytes past the end)
    std::vector<uint8_t> win_;  // the last kHistory bytes, then what is not handed out yet
    size_t end_ = 0, rd_ = 0, total_ = 0;
    int block_ = 0;             // 0 between blocks, 1 stored, 2 Huffman
    uint32_t stored_ = 0;       // bytes left of a stored block
    bool last_ = false, done_ = false, failed_ = false;
    Huffman lit_, dist_;
};

// ---------------------------------------------------------------- rows

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

inline uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes a row's filter in place against the row above (zeros above the
// first); false for a filter PNG does not have.
bool unfilter(uint8_t type, uint8_t* __restrict c, const uint8_t* __restrict p, size_t n, size_t bpp) {
    switch (type) {
    case 0: return true;
    case 1:
        for (size_t i = bpp; i < n; ++i) c[i] = uint8_t(c[i] + c[i - bpp]);
        return true;
    case 2: {
        // The commonest filter of flat pictures: eight byte-wise sums at a
        // time (the low seven bits added, the top bit by xor, no carry between bytes).
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t a, b;
            std::memcpy(&a, c + i, 8);
            std::memcpy(&b, p + i, 8);
            const uint64_t sum = ((a & 0x7f7f7f7f7f7f7f7fu) + (b & 0x7f7f7f7f7f7f7f7fu)) ^ ((a ^ b) & 0x8080808080808080u);
            std::memcpy(c + i, &sum, 8);
        }
        for (; i < n; ++i) c[i] = uint8_t(c[i] + p[i]);
        return true;
    }
    case 3:
        for (size_t i = 0; i < bpp; ++i) c[i] = uint8_t(c[i] + (p[i] >> 1));
        for (size_t i = bpp; i < n; ++i) c[i] = uint8_t(c[i] + ((c[i - bpp] + p[i]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < bpp; ++i) c[i] = uint8_t(c[i] + paeth(0, p[i], 0));
        for (size_t i = bpp; i < n; ++i) c[i] = uint8_t(c[i] + paeth(c[i - bpp], p[i], p[i - bpp]));
        return true;
    default: return false;
    }
}

// Opaque: four bytes at a time (three of colour, one of the next pixel that
// the alpha overwrites), the last pixel alone.
void rgbToRgba(const uint8_t* s, uint8_t* o, size_t n) {
    constexpr uint32_t kAlpha = std::endian::native == std::endian::little ? 0xff000000u : 0x000000ffu;
    for (size_t x = 0; x + 1 < n; ++x) {
        uint32_t v;
        std::memcpy(&v, s + x * 3, 4);
        v |= kAlpha;
        std::memcpy(o + x * 4, &v, 4);
    }
    std::memcpy(o + (n - 1) * 4, s + (n - 1) * 3, 3);
    o[(n - 1) * 4 + 3] = 255;
}

// What a picture's samples are and what they become.
struct Layout {
    int colour = 0, depth = 8;
    size_t bpp = 0, stride = 0;  // bytes a pixel (at least one, for the filters), bytes a row
    // Grey and palette pictures: the colour of each sample, and how many
    // samples have one (an index past the palette has none).
    uint8_t colours[256][4] = {};
    int known = 0;
};

// One unfiltered row of w pixels into RGBA; false for an index past the palette.
bool toRgba(const Layout& l, const uint8_t* s, uint8_t* o, size_t w) {
    switch (l.colour) {
    case 6: std::memcpy(o, s, w * 4); return true;
    case 2: rgbToRgba(s, o, w); return true;
    case 4:
        for (size_t x = 0; x < w; ++x, o += 4) {
            o[0] = o[1] = o[2] = s[x * 2];
            o[3] = s[x * 2 + 1];
        }
        return true;
    default: break;
    }
    int top = 0;
    if (l.depth == 8) {
        for (size_t x = 0; x < w; ++x) {
            top = std::max<int>(top, s[x]);
            std::memcpy(o + x * 4, l.colours[s[x]], 4);
        }
    } else {
        // Packed from each byte's top bit; the bits after the last pixel are padding.
        const int d = l.depth, mask = (1 << d) - 1;
        for (size_t x = 0, bit = 0; x < w; ++x, bit += size_t(d)) {
            const int v = (s[bit >> 3] >> (8 - d - int(bit & 7))) & mask;
            top = std::max(top, v);
            std::memcpy(o + x * 4, l.colours[v], 4);
        }
    }
    return top < l.known;
}

// The colours of a grey picture's samples, scaled up to 8 bits as stb_image
// scales them (1 bit: 0 or 255). The tRNS grey is transparent: stb_image
// takes its low byte, scaled the same way, and clears the alpha of every
// sample that scales to it.
void greyColours(Layout& l, const uint8_t* trns) {
    const int scale = 255 / ((1 << l.depth) - 1);
    const uint8_t clear = uint8_t(trns ? trns[1] * scale : 0);
    for (int v = 0; v < 1 << l.depth; ++v) {
        const uint8_t g = uint8_t(v * scale);
        l.colours[v][0] = l.colours[v][1] = l.colours[v][2] = g;
        l.colours[v][3] = trns && g == clear ? 0 : 255;
    }
    l.known = 256;
}

// Reads the header and chunks into `l`, the compressed data into `z`; false
// for anything this leaves to the whole decoder.
bool readChunks(const std::vector<uint8_t>& b, int w, int h, Layout& l, std::vector<uint8_t>& z) {
    // A PNG header of that size, not interlaced; 8 bits a channel, or 1, 2
    // or 4 a pixel for grey and palette pictures.
    int fw = 0, fh = 0;
    if (w <= 0 || h <= 0 || !pngSize(b, fw, fh) || fw != w || fh != h) return false;
    const uint8_t* f = b.data() + 16;  // the IHDR's fields
    if (f[12] != 0) return false;
    l.depth = f[8];
    l.colour = f[9];
    static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    const bool packed = l.colour == 0 || l.colour == 3;
    if (l.colour > 6 || !kChannels[l.colour] ||
        (l.depth != 8 && !(packed && (l.depth == 1 || l.depth == 2 || l.depth == 4))))
        return false;
    const size_t bits = size_t(kChannels[l.colour]) * size_t(l.depth);
    l.bpp = std::max<size_t>(1, bits / 8);
    l.stride = (size_t(w) * bits + 7) / 8;

    const uint8_t *plte = nullptr, *trns = nullptr;
    size_t plteLen = 0, trnsLen = 0;
    bool data = false;
    for (size_t pos = 8 + 25;;) {
        if (b.size() - pos < 12) return false;  // no IEND
        const uint32_t len = be32(b.data() + pos);
        const uint8_t* type = b.data() + pos + 4;
        if (len > b.size() - pos - 12) return false;
        const uint8_t* body = b.data() + pos + 8;
        pos += 12 + size_t(len);
        if (std::memcmp(type, "IEND", 4) == 0) break;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            // stb_image refuses a palette picture's data before its palette.
            if (l.colour == 3 && !plte) return false;
            data = true;
            z.insert(z.end(), body, body + len);
            continue;
        }
        // One palette, of 1 to 256 colours, and one tRNS after it: of no
        // more entries than the palette (stb_image refuses more), or one grey
        // (2 bytes). Both before the data. Anything else of theirs, like any
        // other critical chunk, is the whole decoder's business.
        if (std::memcmp(type, "PLTE", 4) == 0) {
            if (l.colour != 3 || plte || data || len == 0 || len > 768 || len % 3) return false;
            plte = body;
            plteLen = len / 3;
            continue;
        }
        if (std::memcmp(type, "tRNS", 4) == 0) {
            const bool fits = l.colour == 3 ? plte && len <= plteLen : l.colour == 0 && len == 2;
            if (trns || data || !fits) return false;
            trns = body;
            trnsLen = len;
            continue;
        }
        if (!(type[0] & 0x20)) return false;
    }
    if (l.colour == 0) greyColours(l, trns);
    if (l.colour == 3) {
        if (!plte) return false;
        for (size_t i = 0; i < plteLen; ++i) {
            std::memcpy(l.colours[i], plte + i * 3, 3);
            l.colours[i][3] = i < trnsLen ? trns[i] : 255;  // past the tRNS's entries: opaque
        }
        l.known = int(plteLen);
    }
    return true;
}

// The rows into `into` (w*h*4 bytes) when it is given, else each to `row`.
bool readRows(const std::vector<uint8_t>& b, int w, int h, uint8_t* into,
              const std::function<void(const uint8_t*)>* row) {
    Layout l;
    std::vector<uint8_t> z;  // the compressed data, as one stream (it is small beside the pixels)
    if (!readChunks(b, w, h, l, z)) return false;
    Inflater inf(z.data(), z.size());
    const size_t width = size_t(w) * 4;
    std::vector<uint8_t> cur(l.stride + 1), prev(l.stride + 1, 0), out(into ? 0 : width);
    for (int y = 0; y < h; ++y) {
        if (inf.read(cur.data(), cur.size()) != cur.size()) return false;
        if (!unfilter(cur[0], cur.data() + 1, prev.data() + 1, l.stride, l.bpp)) return false;
        uint8_t* o = into ? into + size_t(y) * width : out.data();
        if (!toRgba(l, cur.data() + 1, o, size_t(w))) return false;
        if (row) (*row)(o);
        cur.swap(prev);
    }
    // The whole decoder reads the stream to its end: so does this, or a
    // broken tail would draw here and not there.
    uint8_t rest[4096];
    while (inf.read(rest, sizeof rest) == sizeof rest) {}
    return inf.ended() && !inf.failed();
}

}  // namespace

bool pngSize(const std::vector<uint8_t>& b, int& w, int& h) {
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (b.size() < 8 + 25 || std::memcmp(b.data(), kSignature, 8) != 0) return false;
    const uint8_t* ihdr = b.data() + 8;
    if (be32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0) return false;
    const uint8_t* f = ihdr + 8;
    const uint32_t fw = be32(f), fh = be32(f + 4);
    const int depth = f[8], colour = f[9];
    if (fw == 0 || fh == 0 || fw > (1u << 24) || fh > (1u << 24)) return false;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return false;
    if (colour > 6 || (colour != 3 && (colour & 1)) || (colour == 3 && depth == 16)) return false;
    if (f[10] != 0 || f[11] != 0 || f[12] > 1) return false;
    w = int(fw);
    h = int(fh);
    return true;
}

bool streamPngRows(const std::vector<uint8_t>& png, int w, int h, const std::function<void(const uint8_t*)>& row) {
    return readRows(png, w, h, nullptr, &row);
}

bool decodePngRows(const std::vector<uint8_t>& png, int w, int h, uint8_t* rgba) {
    return readRows(png, w, h, rgba, nullptr);
}

}  // namespace eng
