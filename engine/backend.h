// The platform under the engine: window or no window, input events, a clock,
// presenting frames, and audio voices. The SDL2 backend (engine/sdl), the
// headless backend (engine/headless) and the browser's (engine/web) each
// implement this interface; nothing above it knows which one runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/types.h"

namespace eng {

struct Framebuffer;

struct PointerEvent {
    enum Type { Down, Up, Move } type = Move;
    float x = 0, y = 0;  // window pixels
};

// A key pressed: its name as the automation `key` command spells it
// ("Escape", "Backspace", "AC_Back", "F11", "Return", "Keypad_Enter"), with Alt held or not.
struct KeyEvent {
    std::string name;
    bool alt = false;
};

// "Alt+Return" -> {Return, alt}; false for a key the engine has no use for.
bool parseKeyName(const std::string& text, KeyEvent& out);

struct BackendEvents {
    std::vector<PointerEvent> pointer;
    std::vector<KeyEvent> keys;
    bool quit = false;
    bool resized = false;
    bool exposed = false;  // the window needs a redraw
};

// Audio voices: one per audio channel component. Volume already includes mute.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int createVoice() = 0;
    virtual void destroyVoice(int voice) = 0;
    virtual void play(int voice, const SoundClip& clip, bool loop) = 0;  // from the start
    virtual void stop(int voice) = 0;
    virtual void pause(int voice) = 0;
    virtual bool isPlaying(int voice) const = 0;
    virtual void setLoop(int voice, bool loop) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    // Frame clock of the engine, for backends that play on virtual time.
    virtual void advance(double /*now*/) {}
    // Seconds until something audible changes that needs a frame, or <0 for never.
    virtual double nextDeadline(double /*now*/) const { return -1; }
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    virtual Size screenSize() const = 0;
    // Monotonic seconds since start. The headless clock moves only when told.
    virtual double now() const = 0;
    // Collects pending events; with timeout > 0 first sleeps until an event
    // arrives or the timeout passes (timeout < 0: wait for an event forever).
    virtual BackendEvents poll(double timeoutSeconds) = 0;
    virtual void present(const Framebuffer& fb) = 0;
    virtual AudioBackend& audio() = 0;
    virtual bool headless() const = 0;
    // Full screen, for backends with a window (the headless one only remembers it).
    virtual bool fullscreen() const { return false; }
    virtual void setFullscreen(bool) {}
    virtual void setWindowIcon(const Image&) {}
    // The player's languages, most preferred first ("ja-JP", "en-US"): the
    // system's (none headless, so a run never depends on the machine).
    virtual std::vector<std::string> preferredLocales() const { return {}; }
};

std::unique_ptr<Backend> makeHeadlessBackend(Size screen);

// How the desktop backend shows the engine's frames: copied into the window's
// own surface (no GL driver is loaded), or uploaded to a texture of SDL's
// default (usually OpenGL) renderer.
enum class Presentation { Software, Accelerated };
// nullptr with a message on stderr when no window can be opened. A window
// size of 0x0 picks the largest phone-shaped (9:16) window that fits the display.
std::unique_ptr<Backend> makeSdlBackend(Size window, const std::string& title,
                                        Presentation presentation = Presentation::Software);
// A message box of its own, before any game window (a second copy of the game
// saying that the first is open); false when none can be shown (no display).
bool showSdlMessage(const std::string& title, const std::string& text);
// The page's canvas (a CSS selector), html5 input and Web Audio; only in the
// Emscripten build (engine/web).
std::unique_ptr<Backend> makeWebBackend(const std::string& canvas);

}  // namespace eng
