// Scripts of the engine's demo scene (not the game): a tap on a collider, a
// button click binding, a delayed routine, a sound, a sprite load and unload,
// and a preference save; and a looping sound for the music benchmark.
#include <string>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/script.h"

namespace demo {

class DemoController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(DemoController)

    int taps = 0;
    int clicks = 0;
    float delay = 0.5f;
    std::string starPath = "demo/star";
    eng::SceneObject box;
    eng::SceneObject starObj;
    eng::Ref<eng::AudioChannel> chime;
    eng::Sprite star;
    eng::SceneObject pressed;

    void bind(eng::Bindings& b) override {
        b.field("delay", delay);
        b.field("starPath", starPath);
        b.field("box", box);
        b.field("starObj", starObj);
        b.field("chime", chime);
        b.watch("taps", taps);
        b.watch("clicks", clicks);
        b.onInt("Clicked", [this](int n) { Clicked(n); });
        b.on("ToggleStar", [this] { ToggleStar(); });
        b.onObject("Tapped", [this](eng::SceneObject o) { Tapped(o); });
    }

    void onCreate() override { eng::logLine("demo: created"); }
    void onStart() override { eng::logLine("demo: first frame"); }

    // A tap on a collider: press and release over the same object.
    void onUpdate() override {
        const eng::Input& in = eng::pointer();
        auto hit = [&] {
            eng::Vec3 w = eng::mainCamera().screenToWorld({in.position.x, in.position.y, 0}, eng::screenSize());
            auto* c = eng::overlapPoint({w.x, w.y});
            return c ? c->owner() : eng::SceneObject();
        };
        if (in.downThisFrame) pressed = hit();
        if (in.upThisFrame) {
            eng::SceneObject h = hit();
            if (h && h == pressed) eng::send(owner(), "Tapped", h);
            pressed = {};
        }
    }

    void Tapped(eng::SceneObject o) {
        ++taps;
        eng::logLine("demo: tap " + o.name() + " " + std::to_string(taps));
        if (chime) chime->play();
        startRoutine("later", delay, [this] {
            eng::prefs().setInt("demoTaps", taps);
            eng::prefs().save();
            eng::logLine("demo: saved " + std::to_string(taps));
        });
    }

    void Clicked(int n) {
        clicks += n;
        eng::logLine("demo: click " + std::to_string(clicks));
    }

    void ToggleStar() {
        auto* d = starObj.get<eng::SpriteDisplay>();
        if (!d) return;
        if (star) {
            d->clear();
            eng::resources().unloadSprite(star);
            eng::resources().releaseUnused();
            star = {};
            eng::logLine("demo: star unloaded");
        } else {
            star = eng::resources().loadSprite(starPath);
            d->setSprite(star);
            eng::logLine(std::string("demo: star ") + (star ? "loaded" : "missing"));
        }
    }
};
ESCAPE_SCRIPT(DemoController)

// Loops the sound of an audio channel from the first frame on: the scene of
// the benchmark that measures what the game costs while music plays.
class DemoMusic : public eng::Script {
    ESCAPE_SCRIPT_CLASS(DemoMusic)

    eng::Ref<eng::AudioChannel> music;

    void bind(eng::Bindings& b) override { b.field("music", music); }

    void onStart() override {
        if (!music) return;
        music->setLoop(true);
        music->play();
    }
};
ESCAPE_SCRIPT(DemoMusic)

}  // namespace demo
