// The engine: owns the world, resources, preferences, ads and the backend,
// and runs frames.
//
// One frame, in order:
//   1. input: pointer events of this frame; UI clicks (press and release on
//      the same clickable button) run their bindings; a press on a clickable
//      button is marked (Input::pressOnUI) so world taps leave it alone;
//      then keys: "back" clicks the top clickable button that answers it,
//      F11 and Alt+Enter switch full screen;
//   2. onStart of scripts that have not started, then onUpdate of every script
//      on a shown object, in creation order;
//   3. delayed routines that are due, in the order they were started;
//   4. a pending scene load: objects not kept are destroyed (their routines
//      end without acting), the new scene is built and its onCreate hooks run;
//   5. the saves asked for in steps 1 to 4 are committed, once (so the file
//      holds the state before or after a whole player action, never half),
//      and the after-commit hook runs;
//   6. render, when anything visible changed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads.h"
#include "engine/backend.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/types.h"

namespace eng {

struct Input {
    bool downThisFrame = false;
    bool upThisFrame = false;
    bool held = false;
    Vec2 position;  // pixels, origin top-left
    Vec2 pressPosition;  // where the latest press went down (a drag's start, even within one frame)
    // The latest press landed on a shown, clickable UI control: the UI owns it,
    // so neither the press nor its release is a tap on the world behind it
    // (even when the click has hidden the control by the time scripts run).
    bool pressOnUI = false;
};

struct EngineConfig {
    std::string assets;   // folder with Scenes/ and Resources/
    std::string prefsFile;
    bool ads = true;
    AdSettings adSettings;
    // The language to run in (--lang), over the player's choice and the
    // system's; "" for those (language.h).
    std::string language;
};

class Engine {
public:
    Engine(EngineConfig cfg, std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    // The language the engine started in (EngineConfig::language).
    std::string startLanguage() const;
    Engine& operator=(const Engine&) = delete;

    // Builds a scene now (start-up). False with `error` set when the scene
    // file is broken; nothing of it is left behind then.
    bool loadSceneNow(const std::string& name, std::string& error);
    // The first scene of the build order (Scenes/scenes.json).
    std::string firstScene(std::string& error) const;
    std::vector<std::string> sceneList(std::string& error) const;

    // Runs one frame with the given frame duration and pointer events.
    void runFrame(double dt, const std::vector<PointerEvent>& events);
    // Commits the saves asked for so far, then runs the after-commit hook. Every
    // frame ends with it; a backend calls it too when the program may be killed
    // without warning (a phone's browser hiding the page).
    void commitSaves();
    // Runs after every commitSaves, whether it wrote or not (the web build carries
    // the save file into localStorage there, so no frame's save stays behind).
    void setAfterCommit(std::function<void()> f) { afterCommit_ = std::move(f); }
    // A scene load waits while this says no for the scene's name (its files are
    // still on their way: the web build streams the game's pictures while the
    // title is up); the load stays pending and frames go on. None: loads at once.
    void setSceneGate(std::function<bool(const std::string&)> ready) { sceneGate_ = std::move(ready); }
    // Extra UI click to deliver in the next frame's input step.
    void queueClick(SceneObject button) { queuedClicks_.push_back(button); }
    // A key to deliver in the next frame's input step, after the clicks.
    void queueKey(KeyEvent key) { queuedKeys_.push_back(std::move(key)); }

    // The button a held press is on while the pointer stays over it: it is
    // drawn pressed. None when nothing is held there.
    SceneObject pressedButton() const;

    // Ends windowed play (and an automation run) after this frame.
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Windowed play until quit: sleeps while nothing is due. Returns an exit status.
    int runLoop();
    // Work that need not hold up the first frame (the window's icon): run by
    // runLoop once that frame is shown.
    void afterFirstFrame(std::function<void()> f) { afterFirstFrame_.push_back(std::move(f)); }

    // When the next frame is needed on the frame clock: now, later, or never (<0).
    double nextDeadline() const;
    bool wantsFrameNow() const;

    void render();               // into the framebuffer
    // What render() hands the renderer now: the world, the camera, the screen,
    // the pressed button and the banner's picture (asked of the ad network).
    SceneView sceneView();
    void sizeFramebuffer();      // to the screen, as render() does first (a phone's first frame makes it sooner)
    // Something drawn differs from the last render: the world, the camera, the
    // banner strip or the screen size. Anything the renderer reads belongs here,
    // or a change of it stays unseen until some other change forces a redraw.
    [[nodiscard]] bool needsRedraw() const;
    const Framebuffer& framebuffer() const { return fb_; }
    bool screenshot(const std::string& file, std::string* why = nullptr);

    // Fatal errors (a scene that cannot load) end the run with status 2.
    bool failed() const { return !fatal_.empty(); }
    const std::string& fatalError() const { return fatal_; }

    World& world() { return world_; }
    ResourceStore& resources() { return resources_; }
    PreferenceStore& prefs() { return prefs_; }
    AdNetwork& ads() { return *ads_; }
    Backend& backend() { return *backend_; }
    Camera& camera() { return camera_; }
    Input& input() { return input_; }
    double time() const { return time_; }
    double frameDuration() const { return dt_; }
    const std::string& sceneName() const { return scene_; }
    const std::string& assetsDir() const { return cfg_.assets; }
    uint64_t framesRun() const { return frames_; }
    uint64_t framesDrawn() const { return drawn_; }

    void requestSceneLoad(const std::string& name) { pendingScene_ = name; }
    // A scene load asked for and not done yet (waiting at the scene gate, or for the next frame).
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    // Something shown now is a late picture whose file has not arrived
    // (ResourceStore::setLateFiles): a frame drawn now would miss it, so the web
    // build's loop holds the last frame and shows the page's loading bar.
    int picturesWaiting() const;  // how many (0: none)
    void requestFrames() { keepAwake_ = true; }  // a script needs the next frame soon

private:
    void applyPendingScene();
    void deliverInput(const std::vector<PointerEvent>& events);
    void runScripts();
    void runRoutines();
    void deliverKey(const KeyEvent& key);

    EngineConfig cfg_;
    std::unique_ptr<Backend> backend_;
    World world_;
    ResourceStore resources_;
    PreferenceStore prefs_;
    std::unique_ptr<AdNetwork> ads_;
    Camera camera_;
    Input input_;
    Framebuffer fb_;
    double time_ = 0, dt_ = 0;
    std::string scene_, pendingScene_, fatal_;
    std::vector<SceneObject> queuedClicks_;
    std::vector<KeyEvent> queuedKeys_;
    SceneObject pressedButton_;
    bool pressInside_ = false;  // the pointer is still over pressedButton_
    bool quit_ = false;
    std::vector<std::function<void()>> afterFirstFrame_;
    std::function<void()> afterCommit_;
    std::function<bool(const std::string&)> sceneGate_;
    // What the renderer draws from, besides the objects themselves.
    struct DrawnInputs {
        uint64_t worldChanges = ~0ull;
        float orthographicSize = 0;
        Vec3 cameraPosition;
        bool banner = false;
        Size screen;
        SceneObject pressed;
        bool operator==(const DrawnInputs& o) const {
            return worldChanges == o.worldChanges && orthographicSize == o.orthographicSize && pressed == o.pressed &&
                   cameraPosition.x == o.cameraPosition.x && cameraPosition.y == o.cameraPosition.y &&
                   cameraPosition.z == o.cameraPosition.z && banner == o.banner && screen.w == o.screen.w &&
                   screen.h == o.screen.h;
        }
    };
    DrawnInputs drawnInputs() const;

    uint64_t frames_ = 0, drawn_ = 0;
    bool keepAwake_ = false;
    bool losingProgress_ = false;
    DrawnInputs lastDrawn_;
};

// Access for scripts: the running engine.
Engine& engine();
inline double frameDuration() { return engine().frameDuration(); }
inline double frameTime() { return engine().time(); }
inline void loadScene(const std::string& name) { engine().requestSceneLoad(name); }
inline void keepAcrossLoads(SceneObject o) { engine().world().setKept(o, true); }
inline Size screenSize() { return engine().backend().screenSize(); }
// The device audio channels play on (AudioChannel's constructor takes it).
inline AudioBackend& audioDevice() { return engine().backend().audio(); }
inline Camera& mainCamera() { return engine().camera(); }
inline const Input& pointer() { return engine().input(); }
inline void quitGame() { engine().requestQuit(); }

}  // namespace eng
