// The game killed right after any save of the whole walkthrough leaves a save
// file holding a state it had between two commands: never the half of one
// player action (the item in a box while the flag says it still lies in the
// room, a combination with one item used up and the other not).
//
// First the walkthrough is played uninterrupted with a `state` after every
// command, recording the commands, the progress after each and how many saves
// had landed on the file by then (the kill library, support/kill_on_save.cpp,
// counts them). Headless on a virtual clock the run is deterministic, so the
// recorded commands replayed make the same saves: kill point N replays them
// with the library set to SIGKILL the game right after the Nth save, and the
// file left behind must be one of the recorded states.
//
// The walkthrough's "restart" (a SIGKILL halfway, resumed on the same save)
// splits the recording into two runs, as the walkthrough test plays it: the
// second starts on a copy of the save the first left, so the saves of the
// resume are kill points too, and each run's kills are judged against the
// states of that run only.
//
// KILL_EVERY=K checks every Kth kill point (1: every one, as `make soak`
// does); by default a spread of 16, the first and the last among them.
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixture.h"
#include "walkthrough_driver.h"
#include "tests/support/files.h"

namespace {

using nlohmann::json;
using namespace walkthrough;
namespace fs = std::filesystem;

constexpr int kFlags = Flag::kCount;

// One process of the walkthrough, as recorded.
struct Run {
    bool hasStartSave = false;
    std::string startSave;  // the save file's bytes when the run starts
    json start;             // the progress it holds
    std::vector<std::string> commands;
    std::vector<std::string> origins;  // per command: the step that sent it
    std::vector<long> savesAfter;      // per command: saves landed in this run by its end
    std::vector<json> after;           // per command: the progress after it
    long saves = 0;
};

long readCount(const std::string& file) {
    std::ifstream in(file);
    long n = 0;
    return in >> n ? n : 0;
}

// The progress a save file holds, in the form `state` gives it; an absent key
// reads as its default. Null with `wrong` set when the file is no save the game writes.
json fileProgress(const std::string& file, size_t boxes, std::string& wrong) {
    json flags = json::array(), items = json::array();
    for (int i = 0; i < kFlags; ++i) flags.push_back(0);
    for (size_t i = 0; i < boxes; ++i) items.push_back(-1);
    json place = 0;
    std::error_code ec;
    if (!fs::exists(file, ec)) return {flags, items, place};

    const std::string text = testfiles::read(file);
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        wrong = "the save file is no JSON object: " + text.substr(0, 120);
        return json();
    }
    for (const auto& [key, value] : doc.items()) {
        if (key == "placeFlag") {
            const std::string s = value.is_string() ? value.get<std::string>() : "";
            size_t at = 0;
            int n = 0;
            for (; at < s.size(); ++n) {
                size_t comma = s.find(',', at);
                if (comma == std::string::npos || n == kFlags) break;
                const std::string entry = s.substr(at, comma - at);
                char* end = nullptr;
                long v = std::strtol(entry.c_str(), &end, 10);
                if (entry.empty() || *end != 0) break;
                flags[n] = v;
                at = comma + 1;
            }
            if (!value.is_string() || at != s.size() || n != kFlags) {
                wrong = "\"placeFlag\" is not " + std::to_string(kFlags) + " comma-terminated numbers: " + value.dump().substr(0, 120);
                return json();
            }
        } else if (key == "currentPlace") {
            if (!value.is_number_integer()) {
                wrong = "\"currentPlace\" is " + value.dump();
                return json();
            }
            place = value;
        } else if (key.rfind("boxitem", 0) == 0) {
            const std::string no = key.substr(7);
            size_t box = no.empty() || no.find_first_not_of("0123456789") != std::string::npos
                             ? boxes
                             : std::stoul(no);
            if (box >= boxes || !value.is_number_integer()) {
                wrong = "\"" + key + "\" is " + value.dump() + " (the game has " + std::to_string(boxes) + " boxes)";
                return json();
            }
            items[box] = value;
        }
        // Other keys (the sound setting) are no progress.
    }
    return {flags, items, place};
}

// The fields where `saved` differs from what the game held before or after
// the command, with both; without `before`, from what the game held.
std::string differences(const json& saved, const json& after, const json* before = nullptr) {
    std::string out;
    auto field = [&](const std::string& name, const json& s, const json& a, const json& b) {
        if (s == a && (!before || s == b)) return;
        out += "\n    " + name + ": saved " + s.dump();
        out += before ? ", before the command " + b.dump() + ", after it " + a.dump() : ", the game held " + a.dump();
    };
    auto at = [](const json& list, size_t i) { return i < list.size() ? list[i] : json(); };
    const json& b = before ? *before : after;
    const char* names[] = {"flags", "boxes"};
    for (int f = 0; f < 2; ++f)
        for (size_t i = 0; i < saved[f].size(); ++i)
            field(std::string(names[f]) + "[" + std::to_string(i) + "]", saved[f][i], at(after[f], i), at(b[f], i));
    field("currentPlace", saved[2], after[2], b[2]);
    return out;
}

std::vector<std::string> gameEnv(const std::string& save, const std::string& count, long killAt) {
    // A shared ASan runtime (gcc's) aborts when another library is loaded
    // before it; this one intercepts nothing of ASan's. No effect without ASan.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string asanOptions = std::string(asan && *asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0";
    return {"LD_PRELOAD=" KILL_ON_SAVE_LIB,
            "ESCAPE_KILL_SAVE=" + save,
            "ESCAPE_KILL_COUNT=" + count,
            "ESCAPE_KILL_AT=" + std::to_string(killAt),
            "ASAN_OPTIONS=" + asanOptions};
}

// Plays like a Player and records every command it sends, with a `state` after each.
class RecordingPlayer : public Player {
public:
    RecordingPlayer(Run& run, const std::string& save, const std::string& dir, size_t boxes)
        : Player(save, dir + "/err.txt", gameEnv(save, dir + "/count", 0)), run_(run), save_(save),
          count_(dir + "/count"), boxes_(boxes) {}

    std::string origin;  // what the next commands play, for the messages
    std::string wrong;   // set when the recording cannot be trusted

    // The progress the game would resume from after command i.
    json saved(size_t i) {
        std::string why;
        json p = fileProgress(save_, boxes_, why);
        if (!why.empty() && wrong.empty()) wrong = "after " + command(i) + ": " + why;
        return p;
    }

    void send(const std::string& line) override {
        Player::send(line);
        run_.commands.push_back(line);
        run_.origins.push_back(origin);
        run_.savesAfter.push_back(run_.saves);
        run_.after.push_back(run_.after.empty() ? run_.start : run_.after.back());
        // `state` runs no frame; after `quit` nobody answers.
        if (line == "state" || line == "quit") return;
        const size_t i = run_.commands.size() - 1;
        json st = state();
        run_.saves = readCount(count_);
        json now;
        if (st.is_null()) {
            if (wrong.empty()) wrong = "the game ended at " + command(i);
        } else if (st["scene"] == "gameScene") {
            now = progress(st);
            // Between two commands every change is on disk; otherwise the states
            // below would not be what a resume finds, and the check would mean nothing.
            if (json file = saved(i); file != now && wrong.empty())
                wrong = "after " + command(i) + " the save holds another state than the game:" +
                        differences(file, now);
        } else {
            now = saved(i);  // the title and the clear screen hold no progress but the file's
        }
        for (size_t k = i; k < run_.commands.size(); ++k) {
            run_.savesAfter[k] = run_.saves;
            run_.after[k] = now;
        }
    }

    // After the game ended by itself: the saves it made on its way out.
    void ended() {
        run_.saves = readCount(count_);
        run_.savesAfter.back() = run_.saves;
        run_.after.back() = saved(run_.commands.size() - 1);
    }

private:
    std::string command(size_t i) const { return "`" + run_.commands[i] + "` (" + run_.origins[i] + ")"; }
    Run& run_;
    std::string save_, count_;
    size_t boxes_;
};

struct Recording {
    std::vector<Run> runs;
    size_t boxes = 0;
    long total() const {
        long n = 0;
        for (const Run& r : runs) n += r.saves;
        return n;
    }
};

// How many item boxes the game has: the save holds one key for each that is filled.
size_t boxCount(const std::string& dir) {
    Player p(dir + "/save.json", dir + "/err.txt");
    json st = enterGame(p);
    p.quit();
    return st.is_object() && st["boxes"].is_array() ? st["boxes"].size() : 0;
}

// The walkthrough played through, as walkthrough_test.cpp plays it. "" or what went wrong.
std::string record(Recording& rec, const std::string& dir) {
    const std::vector<Line> steps = readSteps(std::string(TESTS_DIR) + "/game/walkthrough.txt");
    if (steps.size() < 10) return "walkthrough.txt has no steps";
    fs::create_directories(dir + "/probe");
    rec.boxes = boxCount(dir + "/probe");
    if (rec.boxes == 0) return "the game scene shows no item boxes";
    const std::string save = dir + "/save.json";
    size_t step = 0;
    for (int no = 0; step < steps.size() || no == 0; ++no) {
        Run& run = rec.runs.emplace_back();
        run.hasStartSave = fs::exists(save);
        if (run.hasStartSave) run.startSave = testfiles::read(save);
        std::string why;
        run.start = fileProgress(save, rec.boxes, why);
        if (!why.empty()) return "the save a run starts on: " + why;
        const std::string runDir = dir + "/run" + std::to_string(no);
        fs::create_directories(runDir);
        RecordingPlayer p(run, save, runDir, rec.boxes);
        if (!p.running()) return "the game did not start";
        p.origin = "entering the game";
        enterGame(p);
        for (; step < steps.size(); ++step) {
            const Line& l = steps[step];
            std::string words;
            for (const std::string& w : l.words) words += " " + w;
            p.origin = "walkthrough.txt line " + std::to_string(l.no) + ":" + words;
            if (isRestart(l)) {
                p.state();
                p.kill();
                ++step;
                break;
            }
            if (std::string wrong = play(p, l); !wrong.empty()) return p.origin + ": " + wrong;
        }
        if (step == steps.size() && p.running()) {
            p.origin = "quitting";
            if (p.quit() != 0) return "the game did not quit cleanly";
            p.ended();
        }
        if (!p.wrong.empty()) return p.wrong;
    }
    return "";
}

// The kill points checked: every Kth with KILL_EVERY=K, else a spread of 16.
std::vector<long> killPoints(long total) {
    std::vector<long> points;
    const char* every = std::getenv("KILL_EVERY");
    const long step = every ? std::atol(every) : 0;
    if (step > 0) {
        for (long n = 1; n <= total; n += step) points.push_back(n);
    } else {
        const long spread = 16;
        for (long j = 0; j < spread; ++j) points.push_back(1 + j * (total - 1) / (spread - 1));
    }
    if (points.back() != total) points.push_back(total);
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// Replays up to kill point `n` (counted over the whole walkthrough) and judges
// the file left behind. "" when it is a recorded state, else what is wrong.
std::string killAt(const Recording& rec, long n) {
    size_t r = 0;
    long m = n;
    while (m > rec.runs[r].saves) m -= rec.runs[r++].saves;
    const Run& run = rec.runs[r];
    // The command during which the recording made this save.
    size_t k = 0;
    while (run.savesAfter[k] < m) ++k;
    const std::string label = "kill point " + std::to_string(n) + " of " + std::to_string(rec.total()) +
                              " (save " + std::to_string(m) + " of run " + std::to_string(r + 1) + ", during `" +
                              run.commands[k] + "`, " + run.origins[k] + ")";

    const std::string dir = fixture::tempDir();
    const std::string save = dir + "/save.json", count = dir + "/count";
    if (run.hasStartSave) std::ofstream(save, std::ios::binary) << run.startSave;
    size_t diedAt = run.commands.size();
    {
        Player p(save, dir + "/err.txt", gameEnv(save, count, m));
        if (!p.running()) return label + ": the game did not start";
        for (size_t i = 0; i < run.commands.size(); ++i) {
            if (run.commands[i] != "state") {
                p.send(run.commands[i]);
            } else if (p.state().is_null()) {
                diedAt = i;
                break;
            }
        }
        p.finish();  // a game still alive reads the end of its input and quits
        if (!WIFSIGNALED(p.status()) || WTERMSIG(p.status()) != SIGKILL)
            return label + ": the replay ended without that save (status " + std::to_string(p.status()) +
                   "); is the run still deterministic?";
    }
    size_t answered = k + 1;  // the first `state` after the command that saved
    while (answered < run.commands.size() && run.commands[answered] != "state") ++answered;
    if (diedAt != answered || readCount(count) != m)
        return label + ": the replay died at command " + std::to_string(diedAt) + " after " +
               std::to_string(readCount(count)) + " saves, the recording made that save at command " +
               std::to_string(k) + "; is the run still deterministic?";

    std::string wrong;
    json left = fileProgress(save, rec.boxes, wrong);
    if (!wrong.empty()) return label + ": " + wrong + " (kept in " + dir + ")";
    bool known = left == run.start;
    for (const json& s : run.after) known = known || left == s;
    if (!known)
        return label + ": the save left behind is no state the game had between two commands:" +
               differences(left, run.after[k], k ? &run.after[k - 1] : &run.start) + "\n    (kept in " + dir + ")";
    std::error_code ec;
    fs::remove_all(dir, ec);
    return "";
}

TEST(WalkthroughKill, AKillRightAfterAnySaveLeavesAStateBetweenTwoCommands) {
    // A game killed under our feet must fail the test, not kill it with SIGPIPE.
    struct IgnorePipe {
        void (*old)(int) = std::signal(SIGPIPE, SIG_IGN);
        ~IgnorePipe() { std::signal(SIGPIPE, old); }
    } ignorePipe;

    const std::string dir = fixture::tempDir();
    Recording rec;
    const std::string wrong = record(rec, dir);
    ASSERT_EQ(wrong, "") << "the uninterrupted walkthrough (its files are in " << dir << ")";
    std::error_code ec;
    fs::remove_all(dir, ec);  // the replays start from what the recording holds
    ASSERT_EQ(rec.runs.size(), 2u) << "walkthrough.txt kills the game once, halfway";
    ASSERT_GT(rec.runs[0].saves, 0) << "no save landed on the file: does the store still save with rename()?";
    ASSERT_GT(rec.runs[1].saves, 0);

    const std::vector<long> points = killPoints(rec.total());
    std::vector<std::string> failures(points.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < points.size();) failures[i] = killAt(rec, points[i]);
        });
    for (std::thread& w : workers) w.join();

    int failed = 0;
    for (const std::string& f : failures)
        if (!f.empty()) {
            ADD_FAILURE() << f;
            ++failed;
        }
    std::printf("kill test: %zu of %ld saves of the walkthrough killed, %d left half an action or worse\n",
                points.size(), rec.total(), failed);
}

}  // namespace
