// Saves preferences in a tight loop until it is killed; the crash test kills it
// at a random moment and checks that the file holds one whole saved state.
//   prefs_crash_writer <save path>
#include "engine/log.h"
#include "engine/prefs.h"

#include <cstdio>
#include <string>

namespace {
// Must match placeFlagFor() in prefs_test.cpp. Starts with i itself so two
// states that share i % 5 still differ.
std::string placeFlagFor(int i) {
    std::string s = std::to_string(i) + ":";
    const std::string unit = std::to_string(i % 5) + ",";
    while (s.size() < 400) s += unit;
    return s;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <save path>\n", argv[0]);
        return 2;
    }
    eng::setLogQuiet(true);
    eng::PreferenceStore p(argv[1]);
    for (int i = 1;; ++i) {
        p.setInt("counter", i);
        p.setString("placeFlag", placeFlagFor(i));
        p.setInt("boxitem0", i % 13);
        p.saveNow();
        eng::takeCapturedLog();  // nobody reads it; keep it from piling up
        if (i == 2000000000) i = 0;  // never reach signed overflow on a very long run
    }
}
