#include <sstream>
#include <streambuf>

#include "app/app.h"

namespace app {

namespace {

// The caller's text read where it lies (the page's can be megabytes long).
class TextBuffer : public std::streambuf {
public:
    explicit TextBuffer(std::string_view text) {
        // The get area is only read: nothing is put back into it.
        char* p = const_cast<char*>(text.data());
        setg(p, p, p + text.size());
    }
};

}  // namespace

std::string AutomationSession::run(std::string_view lines) {
    TextBuffer text(lines);
    std::istream in(&text);
    std::ostringstream out, err;
    runAutomation(engine_, in, out, err, linesRun_ + 1);
    // Each call is at least one line (an empty one too), and a newline at its
    // end only ends its last line.
    for (char c : lines) linesRun_ += c == '\n';
    if (lines.empty() || lines.back() != '\n') ++linesRun_;
    return out.str() + err.str();
}

}  // namespace app
