/*
 * Turns a command line into one run of the game and an exit status. run() goes in a fixed order:
 * options, the lock on the save, the backend, the engine built on it, then the first scene. After
 * that either the engine's own loop or a stream of automation commands drives the game, while
 * validation branches off before a scene is loaded here. The helpers ahead of it find the assets,
 * the save file and the language of messages from the environment and the executable's place.
 */
#include "app/app.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/build_defaults.h"
#include "app/config.h"
#include "engine/file_read.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/prefs.h"

#ifndef ESCAPE_DEFAULT_ASSETS
// Relative to the working directory, unless the build defines a path of its own.
#define ESCAPE_DEFAULT_ASSETS "Assets"
#endif
// An installed copy's assets, relative to the executable's folder.
#ifndef ESCAPE_INSTALLED_ASSETS
#define ESCAPE_INSTALLED_ASSETS "../share/escape/Assets"
#endif

namespace app {

namespace {

// Goes to stderr after several of the option errors, and to stdout ahead of kHelp. Nothing ties it
// to parseOptions, so a new option has to be added here, in kHelp and in the parser.
const char* kUsage =
    "usage: escape [--assets DIR] [--prefs FILE] [--headless] [--script FILE|-] [--size WxH]\n"
    "              [--scene NAME] [--lang CODE] [--no-ads] [--validate] [--ad-unit ID] [--ad-keyword WORD]\n"
    "              [--renderer software|accelerated] [--help] [--version]\n";

// The defaults quoted here are kept by hand: 540x960 is Options::size, the save path is
// defaultPrefsFile's and the order of the asset folders is defaultAssetsDir's.
const char* kHelp =
    "Escape: a point-and-tap escape game. With no options it opens its window (a display is\n"
    "needed) and starts at the title. Tap START to go on with the saved game, NEW GAME to\n"
    "start over. Escape, Backspace or the phone's back key closes a dialog or goes back;\n"
    "on the title it quits. F11 or Alt+Enter switches full screen.\n"
    "\n"
    "Options:\n"
    "  --assets DIR      the folder with Scenes/ and Resources/ (env ESCAPE_ASSETS; default:\n"
    "                    Assets beside the program, else ../share/escape/Assets from it,\n"
    "                    else, run from its build folder, the source tree's)\n"
    "  --prefs FILE      the save file (default $XDG_DATA_HOME/escape/save.json, else\n"
    "                    ~/.local/share/escape/save.json)\n"
    "  --headless        no window and no sound: a virtual clock, for tests and tools\n"
    "  --script FILE|-   run automation commands from FILE or standard input (below)\n"
    "  --size WxH        the screen in pixels: the window's size (default: the largest\n"
    "                    phone-shaped window that fits the display), headless 540x960\n"
    "  --scene NAME      start in that scene instead of the first (init, title, gameScene)\n"
    "  --lang CODE       play in en, ja, zh, ko or es for this run (default: the language\n"
    "                    chosen on the title, else the system's: LANGUAGE, LC_ALL,\n"
    "                    LC_MESSAGES, LANG, then the desktop's; else English; English\n"
    "                    headless)\n"
    "  --no-ads          no banner\n"
    "  --validate        check every scene against what its scripts need; prints each\n"
    "                    problem, exit status 1 when there is one\n"
    "  --renderer software|accelerated\n"
    "                    how frames reach the window: copied in by the program (default,\n"
    "                    no GL driver) or through SDL's GPU renderer (env ESCAPE_RENDERER)\n"
    "  --ad-unit ID, --ad-keyword WORD\n"
    "                    the banner's ad unit and request keyword (env ESCAPE_AD_UNIT,\n"
    "                    ESCAPE_AD_KEYWORD)\n"
    "  --help, --version this text; the version\n"
    "\n"
    "Automation (one command a line, # starts a comment; X Y are window pixels from the\n"
    "top-left; a bad line ends the run with exit status 2):\n"
    "  tap X Y           press and release there in one frame\n"
    "  press X Y         the two halves of a tap, one frame each\n"
    "  release X Y\n"
    "  tap-area I        tap the centre of tap area I of the current place\n"
    "  click NAME        click the UI button on the object NAME\n"
    "  key NAME          press a key: Escape, Backspace, AC_Back, F11, Return, Keypad_Enter,\n"
    "                    Alt+ before one (Alt+Return)\n"
    "  wait S            S seconds, in frames of 1/60 s\n"
    "  frames N          N frames\n"
    "  state             one line of JSON: scene, place, flags, boxes, buttons, SEs, log...\n"
    "  screenshot FILE   the current frame as a PNG\n"
    "  quit              end (so does the end of the input)\n";

// stat follows links, so a link to a folder counts as one; a missing path is simply false.
bool isDir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder of the running executable, resolved; "" when it cannot be told.
std::string executableDir() {
    // readlink writes no terminator, so one byte of the buffer is held back for the 0 set below.
    char exe[4096];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    exe[n] = 0;
    std::string dir(exe);
    return dir.substr(0, dir.find_last_of('/'));
}

// True when dir is the folder the program was built in, or lies below it.
bool inBuildFolder(const std::string& dir) {
#ifdef ESCAPE_BUILD_DIR
    // realpath resolves links, as the executable's own path already is, so the two can be compared
    // as text. It fails when the build folder is gone, and the answer is then false.
    char real[PATH_MAX];
    if (dir.empty() || !::realpath(ESCAPE_BUILD_DIR, real)) return false;
    const std::string build(real);
    // The slash is part of the comparison: for "/src/build" the first 11 characters must be
    // "/src/build/", so "/src/build/bin" matches and "/src/build2" does not.
    return dir == build || dir.compare(0, build.size() + 1, build + "/") == 0;
#else
    (void)dir;
    return true;  // a build that does not say where it was built (the web build)
#endif
}

// A variable that is set but empty counts as unset and gives def.
std::string envOr(const char* name, const std::string& def) {
    const char* v = std::getenv(name);
    return v && *v ? v : def;
}

// The window's icon is a picture of the game's own (ui/icon), drawn with the rest.
void setWindowIcon(eng::Engine& e) {
    // Without the picture the window keeps the icon it has.
    if (!e.resources().spriteExists("ui/icon")) return;
    eng::Sprite icon = e.resources().loadSprite("ui/icon");
    if (const eng::Image* img = icon.image()) e.backend().setWindowIcon(*img);
    e.resources().unloadSprite(icon);
}

// Writes out only on a match, so a refused value leaves the earlier choice standing; parseOptions
// counts on this when ESCAPE_RENDERER is wrong.
bool parsePresentation(const std::string& v, eng::Presentation& out) {
    if (v == "software") out = eng::Presentation::Software;
    else if (v == "accelerated") out = eng::Presentation::Accelerated;
    else return false;
    return true;
}

}  // namespace

// The first answer wins. ESCAPE_ASSETS is taken unchecked, while a folder found from the
// executable must hold Scenes/, so a stray Assets folder is passed over. With the program in
// /opt/bin the second candidate is /opt/bin/../share/escape/Assets, returned as
// /opt/share/escape/Assets.
std::string defaultAssetsDir() {
    std::string env = envOr("ESCAPE_ASSETS", "");
    if (!env.empty()) return env;
    const std::string dir = executableDir();
    if (!dir.empty()) {
        // Beside the executable (a copied build), then an installed layout:
        // <prefix>/bin/escape with <prefix>/share/escape/Assets.
        for (const std::string& c : {dir + "/Assets", dir + "/" ESCAPE_INSTALLED_ASSETS})
            if (isDir(c + "/Scenes")) return std::filesystem::path(c).lexically_normal().string();
    }
    // The source tree's, for the programs of the build folder only: an
    // installed copy that lost its assets says so instead of quietly playing
    // a checkout that happens to be on the same machine.
    if (inBuildFolder(dir) && isDir(ESCAPE_DEFAULT_ASSETS)) return ESCAPE_DEFAULT_ASSETS;
    // The last resort is not checked either; a missing folder shows up only when something is read
    // from it.
    return "Assets";
}

// Only builds the path and creates nothing. HOME=/home/me gives
// /home/me/.local/share/escape/save.json; with no HOME the path starts from the working directory.
std::string defaultPrefsFile() {
    std::string base = envOr("XDG_DATA_HOME", "");
    if (base.empty()) base = envOr("HOME", ".") + "/.local/share";
    return base + "/escape/save.json";
}

// Defaults come first, then the environment, then the arguments, each overwriting the one before.
// False means the program should end with exitCode, which covers --help and --version too. On true
// exitCode still holds 2, so look at the result first.
bool parseOptions(int argc, char** argv, Options& o, int& exitCode) {
    o.assets = defaultAssetsDir();
    o.prefs = defaultPrefsFile();
    if (std::string v = envOr("ESCAPE_AD_UNIT", ""); !v.empty()) o.adUnit = v;
    if (std::string v = envOr("ESCAPE_AD_KEYWORD", ""); !v.empty()) o.adKeyword = v;
    // A bad value here only warns and the run goes on, whereas a bad --renderer ends it.
    if (std::string r = envOr("ESCAPE_RENDERER", ""); !r.empty() && !parsePresentation(r, o.presentation))
        std::fprintf(stderr, "escape: ESCAPE_RENDERER wants software or accelerated, got '%s'; using software\n",
                     r.c_str());
    // Set ahead of the loop so that an error below can just return false; only --help and
    // --version change it to 0.
    exitCode = 2;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like, and moves the loop's i past it. The
        // generic parameter lets it fill both plain strings and the optional ad settings.
        auto value = [&](auto& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "escape: %s needs a value\n%s", a.c_str(), kUsage);
                return false;
            }
            out = std::string(argv[++i]);
            return true;
        };
        if (a == "--assets") {
            if (!value(o.assets)) return false;
        } else if (a == "--prefs") {
            if (!value(o.prefs)) return false;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--lang") {
            if (!value(o.language)) return false;
            if (!eng::isLanguage(o.language)) {
                std::fprintf(stderr, "escape: --lang wants en, ja, zh, ko or es, got '%s'\n", o.language.c_str());
                return false;
            }
        } else if (a == "--no-ads") {
            o.ads = false;
        } else if (a == "--validate") {
            o.validate = true;
        } else if (a == "--ad-unit") {
            if (!value(o.adUnit)) return false;
        } else if (a == "--ad-keyword") {
            if (!value(o.adKeyword)) return false;
        } else if (a == "--renderer") {
            std::string r;
            if (!value(r)) return false;
            if (!parsePresentation(r, o.presentation)) {
                std::fprintf(stderr, "escape: --renderer wants software or accelerated, got '%s'\n%s", r.c_str(),
                             kUsage);
                return false;
            }
        } else if (a == "--size") {
            std::string s;
            if (!value(s)) return false;
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // The last %c catches trailing text: "540x960" converts three items and passes,
            // "540x960px" converts four and "540" one, so both are refused.
            if (std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 16 || h < 16 ||
                w > 8192 || h > 8192) {
                std::fprintf(stderr, "escape: --size wants WxH (16..8192), got '%s'\n", s.c_str());
                return false;
            }
            o.size = {w, h};
            // The size has a default, so only this flag tells a window size that was asked for
            // from one that was not.
            o.sizeGiven = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs("\n", stdout);
            std::fputs(kHelp, stdout);
            exitCode = 0;
            return false;
        } else if (a == "--version") {
            std::printf("escape %s\n", ESCAPE_VERSION);
            exitCode = 0;
            return false;
        } else {
            std::fprintf(stderr, "escape: unknown option '%s'\n%s", a.c_str(), kUsage);
            return false;
        }
    }
    return true;
}

// The language of a message shown before the game starts: the one chosen on
// the title (the save's "language", read without the store, which another copy
// may hold), else the system's, else English.
static std::string messageLanguage(const Options& o) {
    std::string text;
    if (eng::readTextFile(o.prefs, text, 1 << 20)) {
        // With exceptions off, broken JSON gives a discarded value that is not an object, and the
        // system's language is used instead.
        const nlohmann::json save = nlohmann::json::parse(text, nullptr, false);
        // The order matters: the key must exist before the const lookup, and be a string before
        // get, which would throw on another type.
        if (save.is_object() && save.contains("language") && save["language"].is_string() &&
            eng::isLanguage(save["language"].get<std::string>()))
            return save["language"].get<std::string>();
    }
    const std::string system = eng::languageForLocales(
        eng::environmentLocales([](const char* name) -> const char* { return std::getenv(name); }));
    return system.empty() ? std::string(eng::kDefaultLanguage) : system;
}

int run(int argc, char** argv) {
    Options o;
    int code = 0;
    if (!parseOptions(argc, argv, o, code)) return code;

    // One copy of the game per save, taken before the save is read: a second
    // copy says so and ends, having written nothing. Held until the engine
    // (and its last commit) is gone.
    std::unique_ptr<eng::SaveLock> lock;
    // Validation takes no lock, so it can run while a game is open on the same save; an empty
    // --prefs leaves no file to lock.
    if (!o.validate && !o.prefs.empty()) {
        lock = std::make_unique<eng::SaveLock>(o.prefs);
        if (lock->state() == eng::SaveLock::State::Elsewhere) {
            std::fprintf(stderr, "escape: %s (another copy plays on %s)\n", eng::kAlreadyOpen, o.prefs.c_str());
            if (!o.headless) {
                const std::string lang = messageLanguage(o);
                eng::showSdlMessage(eng::gameName(lang), eng::alreadyOpenText(lang));
            }
            return 1;
        }
        // The lock could not be taken, but no other copy was found holding it: the game goes on
        // with a warning.
        if (lock->state() == eng::SaveLock::State::Unlocked)
            eng::logWarning("prefs: " + lock->why() + "; another copy of the game on this save could write over it");
    }

    std::unique_ptr<eng::Backend> backend;
    if (o.headless || o.validate) {
        backend = eng::makeHeadlessBackend(o.size);
    } else {
        // 0x0 means no size was asked for; passing o.size regardless would turn its 540x960
        // default into a request.
        backend = eng::makeSdlBackend(o.sizeGiven ? o.size : eng::Size{0, 0}, "Escape", o.presentation);
        if (!backend) {
            std::fprintf(stderr, "escape: no window could be opened; run with --headless for tests and tools\n");
            return 1;
        }
    }
    // Validation reads scenes only, never the save.
    eng::Engine engine(engineConfig({o.assets, o.validate ? "" : o.prefs, o.ads, o.adUnit, o.adKeyword, o.language}),
                       std::move(backend));

    if (o.validate) return inspect::validateScenes(engine, std::cout);
    // Put off so that loading the picture does not hold up the first frame.
    if (!o.headless) engine.afterFirstFrame([&engine] { setWindowIcon(engine); });

    std::string error;
    // An empty name stops the test below before loadSceneNow, and either call leaves its reason in
    // error.
    std::string first = o.scene.empty() ? engine.firstScene(error) : o.scene;
    if (first.empty() || !engine.loadSceneNow(first, error)) {
        std::fprintf(stderr, "escape: %s\n", error.c_str());
        return 2;
    }
    // With no script a window has the player to drive it; headless has nobody, so it is refused.
    if (o.script.empty()) {
        if (o.headless) {
            std::fprintf(stderr, "escape: --headless without --script has nothing to do\n");
            return 2;
        }
        return engine.runLoop();
    }
    if (o.script == "-") return runAutomation(engine, std::cin, std::cout, std::cerr);
    std::ifstream in(o.script);
    if (!in || isDir(o.script)) {  // a folder opens, and reads as nothing
        std::fprintf(stderr, "escape: cannot read script '%s'\n", o.script.c_str());
        return 2;
    }
    return runAutomation(engine, in, std::cout, std::cerr);
}

}  // namespace app
