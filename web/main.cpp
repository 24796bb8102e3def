// The game in the browser: the same engine and scripts on the page's canvas,
// with the save in localStorage and the automation commands offered to the
// page as window.escapeCommand(line).
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/config.h"
#include "engine/engine.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/web/web.h"

namespace {

// The assets are packed into the build at /Assets. The save file's folder is
// named after where it really lives.
const std::string kAssets = "/Assets";
const std::string kSaveFile = "/localStorage/escape.save";
const std::string kSaveKey = "escape.save";

std::unique_ptr<eng::Engine> game;
std::unique_ptr<app::AutomationSession> commands;
std::string reply;

void mirror() { eng::web::mirrorSave(kSaveFile, kSaveKey); }

}  // namespace

// The text goes over on the heap with its length, so a long one cannot
// overflow the stack and a NUL inside reaches the parser (a bad command there).
// TextEncoder turns a lone surrogate into U+FFFD, as the page's other text
// APIs do (Emscripten's own encoder would fold it into the next character).
EM_JS(void, escape_js_offer_commands, (), {
    window.escapeCommand = function(text) {
        text = String(text);
        if (text.length > 16 * 1024 * 1024) throw new RangeError('escapeCommand: text longer than 16M characters');
        var bytes = new TextEncoder().encode(text);
        var p = _malloc(bytes.length + 1);
        if (!p) throw new RangeError('escapeCommand: no memory for the text');
        try {
            HEAPU8.set(bytes, p);
            HEAPU8[p + bytes.length] = 0;
            return UTF8ToString(_escape_command(p, bytes.length));
        } finally {
            _free(p);
        }
    };
    if (Module.onReady) Module.onReady();
});

// The page streams the game's files in while the title is up; a scene whose
// files are not all there yet waits (the page shows the loading bar over it).
// The language's own pictures with words come in packs of their own: the page
// fetches the one the scene needs in the language it will be shown in.
EM_JS(int, escape_js_scene_ready, (const char* name, const char* language), {
    return !Module.escapeSceneReady || Module.escapeSceneReady(UTF8ToString(name), UTF8ToString(language)) ? 1 : 0;
});

// The pictures the first scenes keep hidden come after the first frame (first
// in game.pack): the title pack's header gives their sizes.
EM_JS(int, escape_js_late_size, (const char* path, int* size), {
    var s = Module.escapeLater && Module.escapeLater[UTF8ToString(path)];
    if (!s) return 0;
    HEAP32[size >> 2] = s[0];
    HEAP32[(size >> 2) + 1] = s[1];
    return 1;
});

// Every clip's length, rate and channels, as the page has them (SITE.boot):
// the page plays its own decoded copies, so no WAV file is read for a clip.
EM_JS(int, escape_js_clip_info, (const char* path, double* info), {
    var clips = Module.escapeClips, key = UTF8ToString(path);
    var c = clips && Object.prototype.hasOwnProperty.call(clips, key) ? clips[key] : null;
    if (!c) return 0;
    HEAPF64[info >> 3] = +c.frames;
    HEAPF64[(info >> 3) + 1] = +c.rate;
    HEAPF64[(info >> 3) + 2] = +c.channels;
    return 1;
});

// The page has put the game's files in place: a waiting scene load goes on.
extern "C" EMSCRIPTEN_KEEPALIVE void escape_assets_arrived() { eng::web::wake(); }

// What the native `--script` mode prints for these lines (the error of a bad
// one included; there it ends the run, here the game plays on).
extern "C" EMSCRIPTEN_KEEPALIVE const char* escape_command(const char* text, int bytes) {
    if (!commands || !text || bytes < 0) return "";
    reply = commands->run(std::string_view(text, static_cast<size_t>(bytes)));
    // The reply is a C string to the page: a NUL in it (echoed from a bad
    // command) would cut it short, so it is shown as the replacement character.
    for (size_t at = reply.find('\0'); at != std::string::npos; at = reply.find('\0', at))
        reply.replace(at, 1, "\xEF\xBF\xBD");
    eng::web::wake();
    return reply.c_str();
}

// The engine's log lines, each to the console at once (through stdio they
// would go a character at a time): information as information, only what is
// wrong as a warning.
EM_JS(void, escape_js_log, (const char* text, int warning), {
    var line = UTF8ToString(text);
    if (warning) console.warn(line); else console.info(line);
});

int main() {
    eng::setLogSink([](const std::string& text) { escape_js_log(text.c_str(), text.starts_with("warning: ") ? 1 : 0); });
    eng::web::restoreSave(kSaveFile, kSaveKey);
    std::unique_ptr<eng::Backend> backend = eng::makeWebBackend("#canvas");
    app::EntryChoices choices;
    choices.assets = kAssets;
    choices.prefsFile = kSaveFile;
    game = std::make_unique<eng::Engine>(app::engineConfig(choices), std::move(backend));
    mirror();  // a bad stored save was just kept aside: say so to localStorage at once
    // Every commit (each frame's end, the page hiding) reaches localStorage at
    // once: a frame whose save stayed in memory would be lost with the tab.
    game->setAfterCommit(mirror);
    game->resources().setLateFiles([](const std::string& path, int& w, int& h) {
        int size[2] = {0, 0};
        if (!escape_js_late_size(path.c_str(), size)) return false;
        w = size[0];
        h = size[1];
        return true;
    });
    game->resources().setClipsPlayedElsewhere([](const std::string& path, eng::ResourceStore::ClipInfo& c) {
        double info[3] = {0, 0, 0};
        if (!escape_js_clip_info(path.c_str(), info)) return false;
        // (a value that is no whole number in range is refused by the store)
        auto whole = [](double v, double top) { return v >= 0 && v <= top && v == double((long long)v) ? v : -1.0; };
        c.frames = (long long)whole(info[0], 1e12);
        c.rate = int(whole(info[1], 1e6));
        c.channels = int(whole(info[2], 64));
        return true;
    });
    game->setSceneGate(
        [](const std::string& scene) { return escape_js_scene_ready(scene.c_str(), eng::language().c_str()) != 0; });

    std::string error;
    std::string first = game->firstScene(error);
    if (first.empty() || !game->loadSceneNow(first, error)) {
        eng::web::showFatal(error);
        return 1;
    }
    commands = std::make_unique<app::AutomationSession>(*game);
    eng::web::startLoop(*game);
    escape_js_offer_commands();
    return 0;
}
