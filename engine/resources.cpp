#include "engine/resources.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <stb_image.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/log.h"

namespace eng {

namespace {
ResourceStore* gResources = nullptr;
const std::string kEmpty;

// Reads a resource file of at most ResourceStore::kMaxFileBytes, in one read
// when its size can be told.
bool readFile(const std::string& file, std::vector<uint8_t>& out, std::string& why) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return why = "missing or unreadable", false;
    const std::string tooLarge = "larger than " + std::to_string(ResourceStore::kMaxFileBytes >> 20) + " MB";
    const std::streamoff size = in.tellg();
    if (size >= 0 && in.seekg(0)) {
        if (static_cast<std::uintmax_t>(size) > ResourceStore::kMaxFileBytes) return why = tooLarge, false;
        out.resize(static_cast<size_t>(size));
        if (size > 0) in.read(reinterpret_cast<char*>(out.data()), size);
        if (in.bad() || in.gcount() != size) return why = "unreadable", false;
        return true;
    }
    // A size that cannot be told (not a plain file): in pieces, up to the limit.
    in.clear();
    in.seekg(0);
    out.clear();
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        out.insert(out.end(), buf, buf + in.gcount());
        if (out.size() > ResourceStore::kMaxFileBytes) return why = tooLarge, false;
    }
    if (in.bad()) return why = "unreadable", false;
    return true;
}

std::string realPath(const std::string& p) {
    char buf[PATH_MAX];
    if (!::realpath(p.c_str(), buf)) return "";
    return buf;
}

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
        if (d->path == path) {
            ++d->refs;
            return Sprite(d);
        }
    std::string file = resolve(path, ".png");
    if (file.empty()) return Sprite();
    std::vector<uint8_t> bytes;
    auto d = std::make_shared<SpriteData>();
    d->path = path;
    std::string why;
    if (!readFile(file, bytes, why) || !decodePng(bytes, d->image, &why)) {
        bool warned = false;
        for (const auto& w : warnedMissing_) warned = warned || w == path;
        if (!warned) {
            warnedMissing_.push_back(path);
            logWarning("resources: sprite '" + path + "' is " + why + " (" + file + ")");
        }
        return Sprite();
    }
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
    std::erase_if(sprites_, [](const std::shared_ptr<SpriteData>& d) { return d->refs <= 0; });
}

bool ResourceStore::spriteExists(const std::string& path) const { return fileExists(path, ".png"); }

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
    std::string why;
    if (!readFile(file, d->bytes, why) || !decodeWav(d->bytes, *d, &why)) {
        logWarning("resources: clip '" + path + "' is " + why + " (" + file + ")");
        return SoundClip();
    }
    // Every backend plays the decoded samples; the file's bytes would only
    // double the clip's memory for the whole run (the music is most of it).
    std::vector<uint8_t>().swap(d->bytes);
    clips_.push_back(d);
    return SoundClip(d);
}

bool ResourceStore::clipExists(const std::string& path) const { return fileExists(path, ".wav"); }

bool ResourceStore::decodePng(const std::vector<uint8_t>& file, Image& out, std::string* why) {
    auto bad = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    std::vector<uint8_t> cleaned;
    const std::vector<uint8_t>& bytes = file.size() > 8 && dropEmptyIdat(file, cleaned) ? cleaned : file;
    if (bytes.empty() || bytes.size() > INT_MAX) return bad("not a PNG picture");
    int w = 0, h = 0, n = 0;
    // The header alone says how much the pixels would take.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n))
        return bad("not a PNG picture");
    if (w > kMaxImageSide || h > kMaxImageSide)
        return bad(std::to_string(w) + "x" + std::to_string(h) + ", beyond the limit of " +
                   std::to_string(kMaxImageSide) + "x" + std::to_string(kMaxImageSide));
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!px) return bad("not a readable PNG picture");
    out.w = w;
    out.h = h;
    out.rgba.adopt(px, size_t(w) * size_t(h) * 4);  // stb allocates with malloc (no STBI_MALLOC of ours)
    return true;
}

void PixelBuffer::assign(size_t n, uint8_t v) {
    auto* p = static_cast<uint8_t*>(n ? std::malloc(n) : nullptr);
    if (p) std::memset(p, v, n);
    adopt(p, n);
}

void PixelBuffer::copyFrom(const PixelBuffer& o) {
    auto* p = static_cast<uint8_t*>(o.n_ ? std::malloc(o.n_) : nullptr);
    if (p) std::memcpy(p, o.p_, o.n_);
    adopt(p, o.n_);
}

// PCM WAV, 8 or 16 bits, any channel count; enough for the game's own clips.
bool ResourceStore::decodeWav(const std::vector<uint8_t>& b, SoundClipData& out, std::string* why) {
    auto bad = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return bad("not a WAV file");
    size_t pos = 12;
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* data = nullptr;
    size_t dataLen = 0;
    while (pos + 8 <= b.size()) {
        uint32_t len = le32(b.data() + pos + 4);
        const uint8_t* body = b.data() + pos + 8;
        size_t avail = b.size() - pos - 8;
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && len >= 16 && avail >= 16) {
            format = le16(body);
            channels = le16(body + 2);
            rate = static_cast<int>(le32(body + 4));
            bits = le16(body + 14);
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            data = body;
            dataLen = std::min<size_t>(len, avail);
        }
        pos += 8 + size_t(len) + (len & 1);
    }
    if (format != 1 || channels <= 0 || rate <= 0 || !data || (bits != 8 && bits != 16))
        return bad("not an 8 or 16 bit PCM WAV file");
    size_t frames = dataLen / (size_t(channels) * (bits / 8));
    if (double(frames) / rate > kMaxClipSeconds)
        return bad(std::to_string(llround(double(frames) / rate)) + " s long, beyond the limit of " +
                   std::to_string(int(kMaxClipSeconds)) + " s");
    out.sampleRate = rate;
    out.channels = channels;
    out.pcm.resize(frames * channels);
    for (size_t i = 0; i < out.pcm.size(); ++i)
        out.pcm[i] = bits == 16 ? int16_t(le16(data + i * 2)) : int16_t((int(data[i]) - 128) << 8);
    out.seconds = double(frames) / rate;
    return true;
}

}  // namespace eng
