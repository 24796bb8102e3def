// Kill test of the save file: starts a writer that saves in a tight loop
// (tests/engine/support/prefs_crash_writer), SIGKILLs it at a random moment,
// and checks that the file on disk is one whole state the writer saved, and
// that the next start removes the temporary file a kill between its writing
// and the rename leaves. Many rounds; prints how many left a valid save and
// how many left a temporary file. Exit 1 when any save was not valid or any
// temporary file outlived the next start.
//   kill_saves WRITER [ROUNDS] [SEED]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "engine/log.h"
#include "engine/prefs.h"

namespace fs = std::filesystem;

namespace {

// Must match the writer's own copy.
std::string placeFlagFor(int i) {
    std::string s = std::to_string(i) + ":";
    const std::string unit = std::to_string(i % 5) + ",";
    while (s.size() < 400) s += unit;
    return s;
}

std::string readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "" when the file holds exactly one state the writer saved, else what is wrong.
std::string judge(const std::string& file) {
    if (!fs::exists(file)) return "no save file";
    eng::PreferenceStore::Parsed p = eng::PreferenceStore::parse(readBytes(file));
    if (!p.problem.empty()) return "unusable: " + p.problem;
    auto intOf = [&](const char* key) -> const int* {
        auto it = p.values.find(key);
        return it == p.values.end() ? nullptr : std::get_if<int>(&it->second);
    };
    const int* counter = intOf("counter");
    const int* box = intOf("boxitem0");
    auto flags = p.values.find("placeFlag");
    const std::string* text = flags == p.values.end() ? nullptr : std::get_if<std::string>(&flags->second);
    if (!counter || *counter < 1 || !box || !text || p.values.size() != 3) return "not a saved state";
    if (*box != *counter % 13 || *text != placeFlagFor(*counter)) return "a mix of two states";
    return "";
}

size_t temporariesIn(const std::string& dir) {
    size_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) n += e.path().filename().string().find(".tmp.") != std::string::npos;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WRITER [ROUNDS] [SEED]\n", argv[0]);
        return 2;
    }
    const std::string writer = argv[1];
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 1000;
    std::mt19937 rng(argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 20261224u);
    std::uniform_int_distribution<int> delayUs(0, 20000);

    std::string tmpl = (fs::temp_directory_path() / "kill_saves.XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 2;
    const std::string dir = tmpl, path = dir + "/save/prefs.json";

    eng::setLogQuiet(true);
    int valid = 0, killed = 0, leftTemporary = 0, temporaryStayed = 0;
    for (int round = 0; round < rounds; ++round) {
        std::error_code ec;
        fs::remove_all(dir + "/save", ec);
        const pid_t pid = ::fork();
        if (pid < 0) return 2;
        if (pid == 0) {
            ::execl(writer.c_str(), writer.c_str(), path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // After its first save, any moment is inside some save.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        bool ended = false;
        while (!fs::exists(path) && std::chrono::steady_clock::now() < deadline)
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
        if (!ended) {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            std::fprintf(stderr, "round %d: the writer ended by itself (status %d)\n", round, status);
            return 2;
        }
        ++killed;
        const std::string why = judge(path);
        if (why.empty())
            ++valid;
        else
            std::printf("round %d: %s\n", round, why.c_str());
        // The next start: it leaves no temporary file of the killed save behind.
        const std::string folder = fs::path(path).parent_path().string();
        if (temporariesIn(folder) > 0) {
            ++leftTemporary;
            { eng::PreferenceStore next(path); }
            eng::takeCapturedLog();
            if (temporariesIn(folder) > 0) {
                ++temporaryStayed;
                std::printf("round %d: the next start left the killed save's temporary file\n", round);
            }
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::printf("kill test: %d SIGKILLs during saves, %d left a valid save equal to one saved state, %d did not; "
                "%d left a temporary file, %d of them outlived the next start\n",
                killed, valid, killed - valid, leftTemporary, temporaryStayed);
    return valid == killed && temporaryStayed == 0 ? 0 : 1;
}
