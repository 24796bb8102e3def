/*
 * Sends each line two ways: show() puts it out at once, to the sink or stderr, and keep() stores
 * it until takeCapturedLog() drains it. Quiet mode stops only the first.
 */
#include "engine/log.h"

#include <cstdio>

namespace eng {
namespace {
std::vector<std::string> captured;
bool quiet = false;
void (*sink)(const std::string&) = nullptr;
constexpr size_t kMaxCaptured = 10000;  // a run that never drains keeps the newest

void keep(std::string line) {
    // At 10000 lines the oldest 5000 go together, so the costly shift of a vector's front is not
    // paid on each new line.
    if (captured.size() >= kMaxCaptured) captured.erase(captured.begin(), captured.begin() + kMaxCaptured / 2);
    captured.push_back(std::move(line));
}

void show(const std::string& text) {
    if (quiet) return;
    if (sink)
        sink(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}
}  // namespace

void logLine(const std::string& line) {
    show(line);
    keep(line);
}

void logWarning(const std::string& line) {
    show("warning: " + line);
    keep("warning: " + line);
}

std::vector<std::string> takeCapturedLog() {
    std::vector<std::string> out;
    out.swap(captured);
    return out;
}

void setLogQuiet(bool q) { quiet = q; }

void setLogSink(void (*s)(const std::string&)) { sink = s; }

}  // namespace eng
