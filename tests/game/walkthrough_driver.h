// Plays walkthrough.txt on the real executable through its automation mode,
// knowing only the automation contract: a Player is one running game talked to
// line by line, play() turns one step of the walkthrough into commands, reading
// the game's `state` to find the box, the tap area or the button it names.
// Shared by the walkthrough test and the kill test.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#ifndef ASSETS_DIR
#define ASSETS_DIR "Assets"
#endif

extern char** environ;

namespace walkthrough {

using nlohmann::json;

// One running game, talked to line by line through its automation mode.
class Player {
public:
    // env: "NAME=value" entries added to (or replacing those of) this process's environment.
    Player(const std::string& save, const std::string& errFile, const std::vector<std::string>& env = {}) {
        // Built before the fork: the child of a threaded test may only exec.
        std::vector<std::string> vars = env;
        for (char** e = environ; *e; ++e) {
            const char* eq = std::strchr(*e, '=');
            size_t nameLen = eq ? static_cast<size_t>(eq - *e) + 1 : std::strlen(*e);
            bool replaced = false;
            for (const std::string& v : env) replaced = replaced || v.compare(0, nameLen, *e, nameLen) == 0;
            if (!replaced) vars.emplace_back(*e);
        }
        std::vector<char*> envp;
        for (std::string& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
        const char* argv[] = {ESCAPE_BIN, "--headless", "--assets", ASSETS_DIR, "--prefs", save.c_str(),
                              "--script", "-", nullptr};

        // Close-on-exec, so a game started by another thread holds no end of these pipes.
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (err >= 0) ::dup2(err, 2);
            ::execve(ESCAPE_BIN, const_cast<char* const*>(argv), envp.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = ::fdopen(in[1], "w");
        from_ = ::fdopen(out[0], "r");
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    virtual ~Player() {
        if (pid_ > 0) kill();
    }
    bool running() const { return pid_ > 0 && to_ && from_; }

    virtual void send(const std::string& line) {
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
    // Waits for the game to end; its exit code, -1 when a signal ended it.
    int finish() {
        if (to_) std::fclose(to_);
        if (from_) std::fclose(from_);
        to_ = from_ = nullptr;
        ::waitpid(pid_, &status_, 0);
        pid_ = -1;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    // How the game ended, as waitpid() put it (after finish()).
    int status() const { return status_; }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

struct Line {
    int no;
    std::vector<std::string> words;
};

inline std::vector<Line> readSteps(const std::string& file) {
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

inline bool isRestart(const Line& l) { return l.words == std::vector<std::string>{"restart"}; }

inline bool shown(const json& st, const std::string& button) {
    return st["buttons"].contains(button) && st["buttons"][button]["shown"].get<bool>();
}

// From the title into the game, as a player does.
inline json enterGame(Player& p) {
    p.send("frames 2");
    p.send("click StartButton");
    p.send("wait 1.5");
    return p.state();
}

// Plays one step; returns what went wrong, or "".
inline std::string play(Player& p, const Line& l) {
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
    // The hint control opens on the entry for the step the walkthrough takes
    // next (its answer shown too with "answer"); the back key closes it.
    if (verb == "hint" && (w.size() == 2 || (w.size() == 3 && w[2] == "answer"))) {
        if (!shown(st, "HintButton")) return "HintButton is not shown";
        p.send("click HintButton");
        st = p.state();
        if (!st["hint"].is_object() || !st["hint"]["shown"].get<bool>() || !st["isDialogMode"].get<bool>())
            return "the hint panel did not open in dialog mode";
        if (st["hint"]["id"] != w[1]) return "the hint shown is " + st["hint"]["id"].dump() + ", not \"" + w[1] + "\"";
        if (w.size() == 3) {
            p.send("click HintAnswerButton");
            if (!p.state()["hint"]["answerShown"].get<bool>()) return "the answer did not show";
        }
        p.send("key Escape");
        st = p.state();
        return st["hint"]["shown"].get<bool>() || st["isDialogMode"].get<bool>() ? "the back key left the hint panel open" : "";
    }
    if (verb == "click" && w.size() == 2) {
        if (!shown(st, w[1])) return w[1] + " is not shown";
        p.send("click " + w[1]);
        return "";
    }
    return "cannot read the step";
}

// The saved progress as the game holds it.
inline json progress(const json& st) { return {st["flags"], st["boxes"], st["currentPlace"]}; }

}  // namespace walkthrough
