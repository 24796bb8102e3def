#include "engine/resources.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

#include <stb_image.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/log.h"
#include "engine/file_read.h"
#include "engine/png_rows.h"

namespace eng {

namespace {
ResourceStore* gResources = nullptr;
const std::string kEmpty;

// Reads a resource file: a regular file of at most ResourceStore::kMaxFileBytes.
bool readFile(const std::string& file, std::vector<uint8_t>& out, std::string& why) {
    return readFileBytes(file, out, ResourceStore::kMaxFileBytes, &why);
}

std::string realPath(const std::string& p) {
    char buf[PATH_MAX];
    if (!::realpath(p.c_str(), buf)) return "";
    return buf;
}

#if !ESCAPE_OWN_PNG_ONLY
// stb_image copies a first IDAT chunk of length 0 into a buffer it has not
// made yet (a memcpy to null, undefined behaviour). Such chunks hold nothing:
// the picture is the same without them. Returns whether any was dropped.
bool dropEmptyIdat(const std::vector<uint8_t>& b, std::vector<uint8_t>& out) {
    auto be32 = [&](size_t at) {
        return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
    };
    bool dropped = false;
    size_t pos = 8, kept = 0;  // after the signature; b[kept, pos) is still to copy
    while (pos + 12 <= b.size()) {
        const uint32_t len = be32(pos);
        if (len > b.size() - pos - 12) break;  // cut short: stb_image says so
        if (len == 0 && std::memcmp(b.data() + pos + 4, "IDAT", 4) == 0) {
            if (!dropped) out.assign(b.begin(), b.begin() + std::ptrdiff_t(pos));
            else out.insert(out.end(), b.begin() + std::ptrdiff_t(kept), b.begin() + std::ptrdiff_t(pos));
            dropped = true;
            kept = pos + 12;
        }
        pos += 12 + size_t(len);
    }
    if (dropped) out.insert(out.end(), b.begin() + std::ptrdiff_t(kept), b.end());
    return dropped;
}
#endif

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
}  // namespace

ResourceStore& resources() {
    if (!gResources) {
        std::fprintf(stderr, "engine: no resource store installed\n");
        std::abort();
    }
    return *gResources;
}
void setResources(ResourceStore* r) { gResources = r; }
bool hasResources() { return gResources != nullptr; }

const std::string& Sprite::path() const { return d_ ? d_->path : kEmpty; }
const std::string& SoundClip::name() const { return d_ ? d_->name : kEmpty; }

ResourceStore::ResourceStore(std::string root) : root_(std::move(root)) { keepFreedPages(); }

// Every view change frees one place's pictures and decodes the next one's, a
// few MB each. By default glibc hands such blocks back to the kernel (mmap,
// trimming the heap) and the next decode faults every page in again: that
// was a third of a view change. Kept in the heap, they are reused as they are;
// the peak stays what the largest place needs.
void ResourceStore::keepFreedPages() {
#if defined(__GLIBC__)
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);  // glibc's largest
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        return true;
    }();
    (void)once;
#endif
}

std::string ResourceStore::confine(const std::string& path, const std::string& ext, std::string& why) const {
    if (path.empty()) return why = "empty", "";
    if (path[0] == '/' || path[0] == '\\') return why = "absolute paths are not allowed", "";
    if (path.find('\0') != std::string::npos) return why = "contains a NUL byte", "";
    // ".." as a whole component anywhere, also with backslashes.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return why = "'..' is not allowed", "";
        start = end + 1;
    }
    std::string file = root_ + "/" + path + ext;
#ifdef __EMSCRIPTEN__
    // The page alone fills the web build's file system, and it makes no links,
    // so nothing leads out; each link looked up would be a trip to JavaScript.
    return file;
#endif
    std::string real = realPath(file);
    if (real.empty()) return file;  // missing: the caller decides what that means
    std::string rootReal = realPath(root_);
    if (rootReal.empty() || real.compare(0, rootReal.size() + 1, rootReal + "/") != 0)
        return why = "leads out of the resources folder", "";
    return real;
}

std::string ResourceStore::resolve(const std::string& path, const std::string& ext) const {
    std::string why;
    std::string file = confine(path, ext, why);
    if (file.empty()) logWarning("resources: refused path '" + path + "': " + why);
    return file;
}

bool ResourceStore::fileExists(const std::string& path, const std::string& ext) const {
    std::string why;
    std::string file = confine(path, ext, why);
    return !file.empty() && !realPath(file).empty();
}

Sprite ResourceStore::loadSprite(const std::string& path) {
    for (auto& d : sprites_)
        if (d->path == path && d->language == language_) {
            ++d->refs;
            return Sprite(d);
        }
    // The language's own copy of a picture with words, when it has one.
    // A picture not here yet and on its way (its own copy first): its size
    // from what was announced.
    int lateW = 0, lateH = 0;
    auto announced = [&](const std::string& p) {
        return comesLater_ && comesLater_(p, lateW, lateH) && lateW > 0 && lateH > 0 && lateW <= kMaxImageSide &&
               lateH <= kMaxImageSide;
    };
    const std::string own = language_ == "en" ? "" : language_ + "/" + path;
    bool ownLate = false;
    std::string pick = path;
    if (!own.empty() && (fileExists(own, ".png") || (ownLate = announced(own)))) pick = own;
    std::string file = resolve(pick, ".png");
    if (file.empty()) return Sprite();
    auto d = std::make_shared<SpriteData>();
    d->path = path;
    d->language = language_;
    d->file = file;
    std::string why;
    const bool read = !ownLate && readFile(file, d->png, why);
    if (!read && (ownLate || announced(pick))) {
        d->late = true;
        d->w = lateW;
        d->h = lateH;
        d->refs = 1;
        sprites_.push_back(d);
        return Sprite(d);
    }
    if (!read || !inspectPng(d->png, d->w, d->h, &why)) {
        bool warned = false;
        for (const auto& w : warnedMissing_) warned = warned || w == path;
        if (!warned) {
            warnedMissing_.push_back(path);
            logWarning("resources: sprite '" + path + "' is " + why + " (" + file + ")");
        }
        return Sprite();
    }
    d->pending = true;
    d->warned = std::find(warnedMissing_.begin(), warnedMissing_.end(), path) != warnedMissing_.end();
    d->refs = 1;
    sprites_.push_back(d);
    return Sprite(d);
}

void ResourceStore::unloadSprite(const Sprite& s) {
    if (!s) return;
    for (auto& d : sprites_)
        if (d == s.data() && d->refs > 0) {
            --d->refs;
            return;
        }
}

void ResourceStore::releaseUnused() {
    std::erase_if(sprites_, [this](const std::shared_ptr<SpriteData>& d) {
        if (d->refs > 0) return false;
        // A body found broken when drawn is not reported again the next time it loads.
        if (d->warned && std::find(warnedMissing_.begin(), warnedMissing_.end(), d->path) == warnedMissing_.end())
            warnedMissing_.push_back(d->path);
        return true;
    });
}

bool ResourceStore::spriteExists(const std::string& path) const { return fileExists(path, ".png"); }

size_t ResourceStore::spritesDecoded() const {
    size_t n = 0;
    for (const auto& d : sprites_) n += d->pending ? 0 : 1;
    return n;
}

void SpriteData::markBroken(const std::string& why) {
    pending = false;
    image = Image();
    fitted = FittedImage();
    std::vector<uint8_t>().swap(png);
    if (!warned) logWarning("resources: sprite '" + path + "' is " + why + " (" + file + ")");
    warned = true;
}

bool SpriteData::arrive() {
    if (!late) return true;
    std::vector<uint8_t> bytes;
    std::string why;
    if (!readFile(file, bytes, why)) return false;  // not here yet
    late = false;
    int fw = 0, fh = 0;
    if (!ResourceStore::inspectPng(bytes, fw, fh, &why)) {
        markBroken(why);
        return true;
    }
    if (fw != w || fh != h) {
        markBroken("not the size it was announced at (" + std::to_string(fw) + "x" + std::to_string(fh) + ", not " +
                   std::to_string(w) + "x" + std::to_string(h) + ")");
        return true;
    }
    png = std::move(bytes);
    pending = true;
    return true;
}

const Image* SpriteData::decoded() {
    if (late && !arrive()) return nullptr;
    if (!png.empty()) {
        std::string why;
        if (!ResourceStore::decodePng(png, image, &why)) {
            markBroken(why);
            return nullptr;
        }
        pending = false;
        fitted = FittedImage();
        std::vector<uint8_t>().swap(png);
    }
    return image.w > 0 && image.h > 0 ? &image : nullptr;
}

bool SpriteData::readRows(const std::function<void(int y, const uint8_t* rgba)>& row) {
    const Image* whole = image.w > 0 && image.h > 0 ? &image : nullptr;
    Image held;
    if (!whole) {
        if (late && !arrive()) return false;
        if (png.empty()) return false;  // found broken before
        int y = 0;
        if (streamPngRows(png, w, h, [&](const uint8_t* r) { row(y++, r); })) {
            pending = false;
            return true;
        }
        // Another kind of PNG, or a broken one: whole, only for now.
        std::string why;
        if (!ResourceStore::decodePngWithStb(png, held, &why)) {
            markBroken(why);
            return false;
        }
        whole = &held;
    }
    const size_t stride = size_t(whole->w) * 4;
    for (int y = 0; y < whole->h; ++y) row(y, whole->rgba.data() + size_t(y) * stride);
    pending = false;
    return true;
}

bool ResourceStore::isDecoded(const std::string& path) const {
    for (const auto& d : sprites_)
        if (d->path == path) return !d->pending;
    return false;
}

int ResourceStore::refsOf(const std::string& path) const {
    for (const auto& d : sprites_)
        if (d->path == path) return d->refs;
    return 0;
}

SoundClip ResourceStore::loadClip(const std::string& path) {
    for (auto& c : clips_)
        if (c->path == path) return SoundClip(c);
    std::string file = resolve(path, ".wav");
    if (file.empty()) return SoundClip();
    auto d = std::make_shared<SoundClipData>();
    d->path = path;
    size_t slash = path.find_last_of('/');
    d->name = slash == std::string::npos ? path : path.substr(slash + 1);
    d->file = file;
    if (ClipInfo info; playedElsewhere_ && playedElsewhere_(path, info)) {
        if (info.rate <= 0 || info.channels < 1 || info.channels > 2 || info.frames < 0 ||
            double(info.frames) / info.rate > kMaxClipSeconds) {
            logWarning("resources: clip '" + path + "' is announced as " + std::to_string(info.frames) + " frames at " +
                       std::to_string(info.rate) + " Hz in " + std::to_string(info.channels) +
                       " channels, which cannot play");
            return SoundClip();
        }
        d->sampleRate = info.rate;
        d->channels = info.channels;
        d->seconds = double(info.frames) / info.rate;
        clips_.push_back(d);
        return SoundClip(d);
    }
    std::string why;
    // The headers now, so a clip that cannot play warns at once; the samples
    // when it first plays (most of the title's and the game's clips never
    // play in a session, and the music only after the first tap).
    if (!inspectWavFile(file, *d, why)) {
        logWarning("resources: clip '" + path + "' is " + why + " (" + file + ")");
        return SoundClip();
    }
    if (!d->flaw.empty())
        logWarning("resources: clip '" + path + "' is " + d->flaw + " (" + file + "); it plays what there is");
    d->pending = true;
    clips_.push_back(d);
    return SoundClip(d);
}

bool ResourceStore::clipExists(const std::string& path) const {
    std::string why;
    ClipInfo info;
    if (playedElsewhere_ && !confine(path, ".wav", why).empty() && playedElsewhere_(path, info)) return true;
    return fileExists(path, ".wav");
}

void ResourceStore::readAll() {
    for (auto& d : sprites_)
        if (d->refs > 0) d->decoded();
    for (auto& c : clips_) c->samples();
}

std::string ResourceStore::checkSprite(const std::string& path) const {
    std::string why;
    const std::string file = confine(path, ".png", why);
    if (file.empty()) return "refused: " + why;
    std::vector<uint8_t> bytes;
    Image img;
    if (!readFile(file, bytes, why) || !decodePng(bytes, img, &why)) return why;
    return "";
}

bool ResourceStore::decodePng(const std::vector<uint8_t>& bytes, Image& out, std::string* why) {
    int w = 0, h = 0;
    // The header alone says how much the pixels would take.
    if (!inspectPng(bytes, w, h, why)) return false;
    // Our own row decoder first (the game's pictures are all of its kinds, and
    // it takes half stb_image's time), straight into the picture's one buffer.
    const size_t n = size_t(w) * size_t(h) * 4;
    out.rgba.allocate(n);
    if (!out.rgba.empty() && decodePngRows(bytes, w, h, out.rgba.data())) {
        out.w = w;
        out.h = h;
        return true;
    }
    out.rgba.adopt(nullptr, 0);
    return decodePngWithStb(bytes, out, why);
}

bool ResourceStore::decodePngWithStb(const std::vector<uint8_t>& file, Image& out, std::string* why) {
    auto bad = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
#if ESCAPE_OWN_PNG_ONLY
    // A build without stb_image (the web's: every picture it ships is one
    // of our decoder's kinds, web/tools/web_assets.cjs checks).
    (void)file;
    (void)out;
    return bad("not a PNG picture this build reads (interlaced, 16 bits a channel, or broken)");
#else
    std::vector<uint8_t> cleaned;
    const std::vector<uint8_t>& bytes = file.size() > 8 && dropEmptyIdat(file, cleaned) ? cleaned : file;
    int w = 0, h = 0, n = 0;
    if (!inspectPng(bytes, w, h, why)) return false;
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!px) return bad("not a readable PNG picture");
    out.w = w;
    out.h = h;
    out.rgba.adopt(px, size_t(w) * size_t(h) * 4);  // stb allocates with malloc (no STBI_MALLOC of ours)
    return true;
#endif
}

bool ResourceStore::inspectPng(const std::vector<uint8_t>& bytes, int& w, int& h, std::string* why) {
    auto bad = [&](const std::string& wrong) {
        if (why) *why = wrong;
        return false;
    };
    if (bytes.empty() || bytes.size() > INT_MAX) return bad("not a PNG picture");
#if ESCAPE_OWN_PNG_ONLY
    if (!pngSize(bytes, w, h)) return bad("not a PNG picture");
#else
    int n = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n))
        return bad("not a PNG picture");
#endif
    if (w > kMaxImageSide || h > kMaxImageSide)
        return bad(std::to_string(w) + "x" + std::to_string(h) + ", beyond the limit of " +
                   std::to_string(kMaxImageSide) + "x" + std::to_string(kMaxImageSide));
    return true;
}

void PixelBuffer::assign(size_t n, uint8_t v) {
    auto* p = static_cast<uint8_t*>(n ? std::malloc(n) : nullptr);
    if (p) std::memset(p, v, n);
    adopt(p, n);
}

void PixelBuffer::allocate(size_t n) { adopt(static_cast<uint8_t*>(n ? std::malloc(n) : nullptr), n); }

void PixelBuffer::copyFrom(const PixelBuffer& o) {
    auto* p = static_cast<uint8_t*>(o.n_ ? std::malloc(o.n_) : nullptr);
    if (p) std::memcpy(p, o.p_, o.n_);
    adopt(p, o.n_);
}

// PCM WAV, 8 or 16 bits, mono or stereo; enough for the game's own clips.
namespace {

// Where a WAV file's parts are, read chunk header by chunk header: `at(pos,
// n, out)` copies up to n bytes from pos and says how many it copied. The same
// walk serves a file in memory and one read only as far as its headers.
struct WavLayout {
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool hasData = false;
    size_t dataAt = 0, dataLen = 0;  // dataLen: what the file really holds
    size_t declaredLen = 0;          // what its data chunk says it holds
};

template <class ReadAt>
bool walkWav(size_t size, ReadAt at, WavLayout& out, std::string& why) {
    uint8_t head[16];
    if (size < 12 || at(0, 12, head) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return why = "not a WAV file", false;
    size_t pos = 12;
    while (pos + 8 <= size) {
        if (at(pos, 8, head) != 8) return why = "unreadable", false;
        const uint32_t len = le32(head + 4);
        const size_t avail = size - pos - 8;
        if (std::memcmp(head, "fmt ", 4) == 0 && len >= 16 && avail >= 16) {
            uint8_t body[16];
            if (at(pos + 8, 16, body) != 16) return why = "unreadable", false;
            out.format = le16(body);
            out.channels = le16(body + 2);
            out.rate = static_cast<int>(le32(body + 4));
            out.bits = le16(body + 14);
        } else if (std::memcmp(head, "data", 4) == 0) {
            out.hasData = true;
            out.dataAt = pos + 8;
            out.dataLen = std::min<size_t>(len, avail);
            out.declaredLen = len;
        }
        pos += 8 + size_t(len) + (len & 1);
    }
    if (out.format != 1 || out.rate <= 0 || !out.hasData || (out.bits != 8 && out.bits != 16))
        return why = "not an 8 or 16 bit PCM WAV file", false;
    // Every backend plays mono and stereo; the mixer refuses wider ones, or
    // mixes them down its own way.
    if (out.channels < 1 || out.channels > 2)
        return why = "a WAV file of " + std::to_string(out.channels) + " channels; only mono and stereo play", false;
    const size_t frames = out.dataLen / (size_t(out.channels) * size_t(out.bits / 8));
    if (double(frames) / out.rate > ResourceStore::kMaxClipSeconds)
        return why = std::to_string(llround(double(frames) / out.rate)) + " s long, beyond the limit of " +
                     std::to_string(int(ResourceStore::kMaxClipSeconds)) + " s",
               false;
    return true;
}

// Fills in length, rate, channels and flaw; returns the number of frames.
size_t describe(const WavLayout& l, SoundClipData& out) {
    out.sampleRate = l.rate;
    out.channels = l.channels;
    const size_t frames = l.dataLen / (size_t(l.channels) * size_t(l.bits / 8));
    out.seconds = double(frames) / l.rate;
    if (l.declaredLen > l.dataLen)
        out.flaw = "cut short: its data chunk claims " + std::to_string(l.declaredLen) + " bytes, the file holds " +
                   std::to_string(l.dataLen);
    else if (frames == 0)
        out.flaw = "without a single sample: its data chunk is empty";
    else
        out.flaw.clear();
    return frames;
}

}  // namespace

bool ResourceStore::decodeWav(const std::vector<uint8_t>& b, SoundClipData& out, std::string* why) {
    WavLayout l;
    std::string wrong;
    auto at = [&](size_t pos, size_t n, uint8_t* to) {
        const size_t k = pos < b.size() ? std::min(n, b.size() - pos) : 0;
        if (k) std::memcpy(to, b.data() + pos, k);
        return k;
    };
    if (!walkWav(b.size(), at, l, wrong)) {
        if (why) *why = wrong;
        return false;
    }
    const size_t frames = describe(l, out);
    const uint8_t* data = b.data() + l.dataAt;
    out.pcm.resize(frames * size_t(out.channels));
    for (size_t i = 0; i < out.pcm.size(); ++i)
        out.pcm[i] = l.bits == 16 ? int16_t(le16(data + i * 2)) : int16_t((int(data[i]) - 128) << 8);
    return true;
}

bool ResourceStore::inspectWavFile(const std::string& file, SoundClipData& out, std::string& why) {
    FileReader in(file);
    if (!in.isOpen()) return why = in.problem(), false;
    const std::int64_t size = in.size();
    if (static_cast<std::uintmax_t>(size) > kMaxFileBytes) return why = largerThan(kMaxFileBytes), false;
    auto at = [&](size_t pos, size_t n, uint8_t* to) -> size_t { return in.readAt(std::int64_t(pos), n, to); };
    WavLayout l;
    if (!walkWav(size_t(size), at, l, why)) return false;
    describe(l, out);
    return true;
}

const std::vector<int16_t>& SoundClipData::samples() {
    if (pending) {
        pending = false;
        // Every backend plays the decoded samples, so the file's bytes go once
        // decoded (kept, they would double the music's memory).
        std::vector<uint8_t> bytes;
        std::string why;
        if (!readFile(file, bytes, why) || !ResourceStore::decodeWav(bytes, *this, &why)) {
            pcm.clear();
            logWarning("resources: clip '" + path + "' is " + why + " (" + file + ")");
        }
    }
    return pcm;
}

}  // namespace eng
