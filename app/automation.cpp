// Automation mode: one command a line, '#' starts a comment. A command that
// cannot be parsed or names something missing ends the run with status 2.
#include <cmath>

#include "app/app.h"
#include "engine/components.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/script.h"

namespace app {

namespace {

// The fixed time step of every automated frame: scripts advance the engine by this much per frame
// however long the frame really takes, so `wait` and `frames` measure the same time.
constexpr double kFrame = 1.0 / 60.0;
// Longer than any command needs; a longer line is refused before it costs memory.
constexpr size_t kMaxLineBytes = 4096;

// TooLong leaves the rest of the line unread in the input, so the caller has to stop there:
// another read would take the remainder for a new command.
enum class LineRead { Line, End, TooLong };

// One line without its newline; a last line without one counts too. Reads no
// further than kMaxLineBytes, so an endless line (/dev/zero) stops there.
LineRead readLine(AutomationIO& in, std::string& line) {
    line.clear();
    // The byte is held as an int so that 255 stays distinct from the -1 that ends the input.
    for (int c = in.get(); c >= 0; c = in.get()) {
        if (c == '\n') return LineRead::Line;
        // Tested before appending: 4096 bytes and then a newline pass, while a 4097th byte is
        // refused.
        if (line.size() == kMaxLineBytes) return LineRead::TooLong;
        line += static_cast<char>(c);
    }
    // Only the end of input gets here; a blank line has already returned Line, so it does not end
    // the script.
    return line.empty() ? LineRead::End : LineRead::Line;
}

// Words between white space (space, tab, newline, vertical tab, form feed, return).
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    const char* space = " \t\n\v\f\r";
    // For " tap 10" this starts at 1, takes "tap" up to 4, goes on at 5 and takes "10" up to the
    // end, where the next search finds nothing and the loop stops.
    for (size_t at = line.find_first_not_of(space); at != std::string::npos;) {
        size_t end = line.find_first_of(space, at);
        if (end == std::string::npos) end = line.size();
        out.push_back(line.substr(at, end - at));
        at = line.find_first_not_of(space, end);
    }
    return out;
}

// The whole word must be the number: "12px" stops at 'p' and fails. "nan", "inf" and an
// overflowing "1e999" parse but are refused as not finite.
bool number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == 0 && std::isfinite(out);
}

// A value beyond long is clamped to its limit and still accepted, so each caller must check the
// range itself.
bool integer(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return end && *end == 0;
}

}  // namespace

// Each command runs to its end before the next line is read. An error stops the reading but undoes
// nothing, so a session can call this again on the same engine and carry on from where it stood.
int runAutomation(eng::Engine& e, AutomationIO& in, int firstLine) {
    std::string line;
    // One less than the first line, because the loop counts a line before handling it.
    int lineNo = firstLine - 1;
    auto fail = [&](const std::string& msg) {
        in.err("escape: script line " + std::to_string(lineNo) + ": " + msg + "\n");
        return 2;
    };
    auto frame = [&](std::vector<eng::PointerEvent> ev) { e.runFrame(kFrame, ev); };
    for (LineRead got; (got = readLine(in, line)) != LineRead::End;) {
        ++lineNo;
        if (got == LineRead::TooLong) return fail("line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        // The number parsers work on C strings and would stop at a NUL, taking what precedes it
        // for the whole word.
        if (line.find('\0') != std::string::npos) return fail("NUL byte in the line");
        // Cut before splitting into words, so an argument cannot contain '#': `click A#1` looks
        // for "A".
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto w = words(line);
        // Blank and comment lines are counted but run no frame and present nothing.
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        auto args = [&](size_t n) { return w.size() == n + 1; };
        if (cmd == "tap" || cmd == "press" || cmd == "release") {
            double x, y;
            if (!args(2) || !number(w[1], x) || !number(w[2], y)) return fail(cmd + " wants X Y");
            float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // Both events of a tap go into one frame. A hold or drag is written as `press`, then
            // `wait` or `frames`, then `release`.
            if (cmd == "tap")
                frame({{eng::PointerEvent::Down, fx, fy}, {eng::PointerEvent::Up, fx, fy}});
            else
                frame({{cmd == "press" ? eng::PointerEvent::Down : eng::PointerEvent::Up, fx, fy}});
        } else if (cmd == "tap-area") {
            long i;
            if (!args(1) || !integer(w[1], i)) return fail("tap-area wants an index");
            std::string why;
            // The range is checked before narrowing to int. An index outside it never reaches
            // currentTapArea, so `why` stays empty and the message below names the index instead.
            eng::SceneObject area = i >= 0 && i < 100000 ? currentTapArea(static_cast<int>(i), why) : eng::SceneObject();
            if (!area) return fail(why.empty() ? "no tap area " + w[1] : why);
            eng::Vec2 c = area.worldPosition();
            // The collider's centre, found as tapAreaScreenRect does; an area without a collider
            // is tapped at its own position.
            if (auto* box = area.get<eng::BoxCollider>()) c = {c.x + box->offset.x, c.y + box->offset.y};
            eng::Vec2 p = e.camera().worldToScreen(c, e.backend().screenSize());
            frame({{eng::PointerEvent::Down, p.x, p.y}, {eng::PointerEvent::Up, p.x, p.y}});
        } else if (cmd == "click") {
            if (!args(1)) return fail("click wants a NAME");
            eng::SceneObject o = e.world().find(w[1]);
            if (!o) return fail("no object named '" + w[1] + "'");
            if (!o.get<eng::UIButton>()) return fail("'" + w[1] + "' has no button");
            e.queueClick(o);
            frame({});
        } else if (cmd == "key") {
            eng::KeyEvent k;
            if (!args(1) || !eng::parseKeyName(w[1], k))
                return fail("key wants a NAME: Escape, Backspace, AC_Back, F11, Return, Keypad_Enter (Alt+ before one)");
            e.queueKey(k);
            frame({});
        } else if (cmd == "wait") {
            double s;
            if (!args(1) || !number(w[1], s) || s < 0 || s > 3600) return fail("wait wants seconds (0..3600)");
            // Rounded to whole frames: 0.5 s gives 30, 0.01 s gives 1 and 0.005 s gives none. The
            // longest wait, 3600 s, gives 216000, the same limit as `frames`.
            long n = std::lround(s / kFrame);
            // Stops early once the engine fails or the game quits; the checks after the command
            // then end the run.
            for (long k = 0; k < n && !e.failed() && !e.quitRequested(); ++k) frame({});
        } else if (cmd == "frames") {
            long n;
            if (!args(1) || !integer(w[1], n) || n < 0 || n > 216000) return fail("frames wants a count (0..216000)");
            for (long k = 0; k < n && !e.failed() && !e.quitRequested(); ++k) frame({});
        } else if (cmd == "state") {
            if (!args(0)) return fail("state takes no arguments");
            nlohmann::json st = engineState(e);
            addGameState(st);
            in.out(st.dump() + "\n");
            in.flush();
        } else if (cmd == "screenshot") {
            if (!args(1)) return fail("screenshot wants a FILE");
            std::string why;
            if (!e.screenshot(w[1], &why)) return fail("could not write '" + w[1] + "': " + why);
        } else if (cmd == "quit") {
            if (!args(0)) return fail("quit takes no arguments");
            break;
        } else {
            return fail("unknown command '" + cmd + "'");
        }
        in.flush();
        // A script may drive the real window too: show what it did (unless a
        // picture it shows is still on its way: the loop draws it once it is here).
        if (!e.backend().headless() && !e.picturesWaiting()) {
            // Once per command, not per frame: after `wait 2` the window shows only the last of
            // its 120 frames.
            e.render();
            e.backend().present(e.framebuffer());
        }
        // Checked before the quit request, so a run that both failed and quit returns 2.
        if (e.failed()) {
            in.err("escape: " + e.fatalError() + "\n");
            return 2;
        }
        if (e.quitRequested()) break;  // the game quit (the back key on the title)
    }
    return 0;
}

nlohmann::json engineState(eng::Engine& e) {
    nlohmann::json st;
    st["scene"] = e.sceneName();
    st["time"] = e.time();
    st["frames"] = e.framesRun();
    // Starts as an object so that a scene without buttons gives {} and not null. Buttons are keyed
    // by name: of several sharing one, the last in the world's order is reported.
    nlohmann::json buttons = nlohmann::json::object();
    for (const eng::SceneObject& o : e.world().all())
        if (auto* b = o.get<eng::UIButton>()) {
            // This replaces the whole entry, so the rect has to be added after it; a button
            // without a UIRect has no "rect" key.
            buttons[o.name()] = {{"shown", o.shownInTree()},
                                 {"interactable", b->interactable()},
                                 {"enabled", b->enabled()}};
            // Where it is on the screen, in window pixels, for drivers that tap for real.
            if (auto* r = o.get<eng::UIRect>()) {
                eng::RectF s = r->screenRect();
                buttons[o.name()]["rect"] = {s.x, s.y, s.w, s.h};
            }
        }
    st["buttons"] = buttons;
    st["fullscreen"] = e.backend().fullscreen();
    const auto& c = e.ads().counts();
    st["ads"] = {{"created", c.created}, {"destroyed", c.destroyed}, {"requests", c.requests},
                 {"unit", e.ads().lastAdUnit()}, {"keywords", e.ads().lastKeywords()}};
    st["log"] = eng::takeCapturedLog();
    return st;
}

}  // namespace app
