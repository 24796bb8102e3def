// Resource store: paths stay inside the resources folder, missing sprites
// warn once, sprites are reference-counted, WAV files decode to their length.
#include "engine/resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/file_read.h"
#include "engine/log.h"
#include "engine/render.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

using eng::ResourceStore;
using eng::Sprite;
using Bytes = std::vector<uint8_t>;

void writeSolidPng(const std::string& path, int w, int h, eng::Color c) {
    eng::Framebuffer fb;
    fb.resize(w, h);
    fb.fill(c);
    ASSERT_TRUE(eng::writePng(path, fb)) << path;
}

// ---- WAV files built byte by byte

void put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v & 0xff));
    b.push_back(uint8_t((v >> 8) & 0xff));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
void putTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}
void putChunk(Bytes& b, const char* tag, const Bytes& body, uint32_t declaredLen) {
    putTag(b, tag);
    put32(b, declaredLen);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2 && declaredLen == body.size()) b.push_back(0);  // RIFF pads odd chunks
}
Bytes fmtBody(int format, int channels, int rate, int bits) {
    Bytes f;
    put16(f, uint32_t(format));
    put16(f, uint32_t(channels));
    put32(f, uint32_t(rate));
    put32(f, uint32_t(rate * channels * bits / 8));
    put16(f, uint32_t(channels * bits / 8));
    put16(f, uint32_t(bits));
    return f;
}
Bytes riff(const Bytes& chunks) {
    Bytes b;
    putTag(b, "RIFF");
    put32(b, uint32_t(chunks.size() + 4));
    putTag(b, "WAVE");
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}
Bytes pcm16(const std::vector<int16_t>& samples) {
    Bytes d;
    for (int16_t s : samples) put16(d, uint16_t(s));
    return d;
}
Bytes wav(int channels, int rate, int bits, const Bytes& data) {
    Bytes c;
    putChunk(c, "fmt ", fmtBody(1, channels, rate, bits), 16);
    putChunk(c, "data", data, uint32_t(data.size()));
    return riff(c);
}

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        eng::setLogQuiet(true);
        std::string tmpl = (fs::temp_directory_path() / "resources_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        res_ = dir_ + "/Resources";
        fs::create_directories(res_ + "/sub");
        fs::create_directories(dir_ + "/outdir");
        writeSolidPng(res_ + "/pic.png", 2, 3, {10, 20, 30, 255});
        writeSolidPng(res_ + "/sub/inside.png", 5, 4, {200, 0, 0, 255});
        writeSolidPng(res_ + "/a..b.png", 1, 1, {0, 200, 0, 255});
        writeSolidPng(dir_ + "/outside.png", 7, 7, {0, 0, 200, 255});
        writeSolidPng(dir_ + "/outdir/pic.png", 6, 6, {0, 0, 200, 255});
        testfiles::write(res_ + "/junk.png", "this is not a picture");
        std::error_code ec;
        fs::create_symlink("../outside.png", res_ + "/escape.png", ec);
        ASSERT_FALSE(ec) << ec.message();
        fs::create_directory_symlink(dir_ + "/outdir", res_ + "/escdir", ec);
        ASSERT_FALSE(ec) << ec.message();
        fs::create_symlink("sub/inside.png", res_ + "/alias.png", ec);
        ASSERT_FALSE(ec) << ec.message();
        fs::create_directory_symlink("sub", res_ + "/aliasdir", ec);
        ASSERT_FALSE(ec) << ec.message();
        eng::takeCapturedLog();
    }
    void TearDown() override {
        eng::takeCapturedLog();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir_, res_;
};

// ---- confinement

TEST_F(ResourcesTest, PathsLeavingTheFolderAreRefused) {
    const std::vector<std::string> refused = {
        "../outside",
        "sub/../../outside",
        "sub/../pic",  // stays inside, but ".." is refused wherever it is
        "..",
        "sub/..",
        "./../outside",
        "..\\outside",
        "sub\\..\\..\\outside",
        "sub\\..",
        "sub/..\\pic",
        dir_ + "/outside",
        res_ + "/pic",  // absolute even when it points inside
        "\\outside",
        "escape",       // a link inside that leads out
        "escdir/pic",   // a folder link that leads out
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        ResourceStore r(res_);
        EXPECT_EQ(r.resolve(path, ".png"), "");
        eng::takeCapturedLog();
        Sprite s = r.loadSprite(path);
        EXPECT_FALSE(s);
        EXPECT_EQ(r.spritesHeld(), 0u);
        std::vector<std::string> log = eng::takeCapturedLog();
        ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
        EXPECT_TRUE(testfiles::contains(log[0], path)) << log[0];
        EXPECT_TRUE(testfiles::contains(log[0], "refused")) << log[0];
    }
}

TEST_F(ResourcesTest, PathsInsideTheFolderLoad) {
    struct Case {
        const char* path;
        int w;  // width of the picture it names
    };
    const std::vector<Case> allowed = {
        {"pic", 2}, {"sub/inside", 5}, {"./pic", 2}, {"sub/./inside", 5},
        {"alias", 5},              // a link that stays inside
        {"aliasdir/inside", 5},    // a folder link that stays inside
        {"a..b", 1},               // dots inside a name are no ".." component
    };
    for (const Case& c : allowed) {
        SCOPED_TRACE(c.path);
        ResourceStore r(res_);
        Sprite s = r.loadSprite(c.path);
        ASSERT_TRUE(s);
        EXPECT_EQ(s.path(), c.path);
        EXPECT_EQ(s.image()->w, c.w);
        EXPECT_TRUE(eng::takeCapturedLog().empty());
    }
}

TEST_F(ResourcesTest, FolderReachedThroughALinkStillConfines) {
    // The resources folder itself may be a link (the game's test fixtures do that).
    std::error_code ec;
    fs::create_directory_symlink(res_, dir_ + "/linked", ec);
    ASSERT_FALSE(ec) << ec.message();
    ResourceStore r(dir_ + "/linked");
    EXPECT_TRUE(r.loadSprite("sub/inside"));
    EXPECT_TRUE(r.loadSprite("alias"));
    eng::takeCapturedLog();
    EXPECT_FALSE(r.loadSprite("escape"));
    EXPECT_EQ(eng::takeCapturedLog().size(), 1u);
}

// What validation reports must match what the game can load.
TEST_F(ResourcesTest, SpriteExistsAgreesWithTheLoader) {
    for (const char* path : {"pic", "sub/inside", "alias", "a..b", "escape", "escdir/pic", "../outside", "nope"}) {
        SCOPED_TRACE(path);
        ResourceStore r(res_);
        bool loads = static_cast<bool>(r.loadSprite(path));
        EXPECT_EQ(r.spriteExists(path), loads);
    }
}

// ---- missing sprites

TEST_F(ResourcesTest, MissingSpriteWarnsOncePerPath) {
    ResourceStore r(res_);
    EXPECT_FALSE(r.loadSprite("nope"));
    std::vector<std::string> log = eng::takeCapturedLog();
    ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
    EXPECT_EQ(log[0].rfind("warning: ", 0), 0u) << log[0];
    EXPECT_TRUE(testfiles::contains(log[0], "nope")) << log[0];

    EXPECT_FALSE(r.loadSprite("nope"));
    EXPECT_FALSE(r.loadSprite("nope"));
    EXPECT_TRUE(eng::takeCapturedLog().empty());

    EXPECT_FALSE(r.loadSprite("sub/nope"));
    log = eng::takeCapturedLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(testfiles::contains(log[0], "sub/nope")) << log[0];
    EXPECT_EQ(r.spritesHeld(), 0u);
    EXPECT_EQ(r.refsOf("nope"), 0);
}

TEST_F(ResourcesTest, UnreadableSpriteWarnsLikeAMissingOne) {
    ResourceStore r(res_);
    EXPECT_FALSE(r.loadSprite("junk"));
    EXPECT_FALSE(r.loadSprite("junk"));
    std::vector<std::string> log = eng::takeCapturedLog();
    ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
    EXPECT_TRUE(testfiles::contains(log[0], "junk")) << log[0];
    EXPECT_EQ(r.spritesHeld(), 0u);
}

TEST_F(ResourcesTest, SpriteAppearingLaterLoads) {
    ResourceStore r(res_);
    EXPECT_FALSE(r.loadSprite("late"));
    writeSolidPng(res_ + "/late.png", 3, 3, {1, 2, 3, 255});
    Sprite s = r.loadSprite("late");
    ASSERT_TRUE(s);
    EXPECT_EQ(r.refsOf("late"), 1);
}

// ---- reference counts

TEST_F(ResourcesTest, SpritesAreCountedAndFreedWhenUnused) {
    ResourceStore r(res_);
    Sprite first = r.loadSprite("pic");
    Sprite second = r.loadSprite("pic");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second) << "decoded once";
    EXPECT_EQ(r.spritesHeld(), 1u);
    EXPECT_EQ(r.refsOf("pic"), 2);

    r.unloadSprite(first);
    EXPECT_EQ(r.refsOf("pic"), 1);
    r.releaseUnused();
    EXPECT_EQ(r.spritesHeld(), 1u) << "still held once";
    EXPECT_EQ(r.loadSprite("pic"), first);
    r.unloadSprite(first);

    r.unloadSprite(second);
    EXPECT_EQ(r.refsOf("pic"), 0);
    EXPECT_EQ(r.spritesHeld(), 1u) << "unused, but freed only by releaseUnused";
    r.releaseUnused();
    EXPECT_EQ(r.spritesHeld(), 0u);

    // Handles still in use keep their pixels; a new load decodes afresh.
    EXPECT_EQ(first.image()->w, 2);
    Sprite again = r.loadSprite("pic");
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_EQ(r.refsOf("pic"), 1);
}

TEST_F(ResourcesTest, ExtraUnloadsChangeNothing) {
    ResourceStore r(res_);
    Sprite s = r.loadSprite("pic");
    r.unloadSprite(s);
    r.unloadSprite(s);  // one unload too many
    r.unloadSprite(Sprite());
    EXPECT_EQ(r.refsOf("pic"), 0);
    Sprite t = r.loadSprite("pic");
    EXPECT_EQ(r.refsOf("pic"), 1) << "the count never went below zero";
    r.releaseUnused();
    EXPECT_EQ(r.spritesHeld(), 1u);

    // A stale handle from before a release must not drop the new entry's count.
    ResourceStore other(res_);
    Sprite old = other.loadSprite("sub/inside");
    other.unloadSprite(old);
    other.releaseUnused();
    Sprite fresh = other.loadSprite("sub/inside");
    other.unloadSprite(old);
    EXPECT_EQ(other.refsOf("sub/inside"), 1);
    EXPECT_TRUE(fresh);
}

TEST_F(ResourcesTest, PixelsDecodeAsStored) {
    ResourceStore r(res_);
    Sprite s = r.loadSprite("sub/inside");
    ASSERT_TRUE(s);
    const eng::Image& img = *s.image();
    ASSERT_EQ(img.h, 4);
    ASSERT_EQ(img.rgba.size(), 5u * 4u * 4u);
    EXPECT_EQ(img.rgba[0], 200);
    EXPECT_EQ(img.rgba[1], 0);
    EXPECT_EQ(img.rgba[3], 255);
}

// A picture is decoded when it is first drawn. Its header is read at load, so
// a file that is no picture still warns there; a body that turns out broken
// warns once when drawn, and the sprite then draws nothing.
TEST_F(ResourcesTest, PixelsAreDecodedWhenFirstAskedFor) {
    // A good header over a cut-off body.
    std::ifstream in(res_ + "/sub/inside.png", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    testfiles::write(res_ + "/cut.png", whole.substr(0, 40));

    ResourceStore r(res_);
    Sprite good = r.loadSprite("sub/inside"), cut = r.loadSprite("cut");
    ASSERT_TRUE(good);
    ASSERT_TRUE(cut);
    EXPECT_EQ(good.data()->w, 5);
    EXPECT_EQ(r.spritesDecoded(), 0u);
    EXPECT_TRUE(eng::takeCapturedLog().empty());

    ASSERT_NE(good.image(), nullptr);
    EXPECT_EQ(good.image()->w, 5);
    EXPECT_EQ(r.spritesDecoded(), 1u);
    EXPECT_TRUE(good.data()->png.empty()) << "the file's bytes are dropped once decoded";

    EXPECT_EQ(cut.image(), nullptr);
    EXPECT_EQ(cut.image(), nullptr);
    std::vector<std::string> log = eng::takeCapturedLog();
    ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
    EXPECT_TRUE(testfiles::contains(log[0], "cut")) << log[0];

    // Freed and loaded again (the next visit to its place): still nothing drawn, no second warning.
    r.unloadSprite(cut);
    r.releaseUnused();
    Sprite again = r.loadSprite("cut");
    ASSERT_TRUE(again);
    EXPECT_EQ(again.image(), nullptr);
    EXPECT_TRUE(eng::takeCapturedLog().empty());
}

// --validate reads everything a scene holds at once, and checks a picture by
// path without holding it: each fault of a body that only the first draw or
// play would find shows now, as the same warning.
TEST_F(ResourcesTest, ReadAllDecodesHeldPicturesAndClipsNow) {
    std::ifstream in(res_ + "/sub/inside.png", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    testfiles::write(res_ + "/cut.png", whole.substr(0, 40));
    testfiles::write(res_ + "/dropped.png", whole.substr(0, 40));
    fs::create_directories(res_ + "/se");
    Bytes wave = wav(1, 8000, 16, pcm16({1, 2, 3, 4}));
    testfiles::write(res_ + "/se/gone.wav", std::string(wave.begin(), wave.end()));

    ResourceStore r(res_);
    Sprite good = r.loadSprite("sub/inside"), cut = r.loadSprite("cut"), dropped = r.loadSprite("dropped");
    r.unloadSprite(dropped);  // nobody holds it: not read
    eng::SoundClip gone = r.loadClip("se/gone");
    ASSERT_TRUE(gone);
    fs::remove(res_ + "/se/gone.wav");  // its samples are not there any more when first asked for
    EXPECT_TRUE(eng::takeCapturedLog().empty());

    r.readAll();
    EXPECT_TRUE(r.isDecoded("sub/inside"));
    EXPECT_TRUE(r.isDecoded("cut"));
    EXPECT_FALSE(r.isDecoded("dropped"));
    std::vector<std::string> log = eng::takeCapturedLog();
    ASSERT_EQ(log.size(), 2u) << testing::PrintToString(log);
    EXPECT_TRUE(testfiles::contains(log[0], "sprite 'cut' is not a readable PNG picture")) << log[0];
    EXPECT_TRUE(testfiles::contains(log[1], "clip 'se/gone' is missing or unreadable")) << log[1];
    r.readAll();
    EXPECT_TRUE(eng::takeCapturedLog().empty()) << "each is read once";

    struct Case {
        const char* path;
        const char* why;  // "" when it draws
    };
    const Case cases[] = {
        {"sub/inside", ""},
        {"cut", "not a readable PNG picture"},
        {"junk", "not a PNG picture"},
        {"nosuch", "missing or unreadable"},
        {"../outside", "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string why = r.checkSprite(c.path);
        EXPECT_TRUE(*c.why ? testfiles::contains(why, c.why) : why.empty()) << why;
    }
    EXPECT_EQ(r.refsOf("cut"), 1) << "checking holds nothing more";
    EXPECT_EQ(r.spritesHeld(), 3u);
    EXPECT_TRUE(eng::takeCapturedLog().empty()) << "checking warns of nothing; the caller says it";
}

// ---- sounds

TEST(WavDecodeTest, LengthAndSamples) {
    struct Case {
        const char* what;
        Bytes file;
        bool ok;
        double seconds;
        int rate, channels;
        size_t samples;
    };
    Bytes tenth16 = pcm16(std::vector<int16_t>(2205, 0));
    Bytes withList;
    putChunk(withList, "LIST", Bytes{'a', 'b', 'c'}, 3);  // odd length: a pad byte follows
    putChunk(withList, "fmt ", fmtBody(1, 1, 22050, 16), 16);
    putChunk(withList, "data", tenth16, uint32_t(tenth16.size()));
    Bytes dataFirst;
    putChunk(dataFirst, "data", tenth16, uint32_t(tenth16.size()));
    putChunk(dataFirst, "fmt ", fmtBody(1, 1, 22050, 16), 16);
    Bytes truncated;
    putChunk(truncated, "fmt ", fmtBody(1, 1, 8000, 16), 16);
    putChunk(truncated, "data", pcm16(std::vector<int16_t>(400, 0)), 8000 * 2);  // says 1 s, holds 400 frames
    Bytes noData;
    putChunk(noData, "fmt ", fmtBody(1, 1, 8000, 16), 16);
    Bytes noFmt;
    putChunk(noFmt, "data", tenth16, uint32_t(tenth16.size()));
    Bytes notWave = wav(1, 8000, 16, tenth16);
    notWave[8] = 'X';

    const std::vector<Case> cases = {
        {"mono 16-bit", wav(1, 22050, 16, tenth16), true, 0.1, 22050, 1, 2205},
        {"stereo 16-bit", wav(2, 44100, 16, pcm16(std::vector<int16_t>(2 * 4410, 0))), true, 0.1, 44100, 2, 8820},
        {"mono 8-bit", wav(1, 8000, 8, Bytes(4000, 0x80)), true, 0.5, 8000, 1, 4000},
        {"half a frame left over", wav(2, 8000, 16, Bytes(4 * 800 + 2, 0)), true, 0.1, 8000, 2, 1600},
        {"no samples", wav(1, 8000, 16, Bytes()), true, 0.0, 8000, 1, 0},
        {"odd chunk before the format", riff(withList), true, 0.1, 22050, 1, 2205},
        {"data before the format", riff(dataFirst), true, 0.1, 22050, 1, 2205},
        {"data shorter than declared", riff(truncated), true, 0.05, 8000, 1, 400},
        {"float samples", [&] {
             Bytes c;
             putChunk(c, "fmt ", fmtBody(3, 1, 8000, 32), 16);
             putChunk(c, "data", Bytes(32, 0), 32);
             return riff(c);
         }(),
         false, 0, 0, 0, 0},
        {"24-bit", wav(1, 8000, 24, Bytes(30, 0)), false, 0, 0, 0, 0},
        {"no channels", wav(0, 8000, 16, Bytes(16, 0)), false, 0, 0, 0, 0},
        {"no data chunk", riff(noData), false, 0, 0, 0, 0},
        {"no format chunk", riff(noFmt), false, 0, 0, 0, 0},
        {"not WAVE", notWave, false, 0, 0, 0, 0},
        {"not RIFF", Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0, 0, 0, 0},
        {"cut inside the header", Bytes{'R', 'I', 'F', 'F', 0, 0}, false, 0, 0, 0, 0},
        {"empty", Bytes(), false, 0, 0, 0, 0},
    };
    const std::string file = (fs::temp_directory_path() / ("wav_case_" + std::to_string(::getpid()) + ".wav")).string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::SoundClipData d;
        ASSERT_EQ(ResourceStore::decodeWav(c.file, d), c.ok);
        // The headers read from a file (as a clip loads) tell the same.
        testfiles::write(file, std::string(c.file.begin(), c.file.end()));
        eng::SoundClipData h;
        std::string why;
        EXPECT_EQ(ResourceStore::inspectWavFile(file, h, why), c.ok) << why;
        if (!c.ok) continue;
        EXPECT_NEAR(d.seconds, c.seconds, 1e-9);
        EXPECT_EQ(d.sampleRate, c.rate);
        EXPECT_EQ(d.channels, c.channels);
        EXPECT_EQ(d.pcm.size(), c.samples);
        EXPECT_EQ(h.seconds, d.seconds);
        EXPECT_EQ(h.sampleRate, d.sampleRate);
        EXPECT_EQ(h.channels, d.channels);
    }
    fs::remove(file);
}

// A file that still plays, but not all of it or nothing, warns at load; a
// channel count no backend plays is refused there, like any clip that cannot play.
TEST_F(ResourcesTest, ClipsCutShortOrEmptyWarnAtLoadAndWideOnesAreRefused) {
    struct Case {
        const char* what;
        Bytes file;
        bool loads;
        const char* warning;  // "" for none
        double seconds;
    };
    auto declared = [](int channels, const Bytes& held, uint32_t claims) {
        Bytes c;
        putChunk(c, "fmt ", fmtBody(1, channels, 8000, 16), 16);
        putChunk(c, "data", held, claims);
        return riff(c);
    };
    const Bytes tenth = pcm16(std::vector<int16_t>(800, 7));
    const std::vector<Case> cases = {
        {"sound", wav(1, 8000, 16, tenth), true, "", 0.1},
        {"stereo", wav(2, 8000, 16, tenth), true, "", 0.05},
        {"cut inside its samples", declared(1, tenth, 16000), true, "cut short: its data chunk claims 16000 bytes, the file holds 1600", 0.1},
        {"header alone, claiming samples", declared(1, Bytes(), 16000), true, "the file holds 0", 0},
        {"header alone, an empty data chunk", wav(1, 8000, 16, Bytes()), true, "without a single sample", 0},
        {"three channels", wav(3, 8000, 16, Bytes(6 * 100, 0)), false, "3 channels; only mono and stereo play", 0},
        {"65535 channels", wav(65535, 100, 8, Bytes(65535, 0)), false, "65535 channels", 0},
    };
    fs::create_directories(res_ + "/se");
    ResourceStore r(res_);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = "se/case" + std::to_string(n++);
        testfiles::write(res_ + "/" + path + ".wav", std::string(c.file.begin(), c.file.end()));
        eng::SoundClip clip = r.loadClip(path);
        std::vector<std::string> log = eng::takeCapturedLog();
        EXPECT_EQ(bool(clip), c.loads);
        if (*c.warning) {
            ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
            EXPECT_TRUE(testfiles::contains(log[0], "clip '" + path + "' is")) << log[0];
            EXPECT_TRUE(testfiles::contains(log[0], c.warning)) << log[0];
            if (c.loads) {
                EXPECT_TRUE(testfiles::contains(log[0], "it plays what there is")) << log[0];
            }
        } else {
            EXPECT_TRUE(log.empty()) << testing::PrintToString(log);
        }
        if (!clip) continue;
        EXPECT_NEAR(clip.seconds(), c.seconds, 1e-9);
        EXPECT_EQ(clip.data()->samples().size(), size_t(std::lround(c.seconds * 8000)) * size_t(clip.data()->channels));
        EXPECT_TRUE(eng::takeCapturedLog().empty()) << "warned once, at load";
    }
}

// A clip's samples are read when first asked for; a file gone by then warns
// once and the clip plays nothing.
TEST_F(ResourcesTest, ClipSamplesAreReadWhenFirstAskedFor) {
    fs::create_directories(res_ + "/se");
    Bytes file = wav(1, 8000, 16, pcm16({1, 2, 3, 4}));
    testfiles::write(res_ + "/se/a.wav", std::string(file.begin(), file.end()));
    testfiles::write(res_ + "/se/b.wav", std::string(file.begin(), file.end()));
    ResourceStore r(res_);
    eng::SoundClip a = r.loadClip("se/a"), b = r.loadClip("se/b");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(a.seconds(), 4.0 / 8000);
    EXPECT_TRUE(a.data()->pcm.empty());
    EXPECT_EQ(a.data()->samples(), (std::vector<int16_t>{1, 2, 3, 4}));

    fs::remove(res_ + "/se/b.wav");
    EXPECT_TRUE(eng::takeCapturedLog().empty());
    EXPECT_TRUE(b.data()->samples().empty());
    EXPECT_TRUE(b.data()->samples().empty());
    std::vector<std::string> log = eng::takeCapturedLog();
    ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
    EXPECT_TRUE(testfiles::contains(log[0], "se/b")) << log[0];
}

TEST(WavDecodeTest, SampleValues) {
    eng::SoundClipData d;
    ASSERT_TRUE(ResourceStore::decodeWav(wav(1, 8000, 16, pcm16({0, 1000, -1000, 32767, -32768})), d));
    EXPECT_EQ(d.pcm, (std::vector<int16_t>{0, 1000, -1000, 32767, -32768}));
    // 8-bit samples are unsigned around 128.
    ASSERT_TRUE(ResourceStore::decodeWav(wav(1, 8000, 8, Bytes{0x80, 0xff, 0x00, 0x81}), d));
    EXPECT_EQ(d.pcm, (std::vector<int16_t>{0, 127 * 256, -32768, 256}));
}

TEST_F(ResourcesTest, ClipLoadsByPathWithItsLength) {
    fs::create_directories(res_ + "/se");
    Bytes file = wav(1, 16000, 16, pcm16(std::vector<int16_t>(12000, 5)));
    testfiles::write(res_ + "/se/ding.wav", std::string(file.begin(), file.end()));
    ResourceStore r(res_);
    eng::SoundClip c = r.loadClip("se/ding");
    ASSERT_TRUE(c);
    EXPECT_EQ(c.name(), "ding");
    EXPECT_DOUBLE_EQ(c.seconds(), 0.75);
    EXPECT_EQ(r.loadClip("se/ding"), c);
    EXPECT_TRUE(eng::takeCapturedLog().empty());

    EXPECT_FALSE(r.loadClip("../se/ding"));
    EXPECT_FALSE(r.loadClip("se/none"));
    EXPECT_EQ(eng::takeCapturedLog().size(), 2u);
}

// The web page plays its own decoded sounds: a clip it announces loads with
// the length it gives and no file; one it does not know is read from its file.
TEST_F(ResourcesTest, ClipsPlayedElsewhereLoadWithoutAFile) {
    fs::create_directories(res_ + "/se");
    Bytes file = wav(1, 16000, 16, pcm16(std::vector<int16_t>(8000, 5)));
    testfiles::write(res_ + "/se/file.wav", std::string(file.begin(), file.end()));
    ResourceStore r(res_);
    std::vector<std::string> asked;
    r.setClipsPlayedElsewhere([&](const std::string& path, ResourceStore::ClipInfo& c) {
        asked.push_back(path);
        if (path == "bgm/room") c = {44100 * 3, 22050, 2};
        else if (path == "se/none") c = {0, 22050, 1};
        else if (path == "se/zero-rate") c = {100, 0, 1};
        else if (path == "se/wide") c = {100, 22050, 6};
        else if (path == "se/endless") c = {int64_t(22050) * 3600, 22050, 1};
        else return false;
        return true;
    });
    eng::SoundClip music = r.loadClip("bgm/room");
    ASSERT_TRUE(music);
    EXPECT_DOUBLE_EQ(music.seconds(), 6.0);
    EXPECT_EQ(music.data()->channels, 2);
    EXPECT_TRUE(music.data()->samples().empty());  // played elsewhere: nothing read, nothing warned
    EXPECT_TRUE(r.loadClip("se/none"));             // announced with no samples: a silent clip
    EXPECT_TRUE(r.clipExists("bgm/room"));
    eng::SoundClip own = r.loadClip("se/file");  // not announced: its file, as ever
    ASSERT_TRUE(own);
    EXPECT_DOUBLE_EQ(own.seconds(), 0.5);
    EXPECT_TRUE(eng::takeCapturedLog().empty());

    // A length that cannot play is refused, with a warning each; a path the
    // store refuses never reaches the page.
    for (const char* bad : {"se/zero-rate", "se/wide", "se/endless"}) EXPECT_FALSE(r.loadClip(bad)) << bad;
    EXPECT_EQ(eng::takeCapturedLog().size(), 3u);
    asked.clear();
    EXPECT_FALSE(r.loadClip("../bgm/room"));
    EXPECT_FALSE(r.clipExists("../bgm/room"));
    EXPECT_TRUE(asked.empty());
    eng::takeCapturedLog();
}

// An IDAT chunk of length 0 holds nothing: the picture decodes as without it
// (the decoder would copy it into a buffer it had not made yet).
TEST_F(ResourcesTest, EmptyImageDataChunksAreHarmless) {
    writeSolidPng(res_ + "/solid.png", 3, 2, {10, 20, 30, 255});
    std::ifstream in(res_ + "/solid.png", std::ios::binary);
    Bytes png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t idat = 8;
    while (idat + 8 <= png.size() && std::string(png.begin() + long(idat) + 4, png.begin() + long(idat) + 8) != "IDAT")
        idat += 12 + (size_t(png[idat]) << 24 | size_t(png[idat + 1]) << 16 | size_t(png[idat + 2]) << 8 | png[idat + 3]);
    ASSERT_LT(idat + 8, png.size());
    const Bytes empty = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e};
    Bytes before = png, twice = png;
    before.insert(before.begin() + long(idat), empty.begin(), empty.end());
    twice.insert(twice.begin() + long(idat), empty.begin(), empty.end());
    twice.insert(twice.end() - 12, empty.begin(), empty.end());  // and one before IEND
    for (const Bytes* file : {&before, &twice}) {
        eng::Image img;
        ASSERT_TRUE(ResourceStore::decodePng(*file, img));
        EXPECT_EQ(img.w, 3);
        EXPECT_EQ(img.h, 2);
        EXPECT_EQ((std::vector<uint8_t>(img.rgba.data(), img.rgba.data() + 4)), (std::vector<uint8_t>{10, 20, 30, 255}));
    }
    // Nothing but empty image data: refused, not a crash.
    Bytes none(png.begin(), png.begin() + long(idat));
    none.insert(none.end(), empty.begin(), empty.end());
    none.insert(none.end(), png.end() - 12, png.end());
    eng::Image img;
    std::string why;
    EXPECT_FALSE(ResourceStore::decodePng(none, img, &why));
    EXPECT_FALSE(why.empty());
}

// A small file may describe a huge picture or an endless sound: the header is
// checked before the pixels or samples take any memory. One warning, the
// sprite or clip is missing, the rest goes on.
TEST_F(ResourcesTest, PicturesAndClipsBeyondTheLimitsAreLeftOut) {
    fs::create_directories(res_ + "/big");
    writeSolidPng(res_ + "/big/wide.png", 4097, 1, {1, 2, 3, 255});
    writeSolidPng(res_ + "/big/tall.png", 2, 4097, {1, 2, 3, 255});
    writeSolidPng(res_ + "/big/edge.png", 4096, 2, {1, 2, 3, 255});
    fs::copy_file(TESTS_DIR "/fuzz/crashes/png/grey-16000x16000.png", res_ + "/big/bomb.png");
    // 8-bit mono at 1 Hz: one byte a second.
    Bytes long1 = wav(1, 1, 8, Bytes(601, 0x80)), edge1 = wav(1, 1, 8, Bytes(600, 0x80));
    testfiles::write(res_ + "/big/long.wav", std::string(long1.begin(), long1.end()));
    testfiles::write(res_ + "/big/edge.wav", std::string(edge1.begin(), edge1.end()));
    ResourceStore r(res_);
    eng::takeCapturedLog();
    const struct {
        const char* path;
        const char* size;
    } refused[] = {{"big/wide", "4097x1"}, {"big/tall", "2x4097"}, {"big/bomb", "16000x16000"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(r.loadSprite(c.path));
        EXPECT_FALSE(r.loadSprite(c.path));  // asked again: no second warning
        std::vector<std::string> log = eng::takeCapturedLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_TRUE(testfiles::contains(log[0], c.path) && testfiles::contains(log[0], c.size) && testfiles::contains(log[0], "limit")) << log[0];
    }
    EXPECT_TRUE(r.loadSprite("big/edge"));
    // A file beyond the size limit is not even read (a sparse one costs no disk).
    testfiles::write(res_ + "/big/huge.png", "");
    fs::resize_file(res_ + "/big/huge.png", ResourceStore::kMaxFileBytes + 1);
    EXPECT_FALSE(r.loadSprite("big/huge"));
    std::vector<std::string> hugeLog = eng::takeCapturedLog();
    ASSERT_EQ(hugeLog.size(), 1u);
    EXPECT_TRUE(testfiles::contains(hugeLog[0], "big/huge") && testfiles::contains(hugeLog[0], "larger than 64 MB")) << hugeLog[0];

    EXPECT_FALSE(r.loadClip("big/long"));
    std::vector<std::string> log = eng::takeCapturedLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(testfiles::contains(log[0], "big/long") && testfiles::contains(log[0], "601 s") && testfiles::contains(log[0], "limit")) << log[0];
    eng::SoundClip edge = r.loadClip("big/edge");
    ASSERT_TRUE(edge);
    EXPECT_DOUBLE_EQ(edge.seconds(), 600);
    EXPECT_TRUE(eng::takeCapturedLog().empty());
}

TEST(DemoAssetsTest, ChimeDecodes) {
    std::ifstream in(TESTS_DIR "/demo/assets/Resources/demo/chime.wav", std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44u);
    eng::SoundClipData d;
    ASSERT_TRUE(ResourceStore::decodeWav(bytes, d));
    EXPECT_EQ(d.sampleRate, 22050);
    EXPECT_EQ(d.channels, 1);
    // Everything after the header is samples in a plain file: the length follows from the size.
    EXPECT_NEAR(d.seconds, double(bytes.size() - 44) / 2 / 22050, 0.01);
    EXPECT_GT(d.seconds, 0.0);
}

}  // namespace

// ---- content files that are no regular files, or never end

// A FIFO, a folder or a file past the limit where a picture or a clip should
// be: named as such in one warning, never opened blocking (a FIFO with no
// writer would hold the open forever), and the game plays on without it.
TEST_F(ResourcesTest, AFifoAFolderOrAHugeFileIsNamedAndNeverBlocks) {
    ASSERT_EQ(::mkfifo((res_ + "/fifo.png").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((res_ + "/fifo.wav").c_str(), 0600), 0);
    fs::create_directories(res_ + "/folder.png");
    fs::create_directories(res_ + "/folder.wav");
    testfiles::write(res_ + "/huge.wav", "");
    fs::resize_file(res_ + "/huge.wav", ResourceStore::kMaxFileBytes + 1);  // sparse: no disk
    struct Case {
        const char* path;
        bool clip;
        const char* why;
    };
    const Case cases[] = {
        {"fifo", false, "sprite 'fifo' is a FIFO, not a file"},
        {"folder", false, "sprite 'folder' is a folder, not a file"},
        {"fifo", true, "clip 'fifo' is a FIFO, not a file"},
        {"folder", true, "clip 'folder' is a folder, not a file"},
        {"huge", true, "clip 'huge' is larger than 64 MB"},
    };
    ResourceStore r(res_);
    eng::takeCapturedLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(c.clip ? bool(r.loadClip(c.path)) : bool(r.loadSprite(c.path)));
        std::vector<std::string> log = eng::takeCapturedLog();
        ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
        EXPECT_TRUE(testfiles::contains(log[0], c.why)) << log[0];
        if (!c.clip) {
            EXPECT_TRUE(testfiles::contains(r.checkSprite(c.path), "not a file"));
        }
    }
}

// Text content (a scene file, the list of scenes) read up to its limit: a link
// to /dev/zero, a FIFO, a folder, a file one byte past the limit, each refused
// with what it is; a file at the limit is read whole.
TEST_F(ResourcesTest, TextContentIsReadOnlyFromARegularFileUpToItsLimit) {
    const size_t limit = 1000;
    ASSERT_EQ(::mkfifo((dir_ + "/fifo.json").c_str(), 0600), 0);
    fs::create_directories(dir_ + "/folder.json");
    fs::create_symlink("/dev/zero", dir_ + "/zero.json");
    testfiles::write(dir_ + "/over.json", std::string(limit + 1, ' '));
    testfiles::write(dir_ + "/at.json", std::string(limit, ' '));
    struct Case {
        const char* file;
        const char* why;  // "" when it reads
    };
    const Case cases[] = {
        {"fifo.json", "a FIFO, not a file"},     {"folder.json", "a folder, not a file"},
        {"zero.json", "a device, not a file"},   {"over.json", "larger than 1000 bytes"},
        {"missing.json", "missing or unreadable"}, {"at.json", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string text, why;
        const bool read = eng::readTextFile(dir_ + "/" + c.file, text, limit, &why);
        EXPECT_EQ(read, !*c.why);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(text.size(), read ? limit : 0u);
    }
    // A file whose size says nothing (procfs gives 0) is read on, up to the limit.
    std::string status, why;
    EXPECT_TRUE(eng::readTextFile("/proc/self/status", status, 1 << 20, &why)) << why;
    EXPECT_FALSE(status.empty());
    EXPECT_FALSE(eng::readTextFile("/proc/self/status", status, 10, &why));
    EXPECT_EQ(why, "larger than 10 bytes");
}
