// Log: lines and warnings to standard error, and into a capture buffer that the
// automation mode drains into its `state` output.
#pragma once

#include <string>
#include <vector>

namespace eng {

void logLine(const std::string& line);     // an ordinary line
void logWarning(const std::string& line);  // a warning ("warning: " prefix on stderr)

// Lines logged since the last call, in order (warnings carry their prefix).
std::vector<std::string> takeCapturedLog();
// Quiet mode keeps lines out of stderr (tests); capture goes on.
void setLogQuiet(bool quiet);
// Where the lines go instead of stderr, each whole and as stderr would show it
// ("warning: " before a warning); null for stderr again. The web build's
// console takes a line at once, where its stderr goes a character at a time.
void setLogSink(void (*sink)(const std::string& text));

}  // namespace eng
