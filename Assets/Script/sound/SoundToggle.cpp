/*
 * Flips the sound controller's mute flag on a click and picks the button's picture from that same
 * flag. ToggleSound does not touch the picture: showSetting, run at the start and on every update,
 * does that, so no second copy of the setting is kept here.
 */
#include "sound/SoundToggle.h"

#include "engine/components.h"
#include "sound/SoundController.h"

ESCAPE_SCRIPT(SoundToggle)

void SoundToggle::bind(eng::Bindings& b) {
    b.field("soundOn", soundOn);
    b.field("soundOff", soundOff);
    b.on("ToggleSound", [this] { ToggleSound(); });
}

// Without a controller the click changes nothing.
void SoundToggle::ToggleSound() {
    if (SoundController* s = SoundController::Instance()) s->SetMute(!s->volume.Mute);
}

void SoundToggle::showSetting() const {
    // Quietly: a scene without a sound controller shows sound on.
    const SoundController* s = eng::findFirst<SoundController>() ? SoundController::Instance() : nullptr;
    const bool muted = s && s->volume.Mute;
    if (auto* image = owner().get<eng::UIImage>()) image->setSprite(muted ? soundOff : soundOn);
}

void SoundToggle::validate(std::vector<std::string>& problems) const {
    if (!soundOn || !soundOff) problems.push_back("SoundToggle: needs both pictures, soundOn and soundOff");
    if (!owner().get<eng::UIImage>()) problems.push_back("SoundToggle: its object has no UI image");
}
