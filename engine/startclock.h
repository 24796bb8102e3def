// Seconds since this process was started by the kernel, so the figure
// includes exec and dynamic loading, which a clock started in main() misses.
//
// /proc/self/stat gives the start in clock ticks since boot (CLOCK_BOOTTIME,
// per time namespace), so we compare against that clock. Ticks are usually
// 10 ms and the start is rounded down, so each reading can be up to one tick
// late; the game and the floor carry the same bias.
//
// A launcher that knows better sets ESCAPE_START_TIME to the wall-clock
// second (CLOCK_REALTIME, with microseconds, as bash's $EPOCHREALTIME) at
// which it exec'd the program; that reading is then used instead of the tick.
#pragma once

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

inline double secondsSinceProcessStart() {
    if (const char* t0 = std::getenv("ESCAPE_START_TIME"); t0 && *t0) {
        char* end = nullptr;
        const double start = std::strtod(t0, &end);
        timespec ts{};
        if (end != t0 && start > 0 && clock_gettime(CLOCK_REALTIME, &ts) == 0)
            return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9 - start;
    }
    char buf[1024];
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1;
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    // The command name may hold spaces and ')': fields resume after the last ')'.
    const char* p = std::strrchr(buf, ')');
    if (!p) return -1;
    ++p;
    // Field 3 (state) comes first after ')'; starttime is field 22.
    for (int field = 3; field < 22; ++field) {
        while (*p == ' ') ++p;
        while (*p && *p != ' ') ++p;
        if (!*p) return -1;
    }
    char* end = nullptr;
    const unsigned long long startTicks = std::strtoull(p, &end, 10);
    if (end == p) return -1;
    const long hz = sysconf(_SC_CLK_TCK);
    timespec ts{};
    if (hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &ts) != 0) return -1;
    const double nowSeconds = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    return nowSeconds - static_cast<double>(startTicks) / static_cast<double>(hz);
}
