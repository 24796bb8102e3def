// Starts and stops the music from the game scene's buttons. The sound
// controller that plays may be the one that came along from the title (the
// game scene's own copy then removes itself), which no binding in this scene
// can name, so the buttons call this and it asks the single instance.
#include "engine/script.h"
#include "sound/SoundController.h"

class MusicCue : public eng::Script {
    ESCAPE_SCRIPT_CLASS(MusicCue)
    void bind(eng::Bindings& b) override {
        b.onString("PlayBGM", [](const std::string& n) {
            if (SoundController* s = SoundController::Instance()) s->PlayBGM(n);
        });
        b.on("StopBGM", [] {
            if (SoundController* s = SoundController::Instance()) s->StopBGM();
        });
    }
};
ESCAPE_SCRIPT(MusicCue)
