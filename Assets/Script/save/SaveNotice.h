#pragma once

#include "engine/object.h"
#include "engine/script.h"

// Tells the player, on the screen, that progress is not being saved: the save
// could not be read (and is left alone) or the last save could not be
// written. Shown while that lasts, gone once a save works again.
class SaveNotice : public eng::Script {
    ESCAPE_SCRIPT_CLASS(SaveNotice)

    eng::SceneObject notice;

    void onUpdate() override;
    void bind(eng::Bindings& b) override;
    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;
};
