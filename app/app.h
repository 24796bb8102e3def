// The escape executable: options, backend choice, automation mode.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace app {

struct Options {
    std::string assets;
    std::string prefs;
    bool headless = false;
    std::string script;  // "" none, "-" standard input
    eng::Size size{540, 960};
    bool sizeGiven = false;  // --size: also the window's size
    std::string scene;
    std::string language;  // --lang: en, ja, zh, ko or es, over the saved and the system's
    bool ads = true;
    bool validate = false;
    std::string adUnit, adKeyword;
    eng::Presentation presentation = eng::Presentation::Software;
};

// Parses argv; on a bad option prints a message and sets exitCode (2), or 0 for --help.
bool parseOptions(int argc, char** argv, Options& out, int& exitCode);
std::string defaultAssetsDir();
std::string defaultPrefsFile();

// Where automation reads its commands and writes what they answer: streams for
// the executable and the tests, the page's text for the web build (which links
// no iostreams).
class AutomationIO {
public:
    virtual ~AutomationIO() = default;
    virtual int get() = 0;                         // the next byte (0..255), or -1 at the end
    virtual void out(const std::string& text) = 0;  // standard output
    virtual void err(const std::string& text) = 0;  // an error, shown at once
    virtual void flush() {}                         // what went to out, shown
};

// Runs automation commands from `in`; returns the exit status (0, or 2 on a bad command).
// Messages count lines from `firstLine` (the web page feeds its lines one call at a time).
int runAutomation(eng::Engine& e, AutomationIO& in, int firstLine = 1);
int runAutomation(eng::Engine& e, std::istream& in, std::ostream& out, std::ostream& err, int firstLine = 1);

// The automation commands a few lines at a time (the web page's escapeCommand):
// lines are numbered across calls as in one script (a call is at least one line,
// a newline at its end does not start another), and each call returns what
// --script prints for its lines: their output, then the error if there is one
// (which ends a --script run; a session takes more lines after it).
class AutomationSession {
public:
    explicit AutomationSession(eng::Engine& e) : engine_(e) {}
    std::string run(std::string_view lines);  // read where they lie: a long text is not copied

private:
    eng::Engine& engine_;
    int linesRun_ = 0;
};

// The automation `state`: engine fields plus what the game's scripts hold.
nlohmann::json engineState(eng::Engine& e);
void addGameState(nlohmann::json& state);
// Tap area `index` of the current place, or none with `why` set.
eng::SceneObject currentTapArea(int index, std::string& why);
// Where a tap area's collider lies on the screen, in window pixels (none: empty).
eng::RectF tapAreaScreenRect(const eng::SceneObject& tapArea);

// --validate: every scene of the build order, built and checked; problems printed.
int validateScenes(eng::Engine& e, std::ostream& out);
// Part of it, for a scene with places: tap areas over drawn art, clear of the
// controls in the default layout.
void checkTapAreas(const std::vector<eng::SceneObject>& objects, std::vector<std::string>& problems);
// --validate: every button and tap area is a fingertip's target (66 pixels on
// its short side in the 540x960 layout), and neighbours shown together do not
// overlap unless one lies inside the other (target_check.cpp).
void checkTargets(const std::vector<eng::SceneObject>& objects, std::vector<std::string>& problems);
// Part of it, for every scene: positions, sizes, offsets and anchors finite and
// within reach of the screen.
void checkGeometry(const std::vector<eng::SceneObject>& objects, std::vector<std::string>& problems);

// The whole program (main calls this; tests call it in process).
int run(int argc, char** argv);

}  // namespace app
