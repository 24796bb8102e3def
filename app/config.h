// The engine's configuration, built one way for both entries of the game: the
// program (app/app.cpp) and the web page (web/main.cpp). Each says what it
// chose; what it leaves unsaid is the build's (cmake/build_settings.cmake).
#pragma once

#include <optional>
#include <string>

#include "app/build_defaults.h"
#include "engine/engine.h"

namespace app {

struct EntryChoices {
    std::string assets;     // the folder with Scenes/ and Resources/
    std::string prefsFile;  // the save file; "" keeps none (--validate reads scenes only)
    bool ads = true;        // false: no banner
    // Over the build's ad unit and keyword (the program's command line or environment).
    std::optional<std::string> adUnit, adKeyword;
    std::string language;   // "" for the player's choice, else the system's (language.h)
};

inline eng::EngineConfig engineConfig(const EntryChoices& c) {
    eng::EngineConfig cfg;
    cfg.assets = c.assets;
    cfg.prefsFile = c.prefsFile;
    cfg.ads = c.ads;
    cfg.adSettings = {c.adUnit.value_or(ESCAPE_AD_UNIT), c.adKeyword.value_or(ESCAPE_AD_KEYWORD)};
    cfg.language = c.language;
    return cfg;
}

}  // namespace app
