// The whole game, played through the real executable in headless mode from a
// fresh save to the clear screen and back to the title, knowing only the
// automation contract. The steps are data (walkthrough.txt, beside this file),
// which is also the solution a person can read. At its "restart" step, halfway
// through, the process is killed (SIGKILL) and started again on the same save
// file: the game must resume exactly where it was.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixture.h"

namespace {

using nlohmann::json;

// One running game, talked to line by line through its automation mode.
class Player {
public:
    Player(const std::string& save, const std::string& errFile) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (err >= 0) ::dup2(err, 2);
            ::close(in[1]);
            ::close(out[0]);
            ::execl(ESCAPE_BIN, ESCAPE_BIN, "--headless", "--assets", ASSETS_DIR, "--prefs", save.c_str(), "--script",
                    "-", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = ::fdopen(in[1], "w");
        from_ = ::fdopen(out[0], "r");
    }
    ~Player() {
        if (pid_ > 0) kill();
    }
    bool running() const { return pid_ > 0 && to_ && from_; }

    void send(const std::string& line) {
        std::fputs((line + "\n").c_str(), to_);
        std::fflush(to_);
    }
    // The next `state`; null when the game has ended (a bad command ends it).
    json state() {
        send("state");
        char buf[1 << 16];
        std::string line;
        while (std::fgets(buf, sizeof buf, from_)) {
            line += buf;
            if (line.back() != '\n') continue;
            if (line[0] == '{') return json::parse(line, nullptr, false);
            line.clear();
        }
        return json();
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        finish();
    }
    int quit() {
        send("quit");
        return finish();
    }

private:
    int finish() {
        if (to_) std::fclose(to_);
        if (from_) std::fclose(from_);
        to_ = from_ = nullptr;
        int st = 0;
        ::waitpid(pid_, &st, 0);
        pid_ = -1;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

struct Line {
    int no;
    std::vector<std::string> words;
};

std::vector<Line> readSteps(const std::string& file) {
    std::ifstream in(file);
    std::vector<Line> out;
    std::string text;
    for (int no = 1; std::getline(in, text); ++no) {
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream ws(text);
        Line l{no, {}};
        for (std::string w; ws >> w;) l.words.push_back(w);
        if (!l.words.empty()) out.push_back(l);
    }
    return out;
}

bool shown(const json& st, const std::string& button) {
    return st["buttons"].contains(button) && st["buttons"][button]["shown"].get<bool>();
}

// Plays one step; returns what went wrong, or "".
std::string play(Player& p, const Line& l) {
    const std::vector<std::string>& w = l.words;
    json st = p.state();
    if (st.is_null()) return "the game ended";
    // The close-up that opens on every pick-up is closed before the next step, as a player does.
    if (st.value("isDialogMode", false) && w[0] != "at") {
        p.send("click ItemDialogClose");
        st = p.state();
    }
    const std::string& verb = w[0];
    if (verb == "at" && w.size() == 2) {
        // Delayed moves land within a second or two.
        int want = std::stoi(w[1]);
        for (int tries = 0; tries < 30 && st["currentPlace"] != want; ++tries) {
            p.send("wait 0.1");
            st = p.state();
        }
        return st["currentPlace"] == want ? "" : "at place " + st["currentPlace"].dump() + ", not " + w[1];
    }
    if ((verb == "left" || verb == "back" || verb == "right") && w.size() == 1) {
        std::string b = verb == "left" ? "MoveBtnLeft" : verb == "back" ? "MoveBtnCenter" : "MoveBtnRight";
        if (!shown(st, b)) return b + " is not shown";
        p.send("click " + b);
        return "";
    }
    if (verb == "item" && w.size() == 2) {
        int item = std::stoi(w[1]);
        const json& boxes = st["boxes"];
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i] == item) {
                p.send("click ItemBox" + std::to_string(i));
                return p.state()["selectedItemNo"] == item ? "" : "item " + w[1] + " did not become selected";
            }
        return "item " + w[1] + " is in no box";
    }
    if (verb == "tap" && (w.size() == 2 || w.size() == 3)) {
        int times = w.size() == 3 && w[2][0] == 'x' ? std::stoi(w[2].substr(1)) : 1;
        for (int n = 0; n < times; ++n) {
            const json& taps = st["place"]["tapAreas"];
            int index = -1;
            for (const json& t : taps)
                if (t["name"] == w[1] && t["shown"].get<bool>()) index = t["index"];
            if (index < 0) return "no shown tap area '" + w[1] + "' here (tap " + std::to_string(n + 1) + ")";
            p.send("tap-area " + std::to_string(index));
            p.send("wait 0.3");  // locks give their taps back after a short pause
            st = p.state();
        }
        return "";
    }
    if (verb == "wait" && w.size() == 2) {
        p.send("wait " + w[1]);
        return "";
    }
    if (verb == "cleared" && w.size() == 1) {
        for (int tries = 0; tries < 30 && !shown(st, "ClearCanvas"); ++tries) {
            p.send("wait 0.1");
            st = p.state();
        }
        return shown(st, "ClearCanvas") ? "" : "the clear screen is not shown";
    }
    if (verb == "click" && w.size() == 2) {
        if (!shown(st, w[1])) return w[1] + " is not shown";
        p.send("click " + w[1]);
        return "";
    }
    return "cannot read the step";
}

// The saved progress as the game holds it.
json progress(const json& st) { return {st["flags"], st["boxes"], st["currentPlace"]}; }

TEST(Walkthrough, FreshStartToTheClearScreenWithAKillHalfway) {
    const std::vector<Line> steps = readSteps(std::string(TESTS_DIR) + "/game/walkthrough.txt");
    ASSERT_GT(steps.size(), 10u);
    const std::string dir = fixture::tempDir();
    const std::string save = dir + "/save.json", err = dir + "/err.txt";
    auto enterGame = [&](Player& p) {
        p.send("frames 2");
        p.send("click StartButton");
        p.send("wait 1.5");
        return p.state();
    };

    auto player = std::make_unique<Player>(save, err);
    ASSERT_TRUE(player->running());
    json st = enterGame(*player);
    ASSERT_EQ(st["scene"], "gameScene");
    int restarts = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].words == std::vector<std::string>{"restart"}) {
            json before = player->state();
            player->kill();
            player = std::make_unique<Player>(save, err);
            json after = enterGame(*player);
            ASSERT_EQ(progress(after), progress(before)) << "resumed differently after the kill at line "
                                                         << steps[i].no;
            ++restarts;
            continue;
        }
        std::string wrong = play(*player, steps[i]);
        ASSERT_EQ(wrong, "") << "walkthrough.txt line " << steps[i].no;
    }
    EXPECT_EQ(restarts, 1) << "walkthrough.txt kills the game once, halfway";
    st = player->state();
    EXPECT_EQ(st["scene"], "title") << "the clear screen leads back to the title";
    EXPECT_EQ(player->quit(), 0);
    // The end of the game wipes the save: no file, or one holding nothing.
    std::ifstream left(save);
    std::stringstream text;
    text << left.rdbuf();
    json saved = json::parse(text.str(), nullptr, false);
    EXPECT_TRUE(!left.good() || (saved.is_object() && saved.empty())) << text.str();
}

}  // namespace
