// The automation parser on arbitrary scripts, driving the demo scene in a
// fresh headless engine each time: never a crash, and the status is 0 or 2.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/app.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

// Long waits are plain loops of frames that the tests cover; here they would
// only slow the search down. Screenshots would write files wherever a script
// says. Inputs with either are skipped.
bool worthRunning(const std::string& text) {
    if (text.find("screenshot") != std::string::npos) return false;
    for (const char* cmd : {"wait", "frames"})
        for (size_t at = text.find(cmd); at != std::string::npos; at = text.find(cmd, at + 1)) {
            size_t i = at + std::char_traits<char>::length(cmd);
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
            std::string arg;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '#')
                arg += text[i++];
            if (std::strtod(arg.c_str(), nullptr) > 100) return false;
        }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!worthRunning(text)) return 0;
    eng::EngineConfig cfg;
    cfg.assets = DEMO_ASSETS_DIR;
    cfg.ads = true;
    eng::Engine e(cfg, eng::makeHeadlessBackend({540, 960}));
    std::string error;
    if (!e.loadSceneNow("demo", error)) std::abort();
    std::istringstream in(text);
    std::ostringstream out, err;
    int status = app::runAutomation(e, in, out, err);
    if (status != 0 && status != 2) std::abort();
    eng::takeCapturedLog();
    return 0;
}
