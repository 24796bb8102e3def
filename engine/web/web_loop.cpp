// The main loop in the browser: the native loop's rule (run a frame when
// input arrived or something is due, draw only when something changed, else
// sleep) on the browser's animation frames and timers.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/web/web.h"
#include "engine/web/web_internal.h"

EM_JS(void, escape_js_show_fatal, (const char* message), {
    var text = UTF8ToString(message);
    if (Module.onFatal) Module.onFatal(text);
    console.error('escape: ' + text);
});

// The scenes the page shows before the game (the title): Module.escapeFirstScenes.
EM_JS(int, escape_js_is_first_scene, (const char* name), {
    var first = Module.escapeFirstScenes || ['init', 'title'];
    return first.indexOf(UTF8ToString(name)) >= 0 ? 1 : 0;
});

// Something shown is a picture still on its way: the page shows its loading
// bar over the held frame (1), or takes it away (0).
EM_JS(void, escape_js_frame_waits, (int waits), {
    if (Module.escapeFrameWaits) Module.escapeFrameWaits(!!waits);
});

// The page speaks the language the game shows: its lang, title and texts.
EM_JS(void, escape_js_page_language, (const char* code), {
    if (window.escapePageLanguage) window.escapePageLanguage(UTF8ToString(code));
});

// Whether the page held a scene load at its gate since the last call (its
// files are on their way: the page wakes the loop when they are in).
EM_JS(int, escape_js_gate_held, (), {
    var held = !!Module.escapeGateHeld;
    Module.escapeGateHeld = false;
    return held ? 1 : 0;
});

// The language whose pictures the page has (Module.escapeShownLanguage).
EM_JS(void, escape_js_shown_language, (char* out, int size), {
    stringToUTF8(String(Module.escapeShownLanguage || ""), out, size);
});

namespace eng::web {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// While a load waits at the page's gate for its files, the gate is asked this
// often, not every frame (the page wakes the loop as soon as they are in;
// input runs a frame at once as ever).
constexpr double kGateSeconds = 0.25;

struct Loop {
    Engine* engine = nullptr;
    bool framePending = false;
    long timer = 0;  // 0: none
    double timerAt = 0;  // when it fires, on the backend's clock
    bool first = true, stopped = false;
    bool waiting = false;  // the last frame was held for a late picture
    int stillToCome = 0;   // how many pictures it was held for
    bool mustDraw = false; // drawn unseen while held: the frame after must be shown
    bool gateHeld = false; // the last frame's scene load waits at the gate for its files
    double last = 0;
    std::string scene;  // the scene of the last frame
    std::string language;  // the page's, as last told
};
Loop loop;

void schedule();

// The title's control switched the language (in a frame of the loop's, or of
// an automation command's): the page follows.
void tellLanguage() {
    if (language() == loop.language) return;
    loop.language = language();
    escape_js_page_language(loop.language.c_str());
}

EM_BOOL onAnimationFrame(double, void*) {
    loop.framePending = false;
    Engine& e = *loop.engine;
    if (loop.stopped) return false;
    BackendEvents ev = e.backend().poll(0);
    const double now = e.backend().now();
    const double dt = loop.first ? kFrameSeconds : std::min(now - loop.last, 1.0);
    loop.last = now;
    for (KeyEvent& k : ev.keys) e.queueKey(std::move(k));  // as the native loop does
    // While the frame is held, a press would land on what the player cannot
    // see: presses wait for the picture (a release still ends a held press).
    if (loop.waiting)
        std::erase_if(ev.pointer, [](const PointerEvent& p) { return p.type == PointerEvent::Down; });
    e.runFrame(dt, ev.pointer);
    loop.gateHeld = escape_js_gate_held() && e.sceneLoadPending();
    if (e.sceneName() != loop.scene) {
        loop.scene = e.sceneName();
        detail::armBack(!escape_js_is_first_scene(loop.scene.c_str()));
    }
    tellLanguage();
    // The first frame is the first scene that shows something: the scenes
    // before it (init) hand over to it at once, unless it waits at the scene
    // gate for its files (the page's loading bar stays up meanwhile).
    if (loop.first && e.sceneLoadPending()) return schedule(), false;
    // A late picture to show and not here: the last frame stays (never one
    // with a blank where the picture goes), and frames go on until it is.
    const int waiting = e.picturesWaiting();
    if ((waiting > 0) != loop.waiting) {
        loop.waiting = !loop.waiting;
        escape_js_frame_waits(loop.waiting ? 1 : 0);
    }
    if (loop.waiting) {
        // Drawn unseen once, when the first picture has come (the largest: the
        // packs send it first), so that it is decoded at its drawn size while
        // the rest arrive. More often would cost more than it saves.
        // The framebuffer is made while they are on their way.
        if (loop.stillToCome == 0) {
            loop.stillToCome = waiting;
            e.sizeFramebuffer();
        }
        if (waiting < loop.stillToCome && !loop.mustDraw) {
            e.render();
            loop.mustDraw = true;
        }
        return schedule(), false;
    }
    loop.stillToCome = 0;
    if (loop.first || loop.mustDraw || ev.exposed || ev.resized || e.needsRedraw()) {
        loop.mustDraw = false;
        e.render();
        e.backend().present(e.framebuffer());
    }
    loop.first = false;
    schedule();
    return false;  // one frame per request: the next is asked for only when needed
}

void requestFrame() {
    if (loop.framePending || loop.stopped) return;
    if (loop.timer) {
        emscripten_clear_timeout(loop.timer);
        loop.timer = 0;
    }
    loop.framePending = true;
    emscripten_request_animation_frame(&onAnimationFrame, nullptr);
}

void onTimer(void*) {
    loop.timer = 0;
    requestFrame();
}

void schedule() {
    Engine& e = *loop.engine;
    if (e.failed()) {
        loop.stopped = true;
        showFatal(e.fatalError());
        return;
    }
    if (loop.framePending) return;
    if (loop.gateHeld && !loop.first && !loop.waiting) {
        const double at = e.backend().now() + kGateSeconds;
        if (loop.timer && loop.timerAt <= at + 1e-3) return;
        if (loop.timer) emscripten_clear_timeout(loop.timer);
        loop.timerAt = at;
        loop.timer = emscripten_set_timeout(&onTimer, kGateSeconds * 1000.0, nullptr);
        return;
    }
    if (loop.first || loop.waiting || e.wantsFrameNow()) return requestFrame();
    const double due = e.nextDeadline();
    if (due < 0) {  // nothing due: the next event wakes us
        if (loop.timer) emscripten_clear_timeout(loop.timer);
        loop.timer = 0;
        return;
    }
    // The frame clock stood at e.time() when the last frame ran, at loop.last.
    const double at = loop.last + (due - e.time());
    const double wait = at - e.backend().now();
    if (wait <= 0) return requestFrame();
    // A timer already set for that moment (or sooner) stands: wakes in between
    // must not keep pushing it back.
    if (loop.timer && loop.timerAt <= at + 1e-3) return;
    if (loop.timer) emscripten_clear_timeout(loop.timer);
    loop.timerAt = at;
    loop.timer = emscripten_set_timeout(&onTimer, wait * 1000.0, nullptr);
}

}  // namespace

namespace detail {
void eventArrived() {
    if (loop.engine) requestFrame();
}

void pageHiding() {
    if (loop.engine) loop.engine->commitSaves();
}
}  // namespace detail

void startLoop(Engine& e) {
    loop.engine = &e;
    loop.last = e.backend().now();
    schedule();
}

void wake() {
    loop.gateHeld = false;  // the page has news for the gate (its files, or a language to keep)
    if (!loop.engine) return;
    tellLanguage();
    schedule();
}

void showFatal(const std::string& message) { escape_js_show_fatal(message.c_str()); }

}  // namespace eng::web

// The pictures of the language the title's control asked for cannot come (no
// connection, and not kept offline yet): the pictures stay in the language the
// page has, so the title waiting for them loads in it. The game saves a
// language chosen on the title only once the title shows in it.
extern "C" EMSCRIPTEN_KEEPALIVE void escape_language_refused() {
    char code[16] = {0};
    escape_js_shown_language(code, sizeof code);
    eng::setLanguage(code);
    eng::web::wake();
}
