// The automation mode end to end: the real executable on the demo scene,
// driven by command scripts, as outside tools drive it.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Starts the built executable as a child process for each run and judges it by what it leaves
// behind: exit status, output, screenshots and save file. A test hands command text to the
// fixture's script, which writes it to a file and calls runEscape; states then picks the JSON
// lines out of the output, and logOf and allLog take the log lines from those. A state line
// carries only the log since the state before it, so a script needs a closing state for its last
// log lines to be seen. Times are checked as frames, 60 to the second.
const std::string kDemoAssets = TESTS_DIR "/demo/assets";

// "line 3" and not "line 30".
bool namesLine(const std::string& s, int line) {
    const std::string key = "line " + std::to_string(line);
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + 1)) {
        size_t end = at + key.size();
        if (end == s.size() || !std::isdigit(static_cast<unsigned char>(s[end]))) return true;
    }
    return false;
}

// What a finished run left: its status and the full text of both outputs. The status stays -1 if
// no child could be started, so it matches no expected status.
struct Result {
    int status = -1;  // exit status, or 128 + signal
    std::string out, err;
};

// Runs the executable with stdin from /dev/null and both outputs into files.
Result runEscape(const std::vector<std::string>& args, const std::string& dir) {
    // Files instead of pipes let the child write any amount while the parent just waits; a full
    // pipe that nobody reads would block both. The next run in the same folder overwrites them.
    const std::string outPath = dir + "/stdout.txt", errPath = dir + "/stderr.txt";
    std::vector<std::string> all = {ESCAPE_BIN};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in all, which must not change or go away before execv.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    // The child leaves through _exit, so it neither flushes output buffers copied from the test
    // program nor runs its exit handlers. Status 126 means that a file could not be opened, 127
    // that the executable could not be started.
    if (pid == 0) {
        int in = ::open("/dev/null", O_RDONLY);
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Result r;
    if (pid < 0) return r;
    int st = 0;
    // A signal can interrupt the wait; only then is it tried again. There is no time limit, so a
    // run that hangs also hangs the test.
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    // A run killed by signal 11, for example, gives 139, so a crash cannot pass for one of the
    // statuses the tests expect.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.out = testfiles::read(outPath);
    r.err = testfiles::read(errPath);
    return r;
}

// The `state` lines of a run's output.
std::vector<json> states(const Result& r) {
    std::vector<json> out;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] != '{') continue;
        // Parsing without exceptions gives a discarded value for a line that is not whole JSON.
        // Such a line is left out, and the tests notice it as a state too few.
        json j = json::parse(line, nullptr, false);
        if (!j.is_discarded()) out.push_back(j);
    }
    return out;
}

// Gives an empty list when the state has no log array, and skips entries that are not strings.
std::vector<std::string> logOf(const json& state) {
    std::vector<std::string> out;
    if (state.contains("log") && state["log"].is_array())
        for (const json& l : state["log"])
            if (l.is_string()) out.push_back(l.get<std::string>());
    return out;
}

int countStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    // With start position 0, rfind can match only at the very beginning, so a prefix in the middle
    // of a line does not count.
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

// Gives each test a folder of its own for the script, the outputs and the save file, and removes
// it afterwards. The save file is not created here. It stays between several runs in one test, so
// a test that needs a fresh one must delete it itself.
class AutomationTest : public testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "automation_test.XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a changeable string, and dir_ is
        // set only after the call.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        prefs_ = dir_ + "/save.json";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Runs a command script on the demo scene (or other assets).
    Result script(const std::string& text, const std::string& assets = kDemoAssets,
               std::vector<std::string> extra = {}) {
        testfiles::write(dir_ + "/script.txt", text);
        std::vector<std::string> args = {"--headless", "--assets", assets, "--prefs", prefs_, "--script",
                                         dir_ + "/script.txt"};
        // Extra options come after the fixed ones. Each call overwrites script.txt and the output
        // files of the call before.
        args.insert(args.end(), extra.begin(), extra.end());
        return runEscape(args, dir_);
    }
    std::string dir_, prefs_;
};

// All log lines of all states of a run.
std::vector<std::string> allLog(const Result& r) {
    // Joins the logs in the order of the states. What is logged after the last state command is
    // not in it.
    std::vector<std::string> out;
    for (const json& s : states(r)) {
        std::vector<std::string> l = logOf(s);
        out.insert(out.end(), l.begin(), l.end());
    }
    return out;
}

// ---- taps and clicks

TEST_F(AutomationTest, TapsReachTheBoxCollider) {
    // The box: world (0, 200), 200x200; the default camera on 540x960 shows
    // one world unit per pixel, so it covers screen x 170..370, y 180..380.
    struct Case {
        const char* what;
        const char* commands;
        int taps;
    };
    // Screen y grows downwards, so world y 200 is screen y 480 - 200 = 280. The corner tap at
    // (175, 185) is 5 pixels inside both edges, the misses at y 390 and x 160 are 10 pixels
    // outside. A tap counts only if press and release hit the same object, hence the last case
    // gives 0.
    const std::vector<Case> cases = {
        {"tap on its centre", "tap 270 280", 1},
        {"tap inside its corner", "tap 175 185", 1},
        {"tap below it", "tap 270 390", 0},
        {"tap beside it", "tap 160 280", 0},
        {"two taps", "tap 270 280\ntap 300 300", 2},
        {"press and release in separate frames", "press 270 280\nframes 3\nrelease 270 280", 1},
        {"press on it, release off it", "press 270 280\nrelease 270 500", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result r = script(std::string(c.commands) + "\nstate\n");
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> log = allLog(r);
        EXPECT_EQ(countStartingWith(log, "demo: tap Box"), c.taps) << testing::PrintToString(log);
        if (c.taps > 0) {
            // The demo writes its running count at the end of the line, so two taps must end with
            // "demo: tap Box 2".
            EXPECT_NE(std::find(log.begin(), log.end(), "demo: tap Box " + std::to_string(c.taps)), log.end());
        }
    }
}

// Clicks twice on a button that adds 5, then on one that cannot be used. As the first state
// emptied the log, the second holds only the later clicks: a single line with the total 10.
TEST_F(AutomationTest, ClicksGoThroughTheUiPath) {
    Result r = script("click PlusFive\nstate\nclick PlusFive\nclick DisabledButton\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> st = states(r);
    ASSERT_EQ(st.size(), 2u) << r.out;
    std::vector<std::string> first = logOf(st[0]), second = logOf(st[1]);
    EXPECT_NE(std::find(first.begin(), first.end(), "demo: click 5"), first.end()) << testing::PrintToString(first);
    // The disabled (not interactable) button's binding would add 100.
    EXPECT_EQ(countStartingWith(second, "demo: click"), 1) << testing::PrintToString(second);
    EXPECT_NE(std::find(second.begin(), second.end(), "demo: click 10"), second.end());
    EXPECT_EQ(st[1]["buttons"]["DisabledButton"]["interactable"], false);
    EXPECT_EQ(st[1]["buttons"]["PlusFive"]["interactable"], true);
}

// Builds a scene with four buttons, three of which must ignore a click: one inactive, one with its
// button component switched off and one under an inactive parent. Clicking them is no script
// error, unlike a name that does not exist, so the run still ends with status 0.
TEST_F(AutomationTest, ClickHasNoEffectOnButtonsThatCannotBeClicked) {
    const std::string assets = dir_ + "/assets";
    fs::create_directories(assets + "/Scenes");
    std::error_code ec;
    // The scenes are the test's own, while the pictures and other resources are the demo's,
    // reached through a link.
    fs::create_directory_symlink(kDemoAssets + "/Resources", assets + "/Resources", ec);
    ASSERT_FALSE(ec) << ec.message();
    testfiles::write(assets + "/Scenes/scenes.json", R"({ "scenes": ["buttons"] })");
    // Every button adds its own amount, so the log tells which ones ran.
    auto button = [](const char* name, int arg, const char* extra) {
        // The extra text lands between the name and the components, so it must be empty or end
        // with its own comma.
        return std::string(R"({ "name": ")") + name + R"(", )" + extra +
               R"( "components": [ { "type": "UIRect" }, { "type": "UIButton", )" +
               (std::string(name) == "Disabled" ? R"("enabled": false, )" : "") +
               R"("onClick": [ { "target": "Main", "script": "DemoController", "call": "Clicked", "arg": )" +
               std::to_string(arg) + " } ] } ] }";
    };
    testfiles::write(assets + "/Scenes/buttons.json",
              std::string(R"({ "objects": [ { "name": "Main", "components": [ { "type": "DemoController" } ] },
                  { "name": "Shade", "active": false }, )") +
                  button("Hidden", 1, R"("active": false,)") + ", " + button("Disabled", 10, "") + ", " +
                  button("Kid", 100, R"("parent": "Shade",)") + ", " + button("Live", 1000, "") + " ] }");
    Result r = script("click Hidden\nclick Disabled\nclick Kid\nclick Live\nstate\n", assets);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> log = allLog(r);
    // One line with 1000 proves both halves: Live works, and none of the amounts 1, 10 or 100 was
    // added before it.
    EXPECT_EQ(countStartingWith(log, "demo: click"), 1) << testing::PrintToString(log);
    EXPECT_NE(std::find(log.begin(), log.end(), "demo: click 1000"), log.end()) << testing::PrintToString(log);
}

// ---- the delayed save

TEST_F(AutomationTest, DelayedRoutineSavesAfterItsTime) {
    // The demo saves its tap count 0.5 s after a tap.
    Result r = script("tap 270 280\nframes 29\nstate\nframes 1\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> st = states(r);
    ASSERT_EQ(st.size(), 2u) << r.out;
    // The delay of 0.5 s is 30 frames. After the frame of the tap itself, 29 more are not enough
    // and the next one is.
    EXPECT_EQ(countStartingWith(logOf(st[0]), "demo: saved"), 0) << st[0].dump();
    std::vector<std::string> later = logOf(st[1]);
    EXPECT_NE(std::find(later.begin(), later.end(), "demo: saved 1"), later.end()) << st[1].dump();

    // Removes the save of the run above, so the count read below can come only from the second
    // run.
    fs::remove(prefs_);
    r = script("tap 270 280\nwait 0.5\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    json saved = json::parse(testfiles::read(prefs_), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << testfiles::read(prefs_);
    EXPECT_EQ(saved["demoTaps"], 1);
}

// A wait of 0.45 s is 27 frames, short of the 30 the routine needs. The end of the script must not
// run it early either. A save file may exist or not, as long as it has no tap count.
TEST_F(AutomationTest, NoSaveBeforeTheRoutineIsDue) {
    Result r = script("tap 270 280\nwait 0.45\n");
    ASSERT_EQ(r.status, 0) << r.err;
    json saved = json::parse(testfiles::read(prefs_), nullptr, false);
    EXPECT_FALSE(saved.is_object() && saved.contains("demoTaps")) << testfiles::read(prefs_);
}

// ---- state

TEST_F(AutomationTest, StateHasEveryContractField) {
    Result r = script("state\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> st = states(r);
    ASSERT_EQ(st.size(), 1u) << r.out;
    const json& s = st[0];
    for (const char* key : {"scene", "currentPlace", "flags", "boxes", "selectedItemNo", "combineItemNo",
                            "isDialogMode", "isItemGet", "moveTargets", "buttons", "place", "se", "log", "ads"})
        EXPECT_TRUE(s.contains(key)) << key << " missing from " << s.dump();
    EXPECT_EQ(s["scene"], "demo");
    EXPECT_TRUE(s["flags"].is_array());
    EXPECT_TRUE(s["boxes"].is_array());
    EXPECT_TRUE(s["se"].is_array());
    EXPECT_TRUE(s["log"].is_array());
    ASSERT_TRUE(s["moveTargets"].is_array());
    EXPECT_EQ(s["moveTargets"].size(), 3u);
    ASSERT_TRUE(s["buttons"].is_object());
    for (const char* name : {"PlusFive", "ToggleStar", "DisabledButton"}) {
        // Stops the test if the button is missing, because the lookup below on a const JSON object
        // requires the key to exist.
        ASSERT_TRUE(s["buttons"].contains(name)) << name;
        const json& b = s["buttons"][name];
        for (const char* k : {"shown", "interactable", "enabled"})
            EXPECT_TRUE(b.contains(k) && b[k].is_boolean()) << name << "." << k;
    }
    for (const char* k : {"created", "destroyed", "requests"})
        EXPECT_TRUE(s["ads"].contains(k) && s["ads"][k].is_number_integer()) << "ads." << k;
    std::vector<std::string> log = logOf(s);
    // No command has run a frame yet, so the lines logged while the scene was created must already
    // be in the first state.
    EXPECT_NE(std::find(log.begin(), log.end(), "demo: created"), log.end()) << s.dump();
}

// Measures how many frames each command runs by the difference between the states before and after
// it. Seconds turn into frames at 60 per second, so a wait of 0.25 is 15 frames; a screenshot or a
// state runs none.
TEST_F(AutomationTest, EachCommandRunsItsFrames) {
    struct Step {
        std::string command;
        int frames;  // frames it runs
    };
    const std::vector<Step> steps = {
        {"tap 10 10", 1},   {"press 10 10", 1}, {"release 10 10", 1},
        {"click PlusFive", 1}, {"screenshot " + dir_ + "/shot.png", 0}, {"wait 1", 60},
        {"wait 0.25", 15},  {"frames 5", 5},    {"frames 0", 0},
        {"state", 0},  // a state between two states
    };
    // With one state up front and one after each step, st[i] is the state before step i and st[i +
    // 1] the one after it. The step that is itself a state must stay last, as its extra line would
    // shift the pairs behind it.
    std::string text = "state\n";
    for (const Step& s : steps) text += s.command + "\nstate\n";
    Result r = script(text);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> st = states(r);
    // The "state" step prints one more line of its own.
    ASSERT_EQ(st.size(), steps.size() + 2) << r.out;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].command);
        EXPECT_EQ(st[i + 1]["frames"].get<int>() - st[i]["frames"].get<int>(), steps[i].frames);
    }
    EXPECT_EQ(st.back()["frames"], st[st.size() - 2]["frames"]);
    // The log is drained by each state: nothing is repeated.
    EXPECT_TRUE(logOf(st.back()).empty()) << st.back().dump();
    // The steps add up to 4 single frames + 60 + 15 + 5 = 84, or 1.4 seconds of game time.
    EXPECT_NEAR(st.back()["time"].get<double>(), 84.0 / 60.0, 1e-6);
}

// Talks to the game through two pipes, as a live driver does. The answer to a command must arrive
// while the input is still open, so output that is held back until the end of the run fails here.
TEST_F(AutomationTest, StandardInputIsAnsweredLineByLine) {
    // A game that died early must fail the test, not kill it with SIGPIPE.
    struct IgnorePipe {
        // The earlier handler comes back in the destructor, so also when an ASSERT leaves the test
        // early.
        void (*old)(int) = std::signal(SIGPIPE, SIG_IGN);
        ~IgnorePipe() { std::signal(SIGPIPE, old); }
    } ignorePipe;
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    std::vector<std::string> all = {ESCAPE_BIN, "--headless", "--assets", kDemoAssets, "--prefs", prefs_,
                                    "--script", "-"};
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errPath = dir_ + "/stderr.txt";
    pid_t pid = ::fork();
    // The child closes the pipe ends it does not use. If it kept the writing end of its own input,
    // closing the parent's end would never show up as end of input.
    if (pid == 0) {
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        // Without the error file the child keeps the test's own error output, and the run goes on.
        if (err >= 0) ::dup2(err, 2);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    ::close(toChild[0]);
    ::close(fromChild[1]);

    // Holds what was read beyond the last line handed out; one read may bring several lines or
    // only part of one.
    std::string pending;
    // One line of output; "" if none comes (a driver would hang there).
    auto readLine = [&]() -> std::string {
        for (;;) {
            size_t nl = pending.find('\n');
            if (nl != std::string::npos) {
                std::string line = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                return line;
            }
            // Waits up to 30 seconds for more output. A timeout, an error and a closed pipe all
            // return an empty line, which does not parse as JSON and so fails the assertion at the
            // caller.
            pollfd p{fromChild[0], POLLIN, 0};
            if (::poll(&p, 1, 30000) <= 0) return "";
            char buf[4096];
            ssize_t n = ::read(fromChild[0], buf, sizeof buf);
            if (n <= 0) return "";
            pending.append(buf, size_t(n));
        }
    };
    // A partial write counts as a failure too.
    auto send = [&](const std::string& text) {
        return ::write(toChild[1], text.data(), text.size()) == ssize_t(text.size());
    };

    ASSERT_TRUE(send("state\n"));
    json first = json::parse(readLine(), nullptr, false);
    ASSERT_TRUE(first.is_object()) << "no answer while the input stays open";
    // No frame may run before the first command asks for one.
    EXPECT_EQ(first["frames"], 0);
    // Two commands in one write must give one line of output: a click prints nothing by itself.
    ASSERT_TRUE(send("click PlusFive\nstate\n"));
    json second = json::parse(readLine(), nullptr, false);
    ASSERT_TRUE(second.is_object());
    std::vector<std::string> log = logOf(second);
    EXPECT_NE(std::find(log.begin(), log.end(), "demo: click 5"), log.end()) << second.dump();

    ::close(toChild[1]);  // end of input ends the run like quit
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    ::close(fromChild[0]);
    // The exit status has a meaning only for a normal exit, so a death by signal must stop the
    // test here.
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0) << testfiles::read(errPath);
}

// ---- screenshots

struct Rgb {
    int r, g, b;
};

// The rows follow each other with four bytes per pixel, of which alpha is left out. The position
// is not checked and must lie inside the picture.
Rgb pixel(const eng::Image& img, int x, int y) {
    const uint8_t* p = img.rgba.data() + (size_t(y) * size_t(img.w) + size_t(x)) * 4;
    return {p[0], p[1], p[2]};
}

// Sum of the differences of the three channels, from 0 for equal colours to 765 between black and
// white. Up to 3 is taken as the same colour below, above 150 as clearly another.
int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

bool decodeFile(const std::string& path, eng::Image& img) {
    std::string bytes = testfiles::read(path);
    return eng::ResourceStore::decodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), img);
}

// Takes a picture before the star is switched on, one with it and one after it is switched off
// again. The click runs the frame that makes the change; the screenshot after it runs none.
TEST_F(AutomationTest, ScreenshotShowsTheStarOnceToggledOn) {
    const std::string before = dir_ + "/before.png", on = dir_ + "/on.png", off = dir_ + "/off.png";
    Result r = script("screenshot " + before + "\nclick ToggleStar\nscreenshot " + on + "\nclick ToggleStar\nscreenshot " +
                   off + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    eng::Image a, b, c;
    ASSERT_TRUE(decodeFile(before, a));
    ASSERT_TRUE(decodeFile(on, b));
    ASSERT_TRUE(decodeFile(off, c));
    for (const eng::Image* img : {&a, &b, &c}) {
        EXPECT_EQ(img->w, 540);
        EXPECT_EQ(img->h, 960);
    }
    // The star: world (0, -150), so screen (270, 630); it is yellow.
    for (auto [x, y] : {std::pair{270, 630}, std::pair{262, 625}, std::pair{278, 636}}) {
        SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
        // The background comes from the first picture at the same place, so the test needs no
        // fixed background colour.
        Rgb star = pixel(b, x, y), bg = pixel(a, x, y);
        EXPECT_GT(distance(star, bg), 150);
        EXPECT_GT(star.r, 200);
        EXPECT_GT(star.g, 170);
        EXPECT_LT(star.b, 120);
        EXPECT_LE(distance(pixel(c, x, y), bg), 3) << "toggled off again";
    }
    // Far from the star nothing changed.
    EXPECT_LE(distance(pixel(a, 40, 40), pixel(b, 40, 40)), 3);
    // This is the centre of the box, so the star must not disturb another object either.
    EXPECT_LE(distance(pixel(a, 270, 280), pixel(b, 270, 280)), 3);
}

// Uses half the default width and height, so a picture of the default 540x960 cannot pass.
TEST_F(AutomationTest, ScreenshotHasTheScreenSize) {
    const std::string shot = dir_ + "/small.png";
    Result r = script("screenshot " + shot + "\n", kDemoAssets, {"--size", "270x480"});
    ASSERT_EQ(r.status, 0) << r.err;
    eng::Image img;
    ASSERT_TRUE(decodeFile(shot, img));
    EXPECT_EQ(img.w, 270);
    EXPECT_EQ(img.h, 480);
}

// A screenshot that cannot be written is an error like a bad command, not a
// success with an empty file; a FIFO or a device is refused before anything
// is written (a FIFO would block the run).
TEST_F(AutomationTest, ScreenshotThatCannotBeWrittenEndsTheRunWithStatus2) {
    struct Case {
        const char* what;
        std::string file;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a device", "/dev/full", "a device, not a file"},
        {"a FIFO", dir_ + "/fifo.png", "a FIFO, not a file"},
        {"a folder that does not exist", dir_ + "/no-such-folder/shot.png", "No such file or directory"},
        {"a folder in the file's place", dir_, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file == "/dev/full" && !fs::exists("/dev/full")) continue;  // not every system has one
        if (c.file == dir_ + "/fifo.png") {
            // Nothing reads from this FIFO, so merely opening it for writing in the usual way
            // would wait forever.
            ASSERT_EQ(::mkfifo(c.file.c_str(), 0600), 0);
        }
        Result r = script("state\nscreenshot " + c.file + "\nstate\n");
        EXPECT_EQ(r.status, 2) << r.err;
        // The screenshot is the second line of the script. The state before it has been printed,
        // the one after it must not be.
        EXPECT_TRUE(namesLine(r.err, 2)) << r.err;
        EXPECT_TRUE(testfiles::contains(r.err, "could not write '" + c.file + "': " + c.reason)) << r.err;
        EXPECT_EQ(states(r).size(), 1u) << "the run ends at the failed screenshot\n" << r.out;
    }
}

// ---- bad scripts

TEST_F(AutomationTest, BadCommandsStopWithTheLineNumber) {
    struct Case {
        const char* what;
        const char* text;
        int line;
        const char* mentions;  // besides the line number
        size_t statesBefore;   // states printed by the good lines before it
    };
    const std::vector<Case> cases = {
        {"unknown command", "state\nfly 1 2\nstate\n", 2, "fly", 1},
        {"missing argument after comments", "# only a comment\n\n   \ntap 10\n", 4, "tap", 0},
        {"non-numeric argument", "tap 10 abc\n", 1, "tap", 0},
        {"extra argument", "tap 1 2 3\n", 1, "tap", 0},
        {"wait without seconds", "wait\n", 1, "wait", 0},
        {"wait for words", "wait soon\n", 1, "wait", 0},
        {"negative wait", "wait -1\n", 1, "wait", 0},
        {"fractional frames", "frames 2.5\n", 1, "frames", 0},
        {"click on a missing name", "state\nstate\nclick NoSuchButton\n", 3, "NoSuchButton", 2},
        {"click on an object without a button", "click Box\n", 1, "Box", 0},
        {"click without a name", "click\n", 1, "click", 0},
        {"tap-area with no place", "tap-area 0\n", 1, "place", 0},
        {"tap-area without a number", "tap-area first\n", 1, "tap-area", 0},
        {"screenshot without a file", "screenshot\n", 1, "screenshot", 0},
        {"state with an argument", "state now\n", 1, "state", 0},
        {"bad command before a comment", "state # fine\n  bogus # not fine\n", 2, "bogus", 1},
        {"key the game has no use for", "state\nkey Q\n", 2, "key", 1},
        {"key without a name", "key\n", 1, "key", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result r = script(c.text);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_TRUE(namesLine(r.err, c.line)) << r.err;
        EXPECT_TRUE(testfiles::contains(r.err, c.mentions)) << r.err;
        EXPECT_EQ(states(r).size(), c.statesBefore) << r.out;
    }
}

TEST_F(AutomationTest, OverlongLinesAndNulBytesAreBadCommands) {
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* mentions;
        size_t statesBefore;
    };
    // A line may have 4096 bytes, and blanks and comments count towards that. The texts with a NUL
    // byte are given with a length, because a string made from the bare literal would end at that
    // byte.
    const std::vector<Case> cases = {
        {"endless line without a newline", std::string(1 << 20, 'x'), 1, "4096", 0},
        {"overlong line after good ones", "state\n" + std::string(5000, ' ') + "state\nstate\n", 2, "4096", 1},
        {"overlong comment", "state\n#" + std::string(4096, '#') + "\nstate\n", 2, "4096", 1},
        {"NUL byte in a command", std::string("frames 2\0garbage\nstate\n", 23), 1, "NUL", 0},
        {"NUL byte in a comment", std::string("state\nstate # a\0b\nstate\n", 25), 2, "NUL", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result r = script(c.text);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_TRUE(namesLine(r.err, c.line)) << r.err;
        EXPECT_TRUE(testfiles::contains(r.err, c.mentions)) << r.err;
        EXPECT_EQ(states(r).size(), c.statesBefore) << r.out;
    }
    // The longest line allowed still runs, also as the last line without a newline.
    Result ok = script("#" + std::string(4095, '-') + "\nstate" + std::string(4091, ' '));
    // Both lines are exactly at the limit without their newline: 1 + 4095 bytes for the comment, 5
    // + 4091 for the state and its blanks.
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(states(ok).size(), 1u);

    // A stream that never ends a line: stops at the limit instead of reading on.
    Result zero =
        runEscape({"--headless", "--assets", kDemoAssets, "--prefs", prefs_, "--script", "/dev/zero"}, dir_);
    // The device delivers zero bytes without end and never a newline, so only stopping early lets
    // the run finish at all.
    EXPECT_EQ(zero.status, 2) << zero.err;
    EXPECT_TRUE(namesLine(zero.err, 1)) << zero.err;
}

// Linux lets a program open a folder for reading and reports the error only at the read, so the
// folder is tried besides the missing file.
TEST_F(AutomationTest, MissingScriptFileOrFolderFails) {
    fs::create_directory(dir_ + "/folder.txt");
    for (const char* name : {"/none.txt", "/folder.txt"}) {
        SCOPED_TRACE(name);
        Result r = runEscape({"--headless", "--assets", kDemoAssets, "--prefs", prefs_, "--script", dir_ + name},
                          dir_);
        EXPECT_EQ(r.status, 2);
        // Skips the slash at the start, so only the file's own name has to appear.
        EXPECT_TRUE(testfiles::contains(r.err, name + 1)) << r.err;
    }
}

// --renderer takes software or accelerated (headless ignores it); anything
// else is a usage error, and a bad ESCAPE_RENDERER only warns.
TEST_F(AutomationTest, RendererOption) {
    struct Case {
        std::vector<std::string> extra;
        const char* env;  // ESCAPE_RENDERER, or nullptr
        int status;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--renderer", "software"}, nullptr, 0, ""},
        {{"--renderer", "accelerated"}, nullptr, 0, ""},
        {{"--renderer", "opengl"}, nullptr, 2, "--renderer"},
        {{"--renderer"}, nullptr, 2, "--renderer needs a value"},
        {{}, "gl", 0, "ESCAPE_RENDERER"},
        {{"--renderer", "software"}, "accelerated", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.extra) + (c.env ? std::string(" env ") + c.env : ""));
        // The child inherits the variable through fork and execv. It is cleared right after the
        // run, so the next case starts without it.
        if (c.env) ::setenv("ESCAPE_RENDERER", c.env, 1);
        Result r = script("frames 1\nstate\n", kDemoAssets, c.extra);
        ::unsetenv("ESCAPE_RENDERER");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(testfiles::contains(r.err, c.mentions)) << r.err;
        // A usage error must show before the script starts, so no state is printed.
        EXPECT_EQ(states(r).size(), c.status == 0 ? 1u : 0u);
    }
}

// ---- start-up

TEST_F(AutomationTest, BrokenSceneStopsTheStart) {
    // A value nested 400000 deep must end in a message, not in a stack overflow. The case below
    // keeps only a pointer to this text, so it has to live until the loop is done.
    const std::string deepScene = R"({ "objects": [ { "id": "main", "name": "Main",
               "components": [ { "type": "DemoController", "fields": { "box": )" +
                                  std::string(400000, '[') + std::string(400000, ']') + " } } ] } ] }";
    struct Case {
        const char* what;
        const char* list;   // Scenes/scenes.json, or nullptr for none
        const char* scene;  // Scenes/broken.json, or nullptr for none
        std::vector<std::string> extra;
        std::vector<std::string> mentions;
    };
    // The message must lead to the spot: the file, and where there is one also the object, the
    // component's field and the bad value. For the list of scenes it gives the position, counted
    // from 0.
    const std::vector<Case> cases = {
        {"dangling reference",
         R"({ "scenes": ["broken"] })",
         R"({ "objects": [ { "id": "main", "name": "Main",
               "components": [ { "type": "DemoController", "fields": { "box": "ghost" } } ] } ] })",
         {},
         {"broken.json", "'main'", "DemoController.box", "ghost"}},
        {"invalid JSON", R"({ "scenes": ["broken"] })", R"({ "objects": [ )", {}, {"broken.json", "invalid JSON"}},
        {"unknown component", R"({ "scenes": ["broken"] })",
         R"({ "objects": [ { "id": "x", "name": "X", "components": [ { "type": "Nope" } ] } ] })", {},
         {"broken.json", "'x'", "Nope"}},
        {"listed scene missing", R"({ "scenes": ["gone"] })", nullptr, {}, {"gone.json"}},
        {"scene nested too deep", R"({ "scenes": ["broken"] })", deepScene.c_str(), {},
         {"broken.json", "'main'", "DemoController.box", "nested deeper than"}},
        {"list is not JSON", R"({ "scenes": [ )", nullptr, {}, {"scenes.json", "invalid JSON"}},
        {"list names a path", R"({ "scenes": ["../broken"] })", R"({ "objects": [] })", {},
         {"scenes.json", "scenes[0]", "../broken"}},
        {"list holds a number", R"({ "scenes": ["broken", 3] })", R"({ "objects": [] })", {},
         {"scenes.json", "scenes[1]"}},
        {"no list of scenes", nullptr, nullptr, {}, {"scenes.json"}},
        {"empty list of scenes", R"({ "scenes": [] })", nullptr, {}, {"scenes.json"}},
        {"--scene names a missing scene", R"({ "scenes": ["broken"] })", R"({ "objects": [] })",
         {"--scene", "nosuch"}, {"nosuch.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string assets = dir_ + "/assets";
        std::error_code ec;
        // Starts from an empty folder, so a broken.json of the case before cannot stand in for a
        // scene that should be missing. Removing the tree deletes the link to the demo's
        // resources, not the folder it points to.
        fs::remove_all(assets, ec);
        fs::create_directories(assets + "/Scenes");
        fs::create_directory_symlink(kDemoAssets + "/Resources", assets + "/Resources", ec);
        ASSERT_FALSE(ec) << ec.message();
        if (c.list) testfiles::write(assets + "/Scenes/scenes.json", c.list);
        if (c.scene) testfiles::write(assets + "/Scenes/broken.json", c.scene);
        Result r = script("state\n", assets, c.extra);
        EXPECT_EQ(r.status, 2) << r.err;
        for (const std::string& m : c.mentions) EXPECT_TRUE(testfiles::contains(r.err, m)) << m << " not in: " << r.err;
        EXPECT_TRUE(states(r).empty()) << "the script must not run on a half-built scene: " << r.out;
    }
}

// A save file that cannot be parsed must not stop the game. It is kept under the added ending
// .corrupt, one warning names it, and a new save takes its place.
TEST_F(AutomationTest, BrokenSaveFileIsKeptAsideAndTheGameRuns) {
    // The second content has a zero byte in it, so its length of 11 is given: 4 odd bytes and the
    // 7 letters.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"cut short", "{\"demoTaps\": 3,"},
        {"binary junk", std::string("\x89\x00\xff\x10garbage", 11)},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        // Removes the copy left by the case before, so the comparison below sees only what this
        // run put aside.
        fs::remove(prefs_ + ".corrupt");
        testfiles::write(prefs_, content);
        Result r = script("state\ntap 270 280\nwait 0.5\nstate\nquit\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(testfiles::read(prefs_ + ".corrupt"), content);
        std::vector<json> st = states(r);
        ASSERT_EQ(st.size(), 2u) << r.out;
        std::vector<std::string> first = logOf(st[0]);
        // The warning comes while the game starts, so it belongs to the first state and must not
        // be repeated in the second.
        ASSERT_EQ(countStartingWith(first, "warning:"), 1) << testing::PrintToString(first);
        for (const std::string& l : first)
            if (l.rfind("warning:", 0) == 0) {
                EXPECT_TRUE(testfiles::contains(l, prefs_)) << l;
            }
        EXPECT_EQ(countStartingWith(logOf(st[1]), "warning:"), 0) << st[1].dump();
        // Started from defaults: one tap counts as the first.
        json saved = json::parse(testfiles::read(prefs_), nullptr, false);
        // The game wrote to the original path again, and the result is whole JSON.
        ASSERT_TRUE(saved.is_object()) << testfiles::read(prefs_);
        EXPECT_EQ(saved["demoTaps"], 1);
    }
}

}  // namespace

// ---- --validate

TEST_F(AutomationTest, ValidateReportsEveryBrokenSceneAndTouchesNoSaveFile) {
    // Needs neither a script nor the headless option: this mode checks the scenes and ends.
    Result good = runEscape({"--validate", "--assets", kDemoAssets, "--prefs", prefs_}, dir_);
    EXPECT_EQ(good.status, 0) << good.out << good.err;
    EXPECT_TRUE(testfiles::contains(good.out, "scenes valid")) << good.out;

    const std::string assets = dir_ + "/assets";
    fs::create_directories(assets + "/Scenes");
    std::error_code ec;
    fs::create_directory_symlink(kDemoAssets + "/Resources", assets + "/Resources", ec);
    // All three scenes are broken, each in its own way, so the report has to go on after the first
    // error to name them all.
    testfiles::write(assets + "/Scenes/scenes.json", R"({ "scenes": ["a", "b", "c"] })");
    testfiles::write(assets + "/Scenes/a.json", R"({ "objects": [ )");
    testfiles::write(assets + "/Scenes/c.json", R"({ "objects": [ { "name": "Deep", "position": )" +
                                             std::string(400000, '[') + std::string(400000, ']') + " } ] }");
    testfiles::write(assets + "/Scenes/b.json", R"({ "objects": [ { "name": "X", "components": [ { "type": "Nope" } ] } ] })");
    Result bad = runEscape({"--validate", "--assets", assets, "--prefs", prefs_}, dir_);
    // Broken scenes give status 1 here, while the same kind of fault at a normal start gives 2.
    // The report goes to standard output.
    EXPECT_EQ(bad.status, 1) << bad.err;
    EXPECT_TRUE(testfiles::contains(bad.out, "a.json")) << bad.out;
    // The message names the first levels of the field's path and the limit of 64, so it stays
    // short however deep the value goes.
    EXPECT_TRUE(testfiles::contains(bad.out, "c.json: object 'Deep': field 'position[0][0]': nested deeper than 64 levels")) << bad.out;
    EXPECT_TRUE(testfiles::contains(bad.out, "Nope")) << bad.out;
    // The path was passed to both runs, yet neither the good nor the bad one may create the file.
    EXPECT_FALSE(fs::exists(prefs_));
}
