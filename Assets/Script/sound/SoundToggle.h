#pragma once

#include "engine/resources.h"
#include "engine/script.h"

// The sound on/off control (the game's top bar and the title): a click flips
// the sound controller's mute setting; the button's picture always shows the
// setting as it is, whoever changed it.
class SoundToggle : public eng::Script {
    ESCAPE_SCRIPT_CLASS(SoundToggle)

    eng::Sprite soundOn;
    eng::Sprite soundOff;

    void ToggleSound();

    void bind(eng::Bindings& b) override;
    void onStart() override { showSetting(); }
    void onUpdate() override { showSetting(); }
    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;

private:
    void showSetting() const;
};
