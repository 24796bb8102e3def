// The real game on odd save files: a known key of the wrong type, and a save
// path that is not a regular file.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

}  // namespace
