/*
 * Drives the game from one frame to the next and owns what the frames work on. runLoop() sleeps in
 * the backend until input or a deadline, then runFrame() moves the clock, delivers input, runs
 * scripts and due routines, swaps the scene and commits saves, in that order. Drawing is separate:
 * drawnInputs() is compared with the values of the last render, and an unchanged picture is not
 * drawn again. Constructing an engine makes it the target of the global accessors, and destroying
 * it clears them or hands them to another engine.
 */
#include "engine/engine.h"

#include "engine/language.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/components.h"
#include "engine/file_read.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/script.h"

namespace eng {

namespace {
Engine* gEngine = nullptr;
// A routine is due when the frame clock has reached its time; the slack keeps
// sixty 1/60 s frames from falling a rounding error short of one second.
constexpr double kClockSlack = 1e-6;
// Spacing of frames while something wants the next one at once, and the duration given to the
// first frame.
constexpr double kFrameSeconds = 1.0 / 60.0;

// A scene name is a file name in Scenes/, never a path.
bool safeSceneName(const std::string& name) {
    // The name is pasted into a file path, so separators, a NUL and any ".." are refused, even
    // inside a name such as "a..b".
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}
}  // namespace

Engine& engine() {
    if (!gEngine) {
        std::fprintf(stderr, "engine: not running\n");
        std::abort();
    }
    return *gEngine;
}

RectF UIRect::screenRect() const {
    Engine& e = engine();
    const Size screen = e.backend().screenSize();
    return rectOn(screen, e.camera().pixelsPerUnit(screen));
}

// The later initializers read cfg_ and resources_, so the members must stay declared in this order
// in the class.
Engine::Engine(EngineConfig cfg, std::unique_ptr<Backend> backend)
    : cfg_(std::move(cfg)),
      backend_(std::move(backend)),
      resources_(cfg_.assets + "/Resources"),
      prefs_(cfg_.prefsFile),
      ads_(cfg_.ads ? makeHouseAds(resources_) : makeNullAds()) {
    gEngine = this;
    setWorld(&world_);
    setResources(&resources_);
    setPrefs(&prefs_);
    setAds(ads_.get());
    setAdSettings(cfg_.adSettings);
    resources_.setLanguage(startLanguage());
}

// The one asked for, else the player's choice, else the system's first that
// the game speaks, else English.
std::string Engine::startLanguage() const {
    // An unknown language name is not an error here; it falls through to the next choice.
    if (isLanguage(cfg_.language)) return cfg_.language;
    if (SavedLanguage saved = savedLanguage())
        if (std::string s = saved(); isLanguage(s)) return s;
    std::string system = languageForLocales(backend_->preferredLocales());
    return system.empty() ? std::string(kDefaultLanguage) : system;
}

Engine::~Engine() {
    // Whatever was asked for since the last frame (start-up, the last command).
    // No after-commit hook here: what it reaches may be gone by now.
    prefs_.commit();
    // Remembered because gEngine is overwritten for the teardown. With engines A and B made in
    // that order, destroying A finds B here and restores B's globals below.
    Engine* running = gEngine;
    gEngine = this;  // components being destroyed may still reach their engine
    setWorld(&world_);
    // Objects go while the backend still exists, since an AudioChannel's destructor gives its
    // voice back to the device.
    world_.destroyAllNow();
    if (running != this && running) {
        // Another engine was made while this one lived (tests): give it back its globals.
        gEngine = running;
        setWorld(&running->world_);
        setResources(&running->resources_);
        setPrefs(&running->prefs_);
        setAds(running->ads_.get());
        return;
    }
    setAds(nullptr);
    setPrefs(nullptr);
    setResources(nullptr);
    setWorld(nullptr);
    gEngine = nullptr;
}

// An empty result means failure, with error set; on success error is left as it was.
std::vector<std::string> Engine::sceneList(std::string& error) const {
    std::string file = cfg_.assets + "/Scenes/scenes.json";
    std::string text, why;
    if (!readTextFile(file, text, kSceneMaxFileBytes, &why)) {
        error = file + ": cannot read the list of scenes: it is " + why;
        return {};
    }
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = file + ": invalid JSON";
        return {};
    }
    std::vector<std::string> out;
    if (doc.is_object() && doc.contains("scenes") && doc["scenes"].is_array())
        for (size_t i = 0; i < doc["scenes"].size(); ++i) {
            const auto& s = doc["scenes"][i];
            // Every entry names a file in Scenes/: a bad one is this file's error.
            if (!s.is_string() || !safeSceneName(s.get<std::string>())) {
                error = file + ": scenes[" + std::to_string(i) + "]: " +
                        (s.is_string() ? "'" + s.get<std::string>() + "' is not a scene name" : "must be a string");
                return {};
            }
            out.push_back(s.get<std::string>());
        }
    // Also reached when "scenes" is absent or is not an array, as the loop is then skipped.
    if (out.empty()) error = file + ": needs {\"scenes\": [\"first\", ...]}";
    return out;
}

std::string Engine::firstScene(std::string& error) const {
    auto list = sceneList(error);
    return list.empty() ? "" : list[0];
}

bool Engine::loadSceneNow(const std::string& name, std::string& error) {
    // Checked before anything is destroyed, so a refused name leaves the current scene standing.
    if (!safeSceneName(name)) {
        error = "scene name '" + name + "' is not allowed";
        return false;
    }
    world_.destroySceneObjects();
    // The old objects must be gone before releaseUnused(), because their components hold sprites
    // and clips.
    world_.flushDestroyed();
    resources_.releaseUnused();
    camera_ = Camera();
    SceneLoadResult r = loadSceneFile(cfg_.assets + "/Scenes/" + name + ".json");
    if (!r.ok) {
        error = r.error;
        return false;
    }
    scene_ = name;
    // The hooks run after the whole file is loaded and scene_ is set, so they see the complete
    // scene and its new name.
    for (Script* s : r.scripts) s->onCreate();
    world_.touch();
    return true;
}

void Engine::applyPendingScene() {
    if (pendingScene_.empty() || (sceneGate_ && !sceneGate_(pendingScene_))) return;
    std::string name;
    // The request is cleared before loading, so a scene asked for by an onCreate hook stays
    // pending for a later frame instead of being wiped.
    name.swap(pendingScene_);
    std::string error;
    if (!loadSceneNow(name, error)) {
        fatal_ = error;
        logWarning("scene: " + error);
    }
}

void Engine::deliverInput(const std::vector<PointerEvent>& events) {
    // The two edge flags last one frame, while held and the press data carry over until the next
    // event changes them.
    input_.downThisFrame = input_.upThisFrame = false;
    const Size screen = backend_->screenSize();
    const float ppu = camera_.pixelsPerUnit(screen);
    // Finds the shown button with the highest order under the point; on a tie the later object
    // wins. Disabled buttons count too, so they shield what lies beneath them.
    auto buttonAt = [&](Vec2 p) -> UIButton* {
        UIButton* best = nullptr;
        int bestOrder = 0;
        for (const SceneObject& o : world_.all()) {
            auto* b = o.get<UIButton>();
            auto* r = o.get<UIRect>();
            if (!b || !r || !o.shownInTree()) continue;
            if (!r->rectOn(screen, ppu).contains(p.x, p.y)) continue;
            if (!best || r->order >= bestOrder) {
                best = b;
                bestOrder = r->order;
            }
        }
        return best;
    };
    for (const PointerEvent& e : events) {
        input_.position = {e.x, e.y};
        if (e.type == PointerEvent::Down) {
            input_.downThisFrame = input_.held = true;
            input_.pressPosition = input_.position;
            UIButton* b = buttonAt(input_.position);
            // Remembered even when the button is not clickable; pressOnUI is stricter, and click()
            // checks again on release.
            pressedButton_ = b ? b->owner() : SceneObject();
            pressInside_ = true;
            input_.pressOnUI = b && b->clickable();
        } else if (e.type == PointerEvent::Up) {
            input_.upThisFrame = true;
            input_.held = false;
            UIButton* b = buttonAt(input_.position);
            SceneObject pressed = pressedButton_;
            // Cleared before click() runs, so the bindings already see the press as finished.
            pressedButton_ = SceneObject();
            pressInside_ = false;
            // Only the two ends of the press matter: sliding off the button and back before
            // release still clicks.
            if (b && pressed && b->owner() == pressed) b->click();
        } else if (pressedButton_) {
            // Dragged off the button, its press no longer shows (nor clicks).
            UIButton* b = buttonAt(input_.position);
            pressInside_ = b && b->owner() == pressedButton_;
        }
    }
    // Taken out of the member first, so clicks queued by a binding wait for the next frame and
    // cannot disturb this loop.
    auto clicks = std::move(queuedClicks_);
    queuedClicks_.clear();
    for (const SceneObject& o : clicks)
        if (auto* b = o.get<UIButton>()) b->click();
    auto keys = std::move(queuedKeys_);
    queuedKeys_.clear();
    for (const KeyEvent& k : keys) deliverKey(k);
}

// Matching is exact and strips one "Alt+" at most: "Alt+F11" gives {F11, alt}, "escape" gives
// false. On false, out is untouched.
bool parseKeyName(const std::string& text, KeyEvent& out) {
    static const char* const known[] = {"Escape", "Backspace", "AC_Back", "F11", "Return", "Keypad_Enter"};
    KeyEvent k;
    std::string name = text;
    if (name.rfind("Alt+", 0) == 0) {
        k.alt = true;
        name.erase(0, 4);
    }
    for (const char* n : known)
        if (name == n) {
            k.name = name;
            out = k;
            return true;
        }
    return false;
}

void Engine::deliverKey(const KeyEvent& key) {
    const bool enter = key.name == "Return" || key.name == "Keypad_Enter";
    if (key.name == "F11" || (key.alt && enter)) {
        backend_->setFullscreen(!backend_->fullscreen());
        return;
    }
    // Return without Alt ends here too, as does any back key held with Alt.
    if (key.alt || (key.name != "Escape" && key.name != "Backspace" && key.name != "AC_Back")) return;
    // Back is a click on the top control that answers it (a dialog's close
    // button over the back move button), so it runs exactly what a tap runs.
    UIButton* best = nullptr;
    int bestOrder = 0;
    for (const SceneObject& o : world_.all()) {
        auto* b = o.get<UIButton>();
        // Unlike a pointer press, back passes over buttons that are not clickable, so a disabled
        // one on top does not block those below.
        if (!b || !b->clickable()) continue;
        bool answers = false;
        for (const std::string& a : b->keys) answers = answers || a == "back";
        if (!answers) continue;
        const UIRect* r = o.get<UIRect>();
        // A button without a UIRect has no place on screen; the lowest order lets one with a
        // higher order win.
        const int order = r ? r->order : INT_MIN;
        if (!best || order >= bestOrder) {
            best = b;
            bestOrder = order;
        }
    }
    if (best) best->click();
}

// Asks again about clickable() and acts() at each call, so a button disabled during a press stops
// looking pressed.
SceneObject Engine::pressedButton() const {
    if (!input_.held || !pressInside_) return SceneObject();
    const UIButton* b = pressedButton_.get<UIButton>();
    return b && b->clickable() && b->acts() ? pressedButton_ : SceneObject();
}

void Engine::runScripts() {
    // Collected first because hooks may add objects while they run; scripts added this way start
    // next frame. The raw pointers need each script to stay alive until the pass ends.
    std::vector<Script*> scripts;
    for (const SceneObject& o : world_.all()) {
        if (!o.shownInTree()) continue;
        for (const auto& c : o.components())
            if (auto* s = dynamic_cast<Script*>(c.get())) scripts.push_back(s);
    }
    for (Script* s : scripts)
        if (!s->started) {
            // Set before the call, so the script already counts as started inside its own onStart.
            s->started = true;
            s->onStart();
        }
    // A script hidden by an earlier one this frame gets no update.
    for (Script* s : scripts)
        if (s->owner().shownInTree()) s->onUpdate();
}

void Engine::runRoutines() {
    struct Due {
        Script* script;
        uint64_t seq;
    };
    // Holds sequence numbers rather than iterators, since an action may add or remove routines. A
    // routine started by an action is not in this list and waits for a later frame, even with no
    // delay.
    std::vector<Due> due;
    for (const SceneObject& o : world_.all())
        for (const auto& c : o.components())
            if (auto* s = dynamic_cast<Script*>(c.get()))
                for (const DelayedRoutine& r : s->routines())
                    if (r.due <= time_ + kClockSlack) due.push_back({s, r.seq});
    // Start order beats due time: if number 3 is due at 1.0 and number 5 at 0.5, a frame at 1.0
    // runs 3 first.
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.seq < b.seq; });
    for (const Due& d : due) {
        auto& list = d.script->routines();
        auto it = std::find_if(list.begin(), list.end(), [&](const DelayedRoutine& r) { return r.seq == d.seq; });
        // An earlier action this frame has removed the routine, so it must not run.
        if (it == list.end()) continue;
        // The action is moved out and its entry erased before the call, because the action may
        // change the list and leave the iterator dangling.
        auto action = std::move(it->action);
        list.erase(it);
        if (action) action();
    }
}

void Engine::runFrame(double dt, const std::vector<PointerEvent>& events) {
    ++frames_;
    // Cleared at the start, so a requestFrames() made during this frame survives to ask for the
    // next one.
    keepAwake_ = false;
    dt_ = dt;
    time_ += dt;
    backend_->audio().advance(time_);
    deliverInput(events);
    runScripts();
    runRoutines();
    applyPendingScene();
    world_.flushDestroyed();
    // Everything this frame wrote is one step: it reaches the disk whole.
    commitSaves();
}

void Engine::commitSaves() {
    prefs_.commit();
    if (afterCommit_) afterCommit_();
    // Progress starting (or ceasing) to be lost is shown by the scripts: they
    // need a frame to see it, even when nothing else is due.
    if (prefs_.losingProgress() != losingProgress_) {
        losingProgress_ = prefs_.losingProgress();
        keepAwake_ = true;
    }
}

bool Engine::wantsFrameNow() const {
    // A scene held back by the gate counts as well, which keeps frames coming so that the gate is
    // asked again.
    if (keepAwake_ || quit_ || !pendingScene_.empty() || !queuedClicks_.empty() || !queuedKeys_.empty()) return true;
    for (const SceneObject& o : world_.all()) {
        if (!o.shownInTree()) continue;
        for (const auto& c : o.components())
            if (auto* s = dynamic_cast<Script*>(c.get()); s && !s->started) return true;
    }
    return false;
}

// The result is a point on the frame clock, not a delay. At time 10, a routine due at 12 and audio
// due in 0.5 s give 10.5.
double Engine::nextDeadline() const {
    if (wantsFrameNow()) return time_;
    double best = -1;
    for (const SceneObject& o : world_.all())
        for (const auto& c : o.components())
            if (auto* s = dynamic_cast<Script*>(c.get()))
                for (const DelayedRoutine& r : s->routines())
                    if (best < 0 || r.due < best) best = r.due;
    double audio = backend_->audio().nextDeadline(time_);
    if (audio >= 0 && (best < 0 || time_ + audio < best)) best = time_ + audio;
    return best;
}

Engine::DrawnInputs Engine::drawnInputs() const {
    return {world_.changeCount(), camera_.orthographicSize, camera_.position, ads_->showsBanner(),
            backend_->screenSize(), pressedButton()};
}

// Not a pure query: it calls arrive() on late pictures and may decode small ones.
int Engine::picturesWaiting() const {
    int n = 0;
    // A small picture that has just arrived is decoded now, while the frame is
    // held anyway (a large one is fitted when drawn).
    auto waits = [](const Sprite& s) {
        if (!s || !s.data()->late) return false;
        if (!s.data()->arrive()) return true;
        if (size_t(s.data()->w) * size_t(s.data()->h) * 4 < kFitBytes) s.data()->decoded();
        return false;
    };
    for (const SceneObject& o : world_.all()) {
        if (!o.shownInTree()) continue;
        const UIImage* ui = o.get<UIImage>();
        const SpriteDisplay* sd = o.get<SpriteDisplay>();
        // An object counts once even if both its pictures wait, and a UIImage without a UIRect is
        // left out.
        n += (ui && o.get<UIRect>() && waits(ui->sprite())) || (sd && waits(sd->sprite()));
    }
    return n;
}

bool Engine::needsRedraw() const { return drawn_ == 0 || !(drawnInputs() == lastDrawn_); }

void Engine::sizeFramebuffer() {
    const Size s = backend_->screenSize();
    if (fb_.w != s.w || fb_.h != s.h) fb_.resize(s.w, s.h);
}

SceneView Engine::sceneView() {
    SceneView v;
    v.world = &world_;
    v.camera = camera_;
    v.screen = backend_->screenSize();
    v.pressed = pressedButton();
    if (ads_->showsBanner()) {
        const RectF strip = bannerStrip(v.screen, camera_.pixelsPerUnit(v.screen));
        v.banner = ads_->bannerPicture({int(strip.w), int(strip.h)});
    }
    return v;
}

void Engine::render() {
    sizeFramebuffer();
    // Taken before drawing, so a change made while rendering still differs from it and causes
    // another redraw.
    lastDrawn_ = drawnInputs();
    renderScene(fb_, sceneView());
    ++drawn_;
}

bool Engine::screenshot(const std::string& file, std::string* why) {
    render();
    return writePng(file, fb_, why);
}

// Returns 0 after a normal quit and 2 after a fatal error, which is printed to stderr.
int Engine::runLoop() {
    double last = backend_->now();
    bool first = true;
    while (!failed()) {
        double timeout;
        if (first) {
            timeout = 0;
        } else if (wantsFrameNow()) {
            // Sleeps out the rest of the frame: 10 ms after the last one, about 6.7 ms remain.
            timeout = std::max(0.0, last + kFrameSeconds - backend_->now());
        } else {
            double d = nextDeadline();
            // Both values are on the frame clock. A negative deadline becomes -1, which makes
            // poll() wait for an event without limit.
            timeout = d < 0 ? -1.0 : std::max(0.0, d - time_);
        }
        // The first frame shows what the scene holds at load: no events yet.
        BackendEvents ev = first ? BackendEvents{} : backend_->poll(timeout);
        if (ev.quit) break;
        // Queued before runFrame(), so these keys are delivered in the coming frame.
        for (KeyEvent& k : ev.keys) queueKey(std::move(k));
        double now = backend_->now();
        double dt = first ? kFrameSeconds : std::min(now - last, 1.0);
        last = now;
        runFrame(dt, ev.pointer);
        if (first || ev.exposed || ev.resized || needsRedraw()) {
            render();
            backend_->present(fb_);
        }
        if (first) {
            std::vector<std::function<void()>> later;
            // Swapped out first, so work that registers more work does not alter the vector being
            // walked.
            later.swap(afterFirstFrame_);
            for (auto& f : later) f();
        }
        first = false;
        if (quit_) break;
    }
    commitSaves();  // the window closing is no reason to lose a step
    if (failed()) {
        std::fprintf(stderr, "escape: %s\n", fatal_.c_str());
        return 2;
    }
    return 0;
}

}  // namespace eng
