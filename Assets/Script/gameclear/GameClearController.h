#pragma once

#include "engine/script.h"

// Returns to the title as soon as its scene is built.
class GameClearController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(GameClearController)

    void onCreate() override;
};
