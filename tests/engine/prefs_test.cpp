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
#include <climits>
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

namespace fs = std::filesystem;

namespace {

using eng::PreferenceStore;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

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
    static void expectNoLog() {
        std::vector<std::string> log = eng::takeCapturedLog();
        EXPECT_TRUE(log.empty()) << log.front();
    }
    // A store must be usable after any bad start: a save lands and reads back.
    void expectSaveWorks() {
        PreferenceStore p(path_);
        eng::takeCapturedLog();
        p.setInt("after", 7);
        ASSERT_TRUE(p.save());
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
    expectOneWarning(path_);  // first start: no file yet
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
    ASSERT_TRUE(p.save());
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
    EXPECT_TRUE(p.save());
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
    ASSERT_TRUE(p.save());

    const std::string text = readFile(path_);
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
    // int32s and strings: spacing, escapes, the int32 limits, a repeated key.
    writeFile(path_,
              " \n{ \"lo\" : -2147483648,\n\t\"hi\":2147483647, \"u\": \"\\u00e9\\n\", \"dup\": 1, \"dup\": 2 }\n\n");
    PreferenceStore p(path_);
    expectNoLog();
    EXPECT_EQ(p.getInt("lo"), INT_MIN);
    EXPECT_EQ(p.getInt("hi"), INT_MAX);
    EXPECT_EQ(p.getString("u"), "\xc3\xa9\n");
    EXPECT_EQ(p.getInt("dup"), 2);

    writeFile(path_, "{}");
    PreferenceStore empty(path_);
    expectNoLog();
    EXPECT_TRUE(empty.values().empty());
}

TEST_F(PrefsTest, FileOfExactlyTheSizeLimitLoads) {
    const std::string head = "{\"k\":\"", tail = "\"}\n";
    writeFile(path_, head + std::string(PreferenceStore::kMaxFileBytes - head.size() - tail.size(), 'x') + tail);
    ASSERT_EQ(fs::file_size(path_), PreferenceStore::kMaxFileBytes);
    PreferenceStore p(path_);
    expectNoLog();
    EXPECT_EQ(p.getString("k").size(), PreferenceStore::kMaxFileBytes - head.size() - tail.size());
}

// ---- bad files

TEST_F(PrefsTest, MissingFileWarnsAndStartsEmpty) {
    PreferenceStore p(path_);
    expectOneWarning(path_);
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
        writeFile(path_ + ".corrupt", "older bad file");
        writeFile(path_, c.bytes);

        PreferenceStore p(path_);
        expectOneWarning(path_);
        EXPECT_TRUE(p.values().empty());
        EXPECT_FALSE(fs::exists(path_));
        EXPECT_TRUE(readFile(path_ + ".corrupt") == c.bytes);  // not EXPECT_EQ: the huge case would flood the output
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
        writeFile(path_, text);
        PreferenceStore p(path_);
        expectOneWarning("\"boxitem1\"");
        EXPECT_EQ(p.getInt("boxitem1", -1), -1);
        EXPECT_FALSE(p.hasKey("boxitem1"));
        EXPECT_EQ(p.getInt("boxitem0", -1), 3);
        EXPECT_EQ(p.getInt("currentPlace", 0), 7);
        EXPECT_EQ(p.getString("placeFlag"), "1,0,");
        EXPECT_EQ(readFile(path_), text);  // nothing moved aside or rewritten
        EXPECT_FALSE(fs::exists(path_ + ".corrupt"));
    }
    // A later odd value of a repeated key wins over the good one before it; each odd key warns once.
    writeFile(path_, "{\"a\": 1, \"a\": false, \"b\": null, \"c\": \"s\"}");
    PreferenceStore p(path_);
    std::vector<std::string> log = eng::takeCapturedLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("\"a\""), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("\"b\""), std::string::npos) << log[1];
    EXPECT_EQ(p.getInt("a", -1), -1);
    EXPECT_EQ(p.getString("c"), "s");
}

TEST_F(PrefsTest, FolderAtTheSavePathIsMovedAside) {
    fs::create_directory(path_);
    writeFile(path_ + "/inside", "x");
    PreferenceStore p(path_);
    expectOneWarning(path_);
    EXPECT_TRUE(p.values().empty());
    EXPECT_TRUE(fs::exists(path_ + ".corrupt/inside"));
    expectSaveWorks();
}

TEST_F(PrefsTest, UnreadableFileIsKeptAside) {
    writeFile(path_, "{\"a\":1}");
    ::chmod(path_.c_str(), 0);
    if (std::ifstream(path_).good()) GTEST_SKIP() << "file permissions do not apply to this user";
    PreferenceStore p(path_);
    expectOneWarning(path_);
    EXPECT_TRUE(p.values().empty());
    EXPECT_TRUE(fs::exists(path_ + ".corrupt"));
    expectSaveWorks();
}

// ---- saving

TEST_F(PrefsTest, DeleteAllPersistsAtOnce) {
    {
        PreferenceStore p(path_);
        p.setInt("a", 1);
        p.setString("b", "x");
        ASSERT_TRUE(p.save());
        p.setInt("c", 3);  // never saved on its own
        eng::takeCapturedLog();
        p.deleteAll();
        expectNoLog();
        EXPECT_TRUE(p.values().empty());
    }
    PreferenceStore q(path_);
    expectNoLog();  // the file is there and valid, just empty
    EXPECT_TRUE(q.values().empty());
}

TEST_F(PrefsTest, SaveCreatesMissingFolders) {
    const std::string deep = dir_ + "/a/b/c/prefs.json";
    PreferenceStore p(deep);
    eng::takeCapturedLog();
    p.setInt("a", 1);
    ASSERT_TRUE(p.save());
    expectNoLog();
    EXPECT_EQ(PreferenceStore(deep).getInt("a"), 1);
}

TEST_F(PrefsTest, FailedSaveWarnsOnceAndReturnsFalse) {
    struct Case {
        const char* name;
        std::string path;
        void (*block)(const std::string& dir, const std::string& path);
    };
    const Case cases[] = {
        {"folder is a file", dir_ + "/blocker/prefs.json",
         [](const std::string& dir, const std::string&) { writeFile(dir + "/blocker", "not a folder"); }},
        {"save path is a folder", dir_ + "/asdir/prefs.json",
         [](const std::string&, const std::string& path) { fs::create_directories(path + "/x"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceStore p(c.path);  // before blocking, so loading has nothing to move aside
        eng::takeCapturedLog();
        c.block(dir_, c.path);
        p.setInt("a", 1);
        EXPECT_FALSE(p.save());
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
    ASSERT_TRUE(p.save());
    const std::string before = readFile(path_);
    // A folder where this process puts its temp file makes the write fail
    // even for a user that ignores permissions.
    fs::create_directory(path_ + ".tmp." + std::to_string(::getpid()));
    eng::takeCapturedLog();
    p.setInt("a", 2);
    EXPECT_FALSE(p.save());
    expectOneWarning("prefs: could not save " + path_ + ": ");
    EXPECT_EQ(readFile(path_), before);
    EXPECT_EQ(PreferenceStore(path_).getInt("a"), 1);
}

TEST_F(PrefsTest, SaveIntoReadOnlyFolderFails) {
    PreferenceStore p(path_);
    p.setInt("a", 1);
    ASSERT_TRUE(p.save());
    ::chmod(dir_.c_str(), 0555);
    if (::access(dir_.c_str(), W_OK) == 0) GTEST_SKIP() << "folder permissions do not apply to this user";
    eng::takeCapturedLog();
    p.setInt("a", 2);
    EXPECT_FALSE(p.save());
    expectOneWarning("prefs: could not save " + path_ + ": ");
    EXPECT_EQ(PreferenceStore(path_).getInt("a"), 1);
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
        PreferenceStore p(path);
        expectNoLog();
        const int i = p.getInt("counter", 0);
        ASSERT_GE(i, 1);
        EXPECT_EQ(p.getString("placeFlag"), placeFlagFor(i));
        EXPECT_EQ(p.getInt("boxitem0", -1), i % 13);
        EXPECT_EQ(p.values().size(), 3u);

        // A temp file the writer left behind must not get in the way.
        p.setInt("after", round);
        EXPECT_TRUE(p.save());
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
