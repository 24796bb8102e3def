#include "engine/short_decimal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// What strtod makes of `text`: the value's bits and how far it read.
struct Read {
    uint64_t bits = 0;
    long used = -1;
    bool operator==(const Read&) const = default;
};
Read viaStrtod(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    Read r;
    std::memcpy(&r.bits, &v, 8);
    r.used = end - text.c_str();
    return r;
}
bool viaShort(const std::string& text, Read& r) {
    double v = 0;
    const char* end = nullptr;
    if (!eng::readShortDecimal(text.c_str(), v, end)) return false;
    std::memcpy(&r.bits, &v, 8);
    r.used = end - text.c_str();
    return true;
}

TEST(ShortDecimal, ReadsWhatStrtodReadsOrLeavesItToStrtod) {
    // Read here, each exactly as strtod reads it (value bits and where it stops).
    for (const char* t : {"0", "-0", "7", "210.0", "-220.5", "0.1", "0.3", "1e22", "1e-22", "123456789012345",
                          "0.000123", "1.5e3", "1.5E+3", "25e-2", "00012", "3.14159]", "2,", "1e5x", "-0.0e0"}) {
        Read mine;
        ASSERT_TRUE(viaShort(t, mine)) << t;
        EXPECT_EQ(mine, viaStrtod(t)) << t;
    }
    // Left to strtod: other forms, more digits, exponents further out, or
    // where strtod would stop elsewhere than the short form ends.
    for (const char* t : {"", "-", "+1", " 1", ".5", "5.", "1.e3", "1e", "1e+", "0x1p3", "inf", "nan",
                          "1234567890123456", "1e23", "1e-23", "0.1234567890123456", "1.5e-30", "1e99999"}) {
        Read mine;
        EXPECT_FALSE(viaShort(t, mine)) << t;
    }
}

// Random short decimals, from one digit to fifteen, the point anywhere, an
// exponent or none: the same bits as strtod's every time, or left to it.
TEST(ShortDecimal, RandomDecimalsMatchStrtod) {
    std::mt19937 rng(12345);
    int read = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string t = rng() % 4 ? "" : "-";
        const int digits = 1 + int(rng() % 17), point = int(rng() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0) t += '.';
            t += char('0' + rng() % 10);
        }
        if (rng() % 2) t += (rng() % 2 ? "e" : "E") + std::string(rng() % 3 == 0 ? "-" : rng() % 2 ? "+" : "") +
                           std::to_string(rng() % 30);
        Read mine;
        if (!viaShort(t, mine)) continue;
        ++read;
        ASSERT_EQ(mine, viaStrtod(t)) << t;
    }
    EXPECT_GT(read, 100000);  // most of them take the short way
}

}  // namespace
