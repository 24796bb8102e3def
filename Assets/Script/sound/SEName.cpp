#include "sound/SEName.h"

namespace sename {

namespace {
std::vector<Use>& list() {
    static std::vector<Use> all;
    return all;
}
}  // namespace

const std::vector<Use>& uses() { return list(); }

bool declare(const char* name, const char* file, int line) {
    // Keep the path from the script folder on: "places/place34.cpp".
    std::string where = file;
    size_t at = where.rfind("Script/");
    if (at != std::string::npos) where = where.substr(at + 7);
    list().push_back({name, where + ":" + std::to_string(line)});
    return true;
}

}  // namespace sename
