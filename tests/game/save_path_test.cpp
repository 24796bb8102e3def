// The real game on odd save files: a known key of the wrong type, a save path
// that is not a regular file, and two copies of the game on one save.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixture.h"
#include "tests/support/files.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Runs the game scene headless with `script`; returns the `state` lines.
std::vector<json> playGame(const std::string& save, const std::string& script, int& status) {
    std::string dir = fixture::tempDir();
    std::ofstream(dir + "/script.txt") << script;
    // The shell splits this command, so single quotes keep paths with spaces whole; stderr is
    // dropped and only stdout is parsed.
    std::string cmd = std::string("'") + ESCAPE_BIN + "' --headless --assets '" + ASSETS_DIR + "' --prefs '" + save +
                      "' --script '" + dir + "/script.txt' --scene gameScene 2>/dev/null";
    std::vector<json> states;
    FILE* p = ::popen(cmd.c_str(), "r");
    // On this early return `status` keeps the caller's -1, so the caller's check for 0 fails.
    if (!p) return states;
    std::string out;
    char buf[4096];
    // Reads until end of output before pclose, since a child blocked on a full pipe would never
    // exit.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int st = ::pclose(p);
    // A run ended by a signal has no exit code and is reported as -1.
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::istringstream lines(out);
    // Lines not starting with "{" are skipped; a broken one that does becomes a discarded json
    // value instead of throwing.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') states.push_back(json::parse(line, nullptr, false));
    return states;
}

// rfind from position 0 matches only at the start, so "warning:" later in a log line does not
// count.
std::vector<std::string> warningsIn(const json& state) {
    std::vector<std::string> out;
    for (const json& l : state["log"])
        if (l.is_string() && l.get<std::string>().rfind("warning:", 0) == 0) out.push_back(l.get<std::string>());
    return out;
}

TEST(SavePath, KnownKeyOfTheWrongTypeWarnsOnceNamingIt) {
    const std::string save = fixture::tempDir() + "/save.json";
    // The place is a string and falls back to 0, while the numeric box entry must survive.
    std::ofstream(save) << R"({"currentPlace": "3", "boxitem0": 2})";
    int status = -1;
    std::vector<json> st = playGame(save, "state\nframes 5\nstate\n", status);
    ASSERT_EQ(status, 0);
    // Must stop the test here, as st[0] and st[1] are indexed below.
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0]["currentPlace"], 0);
    EXPECT_EQ(st[0]["boxes"][0], 2);  // the other keys are kept
    std::vector<std::string> w = warningsIn(st[0]);
    ASSERT_EQ(w.size(), 1u) << testing::PrintToString(w);
    EXPECT_NE(w[0].find("\"currentPlace\""), std::string::npos) << w[0];
    EXPECT_TRUE(warningsIn(st[1]).empty());
}

TEST(SavePath, LinkAtTheSavePathIsLeftAloneAndTheGamePlaysUnsaved) {
    const std::string dir = fixture::tempDir();
    const std::string save = dir + "/save.json", target = dir + "/elsewhere.json";
    // Place 5 differs from the default 0, so reading through the link would show in the first
    // state.
    const std::string content = R"({"currentPlace": 5})";
    std::ofstream(target) << content;
    fs::create_symlink(target, save);
    int status = -1;
    std::vector<json> st = playGame(save, "state\ntap 270 480\nwait 1\nstate\n", status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0]["currentPlace"], 0);  // not read through the link
    std::vector<std::string> w = warningsIn(st[0]);
    ASSERT_EQ(w.size(), 1u) << testing::PrintToString(w);
    EXPECT_NE(w[0].find("not a regular file"), std::string::npos) << w[0];
    EXPECT_TRUE(warningsIn(st[1]).empty());
    // Replacing the link with a new file would fail this check; writing through it would fail the
    // next.
    EXPECT_TRUE(fs::is_symlink(save));
    EXPECT_EQ(testfiles::read(target), content);
}

// A copy of the game driven line by line through its standard input.
class Copy {
public:
    explicit Copy(const std::string& save) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            if (int null = ::open("/dev/null", O_WRONLY); null >= 0) ::dup2(null, 2);
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            ::execl(ESCAPE_BIN, ESCAPE_BIN, "--headless", "--assets", ASSETS_DIR, "--prefs", save.c_str(), "--script",
                    "-", "--scene", "gameScene", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = ::fdopen(out[0], "r");
    }
    ~Copy() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            end();
        }
    }
    json state() {
        send("state");
        char line[1 << 16];
        return out_ && std::fgets(line, sizeof line, out_) ? json::parse(line, nullptr, false) : json();
    }
    void send(const std::string& command) {
        const std::string l = command + "\n";
        ASSERT_EQ(::write(in_, l.data(), l.size()), static_cast<ssize_t>(l.size()));
    }
    void kill() { ::kill(pid_, SIGKILL); }
    int end() {  // the exit status (-1 when killed)
        if (in_ >= 0) ::close(in_);
        in_ = -1;
        int st = 0;
        ::waitpid(pid_, &st, 0);
        pid_ = -1;
        if (out_) std::fclose(out_);
        out_ = nullptr;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    FILE* out_ = nullptr;
};

// The names in a folder with each file's bytes: to see that nothing changed.
std::map<std::string, std::string> folderContents(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = testfiles::read(e.path().string());
    return out;
}

// Runs a second copy on `save` to its end: its exit status, and what it said on stderr.
int secondCopy(const std::string& save, std::string& said) {
    const std::string dir = fixture::tempDir();
    std::ofstream(dir + "/script.txt") << "click MoveBtnRight\nstate\n";
    const std::string cmd = std::string("'") + ESCAPE_BIN + "' --headless --assets '" + ASSETS_DIR + "' --prefs '" +
                            save + "' --script '" + dir + "/script.txt' --scene gameScene 2>&1 >/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    said.clear();
    char buf[4096];
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) said.append(buf, n);
    const int st = p ? ::pclose(p) : -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// One copy of the game per save: a second copy started on it says so, ends
// with status 1 and writes nothing; the first plays on and its progress is
// whole. A copy killed outright never keeps the next from starting.
TEST(SavePath, ASecondCopyOnTheSameSaveIsRefusedAndWritesNothing) {
    const std::string dir = fixture::tempDir();
    const std::string save = dir + "/save.json";
    std::ofstream(save) << R"({"currentPlace": 1})";
    {
        Copy first(save);
        ASSERT_EQ(first.state()["currentPlace"], 1);
        first.send("click MoveBtnLeft");  // to place 4: saved with its frame
        ASSERT_EQ(first.state()["currentPlace"], 4);
        const auto before = folderContents(dir);

        std::string said;
        EXPECT_EQ(secondCopy(save, said), 1);
        EXPECT_NE(said.find("The game is already open"), std::string::npos) << said;
        EXPECT_EQ(folderContents(dir), before) << "the second copy wrote nothing";

        // The first goes on as if nothing had happened, and its last step is what the save holds.
        first.send("click MoveBtnRight");
        const json st = first.state();
        ASSERT_TRUE(st.is_object());
        const int place = st["currentPlace"];
        EXPECT_NE(place, 4);
        first.send("quit");
        EXPECT_EQ(first.end(), 0);
        const json saved = json::parse(testfiles::read(save), nullptr, false);
        EXPECT_EQ(saved["currentPlace"], place);
    }
    {
        SCOPED_TRACE("a copy killed outright");
        Copy killed(save);
        ASSERT_TRUE(killed.state().is_object());
        killed.kill();
        killed.end();
        std::string said;
        EXPECT_EQ(secondCopy(save, said), 0) << said;
        EXPECT_EQ(said.find("already open"), std::string::npos) << said;
    }
    {
        SCOPED_TRACE("copies on separate saves");
        Copy a(dir + "/a.json"), b(dir + "/b.json");
        EXPECT_TRUE(a.state().is_object());
        EXPECT_TRUE(b.state().is_object());
    }
}

}  // namespace
