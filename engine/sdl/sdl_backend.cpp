// The desktop backend: one SDL2 window, the engine's RGBA frames copied into
// the window surface (or, on request, a texture of SDL's accelerated
// renderer), mouse and first-finger touch as pointer events. Its sound, through
// SDL2_mixer, is sdl_audio.cpp's.
//
// Idle cost matters more than anything here: the engine sleeps in poll() and
// only presents when something changed, so every event we do not need is
// switched off or filtered out before it can wake the loop.
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/startclock.h"
#include "engine/backend.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/sdl/sdl_audio.h"

namespace eng {
namespace {

class Clock {
public:
    Clock() : start_(SDL_GetPerformanceCounter()), freq_(static_cast<double>(SDL_GetPerformanceFrequency())) {}
    double now() const { return static_cast<double>(SDL_GetPerformanceCounter() - start_) / freq_; }

private:
    Uint64 start_;
    double freq_;
};

// ---- keys: the few the game answers, by the names the automation `key` uses.
const char* keyName(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE: return "Escape";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_AC_BACK: return "AC_Back";  // the phone's back key
    case SDLK_F11: return "F11";
    case SDLK_RETURN: return "Return";
    case SDLK_KP_ENTER: return "Keypad_Enter";
    default: return nullptr;
    }
}

// Drops what would only wake the loop. The filter runs before SDL's renderer
// sees events, so the window states it tracks (shown, hidden, minimised...)
// all pass; only pointer crossings, focus and moves go.
int SDLCALL filterEvents(void*, SDL_Event* e) {
    switch (e->type) {
    case SDL_WINDOWEVENT:
        switch (e->window.event) {
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_HIT_TEST:
            return 0;
        default:
            return 1;
        }
    case SDL_MOUSEMOTION:
        // A phone has no hover: only drags are pointer moves.
        return e->motion.which != SDL_TOUCH_MOUSEID && (e->motion.state & SDL_BUTTON_LMASK) ? 1 : 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return e->button.which != SDL_TOUCH_MOUSEID && e->button.button == SDL_BUTTON_LEFT ? 1 : 0;
    case SDL_KEYDOWN:
        return !e->key.repeat && keyName(e->key.keysym.sym) ? 1 : 0;
    default:
        return 1;
    }
}

void ignoreUnusedEvents() {
    static const Uint32 unused[] = {
        SDL_KEYUP, SDL_TEXTEDITING, SDL_TEXTINPUT, SDL_KEYMAPCHANGED, SDL_TEXTEDITING_EXT,
        SDL_MOUSEWHEEL, SDL_JOYAXISMOTION, SDL_JOYBALLMOTION, SDL_JOYHATMOTION, SDL_JOYBUTTONDOWN,
        SDL_JOYBUTTONUP, SDL_JOYDEVICEADDED, SDL_JOYDEVICEREMOVED, SDL_JOYBATTERYUPDATED,
        SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP,
        SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED, SDL_CONTROLLERDEVICEREMAPPED,
        SDL_CONTROLLERTOUCHPADDOWN, SDL_CONTROLLERTOUCHPADMOTION, SDL_CONTROLLERTOUCHPADUP,
        SDL_CONTROLLERSENSORUPDATE, SDL_DOLLARGESTURE, SDL_DOLLARRECORD, SDL_MULTIGESTURE,
        SDL_CLIPBOARDUPDATE, SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE,
        SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED, SDL_SENSORUPDATE, SDL_SYSWMEVENT,
        SDL_DISPLAYEVENT, SDL_LOCALECHANGED,
    };
    for (Uint32 type : unused) SDL_EventState(type, SDL_IGNORE);
}

// ---- presentation: how a finished frame reaches the window.
//
// The engine has already drawn the frame in software, so by default it goes
// straight into the window's own surface (X11 shared memory and the like):
// one copy, no renderer, no GL driver. The accelerated presenter keeps SDL's
// default renderer for machines where that pays; it uploads the frame into a
// streaming texture.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual Size pixelSize() const = 0;
    virtual void present(const Framebuffer& fb) = 0;
    virtual void deviceReset() {}  // the renderer lost its textures
};

// RGBA bytes (the engine's order) into a surface row of another 32-bit order.
void copyFrameRows(const Framebuffer& fb, int w, int h, void* dst, int pitch, Uint32 format) {
    const auto* src = fb.rgba.data();
    const size_t srcPitch = static_cast<size_t>(fb.w) * 4;
    if (format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_XBGR8888) {
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(dst) + static_cast<size_t>(y) * pitch, src + y * srcPitch,
                        static_cast<size_t>(w) * 4);
    } else if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_XRGB8888) {
        // Swap red and blue: rotating the red-blue half of a pixel by 16 bits
        // swaps them. Four pixels at a time (SSE2, NEON, or plain code).
        typedef uint32_t Quad __attribute__((vector_size(16)));
        const Quad rb = {0x00ff00ffu, 0x00ff00ffu, 0x00ff00ffu, 0x00ff00ffu};
        for (int y = 0; y < h; ++y) {
            const uint8_t* in = src + y * srcPitch;
            uint8_t* out = static_cast<uint8_t*>(dst) + static_cast<size_t>(y) * pitch;
            int x = 0;
            for (; x + 4 <= w; x += 4) {
                Quad q;
                std::memcpy(&q, in + x * 4, 16);
                const Quad m = q & rb;
                q = (q & ~rb) | (m << 16) | (m >> 16);
                std::memcpy(out + x * 4, &q, 16);
            }
            for (; x < w; ++x) {
                uint32_t p;
                std::memcpy(&p, in + x * 4, 4);
                p = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
                std::memcpy(out + x * 4, &p, 4);
            }
        }
    } else {
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ABGR8888, src, static_cast<int>(srcPitch), format, dst, pitch);
    }
}

class SurfacePresenter final : public Presenter {
public:
    explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

    // Makes the surface once up front, so a failure shows before the first frame.
    bool ready() const { return SDL_GetWindowSurface(window_) != nullptr; }

    Size pixelSize() const override {
        Size s;
        // A resize invalidates the surface; SDL makes the new one here.
        if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
            s.w = surface->w;
            s.h = surface->h;
        } else {
            SDL_GetWindowSize(window_, &s.w, &s.h);
        }
        return s;
    }

    void present(const Framebuffer& fb) override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) {
            if (!warned_) logWarning(std::string("sdl: no window surface to draw into: ") + SDL_GetError());
            warned_ = true;
            return;
        }
        // A frame drawn just before a resize fills what it covers; the resize brings a new one.
        const int w = std::min(fb.w, surface->w), h = std::min(fb.h, surface->h);
        if (w < surface->w || h < surface->h) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        copyFrameRows(fb, w, h, surface->pixels, surface->pitch, surface->format->format);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(window_);
    }

private:
    SDL_Window* window_;
    bool warned_ = false;
};

class TexturePresenter final : public Presenter {
public:
    TexturePresenter(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    }
    ~TexturePresenter() override {
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }
    TexturePresenter(const TexturePresenter&) = delete;
    TexturePresenter& operator=(const TexturePresenter&) = delete;

    Size pixelSize() const override {
        Size s;
        if (SDL_GetRendererOutputSize(renderer_, &s.w, &s.h) != 0) SDL_GetWindowSize(window_, &s.w, &s.h);
        return s;
    }

    void present(const Framebuffer& fb) override {
        if (!texture_ || texW_ != fb.w || texH_ != fb.h) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, fb.w, fb.h);
            if (!texture_) {
                if (!warned_) logWarning(std::string("sdl: cannot create the frame texture: ") + SDL_GetError());
                warned_ = true;
                return;
            }
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);  // the frame is opaque; its alpha means nothing
            texW_ = fb.w;
            texH_ = fb.h;
        }
        SDL_UpdateTexture(texture_, nullptr, fb.rgba.data(), fb.w * 4);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    void deviceReset() override {
        // The texture went with the device; the next present makes a new one.
        texture_ = nullptr;
        texW_ = texH_ = 0;
    }

private:
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
    bool warned_ = false;
};

// Set before the window exists. Without this SDL backs the window surface with
// a texture of a GL renderer on Linux (and first makes a hidden GL window to
// test the driver), which loads the very driver we mean to avoid.
void preparePresentation(Presentation how) {
    if (how == Presentation::Software)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
}

// The presenter asked for, or the other one when it cannot start here.
std::unique_ptr<Presenter> makePresenter(SDL_Window* win, Presentation how) {
    auto surface = [&]() -> std::unique_ptr<Presenter> {
        auto p = std::make_unique<SurfacePresenter>(win);
        if (p->ready()) return p;
        return nullptr;
    };
    auto accelerated = [&]() -> std::unique_ptr<Presenter> {
        SDL_Renderer* ren = SDL_CreateRenderer(win, -1, 0);
        if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
        if (!ren) return nullptr;
        return std::make_unique<TexturePresenter>(win, ren);
    };
    std::unique_ptr<Presenter> p = how == Presentation::Software ? surface() : accelerated();
    if (p) return p;
    const std::string why = SDL_GetError();
    p = how == Presentation::Software ? accelerated() : surface();
    if (p)
        logWarning(std::string("sdl: the ") + (how == Presentation::Software ? "window surface" : "accelerated renderer") +
                   " is not available (" + why + "); presenting through the " +
                   (how == Presentation::Software ? "accelerated renderer" : "window surface"));
    return p;
}

class SdlBackend final : public Backend {
public:
    // The sound opens once the first frame is up (engine/sdl/sdl_audio.h).
    SdlBackend(SDL_Window* window, std::unique_ptr<Presenter> presenter)
        : window_(window), presenter_(std::move(presenter)), audio_(makeSdlAudio()) {}

    ~SdlBackend() override {
        audio_.reset();  // closes the mixer and SDL's audio before SDL goes
        SDL_SetEventFilter(nullptr, nullptr);
        presenter_.reset();
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    const char* name() const override { return "sdl"; }

    Size screenSize() const override { return presenter_->pixelSize(); }

    double now() const override { return clock_.now(); }

    BackendEvents poll(double timeoutSeconds) override {
        if (presented_) audio_->openNow();
        audio_->atPoll(timeoutSeconds < 0, now());
        BackendEvents out;
        SDL_Event e;
        bool have = false;
        if (timeoutSeconds < 0) {
            have = SDL_WaitEvent(&e) == 1;
        } else if (timeoutSeconds > 0) {
            const double ms = std::ceil(timeoutSeconds * 1000.0);
            have = SDL_WaitEventTimeout(&e, ms >= INT_MAX ? INT_MAX : std::max(1, static_cast<int>(ms))) == 1;
        } else {
            have = SDL_PollEvent(&e) == 1;
        }
        if (!have) return out;
        prepareScale();
        do handle(e, out);
        while (SDL_PollEvent(&e) == 1);
        return out;
    }

    void present(const Framebuffer& fb) override {
        if (fb.w <= 0 || fb.h <= 0 || fb.rgba.size() < static_cast<size_t>(fb.w) * fb.h * 4) return;
        presenter_->present(fb);
        nameWindow();
        if (!presented_) {
            presented_ = true;
            if (const char* b = std::getenv("ESCAPE_BENCH_FIRST_FRAME"); b && *b && std::strcmp(b, "0") != 0) {
                std::printf("first-frame %.4f\n", secondsSinceProcessStart());
                std::fflush(stdout);
            }
        }
    }

    AudioBackend& audio() override { return *audio_; }
    bool headless() const override { return false; }

    // The environment's first, in gettext's order (SDL reads LANG before
    // LANGUAGE and neither LC_ALL nor LC_MESSAGES), then the system's as SDL
    // knows them (the desktop's languages where there is no environment).
    std::vector<std::string> preferredLocales() const override {
        std::vector<std::string> out =
            environmentLocales([](const char* name) -> const char* { return std::getenv(name); });
        SDL_Locale* l = SDL_GetPreferredLocales();
        for (SDL_Locale* at = l; at && at->language; ++at)
            out.push_back(std::string(at->language) + (at->country ? std::string("-") + at->country : std::string()));
        SDL_free(l);
        return out;
    }

    bool fullscreen() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }
    void setFullscreen(bool on) override {
        // The desktop's own mode: no mode switch, the frame just gets the whole screen.
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            logWarning(std::string("sdl: cannot switch full screen: ") + SDL_GetError());
    }
    void setWindowIcon(const Image& icon) override {
        if (icon.w <= 0 || icon.h <= 0 || icon.rgba.size() < static_cast<size_t>(icon.w) * icon.h * 4) return;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.w,
                                                                  icon.h, 32, icon.w * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return;
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }

private:
    // The window is called by the game's name in the language it is drawn in
    // (chosen before the first frame, changed on the title).
    void nameWindow() {
        if (language() == named_) return;
        named_ = language();
        SDL_SetWindowTitle(window_, gameName(named_));
    }

    // Mouse positions come in window units; the frame is in drawable pixels.
    void prepareScale() {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const Size px = screenSize();
        screen_ = px;
        scaleX_ = ww > 0 && px.w > 0 ? static_cast<float>(px.w) / ww : 1.0f;
        scaleY_ = wh > 0 && px.h > 0 ? static_cast<float>(px.h) / wh : 1.0f;
    }

    static void push(BackendEvents& out, PointerEvent::Type type, float x, float y) {
        // Several moves in one wake: only the last position counts.
        if (type == PointerEvent::Move && !out.pointer.empty() && out.pointer.back().type == PointerEvent::Move) {
            out.pointer.back().x = x;
            out.pointer.back().y = y;
            return;
        }
        out.pointer.push_back(PointerEvent{type, x, y});
    }

    void handle(const SDL_Event& e, BackendEvents& out) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:  // our only window: closing it is quitting
                out.quit = true;
                break;
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                out.resized = true;
                prepareScale();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESTORED:
                out.exposed = true;
                break;
            default:
                break;
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
        case SDL_RENDER_TARGETS_RESET:
            out.exposed = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            presenter_->deviceReset();
            out.exposed = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            push(out, e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Down : PointerEvent::Up, e.button.x * scaleX_,
                 e.button.y * scaleY_);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
            push(out, PointerEvent::Move, e.motion.x * scaleX_, e.motion.y * scaleY_);
            break;
        case SDL_KEYDOWN:
            if (const char* name = keyName(e.key.keysym.sym); name && !e.key.repeat)
                out.keys.push_back(KeyEvent{name, (e.key.keysym.mod & KMOD_ALT) != 0});
            break;
        case SDL_FINGERDOWN:
            if (finger_) break;  // only the first finger points
            finger_ = true;
            touchId_ = e.tfinger.touchId;
            fingerId_ = e.tfinger.fingerId;
            push(out, PointerEvent::Down, e.tfinger.x * screen_.w, e.tfinger.y * screen_.h);
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (!finger_ || e.tfinger.touchId != touchId_ || e.tfinger.fingerId != fingerId_) break;
            if (e.type == SDL_FINGERUP) finger_ = false;
            push(out, e.type == SDL_FINGERUP ? PointerEvent::Up : PointerEvent::Move, e.tfinger.x * screen_.w,
                 e.tfinger.y * screen_.h);
            break;
        default:
            break;
        }
    }

    SDL_Window* window_;
    std::unique_ptr<Presenter> presenter_;
    bool presented_ = false;
    std::string named_;  // the language the window's title is in
    Clock clock_;
    std::unique_ptr<SdlAudio> audio_;
    Size screen_;
    float scaleX_ = 1, scaleY_ = 1;
    bool finger_ = false;
    SDL_TouchID touchId_ = 0;
    SDL_FingerID fingerId_ = 0;
};

// ---- the window

// SDL falls back to its offscreen driver when there is no display at all; a
// game nobody can see is no use, so that counts as no display unless someone
// asked for a windowless driver by name (SDL_VIDEODRIVER, as the tests do).
bool haveDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && SDL_strcasecmp(asked, driver) == 0;
}

// The first window: the size asked for (--size), or else the largest
// phone-shaped (9:16) window that fits the display's usable area with a
// margin for the window's frame; either way no larger than that area.
Size firstWindowSize(Size asked) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return asked.w > 0 && asked.h > 0 ? asked : Size{540, 960};
    const double roomW = usable.w * 0.92, roomH = usable.h * 0.90;
    double w = asked.w > 0 && asked.h > 0 ? asked.w : roomH * 9.0 / 16.0;
    double h = asked.w > 0 && asked.h > 0 ? asked.h : roomH;
    const double k = std::min({1.0, roomW / w, roomH / h});
    return {std::max(1, static_cast<int>(w * k)), std::max(1, static_cast<int>(h * k))};
}

// Below this the game is not shrunk further: the controls stay tappable.
void setMinimumSize(SDL_Window* win, Size first) {
    SDL_SetWindowMinimumSize(win, std::min(270, first.w), std::min(480, first.h));
}

}  // namespace

std::unique_ptr<Backend> makeSdlBackend(Size window, const std::string& title, Presentation presentation) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");           // we present rarely; never block on the display
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");     // touches arrive once, as fingers
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");     // and clicks once, as the mouse
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");   // smooth if the frame and window ever differ
    preparePresentation(presentation);

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "escape: cannot open a window (no display?): %s\n", SDL_GetError());
        return nullptr;
    }
    if (!haveDisplay()) {
        std::fprintf(stderr, "escape: there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)\n");
        SDL_Quit();
        return nullptr;
    }
    SDL_StopTextInput();  // SDL starts text input with the video on desktops; we take no typing
    ignoreUnusedEvents();
    SDL_SetEventFilter(filterEvents, nullptr);

    const Size first = firstWindowSize(window);
    // High-DPI: the frame is rendered at the drawable size (screenSize()), not scaled up.
    SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, first.w, first.h,
                                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        std::fprintf(stderr, "escape: cannot open a window (no display?): %s\n", SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<Presenter> presenter = makePresenter(win, presentation);
    if (!presenter) {
        std::fprintf(stderr, "escape: cannot draw into the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(win);
        SDL_Quit();
        return nullptr;
    }
    // After the presenter: an OpenGL renderer remakes the X window, which loses its size hints.
    setMinimumSize(win, first);

    return std::make_unique<SdlBackend>(win, std::move(presenter));
}

bool showSdlMessage(const std::string& title, const std::string& text) {
    if (!haveDisplay()) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace eng
