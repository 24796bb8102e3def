#include "engine/log.h"

#include <cstdio>

namespace eng {
namespace {
std::vector<std::string> captured;
bool quiet = false;
constexpr size_t kMaxCaptured = 10000;  // a run that never drains keeps the newest

void keep(std::string line) {
    if (captured.size() >= kMaxCaptured) captured.erase(captured.begin(), captured.begin() + kMaxCaptured / 2);
    captured.push_back(std::move(line));
}
}  // namespace

void logLine(const std::string& line) {
    if (!quiet) std::fprintf(stderr, "%s\n", line.c_str());
    keep(line);
}

void logWarning(const std::string& line) {
    if (!quiet) std::fprintf(stderr, "warning: %s\n", line.c_str());
    keep("warning: " + line);
}

std::vector<std::string> takeCapturedLog() {
    std::vector<std::string> out;
    out.swap(captured);
    return out;
}

void setLogQuiet(bool q) { quiet = q; }

}  // namespace eng
