#include "engine/short_decimal.h"

#include <cstdint>

namespace eng {

bool readShortDecimal(const char* text, double& value, const char*& end) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    if (!digit(*p)) return false;
    uint64_t mantissa = 0;
    int significant = 0, exponent = 0;
    auto take = [&](char c) {
        if (mantissa == 0 && c == '0') return true;  // a leading zero
        if (++significant > 15) return false;
        mantissa = mantissa * 10 + uint64_t(c - '0');
        return true;
    };
    for (; digit(*p); ++p)
        if (!take(*p)) return false;
    if (*p == 'x' || *p == 'X') return false;  // strtod reads 0x... as hexadecimal
    if (*p == '.') {
        if (!digit(p[1])) return false;  // strtod would take the point alone
        for (++p; digit(*p); ++p) {
            if (!take(*p)) return false;
            --exponent;
        }
    }
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        const bool down = *q == '-';
        if (*q == '-' || *q == '+') ++q;
        if (!digit(*q)) return false;  // strtod would stop before the e
        int e = 0;
        for (; digit(*q); ++q) {
            if (e > 1000) return false;
            e = e * 10 + (*q - '0');
        }
        exponent += down ? -e : e;
        p = q;
    }
    double v = 0;
    if (mantissa != 0) {
        if (exponent < -22 || exponent > 22) return false;
        // Below 2^53 (15 digits) the mantissa is exact, and so is 10^|exponent|
        // up to 10^22: one IEEE operation rounds the exact quotient or product.
        v = exponent >= 0 ? double(mantissa) * kPow10[exponent] : double(mantissa) / kPow10[-exponent];
    }
    value = negative ? -v : v;
    end = p;
    return true;
}

}  // namespace eng
