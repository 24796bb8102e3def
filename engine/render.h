// Software rendering of the loaded scenes into an RGBA framebuffer.
//
// Every backend presents the same pixels: world sprites through the main
// camera (sorted by order, then creation), UI images on top (by order, then
// creation), the ad banner strip last. The renderer draws what it is handed
// (SceneView): it asks the engine for nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"
#include "engine/types.h"

namespace eng {

struct Framebuffer {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // w*h*4, row-major from the top
    void resize(int width, int height);
    void fill(Color c);
};

// The main camera: orthographic, looking down -z.
struct Camera {
    float orthographicSize = 480;  // half the visible height in world units
    Vec3 position{0, 0, -10};
    // Pixels of the current screen per world unit.
    float pixelsPerUnit(Size screen) const { return screen.h / (2.0f * orthographicSize); }
    Vec3 screenToWorld(Vec3 screenPx, Size screen) const;  // +y up in the world, down on screen
    Vec2 worldToScreen(Vec2 world, Size screen) const;
};

// Draws an image into fb: centred at (cx, cy) pixels, scaled to (dw, dh)
// pixels, rotated by `degrees` counter-clockwise, multiplied by tint and
// alpha, blended over what is there. Bilinear sampling.
void drawImage(Framebuffer& fb, const Image& img, float cx, float cy, float dw, float dh, float degrees,
               Color tint = {255, 255, 255, 255}, float alpha = 1.0f);

// Draws a sprite as renderScene does: drawImage with its picture, except
// that a large picture (kFitBytes or more decoded) drawn upright over fewer
// pixels than it has is fitted: decoded at the size it is drawn, straight
// from its file (FittedImage in resources.h), giving the same pixels without
// ever holding the whole picture (off the screen or fully transparent, it is
// not decoded at all). Drawn at another place or size it is fitted again;
// drawn at two in one scene drawing, turned, or over as many pixels as it
// has, it is decoded whole from then on.
void drawSprite(Framebuffer& fb, const Sprite& s, float cx, float cy, float dw, float dh, float degrees,
                Color tint = {255, 255, 255, 255}, float alpha = 1.0f);
// The title picture (4.5 MB whole) and the place backgrounds (1.9 MB) are
// fitted; the item pictures and buttons, drawn at changing sizes, are not.
constexpr size_t kFitBytes = size_t(1) << 20;

// Everything a drawing of the scene shows besides the objects' own state.
struct SceneView {
    const World* world = nullptr;  // the objects; none draws the background alone
    Camera camera;
    Size screen;                   // what the UI is laid out on (the framebuffer's size)
    SceneObject pressed;           // the button drawn pressed (none: none)
    // The banner strip's picture, drawn over the strip (bannerStrip); null
    // while no banner shows.
    const Sprite* banner = nullptr;
};

// The banner strip: 320x50 canvas units at the bottom centre of the screen,
// on whole pixels (a picture made at this size is drawn 1:1).
RectF bannerStrip(Size screen, float pixelsPerUnit);

// Renders the world, the UI and the banner strip.
void renderScene(Framebuffer& fb, const SceneView& view);

// The framebuffer as a PNG file; false, with the reason in `why` (when given),
// when it cannot be written in full (no folder, a full disk, a failed close).
bool writePng(const std::string& file, const Framebuffer& fb, std::string* why = nullptr);

}  // namespace eng
