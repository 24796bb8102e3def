// The colours every picture is drawn with. Kept apart from Cairo so that the
// colour check of the tests can read them without the drawing library.
#pragma once

#include <cstdint>

namespace content {

// 0xRRGGBB, or 0xAARRGGBB when the top byte is set (alpha 0 means opaque).
using Rgb = uint32_t;

namespace pal {
constexpr Rgb wall = 0xF1DBBF, wallDark = 0xE2C6A2, ceiling = 0xE8CFAE, baseboard = 0x8A5A3C;
constexpr Rgb floor = 0xB27B4E, floorLine = 0x9C6941;
constexpr Rgb woodDark = 0x6B4430, wood = 0x8E5B3A, woodLight = 0xC08A5A, woodPale = 0xD9AE7E;
constexpr Rgb teal = 0x2F7F86, tealDark = 0x22595E, tealLight = 0x5FB0B4;
constexpr Rgb brass = 0xD9A441, brassDark = 0x9C7021, metal = 0x9AA3AB, metalDark = 0x4A525A, steel = 0x6E7880;
constexpr Rgb red = 0xD0463B, blue = 0x3B6FD0, green = 0x3FA55B, yellow = 0xF2C230, orange = 0xE8833A;
constexpr Rgb purple = 0x8E5CC2;
constexpr Rgb paper = 0xFBF5E6, ink = 0x3A2E28, inkSoft = 0x7A6A5E, white = 0xFFFFFF, black = 0x1E1A18;
constexpr Rgb sky = 0x9ED3F0, leaf = 0x5DA04A, glow = 0xFFF4C8;
}  // namespace pal

// The cabinet keypad's keys 1..4 (red, blue, green, yellow) and the dots that
// give their order behind the painting. The four are picked to stay apart for
// protan, deutan and tritan eyes too (the content palette test checks it), and
// each also carries its own mark, so the clue never rests on colour alone.
inline constexpr Rgb kKeyColor10[4] = {0xC8352B, 0x2B4FC4, 0x1AAE8A, 0xF2D230};
// their names, as the text tables name the words for them (answer.keypad.<name>)
inline constexpr const char* kKeyColorName10[4] = {"red", "blue", "green", "yellow"};
enum class KeyMark { Diamond, Cross, Ring, Heart };
inline constexpr KeyMark kKeyMark10[4] = {KeyMark::Diamond, KeyMark::Cross, KeyMark::Ring, KeyMark::Heart};

}  // namespace content
