// The scene builder on arbitrary text, with every script of the game and the
// demo registered and the shipped resources to load: never a crash, and a
// failed load leaves nothing behind.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/script.h"

namespace {
eng::Engine* gEngine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogQuiet(true);
    eng::EngineConfig cfg;
    cfg.assets = ASSETS_DIR;
    cfg.ads = false;
    gEngine = new eng::Engine(cfg, eng::makeHeadlessBackend({540, 960}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::World& world = gEngine->world();
    eng::SceneLoadResult r = eng::buildScene("fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    if (r.ok) {
        std::vector<std::string> problems;
        for (eng::Script* s : r.scripts) s->validate(problems);
    } else if (r.error.empty() || !world.all().empty()) {
        std::abort();
    }
    world.destroySceneObjects();
    world.flushDestroyed();
    gEngine->resources().releaseUnused();
    eng::takeCapturedLog();
    return 0;
}
