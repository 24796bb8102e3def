// Resource store: sprites and sound clips by resource path.
//
// Paths are relative to the resources folder and name files without their
// extension ("roomBG/place21/place21a" -> roomBG/place21/place21a.png,
// "se/decision5" -> se/decision5.wav). Paths with "..", absolute paths and
// links that lead out of the folder are refused with a log line. Sprites are
// decoded once and reference-counted: each load adds a reference, each unload
// drops one, and releaseUnused frees the images nobody holds.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// The bytes of a picture. A decoded sprite keeps the decoder's own buffer as
// it comes: copying it into a vector doubled the cost of every view change
// (the copy and the page faults of its fresh memory cost as much as the decode).
class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(const PixelBuffer& o) { copyFrom(o); }
    PixelBuffer& operator=(const PixelBuffer& o) {
        if (this != &o) copyFrom(o);
        return *this;
    }
    PixelBuffer(PixelBuffer&& o) noexcept : p_(std::exchange(o.p_, nullptr)), n_(std::exchange(o.n_, 0)) {}
    PixelBuffer& operator=(PixelBuffer&& o) noexcept {
        if (this != &o) {
            std::free(p_);
            p_ = std::exchange(o.p_, nullptr);
            n_ = std::exchange(o.n_, 0);
        }
        return *this;
    }
    ~PixelBuffer() { std::free(p_); }

    // Takes a buffer from malloc (stb_image's allocator).
    void adopt(uint8_t* p, size_t n) {
        std::free(p_);
        p_ = p;
        n_ = p ? n : 0;
    }
    void assign(size_t n, uint8_t v);  // n bytes of v (none when memory runs out)
    void allocate(size_t n);           // n bytes left unset, for a caller that writes them all (none when memory runs out)

    uint8_t* data() { return p_; }
    const uint8_t* data() const { return p_; }
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    uint8_t& operator[](size_t i) { return p_[i]; }
    uint8_t operator[](size_t i) const { return p_[i]; }

private:
    void copyFrom(const PixelBuffer& o);
    uint8_t* p_ = nullptr;
    size_t n_ = 0;
};

struct Image {
    int w = 0, h = 0;
    PixelBuffer rgba;  // w*h*4, straight alpha
};

// A large picture at the size it is drawn: the renderer's own samples of it
// for one placement on the screen (premultiplied alpha), covering the
// framebuffer pixels [x, x + pixels.w) x [y, y + pixels.h). Drawn 1:1 they give
// the pixels the whole picture would; made from its rows as they are read,
// they spare holding the whole picture (render.h says which pictures, when).
struct FittedImage {
    Image pixels;                      // premultiplied
    std::vector<uint8_t> opaqueRows;   // per row: every pixel opaque
    int x = 0, y = 0;
    std::array<float, 6> placement{};  // centre, size, framebuffer size it was made for
    uint64_t frame = 0;                // the scene drawing it was made in
    bool valid() const { return pixels.w > 0 && pixels.h > 0; }
};

// A loaded picture. Its file is read and its header checked at load (a
// missing, unreadable or oversized picture warns then); the pixels are
// decoded the first time it is drawn, so the pictures of things kept hidden
// (panels, dialogs, overlays waiting for a flag) cost neither time nor
// memory until they show.
struct SpriteData {
    std::string path;
    std::string language;        // the language it was loaded for (its file may be the English one)
    std::string file;            // where it was read from, for the warning
    std::vector<uint8_t> png;    // the file, until it is decoded whole
    bool pending = false;        // nothing of png decoded yet
    bool late = false;           // its file has not arrived yet (ResourceStore::setLateFiles)
    bool warned = false;         // its path has been reported once already this run
    int w = 0, h = 0;            // from the header
    Image image;                 // the whole picture, once decoded whole
    FittedImage fitted;          // or the picture at the size it is drawn
    int refs = 0;

    // The whole picture, decoded now if it was not yet (a fitted one is then
    // dropped); null (with one warning a run for the path) when the file's
    // body turns out unreadable.
    const Image* decoded();
    // Hands the picture's rows to row(y, rgba) top to bottom (w*4 bytes,
    // straight alpha) without keeping the whole picture: from the file row by
    // row where it can (png_rows.h), else decoded whole for the time of the
    // call; a y of 0 after other rows starts them over. False, with the same
    // warning as decoded(), when the body is unreadable.
    bool readRows(const std::function<void(int y, const uint8_t* rgba)>& row);
    // What was wrong with the body: warned once, and nothing is held.
    void markBroken(const std::string& why);
    // A late picture's file read now if it has arrived: true once it is here
    // (or found broken, with the warning: it will draw nothing either way),
    // false while it is still on its way. True for any other picture.
    bool arrive();
};

// A held sprite. Copying the handle does not add a reference: references are
// counted only by loadSprite/unloadSprite, as the game's Load/Unload pairs do.
class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::shared_ptr<SpriteData> d) : d_(std::move(d)) {}
    explicit operator bool() const { return d_ != nullptr; }
    const std::string& path() const;
    const Image* image() const { return d_ ? d_->decoded() : nullptr; }
    bool operator==(const Sprite& o) const { return d_ == o.d_; }
    const std::shared_ptr<SpriteData>& data() const { return d_; }

private:
    std::shared_ptr<SpriteData> d_;
};

// A loaded sound. Its headers are read at load (length, rate, channels; a
// clip that cannot play warns then); its samples when first asked for.
struct SoundClipData {
    std::string path;
    std::string name;             // last part of the path: "decision5"
    std::string file;             // where it is read from
    double seconds = 0;           // length of the sound
    int sampleRate = 0, channels = 0;
    // What is wrong with a file that still plays (cut short, no samples):
    // warned at load; "" for a sound file.
    std::string flaw;
    bool pending = false;         // pcm not read yet
    std::vector<int16_t> pcm;     // interleaved samples

    // The samples, read and decoded now if they were not yet; empty (with one
    // warning) when the file turns out unreadable.
    const std::vector<int16_t>& samples();
};

class SoundClip {
public:
    SoundClip() = default;
    explicit SoundClip(std::shared_ptr<SoundClipData> d) : d_(std::move(d)) {}
    explicit operator bool() const { return d_ != nullptr; }
    const std::string& name() const;  // "" for none
    double seconds() const { return d_ ? d_->seconds : 0; }
    bool operator==(const SoundClip& o) const { return d_ == o.d_; }
    const std::shared_ptr<SoundClipData>& data() const { return d_; }

private:
    std::shared_ptr<SoundClipData> d_;
};

class ResourceStore {
public:
    explicit ResourceStore(std::string root);

    const std::string& root() const { return root_; }

    // Checks a resource path and returns the file it names, or "" (with one
    // log line) when it is refused. ext includes the dot: ".png".
    std::string resolve(const std::string& path, const std::string& ext) const;

    // The language of the pictures loaded from now on (language.h): a picture
    // with words is read from "<code>/<path>" when the language has its own
    // copy, else from `path` (English, and every picture without words).
    void setLanguage(std::string code) { language_ = std::move(code); }
    const std::string& language() const { return language_; }

    Sprite loadSprite(const std::string& path);  // empty sprite + one warning when missing
    // Pictures whose files arrive after their scenes load (the web build streams
    // what the title keeps hidden): asked about a missing picture's path, says
    // whether it is on its way and its size (w x h, as its header will say).
    // Such a picture loads as late, draws nothing until its file is there, and
    // Engine::picturesWaiting() holds the frame that would show it.
    void setLateFiles(std::function<bool(const std::string& path, int& w, int& h)> comesLater) {
        comesLater_ = std::move(comesLater);
    }
    void unloadSprite(const Sprite& s);          // drops one reference; unknown or empty: nothing
    void releaseUnused();                        // frees sprites with no references
    bool spriteExists(const std::string& path) const;

    SoundClip loadClip(const std::string& path);      // kept for the whole run
    bool clipExists(const std::string& path) const;
    // Clips the backend plays from copies of its own (the web page decodes its
    // compressed sounds itself): `known(path, info)` says whether it has the
    // clip and gives its length, rate and channels. Such a clip loads without
    // a file and holds no samples here.
    struct ClipInfo {
        long long frames = 0;
        int rate = 0, channels = 0;
    };
    void setClipsPlayedElsewhere(std::function<bool(const std::string& path, ClipInfo& info)> known) {
        playedElsewhere_ = std::move(known);
    }

    // --validate: what the first draw or play would find, now. Decodes every
    // held picture and reads every clip's samples (each failure warns as it
    // would then).
    void readAll();
    // Reads and decodes the picture at `path` in full, holding nothing: "" when
    // it would draw, else what is wrong ("missing or unreadable", ...).
    std::string checkSprite(const std::string& path) const;

    // What is held now (tests and benchmarks).
    size_t spritesHeld() const { return sprites_.size(); }
    size_t spritesDecoded() const;
    int refsOf(const std::string& path) const;
    bool isDecoded(const std::string& path) const;

    // Limits far above anything the game ships (its largest picture is
    // 800x1400 and a 68 KB file, its longest clip a few seconds and 0.9 MB),
    // checked before decoding, so a small hostile file cannot take gigabytes;
    // a picture's or clip's file is read only up to kMaxFileBytes, and only
    // from a regular file (file_read.h).
    static constexpr int kMaxImageSide = 4096;
    static constexpr double kMaxClipSeconds = 600;
    static constexpr size_t kMaxFileBytes = 64u << 20;

    // Decoding used by the store, exposed for tools and tests. On failure
    // `why` (when given) says what was wrong.
    static bool decodePng(const std::vector<uint8_t>& bytes, Image& out, std::string* why = nullptr);
    // stb_image alone: what decodePng falls back on for the PNGs our row
    // decoder leaves to it (png_rows.h), and what that decoder is held to.
    static bool decodePngWithStb(const std::vector<uint8_t>& bytes, Image& out, std::string* why = nullptr);
    // The header alone: size within the limits.
    static bool inspectPng(const std::vector<uint8_t>& bytes, int& w, int& h, std::string* why = nullptr);
    static bool decodeWav(const std::vector<uint8_t>& bytes, SoundClipData& out, std::string* why = nullptr);
    // A WAV file's length, rate and channels from its headers alone.
    static bool inspectWavFile(const std::string& file, SoundClipData& out, std::string& why);

private:
    static void keepFreedPages();
    // The file a path names, "" when refused (with the reason in `why`).
    std::string confine(const std::string& path, const std::string& ext, std::string& why) const;
    bool fileExists(const std::string& path, const std::string& ext) const;
    std::string root_;
    std::string language_ = "en";
    std::vector<std::shared_ptr<SpriteData>> sprites_;
    std::vector<std::shared_ptr<SoundClipData>> clips_;
    std::vector<std::string> warnedMissing_;
    std::function<bool(const std::string&, int&, int&)> comesLater_;
    std::function<bool(const std::string&, ClipInfo&)> playedElsewhere_;
};

ResourceStore& resources();
bool hasResources();
void setResources(ResourceStore* r);

}  // namespace eng
