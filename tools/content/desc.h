// The description of the game's content: one table per place, from which both
// the pictures and the scene files are made.
//
// Coordinates of a place are view pixels: the view picture is 640 x 760 with
// its origin at the top-left, y down. The view sits at world (0, 100), so view
// (vx, vy) is world (vx - 320, 480 - vy), one world unit per pixel.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "canvas.h"

namespace content {

constexpr int kViewW = 640, kViewH = 760;
constexpr double kViewCenterY = 100;  // world y of the view's centre

using Draw = std::function<void(Canvas&)>;

// The shortest side of anything the player taps, in units: 44 CSS pixels on
// a 360-pixel-wide phone, where the 640-unit design width is 360 pixels
// (66 pixels in the 540 x 960 layout).
constexpr double kMinTarget = 80;

// Something the player taps: a collider over the thing `draw` paints.
struct Tap {
    std::string name;  // object name "p<N>_<id>"; the script calls it pN::tap::<id>
    R r;
    Draw draw;          // the thing under the collider (may be empty: drawn elsewhere)
    int drawIn = -1;    // -1: drawn on the background; k: drawn on overlay k's sprite
    int parent = -1;    // -1: child of placeObjects; k: child of overlay k (hidden with it)
    bool active = true;
    int z = 0;          // creation order among the place's colliders (the later one wins a tap)
    std::vector<std::string> onlyOn;  // backgrounds it is drawn on (empty: all)
};

// A picture over the background, shown and hidden by the place.
struct Overlay {
    std::string name;  // the script calls it pN::ov::<name> (the scene numbers it)
    R r;
    int order = 1;
    int parent = -1;  // -1: placeObjects; k: inside overlay k
    bool active = true;
};

// One overlay sprite "roomBG/place<N>/<name>", drawn at the size of overlay `on`.
struct Sprite {
    std::string name;
    int on = 0;
    Draw draw;
};

struct Background {
    std::string name;  // "place9a"
    Draw draw;
};

struct Place {
    int no = 0;
    std::string what;  // a few words for the docs and the contact sheet
    std::vector<Background> backgrounds;  // [0] is "place<N>"
    std::vector<Tap> taps;
    std::vector<Overlay> overlays;
    std::vector<Sprite> sprites;
    int left = -1, center = -1, right = -1;  // move targets, place numbers
    nlohmann::json fields = nlohmann::json::object();  // the script's own fields
    bool oldMoveNames = false;                          // place0: leftMovePlace, ...
    // Where something shows over its pictures that no text of them may meet
    // (a lever's handle at either end of its travel).
    std::vector<R> keepClear;
};

std::vector<Place> allPlaces();

// The collider of a tap area: its thing's rectangle, grown about its centre to
// kMinTarget on a side shorter than that (a thin bar is tapped around it too).
inline R hitRect(const Tap& t) {
    const double w = t.r.w < kMinTarget ? kMinTarget : t.r.w, h = t.r.h < kMinTarget ? kMinTarget : t.r.h;
    return {t.r.cx() - w / 2, t.r.cy() - h / 2, w, h};
}

// World position of the centre of a view rectangle.
inline double worldX(const R& r) { return r.cx() - kViewW / 2.0; }
inline double worldY(const R& r) { return kViewCenterY + kViewH / 2.0 - r.cy(); }

}  // namespace content
