// The corners of the room's walls: each wall shows, edge-on at its two
// corners, the nearest pieces of the walls beside it.
#include <algorithm>
#include <vector>

#include "desc.h"
#include "room.h"
#include "things.h"

namespace content::walls {

namespace {

// A piece of a neighbouring wall seen edge-on in a corner strip: how far it
// reaches from the corner along that wall (px), how high it stands, its colour.
struct Sliver {
    double d0, d1, y0, y1;
    Rgb col;
};
// The part of r that shows at the corner where its wall meets ours: the
// corner is at its wall's left end (x 0) or right end (x 640).
Sliver nearLeftEnd(const R& r, Rgb col) { return {r.x, r.right(), r.y, r.bottom(), col}; }
Sliver nearRightEnd(const R& r, Rgb col) { return {kViewW - r.right(), kViewW - r.x, r.y, r.bottom(), col}; }

// The corner strips: the wall beside ours recedes from the view's edge to
// the corner line. Depth up to kDeep px of that wall fits into kStrip px.
constexpr double kStrip = 44, kDeep = 260;

void cornerStrip(Canvas& c, bool leftEdge, const std::vector<Sliver>& pieces) {
    // e: distance from the view's edge (0 .. kStrip); heights spread out
    // towards the viewer around the eye line.
    auto xAt = [leftEdge](double e) { return leftEdge ? e : kViewW - e; };
    auto yAt = [](double e, double y) { return y + (y - 300) * 0.1 * (1 - e / kStrip); };
    auto eOf = [](double d) { return kStrip * (1 - std::min(d, kDeep) / kDeep); };
    auto quad = [&](double e0, double e1, double y0, double y1, Rgb col) {
        c.poly({{xAt(e0), yAt(e0, y0)}, {xAt(e1), yAt(e1, y0)}, {xAt(e1), yAt(e1, y1)}, {xAt(e0), yAt(e0, y1)}}, col);
    };
    quad(0, kStrip, -40, 36, shade(pal::ceiling, 0.92));
    quad(0, kStrip, 36, 42, shade(pal::wallDark, 0.9));
    quad(0, kStrip, 42, 560, shade(pal::wall, 0.9));
    quad(0, kStrip, 540, 562, shade(pal::baseboard, 0.85));
    for (const Sliver& s : pieces) {
        if (s.d0 >= kDeep) continue;
        quad(eOf(s.d1), eOf(s.d0), s.y0, s.y1, s.col);
        quad(eOf(s.d0) - 2, eOf(s.d0), s.y0, s.y1, shade(s.col, 0.7));  // its edge towards us
    }
    double corner = xAt(kStrip);
    c.line(corner, 36, corner, 561, shade(pal::wallDark, 0.8), 2);
}

}  // namespace

void roomWall(Canvas& c, int no) {
    using namespace pal;
    wallView(c);
    // left corner: the wall before this one (its right end); right corner:
    // the wall after it (its left end)
    std::vector<Sliver> left, right;
    switch (no) {
        case 1:
            left = {nearRightEnd(west::basket, woodPale), nearRightEnd(west::panel, woodPale)};
            right = {nearLeftEnd(east::desk, wood), nearLeftEnd({east::desk.x, east::desk.y - 14, east::desk.w, 16}, woodDark)};
            break;
        case 2:
            left = {nearRightEnd(north::cabinet, teal)};
            right = {nearLeftEnd(south::safe, steel)};
            break;
        case 3:
            left = {nearRightEnd(east::chest, wood), nearRightEnd({east::chest.x, east::chest.y, east::chest.w, 46}, woodDark)};
            right = {nearLeftEnd(west::window.inset(-10), woodLight), nearLeftEnd(west::window, 0x9FD3EE),
                     nearLeftEnd(west::box, red), nearLeftEnd({110, 530, 140, 12}, woodDark)};
            break;
        default:
            left = {nearRightEnd(south::bookcase, woodDark), nearRightEnd(south::bookcase.inset(10), 0x4A2F22)};
            right = {nearLeftEnd(north::hatch, metal), nearLeftEnd({north::table.x, north::table.y + 50, north::table.w, 60}, wood),
                     nearLeftEnd({north::table.x, north::table.y + 50, north::table.w, 12}, woodDark)};
            break;
    }
    cornerStrip(c, true, left);
    cornerStrip(c, false, right);
}

}  // namespace content::walls
