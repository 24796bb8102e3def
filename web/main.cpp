// The game in the browser: the same engine and scripts on the page's canvas,
// with the save in localStorage and the automation commands offered to the
// page as window.escapeCommand(line).
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "app/app.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/web/web.h"

#ifndef ESCAPE_AD_UNIT
#define ESCAPE_AD_UNIT "house-banner-escape"
#endif
#ifndef ESCAPE_AD_KEYWORD
#define ESCAPE_AD_KEYWORD "puzzle"
#endif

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

EM_JS(void, escape_js_offer_commands, (), {
    window.escapeCommand = function(line) {
        return Module.ccall('escape_command', 'string', ['string'], [String(line)]);
    };
    if (Module.onReady) Module.onReady();
});

// What the native `--script` mode prints for these lines (the error of a bad
// one included; there it ends the run, here the game plays on).
extern "C" EMSCRIPTEN_KEEPALIVE const char* escape_command(const char* text) {
    if (!commands) return "";
    reply = commands->run(text ? text : "");
    eng::web::wake();
    return reply.c_str();
}

int main() {
    eng::web::restoreSave(kSaveFile, kSaveKey);
    std::unique_ptr<eng::Backend> backend = eng::makeWebBackend("#canvas");
    eng::EngineConfig cfg;
    cfg.assets = kAssets;
    cfg.prefsFile = kSaveFile;
    cfg.adSettings = {ESCAPE_AD_UNIT, ESCAPE_AD_KEYWORD};
    game = std::make_unique<eng::Engine>(cfg, std::move(backend));
    mirror();  // a bad stored save was just kept aside: say so to localStorage at once

    std::string error;
    std::string first = game->firstScene(error);
    if (first.empty() || !game->loadSceneNow(first, error)) {
        eng::web::showFatal(error);
        return 1;
    }
    commands = std::make_unique<app::AutomationSession>(*game);
    eng::web::startLoop(*game, mirror);
    escape_js_offer_commands();
    return 0;
}
