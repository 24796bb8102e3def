#pragma once

#include "engine/script.h"

// The first scene: creates the banner, then hands over to the title.
class InitController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(InitController)

    void onCreate() override;
    void onStart() override;
};
