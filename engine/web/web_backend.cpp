// The browser backend: the engine's RGBA frames put on a 2D canvas, mouse and
// first-finger touch as pointer events, and sound through Web Audio.
//
// Input comes from Emscripten's html5 callbacks, which run inside the browser's
// own event handlers; each one queues the event and wakes the loop, which runs
// a frame on the next animation frame. Pointer positions are mapped from page
// coordinates to framebuffer pixels through the canvas's on-screen box, so the
// letterboxing and the pixel ratio of the page never reach the engine.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/silent_audio.h"
#include "engine/web/web_internal.h"

// ---- the page side: a few small functions, each doing one thing.

// Makes the canvas's pixel size follow its on-screen size (at most two pixels a
// CSS pixel, at most maxHeight tall: the frame is drawn in software) and
// returns it as (width << 16) | height, or 0 when there is no canvas.
EM_JS(int, escape_js_fit_canvas, (const char* selector, int maxHeight), {
    var c = document.querySelector(UTF8ToString(selector));
    if (!c) return 0;
    Module.escapeCanvas = c;
    var r = c.getBoundingClientRect();
    var scale = Math.min(window.devicePixelRatio || 1, 2);
    var w = Math.max(16, Math.round(r.width * scale));
    var h = Math.max(16, Math.round(r.height * scale));
    if (h > maxHeight) {
        w = Math.max(16, Math.round(w * maxHeight / h));
        h = maxHeight;
    }
    w = Math.min(w, 8192);
    if (c.width != w) c.width = w;
    if (c.height != h) c.height = h;
    // The drawing context is made with the canvas, not on the first frame's path.
    if (!Module.escapeContext || Module.escapeContext.canvas !== c) Module.escapeContext = c.getContext('2d', {alpha: false});
    return (w << 16) | h;
});

// Page coordinates to canvas pixels, written to out[0], out[1].
EM_JS(void, escape_js_canvas_point, (double clientX, double clientY, float* out), {
    var c = Module.escapeCanvas;
    var x = -1, y = -1;
    if (c) {
        var r = c.getBoundingClientRect();
        if (r.width > 0 && r.height > 0) {
            x = (clientX - r.left) * c.width / r.width;
            y = (clientY - r.top) * c.height / r.height;
        }
    }
    HEAPF32[out >> 2] = x;
    HEAPF32[(out >> 2) + 1] = y;
});

EM_JS(void, escape_js_present, (const unsigned char* rgba, int w, int h, int first), {
    var c = Module.escapeCanvas;
    if (!c) return;
    if (c.width != w) c.width = w;
    if (c.height != h) c.height = h;
    var ctx = Module.escapeContext;
    if (!ctx || ctx.canvas !== c) ctx = Module.escapeContext = c.getContext('2d', {alpha: false});
    if (!ctx) return;
    ctx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h), 0, 0);
    if (first && Module.onFirstFrame) Module.onFirstFrame();
});

// Web Audio. Voices are the engine's; the sounds are the page's: it decodes
// them as they arrive (compressed, after the first frame) into
// Module.escapeSounds[path] and says so through Module.escapeAudio.arrived. A
// voice asked to play before the first tap (browsers start audio only from a
// gesture) or before its sound arrived sounds from then on if it loops, like
// the music; a one-off effect asked for earlier is skipped.
EM_JS(void, escape_js_audio_init, (), {
    var A = {ctx: null, clips: [], voices: [], hidden: false, started: 0};  // started: sounds begun, for tests
    A.buffer = function(id) {
        var c = A.clips[id];
        return (c && A.ctx && Module.escapeSounds && Module.escapeSounds[c.path]) || null;
    };
    A.voice = function(v) {
        return A.voices[v] || (A.voices[v] = {src: null, gain: null, clip: -1, loop: false, volume: 1, on: false});
    };
    A.halt = function(vo) {
        if (!vo.src) return;
        var s = vo.src;
        vo.src = null;
        s.onended = null;
        try { s.stop(); } catch (e) {}
        s.disconnect();
    };
    A.start = function(vo) {
        var b = A.buffer(vo.clip);
        if (!b) return;
        if (!vo.gain) {
            vo.gain = A.ctx.createGain();
            vo.gain.connect(A.ctx.destination);
        }
        vo.gain.gain.value = vo.volume;
        var s = A.ctx.createBufferSource();
        s.buffer = b;
        s.loop = vo.loop;
        s.connect(vo.gain);
        s.onended = function() {
            if (vo.src === s) { vo.src = null; vo.on = false; }
        };
        vo.src = s;
        s.start();
        A.started++;
    };
    A.reset = function(v) {
        var vo = A.voices[v];
        if (vo) { A.halt(vo); if (vo.gain) vo.gain.disconnect(); }
        A.voices[v] = null;
    };
    A.play = function(v, clip, loop) {
        var vo = A.voice(v);
        A.halt(vo);
        vo.clip = clip;
        vo.loop = !!loop;
        vo.on = true;
        if (A.ctx) A.start(vo);
    };
    A.stop = function(v) {
        var vo = A.voice(v);
        vo.on = false;
        A.halt(vo);
    };
    A.setLoop = function(v, loop) {
        var vo = A.voice(v);
        vo.loop = !!loop;
        if (vo.src) vo.src.loop = vo.loop;  // off: the pass that plays ends as it would
    };
    A.setVolume = function(v, volume) {
        var vo = A.voice(v);
        vo.volume = volume;
        if (vo.gain) vo.gain.gain.value = volume;
    };
    A.unlock = function() {
        if (!A.ctx) {
            var C = window.AudioContext || window.webkitAudioContext;
            if (!C) return;
            try { A.ctx = new C(); } catch (e) { return; }
            A.voices.forEach(function(vo) { if (vo && vo.on && vo.loop && !vo.src) A.start(vo); });
        }
        if (A.ctx.state !== 'running' && !A.hidden) A.ctx.resume().catch(function() {});
    };
    A.arrived = function(path) {
        A.voices.forEach(function(vo) {
            var c = vo && A.clips[vo.clip];
            if (c && c.path === path && vo.on && vo.loop && !vo.src && A.ctx) A.start(vo);
        });
    };
    A.setHidden = function(hidden) {
        A.hidden = hidden;
        if (!A.ctx) return;
        (hidden ? A.ctx.suspend() : A.ctx.resume()).catch(function() {});
    };
    Module.escapeAudio = A;
});

// navigator.languages, one a line, into `out` (cut at `size` bytes).
EM_JS(void, escape_js_languages, (char* out, int size), {
    var l = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    stringToUTF8(Array.prototype.join.call(l, String.fromCharCode(10)), out, size);
});

EM_JS(void, escape_js_audio_clip, (int id, const char* path), { Module.escapeAudio.clips[id] = {path: UTF8ToString(path)}; });
EM_JS(void, escape_js_audio_forget, (int id), { Module.escapeAudio.clips[id] = null; });
EM_JS(void, escape_js_audio_reset, (int voice), { Module.escapeAudio.reset(voice); });
EM_JS(void, escape_js_audio_play, (int voice, int clip, int loop), { Module.escapeAudio.play(voice, clip, loop); });
EM_JS(void, escape_js_audio_stop, (int voice), { Module.escapeAudio.stop(voice); });
EM_JS(void, escape_js_audio_loop, (int voice, int loop), { Module.escapeAudio.setLoop(voice, loop); });
EM_JS(void, escape_js_audio_volume, (int voice, float volume), { Module.escapeAudio.setVolume(voice, volume); });
EM_JS(void, escape_js_audio_unlock, (), { Module.escapeAudio.unlock(); });
EM_JS(void, escape_js_audio_hidden, (int hidden), { Module.escapeAudio.setHidden(!!hidden); });

// html5.h has no pagehide (the page left, or put in the back-forward cache), so
// the page side listens for it and calls escape_page_hide.
EM_JS(void, escape_js_watch_page_hide, (int on), {
    if (Module.escapePageHide) window.removeEventListener('pagehide', Module.escapePageHide);
    Module.escapePageHide = on ? function() { _escape_page_hide(); } : null;
    if (on) window.addEventListener('pagehide', Module.escapePageHide);
});

extern "C" EMSCRIPTEN_KEEPALIVE void escape_page_hide() { eng::web::detail::pageHiding(); }

// The phone's back key is the browser's back. While a scene other than the
// first ones is up, one extra history entry stands in front of the page: going
// back from it is the AC_Back key (which closes a dialog or goes back in the
// game), and the entry is put back at once. On the title there is none, so
// back leaves the page as it would leave any other.
EM_JS(void, escape_js_watch_back, (int on), {
    var B = Module.escapeBack;
    if (!B) {
        B = Module.escapeBack = {armed: false, skip: 0, on: false};
        B.pop = function() {
            if (B.skip > 0) { B.skip--; return; }
            if (!B.armed || !B.on) return;
            history.pushState({escape: 'back'}, "");
            _escape_back();
        };
        window.addEventListener('popstate', B.pop);
    }
    B.on = !!on;
});
// Whether the scene now up gets the extra entry.
EM_JS(void, escape_js_back_arm, (int want), {
    var B = Module.escapeBack;
    if (!B || !B.on || B.armed === !!want) return;
    B.armed = !!want;
    if (want) {
        history.pushState({escape: 'back'}, "");
    } else if (history.state && history.state.escape === 'back') {
        B.skip++;
        history.back();
    }
});

namespace eng {
namespace {

// The frame is drawn in software, so its height is capped at what the art
// has: the tallest picture (the title's) is 1400 pixels, and the views and the
// UI have fewer pixels to their design unit than a frame of that height. A
// taller frame would only interpolate them, at a cost per pixel; the browser
// scales the canvas up as well as we would.
constexpr int kMaxFrameHeight = 1400;

// Voices keep their time on the engine's frame clock, as in the headless build
// (so isPlaying and the end of a clip mean the same everywhere); Web Audio
// makes the sound.
class WebAudio final : public AudioBackend {
public:
    WebAudio() : timing_(makeSilentAudio()) { escape_js_audio_init(); }

    int createVoice() override {
        const int v = timing_->createVoice();
        escape_js_audio_reset(v);
        return v;
    }
    void destroyVoice(int voice) override {
        timing_->destroyVoice(voice);
        if (voice >= 0) escape_js_audio_reset(voice);
    }
    void play(int voice, const SoundClip& clip, bool loop) override {
        if (voice < 0) return;
        timing_->play(voice, clip, loop);
        const int id = clipId(clip);
        if (id < 0)
            escape_js_audio_stop(voice);
        else
            escape_js_audio_play(voice, id, loop ? 1 : 0);
    }
    void stop(int voice) override {
        if (voice < 0) return;
        timing_->stop(voice);
        escape_js_audio_stop(voice);
    }
    // Web Audio cannot pause a buffer; nothing resumes a paused voice but a new
    // play from the start, so pausing is silencing it.
    void pause(int voice) override {
        if (voice < 0) return;
        timing_->pause(voice);
        escape_js_audio_stop(voice);
    }
    bool isPlaying(int voice) const override { return timing_->isPlaying(voice); }
    void setLoop(int voice, bool loop) override {
        if (voice < 0) return;
        timing_->setLoop(voice, loop);
        escape_js_audio_loop(voice, loop ? 1 : 0);
    }
    void setVolume(int voice, float volume) override {
        if (voice < 0) return;
        const float v = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
        escape_js_audio_volume(voice, v);
    }
    void advance(double now) override { timing_->advance(now); }
    double nextDeadline(double now) const override { return timing_->nextDeadline(now); }

private:
    struct Known {
        std::weak_ptr<SoundClipData> owner;  // a freed clip's address may come back for another
        int id = -1;                         // -1: nothing to play (warned once)
    };

    int clipId(const SoundClip& clip) {
        const std::shared_ptr<SoundClipData>& d = clip.data();
        if (!d) return -1;
        auto it = clips_.find(d.get());
        if (it != clips_.end()) {
            if (!it->second.owner.expired()) return it->second.id;
            if (it->second.id >= 0) escape_js_audio_forget(it->second.id);
            clips_.erase(it);
        }
        int id = -1;
        // The page plays its own decoded copy of the sound; the clip in the file
        // system only says how long it is (its samples are never read here).
        if (d->seconds > 0 && d->channels > 0) {
            id = nextId_++;
            escape_js_audio_clip(id, d->path.c_str());
        } else {
            logWarning("audio: cannot play clip " + d->path + ": no samples the browser can take");
        }
        clips_[d.get()] = Known{d, id};
        return id;
    }

    std::unique_ptr<AudioBackend> timing_;
    std::unordered_map<const SoundClipData*, Known> clips_;
    int nextId_ = 0;
};

class WebBackend final : public Backend {
public:
    explicit WebBackend(std::string canvas) : canvas_(std::move(canvas)), start_(emscripten_performance_now()) {
        fit();
        const char* c = canvas_.c_str();
        const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
        emscripten_set_mousedown_callback(c, this, true, &WebBackend::onMouse);
        // Up and drags on the window: a press that leaves the canvas still ends.
        emscripten_set_mouseup_callback(win, this, true, &WebBackend::onMouse);
        emscripten_set_mousemove_callback(win, this, true, &WebBackend::onMouse);
        emscripten_set_touchstart_callback(c, this, false, &WebBackend::onTouch);
        emscripten_set_touchmove_callback(c, this, false, &WebBackend::onTouch);
        emscripten_set_touchend_callback(c, this, false, &WebBackend::onTouch);
        emscripten_set_touchcancel_callback(c, this, false, &WebBackend::onTouch);
        emscripten_set_resize_callback(win, this, false, &WebBackend::onResize);
        emscripten_set_visibilitychange_callback(this, false, &WebBackend::onVisibility);
        escape_js_watch_page_hide(1);
        escape_js_watch_back(1);
    }
    ~WebBackend() override {
        if (current == this) current = nullptr;
        const char* c = canvas_.c_str();
        const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
        emscripten_set_mousedown_callback(c, nullptr, true, nullptr);
        emscripten_set_mouseup_callback(win, nullptr, true, nullptr);
        emscripten_set_mousemove_callback(win, nullptr, true, nullptr);
        emscripten_set_touchstart_callback(c, nullptr, false, nullptr);
        emscripten_set_touchmove_callback(c, nullptr, false, nullptr);
        emscripten_set_touchend_callback(c, nullptr, false, nullptr);
        emscripten_set_touchcancel_callback(c, nullptr, false, nullptr);
        emscripten_set_resize_callback(win, nullptr, false, nullptr);
        emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
        escape_js_watch_page_hide(0);
        escape_js_watch_back(0);
    }
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    const char* name() const override { return "web"; }
    Size screenSize() const override { return size_; }
    double now() const override { return (emscripten_performance_now() - start_) / 1000.0; }

    // The browser delivers events between frames; a frame takes what came.
    BackendEvents poll(double) override {
        BackendEvents out = std::move(pending_);
        pending_ = BackendEvents{};
        return out;
    }

    void present(const Framebuffer& fb) override {
        if (fb.w <= 0 || fb.h <= 0 || fb.rgba.size() < static_cast<size_t>(fb.w) * fb.h * 4) return;
        escape_js_present(fb.rgba.data(), fb.w, fb.h, presented_ ? 0 : 1);
        presented_ = true;
    }

    AudioBackend& audio() override { return audio_; }
    bool headless() const override { return false; }

    std::vector<std::string> preferredLocales() const override {
        std::vector<std::string> out;
        char all[1024] = {};
        escape_js_languages(all, sizeof all);
        const std::string s = all;
        for (size_t at = 0; at < s.size();) {
            size_t end = s.find('\n', at);
            if (end == std::string::npos) end = s.size();
            if (end > at) out.push_back(s.substr(at, end - at));
            at = end + 1;
        }
        return out;
    }

    // The browser's back, as the native build's back key.
    void back() {
        pending_.keys.push_back(KeyEvent{"AC_Back", false});
        web::detail::eventArrived();
    }
    static WebBackend* current;

private:
    void fit() {
        const int packed = escape_js_fit_canvas(canvas_.c_str(), kMaxFrameHeight);
        const Size s = packed > 0 ? Size{packed >> 16, packed & 0xffff} : Size{540, 960};
        if (s.w != size_.w || s.h != size_.h) {
            size_ = s;
            pending_.resized = true;
        }
    }

    void push(PointerEvent::Type type, double clientX, double clientY) {
        float p[2];
        escape_js_canvas_point(clientX, clientY, p);
        auto& list = pending_.pointer;
        // Several moves between frames: only the last position counts.
        if (type == PointerEvent::Move && !list.empty() && list.back().type == PointerEvent::Move) {
            list.back().x = p[0];
            list.back().y = p[1];
        } else {
            list.push_back(PointerEvent{type, p[0], p[1]});
        }
        web::detail::eventArrived();
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto* b = static_cast<WebBackend*>(self);
        switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            escape_js_audio_unlock();
            if (e->button != 0 || b->finger_) return false;
            b->mouseDown_ = true;
            b->push(PointerEvent::Down, e->clientX, e->clientY);
            return true;  // no text selection, no focus ring
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button != 0 || !b->mouseDown_) return false;
            b->mouseDown_ = false;
            b->push(PointerEvent::Up, e->clientX, e->clientY);
            return false;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            // A phone has no hover: only drags are pointer moves.
            if (!b->mouseDown_) return false;
            b->push(PointerEvent::Move, e->clientX, e->clientY);
            return false;
        default:
            return false;
        }
    }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
        auto* b = static_cast<WebBackend*>(self);
        const int n = std::clamp(e->numTouches, 0, 32);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (!b->finger_ && !b->mouseDown_)
                for (int i = 0; i < n; ++i)
                    if (e->touches[i].isChanged) {
                        b->finger_ = true;
                        b->fingerId_ = e->touches[i].identifier;
                        b->push(PointerEvent::Down, e->touches[i].clientX, e->touches[i].clientY);
                        break;
                    }
            return true;  // no scrolling, zooming or emulated mouse events
        }
        if (type == EMSCRIPTEN_EVENT_TOUCHEND) escape_js_audio_unlock();  // a gesture the browser accepts
        if (!b->finger_) return true;
        for (int i = 0; i < n; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged || t.identifier != b->fingerId_) continue;
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                b->push(PointerEvent::Move, t.clientX, t.clientY);
            } else {
                b->finger_ = false;
                if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
                    b->pushCancel();  // the browser took the gesture: a release that hits nothing
                else
                    b->push(PointerEvent::Up, t.clientX, t.clientY);
            }
            break;
        }
        return true;
    }

    void pushCancel() {
        pending_.pointer.push_back(PointerEvent{PointerEvent::Up, -1.0f, -1.0f});
        web::detail::eventArrived();
    }

    static EM_BOOL onResize(int, const EmscriptenUiEvent*, void* self) {
        auto* b = static_cast<WebBackend*>(self);
        b->fit();
        if (b->pending_.resized) web::detail::eventArrived();
        return false;
    }

    // A phone kills a hidden tab without warning: hiding is the last sure
    // moment to keep the progress.
    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        auto* b = static_cast<WebBackend*>(self);
        if (e->hidden) web::detail::pageHiding();
        escape_js_audio_hidden(e->hidden ? 1 : 0);
        if (!e->hidden) {
            b->fit();
            b->pending_.exposed = true;
            web::detail::eventArrived();
        }
        return false;
    }

    std::string canvas_;
    double start_;
    Size size_;
    BackendEvents pending_;
    WebAudio audio_;
    bool presented_ = false;
    bool mouseDown_ = false, finger_ = false;
    long fingerId_ = 0;
};

WebBackend* WebBackend::current = nullptr;

}  // namespace

std::unique_ptr<Backend> makeWebBackend(const std::string& canvas) {
    auto b = std::make_unique<WebBackend>(canvas);
    WebBackend::current = b.get();
    return b;
}

namespace web::detail {
void armBack(bool want) { escape_js_back_arm(want ? 1 : 0); }
}  // namespace web::detail

extern "C" EMSCRIPTEN_KEEPALIVE void escape_back() {
    if (WebBackend::current) WebBackend::current->back();
}

}  // namespace eng
