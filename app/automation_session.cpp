#include <sstream>

#include "app/app.h"

namespace app {

std::string AutomationSession::run(const std::string& lines) {
    std::istringstream in(lines);
    std::ostringstream out, err;
    runAutomation(engine_, in, out, err, linesRun_ + 1);
    // Each call is at least one line (an empty one too), and a newline at its
    // end only ends its last line.
    for (char c : lines) linesRun_ += c == '\n';
    if (lines.empty() || lines.back() != '\n') ++linesRun_;
    return out.str() + err.str();
}

}  // namespace app
