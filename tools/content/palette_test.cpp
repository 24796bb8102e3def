// The cabinet keypad's four colours stay apart for colour-blind eyes: each is
// seen through the protanopia, deuteranopia and tritanopia simulations of
// Machado, Oliveira and Fernandes (2009, severity 1, applied to linear RGB)
// and every pair must keep a CIEDE2000 difference of at least kMinDeltaE.
//
// kMinDeltaE is 20: a difference of about 2 is noticed side by side, but the
// dots (behind the painting) and the keys (in the cabinet) are never seen
// together, so a colour has to be told from memory, across views and lights;
// 20 is the order of the gap between neighbouring named colours (red and
// orange). The marks on dots and keys carry the clue wherever this does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "palette.h"

namespace {

using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;

constexpr double kMinDeltaE = 20.0;

struct Vision {
    const char* name;
    Mat m;
};

const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double linear(int v) {
    double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// sRGB colour -> simulated linear RGB -> CIELAB (D65).
Vec seenLab(content::Rgb rgb, const Mat& m) {
    const Vec lin{linear((rgb >> 16) & 255), linear((rgb >> 8) & 255), linear(rgb & 255)};
    Vec s{};
    for (size_t i = 0; i < 3; ++i)
        s[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
    const double x = 0.4124564 * s[0] + 0.3575761 * s[1] + 0.1804375 * s[2];
    const double y = 0.2126729 * s[0] + 0.7151522 * s[1] + 0.0721750 * s[2];
    const double z = 0.0193339 * s[0] + 0.1191920 * s[1] + 0.9503041 * s[2];
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    const double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double rad(double deg) { return deg * M_PI / 180; }

// CIEDE2000 (Sharma, Wu and Dalal's formulation).
double deltaE00(const Vec& p, const Vec& q) {
    const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]), cBar = (c1 + c2) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p[1], a2 = (1 + g) * q[1];
    const double c1p = std::hypot(a1, p[2]), c2p = std::hypot(a2, q[2]);
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        double h = std::atan2(b, a) * 180 / M_PI;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p[2], a1), h2 = hue(q[2], a2);
    const double dL = q[0] - p[0], dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh) / 2);
    const double lBar = (p[0] + q[0]) / 2, cBarP = (c1p + c2p) / 2;
    double hBar = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::abs(h1 - h2) <= 180) hBar = (h1 + h2) / 2;
        else hBar = (h1 + h2 + (h1 + h2 < 360 ? 360 : -360)) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cBarP, 7) / (std::pow(cBarP, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * (lBar - 50) * (lBar - 50) / std::sqrt(20 + (lBar - 50) * (lBar - 50));
    const double sc = 1 + 0.045 * cBarP, sh = 1 + 0.015 * cBarP * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

TEST(ContentPalette, DeltaE00MatchesPublishedPairs) {
    // Pairs 1, 7 and 17 of Sharma, Wu and Dalal's CIEDE2000 test data.
    struct Case { Vec p, q; double want; };
    const Case cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
    };
    for (const Case& c : cases) EXPECT_NEAR(deltaE00(c.p, c.q), c.want, 1e-4);
}

TEST(ContentPalette, CabinetKeysStayApartForColourBlindEyes) {
    const char* names[4] = {"red", "blue", "green", "yellow"};
    for (const Vision& v : kVisions)
        for (size_t i = 0; i < 4; ++i)
            for (size_t j = i + 1; j < 4; ++j) {
                double d = deltaE00(seenLab(content::kKeyColor10[i], v.m), seenLab(content::kKeyColor10[j], v.m));
                EXPECT_GE(d, kMinDeltaE) << v.name << ": " << names[i] << " and " << names[j];
            }
}

TEST(ContentPalette, EachCabinetKeyHasItsOwnMark) {
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j) EXPECT_NE(content::kKeyMark10[i], content::kKeyMark10[j]) << i << " " << j;
}

}  // namespace
