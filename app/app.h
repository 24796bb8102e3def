// The escape executable: options, backend choice, automation mode.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "inspect/inspect.h"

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
    std::optional<std::string> adUnit, adKeyword;  // none: the build's (config.h)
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

// The automation `state`: the engine's fields, then the game's (inspect.h).
nlohmann::json engineState(eng::Engine& e);
// What the program takes from inspect/: the automation's state and tap areas.
using inspect::addGameState;
using inspect::currentTapArea;

// The whole program (main calls this; tests call it in process).
int run(int argc, char** argv);

}  // namespace app
