// Preference store: values, the file it keeps, what a bad file does, and that a
// writer killed at any moment leaves a whole saved state behind.
#include "engine/log.h"
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

using eng::PreferenceStore;

// Entries of a folder whose name contains ".tmp." (leftovers of a save).
std::vector<std::string> tempFilesIn(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        if (name.find(".tmp.") != std::string::npos) out.push_back(name);
    }
    return out;
}

// Must match the crash writer's own copy.
std::string placeFlagFor(int i) {
    std::string s = std::to_string(i) + ":";
    const std::string unit = std::to_string(i % 5) + ",";
    while (s.size() < 400) s += unit;
    return s;
}

class PrefsTest : public testing::Test {
protected:
    void SetUp() override {
        eng::setLogQuiet(true);
        eng::takeCapturedLog();
        std::string tmpl = (fs::temp_directory_path() / "prefs_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = dir_ + "/prefs.json";
    }
    void TearDown() override {
        std::error_code ec;
        // Read-only folders from a test must not block the clean-up.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
            if (e.is_directory(ec)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // The log since the last call must be exactly one warning mentioning `needle`.
    static void expectOneWarning(const std::string& needle) {
        std::vector<std::string> log = eng::takeCapturedLog();
        ASSERT_EQ(log.size(), 1u) << (log.empty() ? "(nothing logged)" : log.front());
        EXPECT_EQ(log[0].rfind("warning: ", 0), 0u) << log[0];
        EXPECT_NE(log[0].find(needle), std::string::npos) << log[0];
    }
    // Exactly one line of information (no warning) mentioning `needle`.
    static void expectOneLine(const std::string& needle) {
        std::vector<std::string> log = eng::takeCapturedLog();
        ASSERT_EQ(log.size(), 1u) << (log.empty() ? "(nothing logged)" : log.front());
        EXPECT_NE(log[0].rfind("warning: ", 0), 0u) << log[0];
        EXPECT_NE(log[0].find(needle), std::string::npos) << log[0];
    }
    static void expectNoLog() {
        std::vector<std::string> log = eng::takeCapturedLog();
        EXPECT_TRUE(log.empty()) << log.front();
    }
    // A store must be usable after any bad start: a save lands and reads back.
    void expectSaveWorks() {
        PreferenceStore p(path_);
        eng::takeCapturedLog();
        p.setInt("after", 7);
        ASSERT_TRUE(p.saveNow());
        expectNoLog();
        PreferenceStore again(path_);
        expectNoLog();
        EXPECT_EQ(again.getInt("after"), 7);
    }

    std::string dir_;
    std::string path_;
};

// ---- values

TEST_F(PrefsTest, ValuesSurviveANewInstance) {
    PreferenceStore p(path_);
    expectOneLine("prefs: no save file at " + path_);  // first start: information, not a warning
    p.setInt("zero", 0);
    p.setInt("neg", -1);
    p.setInt("min", INT_MIN);
    p.setInt("max", INT_MAX);
    p.setString("empty", "");
    p.setString("quotes", "say \"hi\"\\ \n\t\x01 end");
    p.setString("unicode", "caf\xc3\xa9 \xe2\x9c\x93");
    p.setString("long", std::string(100000, 'x'));
    p.setString("", "empty key");
    p.setInt("with space/and:colon", 3);
    p.setInt("overwritten", 1);
    p.setString("overwritten", "now a string");
    p.setInt("gone", 5);
    p.deleteKey("gone");
    ASSERT_TRUE(p.saveNow());
    expectNoLog();

    PreferenceStore q(path_);
    expectNoLog();
    EXPECT_EQ(q.values(), p.values());
    EXPECT_FALSE(q.hasKey("gone"));
    EXPECT_EQ(q.getString("overwritten"), "now a string");
}

TEST_F(PrefsTest, WrongKindOrMissingReadsTheDefault) {
    PreferenceStore p;
    p.setInt("n", 5);
    p.setString("s", "text");
    p.setString("digits", "12");  // a string of digits is still not an int

    EXPECT_EQ(p.getInt("n", 9), 5);
    EXPECT_EQ(p.getString("n", "def"), "def");
    EXPECT_EQ(p.getString("s", "def"), "text");
    EXPECT_EQ(p.getInt("s", 9), 9);
    EXPECT_EQ(p.getInt("digits", 9), 9);
    EXPECT_EQ(p.getInt("missing", 9), 9);
    EXPECT_EQ(p.getString("missing", "def"), "def");
    EXPECT_EQ(p.getInt("missing"), 0);
    EXPECT_EQ(p.getString("missing"), "");

    EXPECT_TRUE(p.hasKey("s"));
    EXPECT_FALSE(p.hasKey("missing"));
    p.deleteKey("s");
    p.deleteKey("missing");  // harmless
    EXPECT_FALSE(p.hasKey("s"));
    EXPECT_TRUE(p.hasKey("n"));
}

TEST_F(PrefsTest, InMemoryStoreWritesNothing) {
    PreferenceStore p;
    expectNoLog();
    p.setInt("a", 1);
    EXPECT_TRUE(p.saveNow());
    p.deleteAll();
    EXPECT_TRUE(p.values().empty());
    expectNoLog();
    EXPECT_TRUE(fs::is_empty(dir_));
}

// ---- the file

TEST_F(PrefsTest, FileIsOneSortedJsonObjectEndingInNewline) {
    PreferenceStore p(path_);
    p.setString("b", "two");
    p.setInt("c", -3);
    p.setInt("a", 1);
    ASSERT_TRUE(p.saveNow());

    const std::string text = testfiles::read(path_);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const auto a = text.find("\"a\""), b = text.find("\"b\""), c = text.find("\"c\"");
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);

    nlohmann::json doc = nlohmann::json::parse(text);
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc.size(), 3u);
    EXPECT_TRUE(doc["a"].is_number_integer());
    EXPECT_TRUE(doc["c"].is_number_integer());
    EXPECT_EQ(doc["c"].get<int>(), -3);
    EXPECT_TRUE(doc["b"].is_string());
    EXPECT_EQ(tempFilesIn(dir_), std::vector<std::string>{});
}

TEST_F(PrefsTest, ReadsHandWrittenFiles) {
    // Whatever another writer might produce that is still a flat object of
    // int32s and strings: spacing, escapes, the int32 limits, a repeated key
    // (kept with its last value, and said once however often it repeats).
    testfiles::write(path_,
              " \n{ \"lo\" : -2147483648,\n\t\"hi\":2147483647, \"u\": \"\\u00e9\\n\", \"dup\": 1, \"dup\": 3, \"dup\": 2 }\n\n");
    PreferenceStore p(path_);
    expectOneWarning("holds \"dup\" more than once; the last value of each is kept");
    EXPECT_EQ(p.getInt("lo"), INT_MIN);
    EXPECT_EQ(p.getInt("hi"), INT_MAX);
    EXPECT_EQ(p.getString("u"), "\xc3\xa9\n");
    EXPECT_EQ(p.getInt("dup"), 2);

    testfiles::write(path_, "{}");
    PreferenceStore empty(path_);
    expectNoLog();
    EXPECT_TRUE(empty.values().empty());
}

TEST_F(PrefsTest, FileOfExactlyTheSizeLimitLoads) {
    const std::string head = "{\"k\":\"", tail = "\"}\n";
    testfiles::write(path_, head + std::string(PreferenceStore::kMaxFileBytes - head.size() - tail.size(), 'x') + tail);
    ASSERT_EQ(fs::file_size(path_), PreferenceStore::kMaxFileBytes);
    PreferenceStore p(path_);
    expectNoLog();
    EXPECT_EQ(p.getString("k").size(), PreferenceStore::kMaxFileBytes - head.size() - tail.size());
}

// ---- bad files

// A first start is no fault: said as information, not as a warning.
TEST_F(PrefsTest, MissingFileIsSaidAndStartsEmpty) {
    PreferenceStore p(path_);
    expectOneLine(path_);
    EXPECT_TRUE(p.values().empty());
    EXPECT_FALSE(fs::exists(path_ + ".corrupt"));
    EXPECT_TRUE(fs::is_empty(dir_));  // loading alone writes nothing
    expectSaveWorks();
}

TEST_F(PrefsTest, BadFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string huge = "{\"k\":\"" + std::string(PreferenceStore::kMaxFileBytes, 'x') + "\"}\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"only whitespace", " \n\t\n"},
        {"truncated", "{\"counter\": 12, \"placeFlag\": \"1,1,"},
        {"cut after a value", "{\"counter\": 12,"},
        {"not JSON", "counter=12\n"},
        {"binary", std::string("\x00\xff\x13{", 4)},
        {"trailing junk", "{\"a\":1} x"},
        {"two objects", "{\"a\":1}{\"b\":2}"},
        {"array", "[1, 2]"},
        {"object inside array", "[{\"a\":1}]"},
        {"bare string", "\"abc\""},
        {"bare number", "7"},
        {"null document", "null"},
        {"invalid UTF-8 in a string", "{\"a\":\"\xff\xfe\"}"},
        {"unpaired surrogate escape", "{\"a\":\"\\ud800\"}"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
        {"larger than the limit", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An older .corrupt gives way to the newest bad file.
        testfiles::write(path_ + ".corrupt", "older bad file");
        testfiles::write(path_, c.bytes);

        PreferenceStore p(path_);
        expectOneWarning(path_);
        EXPECT_TRUE(p.values().empty());
        EXPECT_FALSE(fs::exists(path_));
        EXPECT_TRUE(testfiles::read(path_ + ".corrupt") == c.bytes);  // not EXPECT_EQ: the huge case would flood the output
        expectSaveWorks();
        fs::remove(path_);
    }
}

// One odd value costs only its own key: the file stays, every good key is kept.
TEST_F(PrefsTest, KeyOfTheWrongKindReadsAsItsDefaultAndTheRestIsKept) {
    const struct {
        const char* name;
        std::string value;
    } cases[] = {
        {"float", "1.5"},
        {"float with no fraction", "2.0"},
        {"exponent", "1e2"},
        {"bool", "true"},
        {"null", "null"},
        {"nested object", "{\"b\":1}"},
        {"nested array", "[1, {\"c\": [2]}]"},
        {"above int32", "2147483648"},
        {"below int32", "-2147483649"},
        {"above int64", "99999999999999999999999"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text =
            "{\"boxitem0\": 3, \"boxitem1\": " + c.value + ", \"placeFlag\": \"1,0,\", \"currentPlace\": 7}";
        testfiles::write(path_, text);
        PreferenceStore p(path_);
        expectOneWarning("\"boxitem1\"");
        EXPECT_EQ(p.getInt("boxitem1", -1), -1);
        EXPECT_FALSE(p.hasKey("boxitem1"));
        EXPECT_EQ(p.getInt("boxitem0", -1), 3);
        EXPECT_EQ(p.getInt("currentPlace", 0), 7);
        EXPECT_EQ(p.getString("placeFlag"), "1,0,");
        EXPECT_EQ(testfiles::read(path_), text);  // nothing moved aside or rewritten
        EXPECT_FALSE(fs::exists(path_ + ".corrupt"));
    }
    // A later odd value of a repeated key wins over the good one before it; each odd key warns once.
    testfiles::write(path_, "{\"a\": 1, \"a\": false, \"b\": null, \"c\": \"s\"}");
    PreferenceStore p(path_);
    std::vector<std::string> log = eng::takeCapturedLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[0].find("\"a\""), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("\"b\""), std::string::npos) << log[1];
    EXPECT_NE(log[2].find("holds \"a\" more than once"), std::string::npos) << log[2];
    EXPECT_EQ(p.getInt("a", -1), -1);
    EXPECT_EQ(p.getString("c"), "s");
}

// What stands at a path, to see that nothing was replaced or moved.
std::string describe(const std::string& path) {
    std::error_code ec;
    fs::file_status st = fs::symlink_status(path, ec);
    if (ec || !fs::exists(st)) return "nothing";
    if (fs::is_symlink(st)) return "link to " + fs::read_symlink(path, ec).string();
    if (fs::is_directory(st)) return "folder";
    if (fs::is_fifo(st)) return "fifo";
    if (fs::is_character_file(st)) return "device";
    return "file: " + testfiles::read(path);
}

// Only a regular file at the save path is read, moved aside or replaced.
// Anything else stays as it is: one warning, and the game plays on unsaved.
TEST_F(PrefsTest, NothingButARegularFileAtTheSavePathIsTouched) {
    const std::string outside = dir_ + "/outside.json";
    const struct {
        const char* name;
        void (*make)(const std::string& path, const std::string& outside);
        const char* kind;
    } cases[] = {
        {"folder", [](const std::string& p, const std::string&) {
             fs::create_directory(p);
             testfiles::write(p + "/inside", "x");
         }, "a folder"},
        {"link to a save file", [](const std::string& p, const std::string& o) {
             testfiles::write(o, "{\"currentPlace\": 4}");
             fs::create_symlink(o, p);
         }, "a symbolic link"},
        {"dangling link", [](const std::string& p, const std::string& o) { fs::create_symlink(o + ".none", p); },
         "a symbolic link"},
        {"link to a device", [](const std::string& p, const std::string&) { fs::create_symlink("/dev/null", p); },
         "a symbolic link"},
        {"fifo", [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(path_, ec);
        fs::remove(outside, ec);
        c.make(path_, outside);
        const std::string before = describe(path_), outsideBefore = describe(outside);

        PreferenceStore p(path_);
        expectOneWarning(path_ + " is " + c.kind + ", not a regular file");
        EXPECT_TRUE(p.values().empty());
        EXPECT_FALSE(p.saving());
        p.setInt("currentPlace", 9);
        EXPECT_FALSE(p.saveNow());
        p.deleteAll();
        expectNoLog();  // one warning in all
        EXPECT_EQ(describe(path_), before);
        EXPECT_EQ(describe(outside), outsideBefore);
        EXPECT_EQ(describe(path_ + ".corrupt"), "nothing");
        EXPECT_EQ(tempFilesIn(dir_), std::vector<std::string>{});
    }
    // A link put there while the game runs is not replaced by the next save.
    std::error_code ec;
    fs::remove_all(path_, ec);
    PreferenceStore p(path_);
    p.setInt("a", 1);
    ASSERT_TRUE(p.saveNow());
    fs::remove(path_);
    testfiles::write(outside, "keep me");
    fs::create_symlink(outside, path_);
    eng::takeCapturedLog();
    p.setInt("a", 2);
    EXPECT_FALSE(p.saveNow());
    expectOneWarning("could not save " + path_ + ": it is a symbolic link");
    EXPECT_EQ(describe(path_), "link to " + outside);
    EXPECT_EQ(testfiles::read(outside), "keep me");
}

// A bad file is moved aside over an older .corrupt file, never over anything else.
TEST_F(PrefsTest, BadFileIsNotMovedOverAFolder) {
    testfiles::write(path_, "not json");
    fs::create_directory(path_ + ".corrupt");
    PreferenceStore p(path_);
    expectOneWarning("a folder is there");
    EXPECT_TRUE(fs::is_directory(path_ + ".corrupt"));
    expectSaveWorks();
}

// A file the game may not read is no sign of a broken save: it stays as it is,
// untouched, and the game plays on without saving (and says so), rather than
// moving the player's progress aside and writing a fresh game over it.
TEST_F(PrefsTest, UnreadableFileIsLeftAsItIs) {
    const std::string text = "{\"currentPlace\":4}";
    auto expectLeftAlone = [&](PreferenceStore& p) {
        EXPECT_TRUE(p.values().empty());
        EXPECT_FALSE(p.saving());
        EXPECT_TRUE(p.losingProgress());
        p.setInt("currentPlace", 9);
        EXPECT_FALSE(p.saveNow());
        EXPECT_FALSE(p.deleteAll());
        EXPECT_EQ(testfiles::read(path_), text);
        EXPECT_FALSE(fs::exists(path_ + ".corrupt"));
    };
    {
        SCOPED_TRACE("an I/O error while reading");
        testfiles::write(path_, text);
        eng::PrefsSystemCalls real = eng::prefsSystemCalls();
        eng::prefsSystemCalls().read = [](int, void*, size_t) -> ssize_t { return errno = EIO, -1; };
        PreferenceStore p(path_);
        eng::prefsSystemCalls() = real;
        expectOneWarning("could not read the save file " + path_ + " (" + std::strerror(EIO) + "); it is left as it is");
        expectLeftAlone(p);
    }
    testfiles::write(path_, text);
    ::chmod(path_.c_str(), 0);
    if (!std::ifstream(path_).good()) {  // file permissions do not bind root
        SCOPED_TRACE("no permission to read");
        PreferenceStore p(path_);
        expectOneWarning("could not read the save file " + path_);
        ::chmod(path_.c_str(), 0644);
        expectLeftAlone(p);
    }
}

// ---- saving

// Stand-ins for the system calls of a save: a full disk, a failing sync, and
// a record of what was flushed. Restores the real calls when it goes.
struct FakeDisk {
    static inline std::vector<std::string> synced;    // paths flushed, in order
    static inline std::vector<std::string> unlinked;  // paths removed, in order
    static inline int failFolderSync = 0;             // errno for a folder's fsync, 0 none
    static inline int failUnlink = 0;
    eng::PrefsSystemCalls saved = eng::prefsSystemCalls();

    FakeDisk() {
        synced.clear();
        unlinked.clear();
        failFolderSync = failUnlink = 0;
        eng::prefsSystemCalls().fsync = [](int fd) {
            char link[64], target[4096];
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
            ssize_t n = ::readlink(link, target, sizeof target - 1);
            synced.push_back(n > 0 ? std::string(target, size_t(n)) : "?");
            struct stat st {};
            if (failFolderSync && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return errno = failFolderSync, -1;
            return ::fsync(fd);
        };
        eng::prefsSystemCalls().unlink = [](const char* p) {
            unlinked.push_back(p);
            if (failUnlink) return errno = failUnlink, -1;
            return ::unlink(p);
        };
    }
    static void full() {
        eng::prefsSystemCalls().write = [](int, const void*, size_t) -> ssize_t { return errno = ENOSPC, -1; };
    }
    ~FakeDisk() { eng::prefsSystemCalls() = saved; }
};

// Saves asked for between two commits reach the disk as one write; a commit
// with nothing asked for, or nothing changed, writes nothing. A failed commit
// is said, marks progress as being lost until one succeeds, and leaves the
// last good file in place.
TEST_F(PrefsTest, OneCommitWritesEverySaveAskedForSinceTheLast) {
    static int renames;
    renames = 0;
    FakeDisk disk;
    eng::prefsSystemCalls().rename = [](const char* a, const char* b) { return ++renames, std::rename(a, b); };
    PreferenceStore p(path_);
    eng::takeCapturedLog();
    p.setInt("boxitem0", 3);
    p.save();
    p.setString("placeFlag", "0,1,");
    p.save();
    EXPECT_FALSE(fs::exists(path_));  // asked for, not yet made durable
    EXPECT_TRUE(p.commit());
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(PreferenceStore(path_).values(), p.values());

    EXPECT_TRUE(p.commit());  // nothing asked for
    p.setInt("boxitem0", 3);  // the same value again
    p.save();
    EXPECT_TRUE(p.commit());
    p.setInt("unsaved", 1);   // changed, but no save asked for
    EXPECT_TRUE(p.commit());
    EXPECT_EQ(renames, 1);
    EXPECT_FALSE(PreferenceStore(path_).hasKey("unsaved"));
    eng::takeCapturedLog();

    FakeDisk::full();
    p.setInt("boxitem0", 4);
    p.save();
    EXPECT_FALSE(p.commit());
    expectOneWarning("could not save " + path_ + ": " + std::strerror(ENOSPC));
    EXPECT_TRUE(p.losingProgress());
    EXPECT_EQ(PreferenceStore(path_).getInt("boxitem0"), 3);
    eng::takeCapturedLog();
    EXPECT_FALSE(p.commit());  // no new save asked for: no new attempt, no new warning
    expectNoLog();

    eng::prefsSystemCalls().write = disk.saved.write;
    p.save();  // the next step writes everything, the failed change too
    EXPECT_TRUE(p.commit());
    EXPECT_FALSE(p.losingProgress());
    EXPECT_EQ(PreferenceStore(path_).getInt("boxitem0"), 4);
    EXPECT_TRUE(PreferenceStore(path_).hasKey("unsaved"));
}

// Keys the game does not use are dropped on its word, with one warning, so a
// file stuffed with them shrinks instead of growing past what a start accepts;
// and no save ever writes a file that the next start would refuse.
TEST_F(PrefsTest, UnusedKeysAreDroppedAndNoSaveOutgrowsTheReader) {
    std::string text = "{\"keep\": 1";
    for (int i = 0; i < 20; ++i) text += ",\"junk" + std::to_string(i) + "\": \"" + std::string(40000, 'x') + "\"";
    testfiles::write(path_, text + "}");
    PreferenceStore p(path_);
    eng::takeCapturedLog();
    EXPECT_TRUE(p.dropKeysExcept([](const std::string& k) { return k == "keep"; }, "game"));
    expectOneWarning("game: the save held 20 key(s) the game does not use (\"junk0\", \"junk1\"");
    EXPECT_FALSE(p.dropKeysExcept([](const std::string& k) { return k == "keep"; }, "game"));
    expectNoLog();
    EXPECT_EQ(p.values().size(), 1u);
    p.save();
    ASSERT_TRUE(p.commit());
    EXPECT_LT(fs::file_size(path_), 100u);

    p.setString("big", std::string(PreferenceStore::kMaxFileBytes, 'y'));
    p.save();
    EXPECT_FALSE(p.commit());
    expectOneWarning("the contents would be larger than");
    EXPECT_TRUE(p.losingProgress());
    EXPECT_EQ(PreferenceStore(path_).getInt("keep"), 1);  // the last save stays readable
}

// A wipe removes the file: it works on a full disk, where writing an empty
// save would fail and leave the old game to be resumed on the next start.
TEST_F(PrefsTest, WipeRemovesTheFileAlsoOnAFullDisk) {
    {
        PreferenceStore p(path_);
        p.setInt("currentPlace", 3);
        p.setString("placeFlag", "1,0,");
        ASSERT_TRUE(p.saveNow());
        FakeDisk disk;
        disk.full();
        p.setInt("c", 3);  // never saved on its own
        eng::takeCapturedLog();
        EXPECT_TRUE(p.deleteAll());
        expectNoLog();
        EXPECT_TRUE(p.values().empty());
        EXPECT_FALSE(fs::exists(path_));
        EXPECT_EQ(FakeDisk::synced, std::vector<std::string>{dir_});  // the removal is flushed
        EXPECT_TRUE(p.deleteAll());  // nothing left to remove: still fine
        expectNoLog();
    }
    PreferenceStore q(path_);
    expectOneLine("no save file");
    EXPECT_TRUE(q.values().empty());
    EXPECT_TRUE(fs::is_empty(dir_));
    expectSaveWorks();
}

TEST_F(PrefsTest, WipeThatFailsSaysSo) {
    PreferenceStore p(path_);
    p.setInt("currentPlace", 3);
    ASSERT_TRUE(p.saveNow());
    FakeDisk disk;
    FakeDisk::failUnlink = EROFS;
    eng::takeCapturedLog();
    EXPECT_FALSE(p.deleteAll());
    expectOneWarning("could not wipe " + path_ + ": " + std::strerror(EROFS));
    EXPECT_TRUE(p.values().empty());

    // Removed, but the folder would not flush: said as such, not as a failure.
    FakeDisk::failUnlink = 0;
    FakeDisk::failFolderSync = EIO;
    EXPECT_TRUE(p.deleteAll());
    expectOneWarning("wiped " + path_ + ", but could not flush its folder");
    EXPECT_FALSE(fs::exists(path_));
}

// The new file is in place once the rename is done: a folder that will not
// flush afterwards is said as such, and the save counts as made.
TEST_F(PrefsTest, FolderThatWillNotFlushAfterTheRenameIsNoFailedSave) {
    PreferenceStore p(path_);
    FakeDisk disk;
    FakeDisk::failFolderSync = EIO;
    eng::takeCapturedLog();
    p.setInt("a", 5);
    EXPECT_TRUE(p.saveNow());
    std::vector<std::string> log = eng::takeCapturedLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("saved " + path_ + ", but could not flush its folder"), std::string::npos) << log[0];
    EXPECT_EQ(log[0].find("could not save"), std::string::npos) << log[0];
    EXPECT_EQ(PreferenceStore(path_).getInt("a"), 5);
}

TEST_F(PrefsTest, SaveCreatesMissingFoldersAndFlushesThem) {
    const std::string deep = dir_ + "/a/b/c/prefs.json";
    PreferenceStore p(deep);
    eng::takeCapturedLog();
    FakeDisk disk;
    p.setInt("a", 1);
    ASSERT_TRUE(p.saveNow());
    expectNoLog();
    EXPECT_EQ(PreferenceStore(deep).getInt("a"), 1);
    // Each new folder's name is flushed into its parent, then the file and its folder.
    const std::vector<std::string> expected = {dir_, dir_ + "/a", dir_ + "/a/b",
                                               dir_ + "/a/b/c/prefs.json.tmp." + std::to_string(::getpid()),
                                               dir_ + "/a/b/c"};
    EXPECT_EQ(FakeDisk::synced, expected);
}

// A known key asked for as the other kind (a hand-edited "currentPlace": "3")
// reads as its default with one warning naming it; keys the reader already
// reported as odd do not warn again.
TEST_F(PrefsTest, KeyReadAsTheOtherKindWarnsOnce) {
    testfiles::write(path_, "{\"currentPlace\": \"3\", \"placeFlag\": 5, \"boxitem0\": 1.5, \"boxitem1\": 2}");
    PreferenceStore p(path_);
    expectOneWarning("\"boxitem0\"");
    EXPECT_EQ(p.getInt("currentPlace", 0), 0);
    expectOneWarning("\"currentPlace\" in " + path_ + " holds a string, not an integer");
    EXPECT_EQ(p.getInt("currentPlace", 0), 0);
    EXPECT_EQ(p.getString("placeFlag", "def"), "def");
    expectOneWarning("\"placeFlag\" in " + path_ + " holds an integer, not a string");
    EXPECT_EQ(p.getString("placeFlag", "def"), "def");
    EXPECT_EQ(p.getInt("boxitem0", -1), -1);
    EXPECT_EQ(p.getInt("boxitem1", -1), 2);
    expectNoLog();
    EXPECT_TRUE(fs::exists(path_));
}

TEST_F(PrefsTest, FailedSaveWarnsOnceAndReturnsFalse) {
    struct Case {
        const char* name;
        std::string path;
        void (*block)(const std::string& dir, const std::string& path);
    };
    const Case cases[] = {
        {"folder is a file", dir_ + "/blocker/prefs.json",
         [](const std::string& dir, const std::string&) { testfiles::write(dir + "/blocker", "not a folder"); }},
        {"save path is a folder", dir_ + "/asdir/prefs.json",
         [](const std::string&, const std::string& path) { fs::create_directories(path + "/x"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceStore p(c.path);  // before blocking, so loading has nothing to move aside
        eng::takeCapturedLog();
        c.block(dir_, c.path);
        p.setInt("a", 1);
        EXPECT_FALSE(p.saveNow());
        expectOneWarning("prefs: could not save " + c.path + ": ");
        EXPECT_EQ(p.getInt("a"), 1);  // memory is untouched
        const std::string folder = fs::path(c.path).parent_path().string();
        if (fs::is_directory(folder)) {
            EXPECT_EQ(tempFilesIn(folder), std::vector<std::string>{});
        }
    }
}

TEST_F(PrefsTest, FailedSaveKeepsTheOldFile) {
    PreferenceStore p(path_);
    p.setInt("a", 1);
    ASSERT_TRUE(p.saveNow());
    const std::string before = testfiles::read(path_);
    // A folder where this process puts its temp file makes the write fail
    // even for a user that ignores permissions.
    fs::create_directory(path_ + ".tmp." + std::to_string(::getpid()));
    eng::takeCapturedLog();
    p.setInt("a", 2);
    EXPECT_FALSE(p.saveNow());
    expectOneWarning("prefs: could not save " + path_ + ": ");
    EXPECT_EQ(testfiles::read(path_), before);
    EXPECT_EQ(PreferenceStore(path_).getInt("a"), 1);
}

// The temporary file of a failed save goes through the same calls as the
// rest of the save, so a test's disk sees its removal too.
TEST_F(PrefsTest, FailedSaveRemovesItsTemporaryFile) {
    PreferenceStore p(path_);
    FakeDisk disk;
    FakeDisk::full();
    eng::takeCapturedLog();
    p.setInt("a", 1);
    EXPECT_FALSE(p.saveNow());
    expectOneWarning("prefs: could not save " + path_ + ": " + std::strerror(ENOSPC));
    EXPECT_EQ(FakeDisk::unlinked, std::vector<std::string>{path_ + ".tmp." + std::to_string(::getpid())});
    EXPECT_EQ(tempFilesIn(dir_), std::vector<std::string>{});
}

TEST_F(PrefsTest, SaveIntoReadOnlyFolderFails) {
    PreferenceStore p(path_);
    p.setInt("a", 1);
    ASSERT_TRUE(p.saveNow());
    ::chmod(dir_.c_str(), 0555);
    if (::access(dir_.c_str(), W_OK) == 0) GTEST_SKIP() << "folder permissions do not apply to this user";
    eng::takeCapturedLog();
    p.setInt("a", 2);
    EXPECT_FALSE(p.saveNow());
    expectOneWarning("prefs: could not save " + path_ + ": ");
    EXPECT_EQ(PreferenceStore(path_).getInt("a"), 1);
}

// A folder (or link) that stands at the save path for a while stops saving
// only while it is there: the next commit after it is gone writes the whole
// state. A file this store never read that appears there is left alone.
TEST_F(PrefsTest, SomethingBrieflyAtTheSavePathStopsSavingOnlyWhileItIsThere) {
    {
        SCOPED_TRACE("during play");
        PreferenceStore p(path_);
        p.setInt("a", 1);
        ASSERT_TRUE(p.saveNow());
        fs::remove(path_);
        fs::create_directory(path_);
        eng::takeCapturedLog();
        p.setInt("a", 2);
        EXPECT_FALSE(p.saveNow());
        expectOneWarning("could not save " + path_ + ": it is a folder");
        EXPECT_TRUE(p.losingProgress());
        p.setInt("a", 3);
        EXPECT_FALSE(p.saveNow());  // still there: no new warning
        expectNoLog();
        fs::remove(path_);
        p.setInt("b", 4);
        EXPECT_TRUE(p.saveNow());
        expectOneLine("saving resumes");
        EXPECT_FALSE(p.losingProgress());
        EXPECT_TRUE(p.saving());
        PreferenceStore again(path_);
        EXPECT_EQ(again.getInt("a"), 3);
        EXPECT_EQ(again.getInt("b"), 4);
        // A step undone while blocked: the file is written though the state is the last one saved.
        fs::remove(path_);
        fs::create_directory(path_);
        p.setInt("a", 4);
        EXPECT_FALSE(p.saveNow());
        fs::remove(path_);
        p.setInt("a", 3);
        EXPECT_TRUE(p.saveNow());
        EXPECT_EQ(PreferenceStore(path_).getInt("a"), 3);
        fs::remove(path_);
    }
    {
        SCOPED_TRACE("at the start; then a wipe");
        eng::takeCapturedLog();
        fs::create_directory(path_);
        PreferenceStore p(path_);
        expectOneWarning("is a folder, not a regular file");
        fs::remove(path_);
        p.setInt("a", 5);
        EXPECT_TRUE(p.saveNow());
        EXPECT_EQ(PreferenceStore(path_).getInt("a"), 5);
        fs::remove(path_);
        fs::create_directory(path_);
        p.setInt("a", 6);
        EXPECT_FALSE(p.saveNow());
        fs::remove(path_);
        testfiles::write(path_, "{\"a\": 9}");  // its own file back, changed by hand: known, so replaced
        eng::takeCapturedLog();
        EXPECT_TRUE(p.deleteAll());
        EXPECT_FALSE(fs::exists(path_));
    }
    {
        SCOPED_TRACE("a file this store never read");
        fs::create_directory(path_);
        PreferenceStore p(path_);
        fs::remove(path_);
        testfiles::write(path_, "{\"someone\": 1}");
        eng::takeCapturedLog();
        p.setInt("a", 6);
        EXPECT_FALSE(p.saveNow());
        expectOneWarning("a save file this game has not read is now at " + path_);
        EXPECT_FALSE(p.saveNow());
        expectNoLog();
        EXPECT_EQ(testfiles::read(path_), "{\"someone\": 1}");
        EXPECT_TRUE(p.losingProgress());
    }
}

// A save killed between its temporary file and the rename leaves
// "<file>.tmp.<pid>"; the next start removes those of processes that are gone,
// and nothing else.
TEST_F(PrefsTest, TemporaryFilesOfSavesCutShortAreRemovedAtStart) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // gone now: its pid names a dead save
    const std::string dead = std::to_string(child), live = std::to_string(::getppid());
    const std::vector<std::string> removed = {"prefs.json.tmp." + dead};
    const std::vector<std::string> kept = {"prefs.json.tmp." + live,  // a live process's
                                           "prefs.json.tmp.x1", "prefs.json.tmp.", "prefs.json.tmp.0" + dead,
                                           "other.json.tmp." + dead, "prefs.json.tmp." + dead + ".old"};
    for (const auto& name : removed) testfiles::write(dir_ + "/" + name, "{\"half\":");
    for (const auto& name : kept) testfiles::write(dir_ + "/" + name, "x");
    fs::create_directory(dir_ + "/prefs.json.tmp.1" + dead);  // not a regular file
    for (const char* save : {"", "{\"a\": 1}"}) {
        SCOPED_TRACE(*save ? "a save file" : "no save file");
        if (*save) testfiles::write(path_, save);
        for (const auto& name : removed) testfiles::write(dir_ + "/" + name, "{\"half\":");
        eng::takeCapturedLog();
        PreferenceStore p(path_);
        std::vector<std::string> log = eng::takeCapturedLog();
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log[0].find("removed 1 temporary file(s) of saves cut short (\"prefs.json.tmp." + dead), std::string::npos)
            << log[0];
        for (const auto& name : removed) EXPECT_FALSE(fs::exists(dir_ + "/" + name)) << name;
        for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir_ + "/" + name)) << name;
        EXPECT_TRUE(fs::is_directory(dir_ + "/prefs.json.tmp.1" + dead));
        if (*save) {
            EXPECT_EQ(p.getInt("a"), 1);
        }
    }
    // A save file the store may not use is no reason to tidy its folder.
    fs::remove(path_);
    fs::create_directory(path_);
    testfiles::write(dir_ + "/prefs.json.tmp." + dead, "x");
    PreferenceStore blocked(path_);
    EXPECT_TRUE(fs::exists(dir_ + "/prefs.json.tmp." + dead));
}

// Keys kept for another version go first, the largest first, when the file
// would outgrow what a start accepts; the game's own keys are never shed.
TEST_F(PrefsTest, SpareKeysGiveWayWhenTheFileWouldBeTooLarge) {
    const size_t third = PreferenceStore::kMaxFileBytes / 3;
    PreferenceStore p(path_);
    p.setSpareKeys([](const std::string& k) { return k.rfind("newer.", 0) == 0; });
    p.setString("newer.big", std::string(third + 1000, 'b'));
    p.setString("newer.mid", std::string(third, 'm'));
    p.setString("newer.small", "s");
    p.setString("own", std::string(third, 'o'));
    eng::takeCapturedLog();
    ASSERT_TRUE(p.saveNow());
    expectOneWarning("1 key(s) kept for another version of the game are dropped (\"newer.big\")");
    PreferenceStore again(path_);
    EXPECT_FALSE(again.hasKey("newer.big"));
    EXPECT_TRUE(again.hasKey("newer.mid"));
    EXPECT_EQ(again.getString("newer.small"), "s");
    EXPECT_EQ(again.getString("own").size(), third);
    // With no spare key left to drop, an oversized file is still refused.
    p.setString("own2", std::string(2 * third, 'o'));
    p.setString("newer.mid", "");
    EXPECT_FALSE(p.saveNow());
    EXPECT_TRUE(p.losingProgress());
}

// ---- one copy per save

TEST_F(PrefsTest, OneLockPerSaveAndAKilledHolderNeverBlocks) {
    const std::string save = dir_ + "/deep/save.json";  // the folder is made for the lock
    {
        eng::SaveLock first(save);
        ASSERT_EQ(first.state(), eng::SaveLock::State::Held) << first.why();
        eng::SaveLock second(save);
        EXPECT_EQ(second.state(), eng::SaveLock::State::Elsewhere);
        eng::SaveLock other(dir_ + "/deep/other.json");  // another save: its own lock
        EXPECT_EQ(other.state(), eng::SaveLock::State::Held);
    }
    EXPECT_EQ(eng::SaveLock(save).state(), eng::SaveLock::State::Held) << "let go with its holder";

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        eng::SaveLock held(save);
        char c = held.state() == eng::SaveLock::State::Held ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        for (;;) ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(c, 'y');
    EXPECT_EQ(eng::SaveLock(save).state(), eng::SaveLock::State::Elsewhere);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(eng::SaveLock(save).state(), eng::SaveLock::State::Held) << "a killed copy's lock is gone with it";

    // No lock to be had: said why, and the game plays on.
    fs::create_directory(dir_ + "/dirlock.json.lock");
    eng::SaveLock folder(dir_ + "/dirlock.json");
    EXPECT_EQ(folder.state(), eng::SaveLock::State::Unlocked);
    EXPECT_NE(folder.why().find(dir_ + "/dirlock.json.lock"), std::string::npos) << folder.why();
    testfiles::write(dir_ + "/target", "keep");
    fs::create_symlink(dir_ + "/target", dir_ + "/linked.json.lock");
    EXPECT_EQ(eng::SaveLock(dir_ + "/linked.json").state(), eng::SaveLock::State::Unlocked);
    EXPECT_EQ(testfiles::read(dir_ + "/target"), "keep");
}

// A store told that another copy holds its save writes nothing from then on.
TEST_F(PrefsTest, StoreHeldElsewhereWritesNothing) {
    testfiles::write(path_, "{\"a\": 1}");
    PreferenceStore p(path_);
    p.setHeldElsewhere();
    EXPECT_FALSE(p.saving());
    EXPECT_TRUE(p.losingProgress());
    p.setInt("a", 2);
    EXPECT_FALSE(p.saveNow());
    p.deleteAll();
    EXPECT_EQ(testfiles::read(path_), "{\"a\": 1}");
    EXPECT_EQ(tempFilesIn(dir_), std::vector<std::string>{});
}

// ---- crash safety

TEST_F(PrefsTest, KilledWriterLeavesOneWholeState) {
    const std::string path = dir_ + "/crash/prefs.json";  // the writer makes the folder
    const char* bin = PREFS_CRASH_BIN;
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayMs(5, 60);

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::error_code ec;
        fs::remove_all(dir_ + "/crash", ec);

        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::execl(bin, bin, path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Let it get through its first save, then kill it somewhere in the loop.
        int status = 0;
        bool exited = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!fs::exists(path) && std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!exited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer " << bin << " ended by itself, status " << status;

        eng::takeCapturedLog();
        const bool leftTemporary = !tempFilesIn(dir_ + "/crash").empty();
        PreferenceStore p(path);
        // The temporary file of a save cut short is removed, said as information.
        if (leftTemporary)
            expectOneLine("temporary file(s) of saves cut short");
        else
            expectNoLog();
        EXPECT_EQ(tempFilesIn(dir_ + "/crash"), std::vector<std::string>{});
        const int i = p.getInt("counter", 0);
        ASSERT_GE(i, 1);
        EXPECT_EQ(p.getString("placeFlag"), placeFlagFor(i));
        EXPECT_EQ(p.getInt("boxitem0", -1), i % 13);
        EXPECT_EQ(p.values().size(), 3u);

        // A temp file the writer left behind must not get in the way.
        p.setInt("after", round);
        EXPECT_TRUE(p.saveNow());
        expectNoLog();
        PreferenceStore again(path);
        EXPECT_EQ(again.getInt("after", -1), round);
        EXPECT_EQ(again.getInt("counter"), i);
    }
}

// ---- global accessor

TEST_F(PrefsTest, GlobalAccessorReturnsTheInstalledStore) {
    PreferenceStore p;
    eng::setPrefs(&p);
    EXPECT_EQ(&eng::prefs(), &p);
    eng::setPrefs(nullptr);
    EXPECT_DEATH((void)eng::prefs(), "no preference store");
}

}  // namespace
