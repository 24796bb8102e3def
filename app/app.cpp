#include "app/app.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/log.h"

#ifndef ESCAPE_DEFAULT_ASSETS
#define ESCAPE_DEFAULT_ASSETS "Assets"
#endif
#ifndef ESCAPE_AD_UNIT
#define ESCAPE_AD_UNIT "house-banner-escape"
#endif
#ifndef ESCAPE_AD_KEYWORD
#define ESCAPE_AD_KEYWORD "puzzle"
#endif

namespace app {

namespace {

const char* kUsage =
    "usage: escape [--assets DIR] [--prefs FILE] [--headless] [--script FILE|-] [--size WxH]\n"
    "              [--scene NAME] [--no-ads] [--validate] [--ad-unit ID] [--ad-keyword WORD]\n"
    "              [--renderer software|accelerated]   (or ESCAPE_RENDERER)\n";

bool isDir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string envOr(const char* name, const std::string& def) {
    const char* v = std::getenv(name);
    return v && *v ? v : def;
}

bool parsePresentation(const std::string& v, eng::Presentation& out) {
    if (v == "software") out = eng::Presentation::Software;
    else if (v == "accelerated") out = eng::Presentation::Accelerated;
    else return false;
    return true;
}

}  // namespace

std::string defaultAssetsDir() {
    std::string env = envOr("ESCAPE_ASSETS", "");
    if (!env.empty()) return env;
    // Beside the executable first (an installed copy), then the source tree.
    char exe[4096];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        std::string dir(exe);
        dir = dir.substr(0, dir.find_last_of('/'));
        if (isDir(dir + "/Assets/Scenes")) return dir + "/Assets";
    }
    if (isDir(ESCAPE_DEFAULT_ASSETS)) return ESCAPE_DEFAULT_ASSETS;
    return "Assets";
}

std::string defaultPrefsFile() {
    std::string base = envOr("XDG_DATA_HOME", "");
    if (base.empty()) base = envOr("HOME", ".") + "/.local/share";
    return base + "/escape/save.json";
}

bool parseOptions(int argc, char** argv, Options& o, int& exitCode) {
    o.assets = defaultAssetsDir();
    o.prefs = defaultPrefsFile();
    o.adUnit = envOr("ESCAPE_AD_UNIT", ESCAPE_AD_UNIT);
    o.adKeyword = envOr("ESCAPE_AD_KEYWORD", ESCAPE_AD_KEYWORD);
    if (std::string r = envOr("ESCAPE_RENDERER", ""); !r.empty() && !parsePresentation(r, o.presentation))
        std::fprintf(stderr, "escape: ESCAPE_RENDERER wants software or accelerated, got '%s'; using software\n",
                     r.c_str());
    exitCode = 2;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "escape: %s needs a value\n%s", a.c_str(), kUsage);
                return false;
            }
            out = argv[++i];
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
            if (std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 16 || h < 16 ||
                w > 8192 || h > 8192) {
                std::fprintf(stderr, "escape: --size wants WxH (16..8192), got '%s'\n", s.c_str());
                return false;
            }
            o.size = {w, h};
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            exitCode = 0;
            return false;
        } else {
            std::fprintf(stderr, "escape: unknown option '%s'\n%s", a.c_str(), kUsage);
            return false;
        }
    }
    return true;
}

int run(int argc, char** argv) {
    Options o;
    int code = 0;
    if (!parseOptions(argc, argv, o, code)) return code;

    std::unique_ptr<eng::Backend> backend;
    if (o.headless || o.validate) {
        backend = eng::makeHeadlessBackend(o.size);
    } else {
        backend = eng::makeSdlBackend(o.size, "Escape", o.presentation);
        if (!backend) {
            std::fprintf(stderr, "escape: no window could be opened; run with --headless for tests and tools\n");
            return 1;
        }
    }
    eng::EngineConfig cfg;
    cfg.assets = o.assets;
    cfg.prefsFile = o.validate ? "" : o.prefs;  // validation reads scenes only, never the save
    cfg.ads = o.ads;
    cfg.adSettings = {o.adUnit, o.adKeyword};
    eng::Engine engine(cfg, std::move(backend));

    if (o.validate) return validateScenes(engine, std::cout);

    std::string error;
    std::string first = o.scene.empty() ? engine.firstScene(error) : o.scene;
    if (first.empty() || !engine.loadSceneNow(first, error)) {
        std::fprintf(stderr, "escape: %s\n", error.c_str());
        return 2;
    }
    if (o.script.empty()) {
        if (o.headless) {
            std::fprintf(stderr, "escape: --headless without --script has nothing to do\n");
            return 2;
        }
        return engine.runLoop();
    }
    if (o.script == "-") return runAutomation(engine, std::cin, std::cout, std::cerr);
    std::ifstream in(o.script);
    if (!in) {
        std::fprintf(stderr, "escape: cannot read script '%s'\n", o.script.c_str());
        return 2;
    }
    return runAutomation(engine, in, std::cout, std::cerr);
}

}  // namespace app
