// Small value types shared by every engine module.
#pragma once

#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Size {
    int w = 0, h = 0;
};

// RGBA, 8 bits a channel, straight (not premultiplied) alpha.
struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Axis-aligned rectangle in screen pixels, origin top-left.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

}  // namespace eng
