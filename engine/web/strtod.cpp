// strtod for the web build (linked with --wrap=strtod): the short decimals
// that scene files, saves and commands hold are read by readShortDecimal, the
// rest by the C library's strtod as before.
#include "engine/short_decimal.h"

extern "C" double __real_strtod(const char* text, char** end);

extern "C" double __wrap_strtod(const char* text, char** end) {
    double value = 0;
    const char* stop = nullptr;
    if (text && eng::readShortDecimal(text, value, stop)) {
        if (end) *end = const_cast<char*>(stop);
        return value;
    }
    return __real_strtod(text, end);
}
