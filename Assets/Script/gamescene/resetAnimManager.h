#pragma once

#include "engine/object.h"
#include "engine/script.h"

// Resets the start switch of the animator on its own object (an animation
// event calls setDef).
class resetAnimManager : public eng::Script {
    ESCAPE_SCRIPT_CLASS(resetAnimManager)

    // The place16 script's object; kept for the scene data, unused.
    eng::SceneObject place16src;

    void setDef();

    void bind(eng::Bindings& b) override;
    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;
};
