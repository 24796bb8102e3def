// The 42 places of the room. Each entry says what the view shows, where its
// tap areas and overlays lie, what each overlay sprite pictures and where the
// move buttons lead. Rectangles are view pixels (640 x 760, y down).
//
// The map: places 1..4 are the four walls (1 door, 2 desk and chest, 3 safe
// and bookcase, 4 window, red box, cannon and panel); right turns 1 -> 2 ->
// 3 -> 4 -> 1. Every close-up's centre button goes back to the view it is
// entered from.
#include <cmath>
#include <string>

#include "desc.h"
#include "things.h"

namespace content {

namespace {

using nlohmann::json;

// ---- the answers of the code locks, and where their clues are drawn
// place8  letters O W L          clue: place9 (left cupboard of the hole)
// place21 digits 3 8 1 5         clue: place23 (the letter on the chest)
// place25 wheels 5 2 7           clue: place5 (the photo on the side table)
// place11 knob, 13 turns         clue: place40 (inside the wall hatch)
// place10 keys 2 4 1 3 3 1       clue: place6 (behind the painting)
// place10 panels 7 2 12          clue: place17 (under the slot board)
// place16 star, circle, square, triangle   clue: the card under the board (place16)
// place31 keys 1 3 2 2 3 1 2     clue: place41 (the flags outside the window)
// place34 star moon cloud sun    clue: the painting (places 12 and 14)
const std::vector<int> kAns8 = {14, 22, 11};
const std::vector<int> kAns21 = {3, 8, 1, 5};
const std::vector<int> kAns25 = {5, 2, 7};
const std::vector<int> kAns11 = {1, 1, 2, 1, 2, 2, 2, 1, 1, 2, 1, 2, 2};
const std::vector<int> kAns10 = {2, 4, 1, 3, 3, 1};
const std::vector<int> kPanel10 = {7, 2, 12};
const std::vector<int> kAns16 = {4, 1, 3, 2};
const std::vector<int> kAns31 = {1, 3, 2, 2, 3, 1, 2};
const std::vector<int> kAns34 = {3, 1, 4, 2};

// The cabinet keypad's key colours (keys 1..4) and the cannon's key symbols.
const Rgb kKeyColor10[4] = {pal::red, pal::blue, pal::green, pal::yellow};
const int kKeySymbol34[4] = {0, 1, 2, 3};  // moon, sun, star, cloud

std::string str(int v) { return std::to_string(v); }
std::string letter(int v) { return std::string(1, static_cast<char>('A' + v)); }

struct Builder {
    std::vector<Place> places = std::vector<Place>(42);

    Place& place(int no, const std::string& what, int left, int center, int right, Draw bg) {
        Place& p = places[static_cast<size_t>(no)];
        p.no = no;
        p.what = what;
        p.left = left;
        p.center = center;
        p.right = right;
        p.backgrounds.push_back({"place" + str(no), std::move(bg)});
        p.taps.reserve(32);  // the table holds references to taps while it fills them in
        return p;
    }
};

Tap& tap(Place& p, const std::string& name, R r, Draw draw = {}) {
    Tap t;
    t.name = name;
    t.r = r;
    t.draw = std::move(draw);
    p.taps.push_back(std::move(t));
    return p.taps.back();
}

int overlay(Place& p, R r, int order = 1, int parent = -1) {
    Overlay o;
    o.r = r;
    o.order = order;
    o.parent = parent;
    p.overlays.push_back(o);
    return static_cast<int>(p.overlays.size()) - 1;
}

void sprite(Place& p, int on, Draw draw) {
    p.sprites.push_back({"place" + str(p.no) + "diff" + str(static_cast<int>(p.sprites.size())), on, std::move(draw)});
}

// A pick-up view: the item lies at r, drawn by overlay 0, under tap area 0.
void pickUp(Place& p, const std::string& tapName, int itemNo, R r) {
    int ov = overlay(p, r);
    sprite(p, ov, {});
    Tap& t = tap(p, tapName, r, [itemNo, r](Canvas& c) { item(c, itemNo, r.inset(6)); });
    t.drawIn = ov;
}

json ints(const std::vector<int>& v) { return json(v); }
json zeros(size_t n) { return json(std::vector<int>(n, 0)); }

// ---------------------------------------------------------------- the walls

// Where the furniture stands on each wall. Each wall also shows, edge-on at
// its two corners, the nearest pieces of the walls beside it, so the four
// views join into one room.
namespace north {
const R door{240, 160, 160, 385}, table{90, 440, 130, 110}, cabinet{440, 230, 120, 320};
const R hatch{100, 110, 110, 90}, hole{430, 72, 140, 126};
}  // namespace north
namespace east {
const R painting{150, 110, 150, 110}, board{170, 262, 110, 100}, desk{100, 378, 250, 172};
const R chest{370, 410, 160, 130};
}  // namespace east
namespace south {
const R safe{100, 340, 200, 200}, bookcase{350, 100, 200, 440};
}  // namespace south
namespace west {
const R window{100, 90, 190, 160}, box{120, 440, 120, 90}, cannon{290, 440, 150, 100};
const R panel{360, 90, 190, 210}, basket{460, 460, 100, 80};
}  // namespace west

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

// Wall `no` (1..4) of the room: its own wall and floor, and both corners.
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

void wallNorth(Builder& b) {
    using namespace north;
    Place& p = b.place(1, "north wall: the exit door", 4, -1, 2, [](Canvas& c) { roomWall(c, 1); });
    tap(p, "p1_door", door, [](Canvas& c) { content::door(c, door, true); });
    tap(p, "p1_table", table, [](Canvas& c) { sideTable(c, table); });
    tap(p, "p1_cabinet", cabinet, [](Canvas& c) { content::cabinet(c, cabinet); });
    tap(p, "p1_hatch", hatch, [](Canvas& c) { content::hatch(c, hatch); });
    Tap& t4 = tap(p, "p1_hole", hole.inset(10), [](Canvas& c) { crackedHole(c, hole); });
    // overlays: hatch open with the battery, hatch empty, the hole, the key in
    // it, the cabinet board lit, the cabinet with its knob, the door open
    const R hatchOv{hatch.x, hatch.y, hatch.w, hatch.h + 18};
    sprite(p, overlay(p, hatchOv), [](Canvas& c) { hatchOpen(c, hatch, 7); });
    sprite(p, overlay(p, hatchOv), [](Canvas& c) { hatchOpen(c, hatch, -1); });
    t4.drawIn = overlay(p, hole);
    sprite(p, t4.drawIn, {});
    sprite(p, overlay(p, {465, 100, 90, 70}, 2), [](Canvas& c) { item(c, 10, {470, 100, 80, 70}); });
    const R upper{cabinet.x + 18, cabinet.y + 20, cabinet.w - 36, cabinet.h * 0.42};
    auto lit = [upper](Canvas& c) {
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                c.rect({upper.x + 8 + col * (upper.w - 16) / 4, upper.y + 34 + row * 22, (upper.w - 16) / 4 - 6, 16},
                       (row * 4 + col) % 3 == 0 ? pal::glow : pal::yellow);
    };
    sprite(p, overlay(p, upper), lit);
    sprite(p, overlay(p, cabinet), [lit](Canvas& c) {
        content::cabinet(c, cabinet);
        lit(c);
        c.circle(cabinet.cx(), cabinet.y + cabinet.h * 0.74, 18, pal::brassDark);
        c.circle(cabinet.cx(), cabinet.y + cabinet.h * 0.74, 13, pal::brass);
        c.rect({cabinet.cx() - 2, cabinet.y + cabinet.h * 0.74 - 13, 4, 10}, pal::black);
    });
    sprite(p, overlay(p, door), [](Canvas& c) { doorOpen(c, door); });
    p.fields["clearCanvas"] = "ClearCanvas";
}

// The chest as the desk wall sees it: from the front, with its right side in
// view (the dial cover, the compartment hatch and the side keyhole, as the
// side close-up has them) and the envelope and tray on its lid.
struct ChestSide {
    R ch = east::chest;
    double depth = 32, rise = 12;
    // A point of the side face: u across it (0 front edge, 1 back), v down.
    std::pair<double, double> at(double u, double v) const {
        double x = ch.right() + u * depth;
        return {x, ch.y - u * rise + v * ch.h};
    }
    std::vector<std::pair<double, double>> quad(double u0, double u1, double v0, double v1) const {
        return {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
    }
};

void wallEast(Builder& b) {
    using namespace east;
    const ChestSide side;
    Place& p = b.place(2, "east wall: desk and chest", 1, -1, 3, [](Canvas& c) { roomWall(c, 2); });
    tap(p, "p2_desk", {100, 100, 250, 450}, [](Canvas& c) {
        content::painting(c, painting);
        content::desk(c, desk);
        slotBoard(c, board);
    });
    const R lock{chest.cx() - chest.w * 0.07, chest.y + chest.h * 0.28, chest.w * 0.14, chest.h * 0.2};
    tap(p, "p2_chest", {chest.x - 4, 380, side.ch.right() + side.depth - chest.x + 4, 165}, [side](Canvas& c) {
        c.poly(side.quad(0, 1, 0, 1), shade(pal::woodDark, 0.85));
        c.poly(side.quad(0.08, 0.92, 0.05, 0.95), shade(pal::wood, 0.8));
        c.poly(side.quad(0.12, 0.48, 0.18, 0.5), pal::brassDark);  // the dial's cover
        c.poly(side.quad(0.55, 0.9, 0.15, 0.68), pal::woodLight);  // the hatch
        c.poly(side.quad(0.4, 0.6, 0.72, 0.92), pal::brass);       // the side keyhole
        c.circle(side.at(0.5, 0.8).first, side.at(0.5, 0.8).second, 2, pal::black);
        content::chest(c, chest);
        // on the lid: the envelope, and the tray on top
        c.rect({chest.x + 12, chest.y + 9, 44, 26}, pal::paper);
        c.polyLine({{chest.x + 12, chest.y + 9}, {chest.x + 34, chest.y + 23}, {chest.x + 56, chest.y + 9}}, pal::inkSoft, 2);
        c.rrect({chest.x + 80, chest.y - 12, 64, 12}, 5, pal::brassDark);
        c.rrect({chest.x + 83, chest.y - 14, 58, 8}, 4, pal::brass);
    });
    // overlay 0: the chest key turned (in its lock, and the side's dial
    // uncovered); 1..4 the pieces in the board's slots; 5: the side's
    // compartment open
    int turned = overlay(p, {lock.x - 16, 384, side.ch.right() + side.depth - lock.x + 18, 160});
    for (int k = 0; k < 4; ++k) overlay(p, slotRect(board, k), 2);
    int open = overlay(p, {side.ch.right(), 392, side.depth + 2, 150}, 2);
    sprite(p, turned, [side, lock](Canvas& c) {
        item(c, 10, {lock.x - 14, lock.y - 12, lock.w + 28, lock.h + 24});
        c.poly(side.quad(0.12, 0.48, 0.18, 0.5), pal::black);
        c.poly(side.quad(0.16, 0.44, 0.24, 0.44), pal::paper);
        c.poly(side.quad(0.4, 0.6, 0.72, 0.92), pal::brass);
        c.poly(side.quad(0.46, 0.56, 0.74, 0.9), pal::brassDark);  // the key's bow in the side keyhole
    });
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 4; ++i) sprite(p, 1 + k, [k, i](Canvas& c) { item(c, i, slotRect(board, k)); });
    sprite(p, open, [side](Canvas& c) {
        c.poly(side.quad(0.55, 0.9, 0.15, 0.68), 0x2A1E18);
        c.poly(side.quad(0.55, 0.62, 0.15, 0.68), pal::woodLight);
    });
}

void wallSouth(Builder& b) {
    using namespace south;
    Place& p = b.place(3, "south wall: safe and bookcase", 2, -1, 4, [](Canvas& c) { roomWall(c, 3); });
    tap(p, "p3_safe", {100, 340, 200, 210}, [](Canvas& c) { content::safe(c, safe); });
    tap(p, "p3_bookcase", bookcase, [](Canvas& c) { content::bookcase(c, bookcase); });
    // overlay 0: the gear turning in the bookcase; 1: the safe open
    sprite(p, overlay(p, {362, 430, 64, 64}), [](Canvas& c) {
        c.rect({362, 430, 64, 64}, 0x4A2F22);
        item(c, 6, {364, 432, 60, 60});
    });
    sprite(p, overlay(p, {40, 336, 264, 216}), [](Canvas& c) { safeOpen(c, safe); });
}

void wallWest(Builder& b) {
    using namespace west;
    Place& p = b.place(4, "west wall: window, red box, cannon, panel", 3, -1, 1, [](Canvas& c) {
        roomWall(c, 4);
        c.rect({110, 530, 140, 12}, pal::woodDark);  // the stool under the box
    });
    tap(p, "p4_window", {88, 78, 214, 196}, [](Canvas& c) { windowFrame(c, window); });
    const R boxTap{110, 410, 140, 130};
    tap(p, "p4_box", boxTap, [](Canvas& c) { smallBox(c, box); });
    tap(p, "p4_cannon", {280, 420, 180, 125}, [](Canvas& c) { content::cannon(c, cannon); });
    tap(p, "p4_panel", panel, [](Canvas& c) { wallPanel(c, panel); });
    tap(p, "p4_basket", {455, 450, 105, 95}, [](Canvas& c) { content::basket(c, basket); });
    tap(p, "p4_boxopen", boxTap);  // the same box once its lock is solved (overlay 1)
    // overlays: the key cap on the box, the box open, the cap inside it, the
    // star piece in the basket, the panel open, the panel's chest open, the
    // panel's lamp lit
    sprite(p, overlay(p, {170, 488, 20, 20}, 2), [](Canvas& c) { c.circle(180, 498, 8, pal::tealLight); });
    sprite(p, overlay(p, {110, 404, 140, 130}), [](Canvas& c) {
        smallBoxOpen(c, box);
        // its keypad stays on the front, the striped cap (overlay 0) in it
        const R plate{box.cx() - box.w * 0.28, box.y + box.h * 0.45, box.w * 0.56, box.h * 0.38};
        c.rrect(plate, 4, pal::metal);
        for (int i = 0; i < 3; ++i)
            c.circle(plate.x + plate.w * (0.2 + 0.3 * i), plate.cy(), plate.h * 0.18, i == 1 ? pal::metalDark : pal::steel);
    });
    sprite(p, overlay(p, {150, 440, 60, 50}, 2), [](Canvas& c) { item(c, 5, {150, 440, 60, 50}); });
    sprite(p, overlay(p, {482, 438, 56, 52}), [](Canvas& c) { item(c, 3, {482, 438, 56, 52}); });
    sprite(p, overlay(p, {312, 82, 244, 226}), [](Canvas& c) { wallPanelOpen(c, panel); });
    const R inner{panel.x + panel.w * 0.12, panel.bottom() - panel.h * 0.42, panel.w * 0.45, panel.h * 0.32};
    sprite(p, overlay(p, inner.inset(-4), 2), [inner](Canvas& c) {
        c.rect(inner, 0x2A1E18);
        c.rect({inner.x, inner.y - 14, inner.w, 16}, pal::woodDark);
    });
    sprite(p, overlay(p, {520, 100, 22, 22}), [](Canvas& c) {
        c.circle(531, 111, 10, pal::green);
        c.circle(528, 108, 3, pal::glow);
    });
    p.taps[5].active = false;
}

// ---------------------------------------------------------------- close-ups

void exitDoor(Builder& b) {
    const R d{150, 60, 340, 600};
    Place& p = b.place(0, "the exit door, locked", -1, 1, -1, [](Canvas& c) {
        closeupWall(c);
        c.rect({0, 690, 640, 70}, pal::floor);
    });
    tap(p, "p0_door", d, [d](Canvas& c) { door(c, d, true); });
    p.oldMoveNames = true;
}

void tableCloseup(Builder& b) {
    b.place(5, "the side table: a photo", -1, 1, -1, [](Canvas& c) {
        closeupWall(c);
        c.rect({30, 470, 580, 36}, pal::woodDark);
        c.rect({50, 506, 540, 130}, pal::wood);
        c.rect({70, 526, 500, 90}, shade(pal::wood, 0.85));
        // the vase
        c.poly({{120, 470}, {104, 380}, {136, 320}, {184, 320}, {216, 380}, {200, 470}}, pal::teal);
        c.line(160, 320, 150, 170, pal::leaf, 8);
        c.circle(150, 160, 30, pal::red);
        c.circle(150, 160, 12, pal::yellow);
        // the photo: the safe's three windows, read 5 2 7
        R fr{300, 180, 250, 290};
        c.shadow(fr, 4);
        c.rect(fr, pal::brass);
        R ph = fr.inset(16);
        c.rect(ph, 0xDDE6EA);
        R s{ph.x + 22, ph.y + 30, ph.w - 44, ph.h - 60};
        c.rrect(s, 10, pal::steel);
        for (int k = 0; k < 3; ++k)
            wheelWindow(c, {s.x + 14 + k * (s.w - 28) / 3, s.y + 40, (s.w - 28) / 3 - 8, 70}, str(kAns25[k]));
        for (int k = 0; k < 3; ++k) c.circle(s.x + s.w * (0.25 + 0.25 * k), s.y + 160, 12, pal::metal);
    });
}

void behindPainting(Builder& b) {
    b.place(6, "behind the painting: coloured dots", -1, 14, -1, [](Canvas& c) {
        closeupWall(c, pal::wallDark);
        R niche{80, 160, 480, 360};
        c.rect(niche, 0x4A3A30);
        c.rect(niche.inset(14), 0x5A483C);
        R card = niche.inset(50, 80);
        note(c, card);
        for (int i = 0; i < 6; ++i) {
            double x = card.x + 40 + i * (card.w - 80) / 5;
            c.circle(x, card.cy(), 22, kKeyColor10[kAns10[static_cast<size_t>(i)] - 1]);
            c.text(str(i + 1), x, card.y + 26, 16, pal::inkSoft);
        }
    });
}

void holeCloseup(Builder& b) {
    // Nothing here lies under the item dialog's close and combine controls,
    // which a player taps right after taking the key.
    const R left{110, 190, 180, 220}, right{350, 190, 180, 220}, keyR{250, 426, 140, 100};
    Place& p = b.place(7, "inside the hole: two cupboards and a key", -1, 1, -1, [keyR](Canvas& c) {
        c.fill(0x3A2A22);
        c.rect({40, 40, 560, 600}, 0x4A362C);
        c.rect({40, 560, 560, 80}, 0x5A4236);
        // the little shelf the key lies on
        R shelf{keyR.x - 20, keyR.bottom() - 8, keyR.w + 40, 12};
        c.rect(shelf, pal::wood);
        c.rect({shelf.x, shelf.bottom(), shelf.w, 4}, pal::woodDark);
        for (double x : {shelf.x + 14, shelf.right() - 24})
            c.poly({{x, shelf.bottom()}, {x + 10, shelf.bottom()}, {x + 10, shelf.bottom() + 26}}, pal::woodDark);
    });
    auto cupboard = [](Canvas& c, R r, int sym) {
        c.rect(r, pal::woodDark);
        c.rect(r.inset(10), pal::woodLight);
        c.circle(sym == 0 ? r.right() - 26 : r.x + 26, r.cy(), 8, pal::brass);
        symbol(c, sym, r.cx(), r.cy(), 34, sym == 0 ? pal::paper : pal::orange);
    };
    pickUp(p, "p7_key", 10, keyR);
    tap(p, "p7_left", left, [=](Canvas& c) { cupboard(c, left, 0); });
    tap(p, "p7_right", right, [=](Canvas& c) { cupboard(c, right, 1); });
    p.fields["dlgShowText"] = "ClearCanvas";
}

void letterLock(Builder& b) {
    Place& p = b.place(8, "the letter lock of the chest", -1, 15, -1, [](Canvas& c) {
        closeupWood(c);
        R plate{80, 210, 480, 300};
        c.shadow(plate, 16);
        c.rrect(plate, 16, pal::brassDark);
        c.rrect(plate.inset(8), 12, pal::brass);
        for (int k = 0; k < 3; ++k) arrow(c, 185 + k * 135, 478, 14, 0, pal::brassDark);
    });
    for (int k = 0; k < 3; ++k) {
        R w{130.0 + k * 135, 270, 110, 170};
        tap(p, "p8_wheel" + str(k), w, [w](Canvas& c) { wheelWindow(c, w, ""); });
        overlay(p, w);
    }
    for (int v = 0; v < 26; ++v) sprite(p, 0, [v](Canvas& c) { wheelWindow(c, {130, 270, 110, 170}, letter(v)); });
    p.fields["btnAns"] = ints(kAns8);
    p.fields["inputNums"] = zeros(3);
}

void cupboardCloseup(Builder& b) {
    const R casket{170, 220, 300, 280}, open{120, 120, 400, 460};
    auto base = [](int sym) {
        return [sym](Canvas& c) {
            c.fill(pal::woodLight);
            c.rect({0, 560, 640, 200}, shade(pal::woodLight, 0.85));
            symbol(c, sym, 560, 90, 30, sym == 0 ? pal::paper : pal::orange);
        };
    };
    Place& p = b.place(9, "a cupboard of the hole: a casket", -1, 7, -1, base(0));
    p.backgrounds.push_back({"place9a", base(1)});
    auto closed = [casket](Canvas& c) {
        c.shadow(casket, 10);
        c.rrect(casket, 10, pal::tealDark);
        c.rrect(casket.inset(10), 8, pal::teal);
        c.rect({casket.x, casket.y + 80, casket.w, 12}, pal::tealDark);
        c.rrect({casket.cx() - 20, casket.y + 70, 40, 34}, 6, pal::brass);
    };
    tap(p, "p9_casket", casket, closed);
    int ov = overlay(p, open);
    Tap& shut = tap(p, "p9_casketopen", open);
    shut.drawIn = ov;
    shut.z = 1;
    auto inside = [open](Canvas& c, bool owl) {
        c.rrect(open, 12, pal::tealDark);
        c.rrect(open.inset(16), 8, 0x1E3A3D);
        R card = open.inset(60, 90);
        note(c, card, owl ? 0.04 : -0.04);
        if (!owl) {
            for (int k = 0; k < 3; ++k) wheelWindow(c, {card.x + 24 + k * 82, card.y + 80, 70, 110}, letter(kAns8[k]));
            c.text("WHO WATCHES?", card.cx(), card.bottom() - 50, 20, pal::inkSoft);
        } else {
            double x = card.cx(), y = card.cy() - 22;  // an owl, ear tufts up
            c.poly({{x - 52, y - 44}, {x - 40, y - 84}, {x - 18, y - 56}}, pal::woodDark);
            c.poly({{x + 52, y - 44}, {x + 40, y - 84}, {x + 18, y - 56}}, pal::woodDark);
            c.ellipse({x - 56, y - 66, 112, 148}, pal::woodDark);
            c.ellipse({x - 34, y + 8, 68, 66}, pal::woodLight);
            c.circle(x - 26, y - 20, 22, pal::paper);
            c.circle(x + 26, y - 20, 22, pal::paper);
            c.circle(x - 26, y - 20, 9, pal::ink);
            c.circle(x + 26, y - 20, 9, pal::ink);
            c.poly({{x - 9, y + 6}, {x + 9, y + 6}, {x, y + 22}}, pal::orange);
            c.text("3 LETTERS", x, card.bottom() - 28, 20, pal::inkSoft);
        }
    };
    sprite(p, ov, [inside](Canvas& c) { inside(c, false); });
    sprite(p, ov, [inside](Canvas& c) { inside(c, true); });
}

void cabinetLock(Builder& b) {
    auto key = [](int k) { return R{120.0 + k * 110, 130, 80, 80}; };
    auto panel = [](int q) { return R{120.0 + (q % 4) * 105, 370.0 + (q / 4) * 95, 90, 80}; };
    const R battery{250, 250, 140, 90}, board{100, 236, 440, 420};
    Place& p = b.place(10, "the cabinet: keypad and panel board", -1, 1, -1, [&](Canvas& c) {
        c.fill(pal::teal);
        c.rect({60, 90, 520, 130}, pal::tealDark);
        c.rect({100, 356, 440, 300}, pal::tealDark);
    });
    tap(p, "p10_key1", key(0), [key](Canvas& c) { socket(c, key(0)); });
    for (int k = 1; k < 4; ++k)
        tap(p, "p10_key" + str(k + 1), key(k), [key, k](Canvas& c) { keyButton(c, key(k), kKeyColor10[k], false); });
    tap(p, "p10_battery", battery, [battery](Canvas& c) {
        c.rrect(battery, 10, pal::black);
        c.rrect(battery.inset(8), 6, 0x33302E);
        c.text("+  -", battery.cx(), battery.cy(), 22, pal::steel);
    });
    for (int q = 0; q < 12; ++q)
        tap(p, "p10_panel" + str(q + 1), panel(q), [panel, q](Canvas& c) {
            c.rrect(panel(q), 8, shade(pal::tealDark, 0.7));
            c.rrect(panel(q).inset(6), 6, shade(pal::teal, 0.8));
        });
    // overlay 0: the red cap fitted; 1..4 keys pressed; 5: battery in and the
    // board lit; 6..17 panels 1..12 lit
    sprite(p, overlay(p, key(0), 2), [key](Canvas& c) { keyButton(c, key(0), kKeyColor10[0], false); });
    for (int k = 0; k < 4; ++k)
        sprite(p, overlay(p, key(k).inset(-9), 3), [key, k](Canvas& c) { keyButton(c, key(k), kKeyColor10[k], true); });
    // the powered board keeps the red cap in its socket: overlay 0 is hidden from then on
    sprite(p, overlay(p, {60, 90, 520, 570}), [battery, board, key](Canvas& c) {
        keyButton(c, key(0), kKeyColor10[0], false);
        c.rrectLine({board.x + 4, 360, board.w - 8, 292}, 10, pal::glow, 6);
        c.rrect(battery.inset(8), 6, 0x33302E);
        item(c, 7, {battery.x + 10, battery.y - 20, battery.w - 20, battery.h + 40});
    });
    for (int q = 0; q < 12; ++q)
        sprite(p, overlay(p, panel(q), 2), [panel, q](Canvas& c) {
            c.rrect(panel(q), 8, pal::brassDark);
            c.rrect(panel(q).inset(6), 6, pal::glow);
        });
    p.fields["btnAns"] = ints(kAns10);
    p.fields["inputNums"] = zeros(6);
    p.fields["panelAns"] = ints(kPanel10);
    p.fields["inputPanelNums"] = zeros(12);
}

void knobLock(Builder& b) {
    const R knob{220, 220, 200, 200}, l{90, 230, 120, 180}, r{430, 230, 120, 180};
    Place& p = b.place(11, "the cabinet knob", -1, 1, -1, [knob](Canvas& c) {
        c.fill(pal::teal);
        c.circle(knob.cx(), knob.cy(), 130, pal::tealDark);
        for (int i = 0; i < 12; ++i) {
            double a = i * M_PI / 6;
            c.line(knob.cx() + std::cos(a) * 112, knob.cy() + std::sin(a) * 112, knob.cx() + std::cos(a) * 124,
                   knob.cy() + std::sin(a) * 124, pal::tealLight, 4);
        }
    });
    auto side = [](R s, bool ccw, bool lit) {
        return [s, ccw, lit](Canvas& c) {
            c.rrect(s, 14, lit ? pal::glow : shade(pal::tealDark, 0.9));
            turnArrow(c, s.cx(), s.cy(), 36, ccw, lit ? pal::orange : pal::tealLight);
        };
    };
    tap(p, "p11_left", l, side(l, true, false));
    tap(p, "p11_right", r, side(r, false, false));
    sprite(p, overlay(p, l), side(l, true, true));
    sprite(p, overlay(p, r), side(r, false, true));
    sprite(p, overlay(p, knob, 2), [knob](Canvas& c) {
        // drawn about the overlay's centre, the point it turns about
        const double x = knob.cx(), y = knob.cy();
        for (int i = 0; i < 24; ++i) {  // the grip
            double a = i * M_PI / 12;
            c.circle(x + std::cos(a) * 90, y + std::sin(a) * 90, 9, pal::brassDark);
        }
        c.circle(x, y, 90, pal::brassDark);
        c.circle(x, y, 80, pal::brass);
        c.circle(x, y, 54, shade(pal::brass, 1.08));
        c.rrect({x - 13, knob.y + 18, 26, 84}, 12, pal::brassDark);
        c.poly({{x, knob.y + 6}, {x - 14, knob.y + 26}, {x + 14, knob.y + 26}}, pal::red);
        c.circle(x, y, 10, pal::brassDark);
    });
    p.fields["btnAns"] = ints(kAns11);
    p.fields["inputNums"] = zeros(13);
}

void deskCloseup(Builder& b) {
    // The desk of wall 2, closer: the painting, the slot board above the desk
    // top, and the desk's three drawers (the top one with its keyhole).
    const R pic{90, 50, 260, 190}, board{140, 266, 190, 180}, drawers{350, 486, 250, 196};
    Place& p = b.place(12, "the desk: painting, slot board, drawers", -1, 2, -1, [](Canvas& c) {
        closeupWall(c);
        c.rect({0, 700, 640, 60}, pal::floor);
        c.shadow({20, 456, 600, 240}, 4);
        c.rect({20, 456, 600, 26}, pal::woodDark);
        c.rect({36, 482, 568, 218}, pal::wood);
        c.rect({56, 500, 270, 200}, shade(pal::wood, 0.8));  // the knee hole
    });
    tap(p, "p12_drawers", drawers, [drawers](Canvas& c) {
        for (int i = 0; i < 3; ++i) {
            R d{drawers.x + 8, drawers.y + 6 + i * 64, drawers.w - 16, 56};
            c.rect(d, pal::woodLight);
            c.rectLine(d.inset(5), shade(pal::woodLight, 0.8), 2);
            c.rrect({d.cx() - 24, d.cy() - 5, 48, 10}, 5, pal::brass);
            if (i == 0) {
                c.circle(d.cx(), d.cy() + 16, 4, pal::black);
                c.rect({d.cx() - 2, d.cy() + 16, 4, 8}, pal::black);
            }
        }
    });
    tap(p, "p12_painting", pic, [pic](Canvas& c) { painting(c, pic); });
    tap(p, "p12_board", board, [board](Canvas& c) { slotBoard(c, board); });
    for (int k = 0; k < 4; ++k) overlay(p, slotRect(board, k), 2);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 4; ++i) sprite(p, k, [board, k, i](Canvas& c) { item(c, i, slotRect(board, k)); });
}

void drawerCloseup(Builder& b) {
    const R front[3] = {{150, 120, 340, 140}, {150, 280, 340, 140}, {150, 440, 340, 140}};
    // A drawer pulled out covers the fronts below it (their tap areas are
    // hidden then); A's and B's fronts stop above the item dialog's combine
    // control (view y 555..625).
    const R open[3] = {{110, 90, 420, 460}, {110, 250, 420, 300}, {110, 410, 420, 260}};
    Place& p = b.place(13, "the drawers", -1, 12, -1, [](Canvas& c) {
        closeupWall(c);
        c.rect({130, 100, 380, 500}, pal::woodDark);
        c.rect({0, 680, 640, 80}, pal::floor);
    });
    auto drawerFront = [](Canvas& c, R r, bool keyhole) {
        c.rect(r, pal::woodLight);
        c.rectLine(r.inset(8), shade(pal::woodLight, 0.8), 3);
        c.rrect({r.cx() - 30, r.cy() - 7, 60, 14}, 7, pal::brass);
        if (keyhole) {
            c.circle(r.cx(), r.cy() + 34, 7, pal::black);
            c.rect({r.cx() - 3, r.cy() + 34, 6, 14}, pal::black);
        }
    };
    auto opened = [drawerFront](Canvas& c, R o) {
        R inner{o.x + 20, o.y, o.w - 40, o.h - 70};
        c.rect(inner, pal::woodDark);
        c.rect(inner.inset(12, 0).moved(0, 12), 0x4A2F22);
        drawerFront(c, {o.x, o.bottom() - 72, o.w, 72}, false);
        arrow(c, o.cx(), o.bottom() - 36, 16, 0, pal::brassDark);
    };
    tap(p, "p13_drawerA", front[0], [=](Canvas& c) { drawerFront(c, front[0], true); });
    tap(p, "p13_drawerB", front[1], [=](Canvas& c) { drawerFront(c, front[1], false); });
    tap(p, "p13_drawerC", front[2], [=](Canvas& c) { drawerFront(c, front[2], false); });
    // sub-views: each drawer pulled out (overlays 0..2), then the round piece
    // in B (3), the tin's close-up in A (4) and the cannonball in A (5)
    for (int k = 0; k < 3; ++k) overlay(p, open[k]);
    const R piece{265, 300, 110, 100}, tin{150, 130, 150, 130}, ball{380, 140, 110, 110};
    const R tinOpen{120, 100, 400, 180};
    overlay(p, piece, 2, 1);
    overlay(p, tinOpen, 3, 0);
    overlay(p, ball, 2, 0);
    for (int k = 0; k < 3; ++k) {
        Tap& back = tap(p, std::string("p13_close") + static_cast<char>('A' + k),
                        {open[k].x + 20, open[k].bottom() - 66, open[k].w - 40, 60});
        back.parent = back.drawIn = k;
        back.z = 1;
    }
    Tap& t6 = tap(p, "p13_piece", piece, [piece](Canvas& c) { item(c, 0, piece.inset(4)); });
    t6.parent = 1;
    t6.drawIn = 3;
    t6.z = 1;
    tap(p, "p13_lockA", front[0]);  // the keyhole on drawer A, drawn with its front
    Tap& t8 = tap(p, "p13_tin", tin, [tin](Canvas& c) {
        c.rrect(tin, 12, pal::metalDark);
        c.rrect(tin.inset(8), 8, pal::metal);
        c.text("TIN", tin.cx(), tin.cy(), 26, pal::metalDark);
    });
    t8.parent = t8.drawIn = 0;
    t8.z = 1;
    // The whole close-up shuts it. It hangs under drawer A, not under the
    // close-up: the script leaves it shown when the player walks away from an
    // open tin, and then the tin's own tap area is hidden; a tap on the tin
    // must still reach one of the two. Under the ball and the way back.
    Tap& t9 = tap(p, "p13_tinclose", tinOpen);
    t9.parent = 0;
    t9.drawIn = 4;
    t9.z = 1;
    t9.active = false;
    // Shown by the script when drawer A opens with the ball in it; once the
    // ball is taken it stays and leads back to the drawers.
    Tap& t10 = tap(p, "p13_ball", ball, [ball](Canvas& c) { item(c, 9, ball.inset(6)); });
    t10.parent = 0;
    t10.drawIn = 5;
    t10.z = 1;
    t10.active = false;
    for (int k = 0; k < 3; ++k) sprite(p, k, [opened, o = open[k]](Canvas& c) { opened(c, o); });
    sprite(p, 3, {});
    sprite(p, 4, [tinOpen](Canvas& c) {
        c.rrect(tinOpen, 14, pal::metalDark);
        c.rrect(tinOpen.inset(10), 10, 0xC9D0D6);
        note(c, {tinOpen.x + 190, tinOpen.y + 26, 170, 120}, 0.05);
        symbol(c, 2, tinOpen.x + 240, tinOpen.y + 86, 26, pal::yellow);
        symbol(c, 0, tinOpen.x + 310, tinOpen.y + 86, 24, pal::inkSoft);
        c.text("FIRST", tinOpen.x + 275, tinOpen.y + 48, 16, pal::inkSoft);
    });
    sprite(p, 5, {});
}

void paintingCloseup(Builder& b) {
    const R pic{120, 90, 400, 480};
    Place& p = b.place(14, "the painting", -1, 12, -1, [](Canvas& c) { closeupWall(c); });
    tap(p, "p14_painting", pic, [pic](Canvas& c) { painting(c, pic); });
}

void panelChest(Builder& b) {
    const R ch{120, 250, 400, 320}, lock{210, 330, 220, 130}, keyR{250, 272, 140, 110};
    auto chestFront = [ch](Canvas& c, bool open) {
        c.fill(0x3A2A22);
        c.rect({0, 600, 640, 160}, pal::woodDark);
        c.shadow(ch, 10);
        if (open) {
            c.rect({ch.x, ch.y - 140, ch.w, 150}, pal::wood);
            c.rect({ch.x + 14, ch.y - 126, ch.w - 28, 122}, shade(pal::wood, 0.8));
        }
        c.rect(ch, pal::woodDark);
        c.rect(ch.inset(10), pal::wood);
        if (open) {
            c.rect({ch.x + 10, ch.y + 10, ch.w - 20, 130}, 0x2A1E18);
        } else {
            // the shut lid: its seam and brass corners
            c.rect({ch.x + 10, ch.y + 62, ch.w - 20, 6}, pal::woodDark);
            for (double x : {ch.x, ch.right() - 34}) {
                c.rect({x, ch.y, 34, 34}, pal::brassDark);
                c.rect({x, ch.bottom() - 34, 34, 34}, pal::brassDark);
            }
        }
        for (double x : {ch.x + 40, ch.right() - 70}) c.rect({x, ch.bottom() - 2, 30, 14}, pal::woodDark);
    };
    Place& p = b.place(15, "the chest in the panel", -1, 35, -1, [=](Canvas& c) { chestFront(c, false); });
    p.backgrounds.push_back({"place15a", [=](Canvas& c) { chestFront(c, true); }});
    pickUp(p, "p15_key", 12, keyR);
    Tap& t = tap(p, "p15_lock", lock, [lock](Canvas& c) {
        c.rrect(lock, 10, pal::brassDark);
        c.rrect(lock.inset(6), 8, pal::brass);
        for (int k = 0; k < 3; ++k) wheelWindow(c, {lock.x + 18 + k * 64, lock.y + 22, 56, 86}, "?");
    });
    t.onlyOn = {"place15"};
}

void slotBoardCloseup(Builder& b) {
    const R board{130, 120, 380, 380}, tab{230, 530, 180, 80}, card{110, 100, 420, 560};
    Place& p = b.place(16, "the slot board", -1, 12, -1, [](Canvas& c) { closeupWood(c); });
    for (int k = 0; k < 4; ++k) {
        Tap& t = tap(p, "p16_slot" + str(k), slotRect(board, k));
        if (k == 0) t.draw = [board](Canvas& c) { slotBoard(c, board); };
    }
    tap(p, "p16_tab", tab, [tab](Canvas& c) {
        note(c, tab);
        c.text("PULL", tab.cx(), tab.cy() + 6, 22, pal::inkSoft);
    });
    for (int k = 0; k < 4; ++k) overlay(p, slotRect(board, k), 2);
    int cardOv = overlay(p, card, 3);
    Tap& shut = tap(p, "p16_card", card);
    shut.drawIn = cardOv;
    shut.z = 1;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 4; ++i) sprite(p, k, [board, k, i](Canvas& c) { item(c, i, slotRect(board, k)); });
    sprite(p, cardOv, [card](Canvas& c) {
        note(c, card);
        R mini{card.x + 60, card.y + 90, card.w - 120, card.w - 120};
        c.rrectLine(mini, 16, pal::inkSoft, 4);
        for (int k = 0; k < 4; ++k) {
            R s = slotRect(mini, k);
            c.rrectLine(s, 10, pal::inkSoft, 3);
            int piece = kAns16[static_cast<size_t>(k)] - 1;
            R sh = s.inset(s.w * 0.22);
            switch (piece) {
                case 0: c.circle(sh.cx(), sh.cy(), sh.w / 2, pal::ink); break;
                case 1: c.poly({{sh.cx(), sh.y}, {sh.right(), sh.bottom()}, {sh.x, sh.bottom()}}, pal::ink); break;
                case 2: c.rect(sh, pal::ink); break;
                default: symbol(c, 2, sh.cx(), sh.cy(), sh.w / 2, pal::ink); break;
            }
        }
        c.text("ALL IN PLACE", card.cx(), card.bottom() - 60, 24, pal::inkSoft);
    });
    p.fields["btnAns"] = ints(kAns16);
}

// The niche under the slot board; its back holds the panel-board clue.
void niche(Canvas& c) {
    closeupWood(c);
    R n{80, 120, 480, 480};
    c.rect(n, 0x3A2A22);
    c.rect(n.inset(16), 0x4A362C);
    R card{130, 160, 380, 240};
    note(c, card, -0.02);
    for (int q = 0; q < 12; ++q) {
        R cell{card.x + 30 + (q % 4) * 82, card.y + 24 + (q / 4) * 66, 70, 54};
        c.rrectLine(cell, 6, pal::inkSoft, 3);
        for (size_t i = 0; i < kPanel10.size(); ++i)
            if (kPanel10[i] == q + 1) {
                c.rrect(cell.inset(4), 4, pal::orange);
                c.text(str(static_cast<int>(i) + 1), cell.cx(), cell.cy(), 26, pal::white);
            }
    }
}

void nicheViews(Builder& b) {
    b.place(17, "under the slot board: a card", -1, 12, -1, niche);
    Place& p = b.place(18, "under the slot board: a key cap", -1, 12, -1, niche);
    pickUp(p, "p18_cap", 4, {260, 430, 120, 110});
}

void chestFrontView(Builder& b) {
    const R ch{100, 260, 400, 280};
    // The side in view at the right, with what the side close-up shows on it:
    // the dial's cover, the compartment hatch, the side keyhole.
    auto at = [](double u, double v) {
        double top = 280 + 24 * u, bottom = 530 + 18 * u;
        return std::pair<double, double>{506 + 40 * u, top + v * (bottom - top)};
    };
    auto quad = [at](double u0, double u1, double v0, double v1) {
        return std::vector<std::pair<double, double>>{at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
    };
    Place& p = b.place(19, "the chest, front", -1, 2, -1, [ch](Canvas& c) {
        closeupWall(c);
        c.rect({0, 560, 640, 200}, pal::floor);
        chest(c, ch);
    });
    tap(p, "p19_side", {500, 280, 56, 250}, [quad](Canvas& c) {
        c.poly({{500, 270}, {552, 300}, {552, 560}, {500, 540}}, shade(pal::woodDark, 0.8));
        c.poly({{506, 280}, {546, 304}, {546, 548}, {506, 530}}, shade(pal::wood, 0.8));
        c.poly(quad(0.12, 0.48, 0.18, 0.5), pal::brassDark);
        c.poly(quad(0.55, 0.9, 0.15, 0.68), pal::woodLight);
        c.poly(quad(0.4, 0.6, 0.74, 0.9), pal::brass);
        arrow(c, 516, 436, 9, 1, pal::paper);
    });
    tap(p, "p19_envelope", {130, 282, 110, 66}, [](Canvas& c) {
        c.rect({130, 282, 110, 66}, pal::paper);
        c.polyLine({{130, 282}, {185, 318}, {240, 282}}, pal::inkSoft, 3);
    });
    tap(p, "p19_tray", {300, 206, 160, 52}, [](Canvas& c) {
        c.rrect({300, 230, 160, 26}, 8, pal::brassDark);
        c.rrect({306, 226, 148, 18}, 8, pal::brass);
    });
    tap(p, "p19_keyhole", {266, 330, 68, 70});  // the chest's lock, drawn with the chest
    // overlay 0: the key turned (in this lock, and on the side the dial
    // uncovered and the key in the side keyhole); 1: the compartment open
    sprite(p, overlay(p, {264, 300, 290, 240}), [quad](Canvas& c) {
        c.rrect({272, 338, 56, 56}, 4, pal::brass);
        item(c, 10, {266, 320, 70, 70});
        c.poly(quad(0.12, 0.48, 0.18, 0.5), pal::black);
        c.poly(quad(0.17, 0.43, 0.24, 0.44), pal::paper);
        c.poly(quad(0.46, 0.56, 0.76, 0.88), pal::brassDark);
    });
    sprite(p, overlay(p, {526, 300, 26, 170}, 2), [quad](Canvas& c) {
        c.poly(quad(0.55, 0.9, 0.15, 0.68), 0x2A1E18);
        c.poly(quad(0.55, 0.62, 0.15, 0.68), pal::woodLight);
    });
}

void chestSideView(Builder& b) {
    const R side{110, 200, 420, 340}, dial{160, 260, 150, 110}, hatchR{340, 250, 150, 180}, key{280, 440, 80, 80};
    Place& p = b.place(20, "the chest, side", -1, 19, -1, [side](Canvas& c) {
        closeupWall(c);
        c.rect({0, 580, 640, 180}, pal::floor);
        c.shadow(side, 8);
        c.rect(side, pal::woodDark);
        c.rect(side.inset(10), pal::wood);
    });
    auto cover = [](Canvas& c, R r) {
        c.rrect(r, 10, pal::brassDark);
        c.rrect(r.inset(8), 6, pal::brass);
        c.text("0000", r.cx(), r.cy(), 20, pal::brassDark);
    };
    tap(p, "p20_dial", dial, [=](Canvas& c) { cover(c, dial); });
    tap(p, "p20_hatch", hatchR, [=](Canvas& c) {
        c.rect(hatchR, pal::woodDark);
        c.rect(hatchR.inset(10), pal::woodLight);
        c.circle(hatchR.x + 24, hatchR.cy(), 7, pal::brass);
    });
    tap(p, "p20_keyhole", key, [key](Canvas& c) {
        c.rrect(key, 8, pal::brass);
        c.circle(key.cx(), key.cy() - 6, 9, pal::black);
        c.rect({key.cx() - 4, key.cy() - 6, 8, 22}, pal::black);
    });
    // 0: the side keyhole turned; 1: the dial's cover open; 2: the hatch
    // open; 3: the dial unlocked
    sprite(p, overlay(p, key), [key](Canvas& c) {
        c.rrect(key, 8, pal::brass);
        item(c, 10, key.inset(4));
    });
    auto dialOpen = [dial](Canvas& c, bool solved) {
        c.rrect(dial, 10, pal::black);
        for (int k = 0; k < 4; ++k)
            wheelWindow(c, {dial.x + 8 + k * 34, dial.y + 20, 32, 70}, solved ? str(kAns21[k]) : "0");
        if (solved) c.circle(dial.right() - 12, dial.y + 12, 6, pal::green);
    };
    sprite(p, overlay(p, dial), [dialOpen](Canvas& c) { dialOpen(c, false); });
    sprite(p, overlay(p, hatchR), [hatchR](Canvas& c) {
        c.rect(hatchR, 0x2A1E18);
        c.rect({hatchR.x, hatchR.y, 16, hatchR.h}, pal::woodLight);
    });
    sprite(p, overlay(p, dial), [dialOpen](Canvas& c) { dialOpen(c, true); });
}

void digitLock(Builder& b) {
    const R plate{100, 240, 440, 260};
    auto base = [plate](bool uncovered) {
        return [plate, uncovered](Canvas& c) {
            closeupWood(c);
            c.shadow(plate, 14);
            c.rrect(plate, 14, pal::brassDark);
            c.rrect(plate.inset(8), 10, uncovered ? pal::brass : shade(pal::brass, 0.9));
            if (!uncovered) {
                c.text("LOCKED", plate.cx(), plate.cy(), 36, pal::brassDark);
                c.circle(plate.x + 30, plate.y + 30, 6, pal::brassDark);
                c.circle(plate.right() - 30, plate.y + 30, 6, pal::brassDark);
            }
        };
    };
    Place& p = b.place(21, "the digit lock on the chest's side", -1, 20, -1, base(false));
    p.backgrounds.push_back({"place21a", base(true)});
    auto wheel = [](int k) { return R{130.0 + k * 105, 300, 90, 140}; };
    for (int k = 0; k < 4; ++k) {
        R w = wheel(k);
        // Under the wheel overlays, which only a solved lock hides: O P E N.
        Tap& t = tap(p, "p21_wheel" + str(k), w,
                     [w, k](Canvas& c) { wheelWindow(c, w, std::string(1, "OPEN"[k]), 0xCDEBC8); });
        t.onlyOn = {"place21a"};
        overlay(p, w);
    }
    for (int k = 0; k < 4; ++k)
        for (int v = 0; v < 10; ++v) sprite(p, k, [wheel, k, v](Canvas& c) { wheelWindow(c, wheel(k), str(v)); });
    p.fields["btnAns"] = ints(kAns21);
    p.fields["inputNums"] = zeros(4);
}

void compartment(Builder& b) {
    Place& p = b.place(22, "the chest's side compartment", -1, 20, -1, [](Canvas& c) {
        closeupWood(c);
        c.rect({120, 180, 400, 400}, pal::woodDark);
        c.rect({140, 200, 360, 360}, 0x2A1E18);
    });
    pickUp(p, "p22_lever", 11, {240, 300, 160, 180});
}

void letterCloseup(Builder& b) {
    const R env{180, 280, 280, 180}, sheet{100, 60, 440, 600};
    Place& p = b.place(23, "the envelope on the chest", -1, 19, -1, [](Canvas& c) { closeupWood(c); });
    tap(p, "p23_envelope", env, [env](Canvas& c) {
        c.shadow(env, 2);
        c.rect(env, pal::paper);
        c.polyLine({{env.x, env.y}, {env.cx(), env.y + 100}, {env.right(), env.y}}, pal::inkSoft, 4);
        c.circle(env.cx(), env.y + 100, 14, pal::red);
    });
    int ov = overlay(p, sheet);
    Tap& t = tap(p, "p23_letter", sheet);
    t.drawIn = ov;
    t.z = 1;
    sprite(p, ov, [sheet](Canvas& c) {
        note(c, sheet.inset(6));
        c.text("THE SIDE LOCK", sheet.cx(), sheet.y + 70, 28, pal::ink);
        for (int k = 0; k < 4; ++k) {
            R box{sheet.x + 40 + k * 95, sheet.y + 150, 80, 200};
            c.rrectLine(box, 10, pal::inkSoft, 3);
            for (int d = 0; d < kAns21[k]; ++d)
                c.circle(box.x + 22 + (d % 2) * 36, box.y + 24 + (d / 2) * 38, 12, pal::ink);
        }
        c.text("COUNT THE DOTS", sheet.cx(), sheet.bottom() - 120, 22, pal::inkSoft);
    });
}

void trayCloseup(Builder& b) {
    Place& p = b.place(24, "the tray on the chest", -1, 19, -1, [](Canvas& c) {
        closeupWood(c);
        c.rrect({110, 260, 420, 260}, 30, pal::brassDark);
        c.rrect({126, 270, 388, 230}, 26, pal::brass);
    });
    pickUp(p, "p24_piece", 2, {260, 320, 120, 120});
}

void safeLock(Builder& b) {
    const R body{110, 110, 360, 540}, cable{490, 460, 70, 130};
    Place& p = b.place(25, "the safe: three wheels, three buttons", -1, 3, -1, [=](Canvas& c) {
        closeupWall(c);
        c.rect({0, 690, 640, 70}, pal::floor);
        c.shadow(body, 14);
        c.rrect(body, 14, pal::metalDark);
        c.rrect(body.inset(12), 10, pal::steel);
        c.rrect({body.x + 18, 186, body.w - 36, 148}, 8, pal::black);
        c.line(body.right(), 560, 525, 560, pal::black, 6);
        // the handle, which the right code frees
        c.circle(body.cx(), 570, 44, pal::metalDark);
        for (int i = 0; i < 3; ++i) {
            double a = M_PI / 2 + i * 2 * M_PI / 3;
            c.line(body.cx(), 570, body.cx() + std::cos(a) * 62, 570 + std::sin(a) * 62, pal::metal, 10);
            c.circle(body.cx() + std::cos(a) * 62, 570 + std::sin(a) * 62, 10, pal::metal);
        }
        c.circle(body.cx(), 570, 16, pal::metal);
    });
    tap(p, "p25_switchbox", cable, [cable](Canvas& c) {
        c.rrect(cable, 8, pal::metalDark);
        c.rrect(cable.inset(6), 6, pal::metal);
        c.rect({cable.cx() - 6, cable.y + 24, 12, 50}, pal::black);
    });
    const char* roman[3] = {"I", "II", "III"};
    for (int k = 0; k < 3; ++k) {
        R btn{140.0 + k * 105, 400, 90, 90};
        tap(p, "p25_button" + str(k + 1), btn,
            [btn, k, roman](Canvas& c) { keyButton(c, btn, pal::metalDark, false, roman[k]); });
    }
    auto wheel = [](int k) { return R{140.0 + k * 105, 200, 90, 120}; };
    for (int k = 0; k < 3; ++k) overlay(p, wheel(k));
    for (int k = 0; k < 3; ++k)
        for (int v = 0; v < 8; ++v) sprite(p, k, [wheel, k, v](Canvas& c) { wheelWindow(c, wheel(k), str(v)); });
    p.fields["btnAns"] = ints(kAns25);
    p.fields["inputNums"] = zeros(3);
}

void switchCloseup(Builder& b) {
    const R box{180, 150, 280, 440}, lever{240, 210, 160, 320};
    Place& p = b.place(26, "the safe's switch box", -1, 25, -1, [box](Canvas& c) {
        closeupWall(c);
        switchBox(c, box);
    });
    tap(p, "p26_lever", lever, [lever](Canvas& c) {
        c.rrect({lever.cx() - 24, lever.y + 30, 48, lever.h - 60}, 10, pal::black);
        c.circle(lever.cx(), lever.cy(), 20, pal::steel);
    });
    auto handle = [lever](bool up) {
        return [lever, up](Canvas& c) {
            // the lever handle (item 11) fitted, its red grip at 1 or at 2
            double y = up ? lever.y + 34 : lever.bottom() - 34;
            c.line(lever.cx(), lever.cy(), lever.cx(), y, pal::metalDark, 22);
            c.line(lever.cx(), lever.cy(), lever.cx(), y, pal::metal, 15);
            c.circle(lever.cx(), lever.cy(), 22, pal::metalDark);
            c.circle(lever.cx(), lever.cy(), 18, pal::steel);
            c.circle(lever.cx(), y, 29, shade(pal::red, 0.5));
            c.circle(lever.cx(), y, 25, pal::red);
            c.circle(lever.cx() - 8, y - 8, 7, withAlpha(pal::white, 0.6));
        };
    };
    sprite(p, overlay(p, lever), handle(true));
    sprite(p, overlay(p, lever), handle(false));
}

void bookcaseCloseup(Builder& b) {
    const R sock{140, 420, 160, 160}, shelf{340, 170, 200, 130}, piece{400, 190, 90, 90};
    Place& p = b.place(27, "the bookcase: a socket and a shelf", -1, 3, -1, [](Canvas& c) {
        c.fill(pal::woodDark);
        for (int s = 0; s < 3; ++s) c.rect({40, 120.0 + s * 200, 560, 180}, 0x4A2F22);
        const Rgb spines[] = {pal::red, pal::teal, pal::yellow, pal::blue, pal::green, pal::purple};
        for (int i = 0; i < 8; ++i) c.rect({60.0 + i * 30, 170, 24, 130}, spines[i % 6]);
        for (int i = 0; i < 6; ++i) c.rect({340.0 + i * 34, 370, 28, 130}, spines[(i + 3) % 6]);
        for (int i = 0; i < 4; ++i) c.rect({340.0 + i * 34, 530, 28, 90}, spines[(i + 1) % 6]);
    });
    tap(p, "p27_socket", sock, [sock](Canvas& c) { gearSocket(c, sock); });
    tap(p, "p27_shelf", shelf, [shelf](Canvas& c) {
        c.rect(shelf, 0x3A2418);
        c.rect({shelf.x, shelf.bottom() - 12, shelf.w, 12}, pal::wood);
    });
    sprite(p, overlay(p, sock), [sock](Canvas& c) {
        gearSocket(c, sock);
        item(c, 6, sock.inset(12));
    });
    sprite(p, overlay(p, piece), [piece](Canvas& c) { item(c, 1, piece); });
}

void socketCloseup(Builder& b) {
    const R sock{200, 220, 240, 240};
    Place& p = b.place(28, "the socket in the bookcase", -1, 27, -1, [](Canvas& c) {
        // the back of a shelf, between the shelf boards, books at either side
        c.fill(0x4A2F22);
        for (int x = 0; x < 640; x += 70) c.rect({double(x), 0, 3, 760}, 0x42291E);
        c.rect({0, 90, 640, 34}, pal::wood);
        c.rect({0, 620, 640, 34}, pal::wood);
        const Rgb spines[] = {pal::red, pal::teal, pal::yellow, pal::blue, pal::green, pal::purple};
        for (int i = 0; i < 3; ++i) {
            c.rect({30.0 + i * 38, 330, 32, 290}, spines[i]);
            c.rect({500.0 + i * 38, 360, 32, 260}, spines[(i + 3) % 6]);
        }
    });
    tap(p, "p28_socket", sock, [sock](Canvas& c) { gearSocket(c, sock); });
    sprite(p, overlay(p, sock), [sock](Canvas& c) {
        gearSocket(c, sock);
        item(c, 6, sock.inset(16));
    });
}

void windowCloseup(Builder& b) {
    const R w{130, 100, 380, 420};
    Place& p = b.place(29, "the window", -1, 4, -1, [](Canvas& c) { closeupWall(c); });
    tap(p, "p29_window", {118, 88, 404, 460}, [w](Canvas& c) { windowFrame(c, w); });
}

void redBoxCloseup(Builder& b) {
    const R box{140, 300, 360, 280};
    const R plate{box.cx() - box.w * 0.28, box.y + box.h * 0.45, box.w * 0.56, box.h * 0.38};
    Place& p = b.place(30, "the red box", -1, 4, -1, [](Canvas& c) {
        closeupWall(c);
        c.rect({60, 580, 520, 30}, pal::woodDark);
    });
    tap(p, "p30_lock", plate, [box](Canvas& c) { smallBox(c, box); });
    sprite(p, overlay(p, {plate.x + plate.w * 0.5 - 24, plate.cy() - 24, 48, 48}),
           [plate](Canvas& c) { c.circle(plate.cx(), plate.cy(), 20, pal::tealLight); });
}

void redBoxKeypad(Builder& b) {
    auto key = [](int k) { return R{150.0 + k * 125, 300, 100, 100}; };
    Place& p = b.place(31, "the red box's keypad", -1, 30, -1, [key](Canvas& c) {
        c.fill(pal::red);
        c.rrect({110, 250, 420, 200}, 20, pal::metal);
        for (int k = 0; k < 3; ++k) socket(c, key(k));
    });
    tap(p, "p31_socket", key(1));
    for (int k = 0; k < 3; ++k) tap(p, "p31_key" + str(k + 1), key(k));
    auto cap = [key](int k, bool pressed) {
        return [key, k, pressed](Canvas& c) {
            keyButton(c, key(k), pal::tealLight, pressed);
            stripes(c, key(k).inset(0, pressed ? 12 : 8), k + 1, pal::white);
        };
    };
    for (int k = 0; k < 3; ++k) sprite(p, overlay(p, key(k)), cap(k, false));
    // a pressed key glows round its edge: its overlay is a little bigger than the key
    for (int k = 0; k < 3; ++k) sprite(p, overlay(p, key(k).inset(-9), 2), cap(k, true));
    p.fields["btnAns"] = ints(kAns31);
    p.fields["inputNums"] = zeros(7);
}

void redBoxOpen(Builder& b) {
    const R box{140, 300, 360, 280}, inside{160, 320, 320, 200};
    Place& p = b.place(32, "the red box, open", -1, 4, -1, [box](Canvas& c) {
        closeupWall(c);
        c.rect({60, 580, 520, 30}, pal::woodDark);
        smallBoxOpen(c, box);
    });
    tap(p, "p32_inside", inside);  // the box's inside, drawn with the open box
    sprite(p, overlay(p, {270, 370, 100, 80}), [](Canvas& c) { item(c, 5, {270, 370, 100, 80}); });
}

void redBoxInside(Builder& b) {
    Place& p = b.place(33, "inside the red box", -1, 32, -1, [](Canvas& c) {
        c.fill(0x3A1A16);
        c.rect({60, 60, 520, 640}, 0x4A241E);
    });
    pickUp(p, "p33_cap", 5, {220, 290, 200, 180});
}

void cannonLock(Builder& b) {
    auto key = [](int k) { return R{130.0 + k * 100, 470, 80, 80}; };
    const R muzzle{400, 120, 120, 110}, smoke{360, 90, 180, 160};
    Place& p = b.place(34, "the toy cannon and its four keys", -1, 4, -1, [key](Canvas& c) {
        closeupWall(c);
        c.rect({0, 620, 640, 140}, pal::floor);
        c.poly({{150, 380}, {130, 330}, {420, 150}, {470, 220}}, pal::metalDark);
        c.rrect({100, 380, 440, 200}, 20, pal::wood);
        for (double x : {170.0, 470.0}) {
            c.circle(x, 590, 50, pal::woodDark);
            c.circle(x, 590, 16, pal::brass);
        }
        for (int k = 0; k < 4; ++k) {
            R r = key(k);
            keyButton(c, r, pal::tealDark, false);
            symbol(c, kKeySymbol34[k], r.cx(), r.cy() - 3, 20, pal::paper);
        }
    });
    for (int k = 0; k < 4; ++k) tap(p, "p34_key" + str(k + 1), key(k));
    Tap& mz = tap(p, "p34_muzzle", muzzle);
    for (int k = 0; k < 4; ++k)
        sprite(p, overlay(p, key(k).inset(-9), 2), [key, k](Canvas& c) {
            keyButton(c, key(k), pal::yellow, true);
            symbol(c, kKeySymbol34[k], key(k).cx(), key(k).cy() + 1, 20, pal::ink);
        });
    mz.drawIn = overlay(p, muzzle);
    sprite(p, mz.drawIn, [muzzle](Canvas& c) {
        c.circle(muzzle.cx(), muzzle.cy(), 50, pal::black);
        c.ring(muzzle.cx(), muzzle.cy(), 50, pal::metal, 8);
        c.circle(muzzle.cx(), muzzle.cy(), 30, 0x2A2626);
    });
    sprite(p, overlay(p, smoke, 2), [smoke](Canvas& c) {
        for (int i = 0; i < 5; ++i)
            c.circle(smoke.x + 36 + i * 27, smoke.y + 40 + (i % 2) * 30, 34, withAlpha(pal::white, 0.8));
    });
    mz.active = false;
    p.fields["btnAns"] = ints(kAns34);
    p.fields["inputNums"] = zeros(4);
}

void panelCloseup(Builder& b) {
    const R panel{100, 80, 440, 560}, chestR{150, 380, 250, 190}, noteR{420, 140, 100, 130};
    const R big{100, 80, 440, 540};
    Place& p = b.place(35, "the wall panel", -1, 4, -1, [panel](Canvas& c) {
        closeupWall(c);
        wallPanel(c, panel);
    });
    p.backgrounds.push_back({"place35a", [panel](Canvas& c) {
                                 closeupWall(c);
                                 c.rect(panel.inset(-6), pal::wallDark);
                                 c.rect(panel, 0x3A2A22);
                                 c.rect({panel.x + 10, 572, panel.w - 20, 14}, pal::woodDark);
                             }});
    Tap& t0 = tap(p, "p35_chest", chestR, [chestR](Canvas& c) {
        c.rect(chestR, pal::woodDark);
        c.rect(chestR.inset(8), pal::wood);
        c.rect({chestR.x, chestR.y, chestR.w, 60}, pal::woodDark);
        c.rrect({chestR.cx() - 36, chestR.y + 44, 72, 40}, 6, pal::brass);
    });
    Tap& t1 = tap(p, "p35_note", noteR, [noteR](Canvas& c) {
        note(c, noteR, 0.05);
        c.circle(noteR.cx(), noteR.y + 10, 5, pal::red);
        for (int i = 0; i < 4; ++i) c.rect({noteR.x + 16, noteR.y + 36 + i * 20, noteR.w - 32, 4}, pal::inkSoft);
    });
    t0.onlyOn = t1.onlyOn = {"place35a"};
    sprite(p, overlay(p, {chestR.x, chestR.y - 90, chestR.w, chestR.h + 90}), [chestR](Canvas& c) {
        c.rect({chestR.x, chestR.y - 90, chestR.w, 100}, pal::wood);
        c.rect({chestR.x + 10, chestR.y - 80, chestR.w - 20, 80}, shade(pal::wood, 0.8));
        c.rect(chestR, pal::woodDark);
        c.rect(chestR.inset(8), 0x2A1E18);
    });
    int ov = overlay(p, big, 2);
    Tap& t2 = tap(p, "p35_noteopen", big);
    t2.drawIn = ov;
    t2.z = 1;
    sprite(p, ov, [big](Canvas& c) {
        note(c, big.inset(10));
        c.text("THE OWL", big.cx(), big.y + 120, 40, pal::ink);
        c.text("KEEPS THE", big.cx(), big.y + 180, 40, pal::ink);
        c.text("DOOR KEY", big.cx(), big.y + 240, 40, pal::ink);
        arrow(c, big.cx(), big.y + 380, 40, 2, pal::inkSoft);
    });
}

void shelfCloseup(Builder& b) {
    Place& p = b.place(36, "a shelf of the bookcase", -1, 27, -1, [](Canvas& c) {
        c.fill(0x3A2418);
        c.rect({0, 460, 640, 40}, pal::wood);
        c.rect({40, 240, 30, 220}, pal::red);
        c.rect({74, 260, 26, 200}, pal::teal);
        c.rect({540, 250, 30, 210}, pal::blue);
    });
    pickUp(p, "p36_piece", 1, {260, 330, 130, 130});
}

void basketCloseup(Builder& b) {
    const R bask{120, 260, 400, 360};
    Place& p = b.place(37, "the basket", -1, 4, -1, [bask](Canvas& c) {
        closeupWall(c);
        c.rect({0, 600, 640, 160}, pal::floor);
        basket(c, bask);
    });
    // The star piece sits in the basket: the front of the basket hides its lower part.
    const R piece{260, 256, 120, 120};
    int ov = overlay(p, piece);
    sprite(p, ov, [bask, piece](Canvas& c) {
        item(c, 3, piece.inset(6));
        c.save();
        c.clip({0, bask.y + bask.h * 0.26, 640, 760});
        basket(c, bask);
        c.restore();
    });
    tap(p, "p37_piece", piece).drawIn = ov;
}

void cabinetInside(Builder& b) {
    const R gear{170, 250, 130, 130}, back{340, 220, 200, 200}, key{370, 260, 130, 110};
    Place& p = b.place(38, "inside the cabinet", -1, 1, -1, [back](Canvas& c) {
        c.fill(pal::tealDark);
        c.rect({60, 60, 520, 600}, 0x1E3A3D);
        c.rect({60, 400, 520, 16}, pal::teal);
        c.rect(back, pal::teal);
        c.rectLine(back.inset(8), pal::tealLight, 3);
    });
    pickUp(p, "p38_gear", 6, gear);
    sprite(p, overlay(p, back), [back](Canvas& c) {
        c.rect(back, 0x10262A);
        c.rect({back.right() - 24, back.y, 24, back.h}, pal::teal);
    });
    int keyOv = overlay(p, key, 2);
    sprite(p, keyOv, {});
    Tap& t = tap(p, "p38_key", key, [key](Canvas& c) { item(c, 8, key); });
    t.drawIn = keyOv;
}

void hatchCloseup(Builder& b) {
    const R hole{180, 200, 280, 280};
    Place& p = b.place(39, "the wall hatch, open", -1, 1, -1, [](Canvas& c) { closeupWall(c); });
    tap(p, "p39_hatch", hole, [hole](Canvas& c) {
        c.rect(hole.inset(-20), pal::metalDark);
        c.rect(hole, pal::black);
        c.rect({hole.x, hole.bottom() - 30, hole.w, 30}, 0x2A2626);
    });
    overlay(p, {260, 330, 120, 120}, 2);
    sprite(p, 0, [](Canvas& c) { item(c, 7, {260, 330, 120, 120}); });
}

void hatchInside(Builder& b) {
    b.place(40, "deep in the hatch: scratched arrows", -1, 1, -1, [](Canvas& c) {
        c.fill(0x2A2626);
        c.rect({40, 80, 560, 560}, 0x3A3533);
        c.text("TURN THE KNOB", 320, 140, 30, pal::metal);
        for (size_t i = 0; i < kAns11.size(); ++i) {
            double x = 110 + (i % 5) * 105, y = 260 + (i / 5) * 130;
            turnArrow(c, x, y, 34, kAns11[i] == 1, pal::metal);
            c.text(str(static_cast<int>(i) + 1), x, y + 2, 18, pal::steel);
        }
    });
}

void outsideView(Builder& b) {
    b.place(41, "outside the window: flags", -1, 29, -1, [](Canvas& c) {
        c.gradient({0, 0, 640, 520}, 0x7EC3EA, 0xCDEBF7);
        c.rect({0, 520, 640, 240}, pal::leaf);
        c.ellipse({80, 70, 200, 70}, pal::white);
        c.ellipse({380, 120, 160, 56}, pal::white);
        for (size_t i = 0; i < kAns31.size(); ++i) {
            double x = 52 + i * 84;  // all seven flags clear of the view's right edge
            c.line(x, 520, x, 300, pal::woodDark, 6);
            R flag{x + 3, 300, 62, 44};
            c.rect(flag, pal::red);
            stripes(c, flag, kAns31[i], pal::white);
        }
    });
}

}  // namespace

std::vector<Place> allPlaces() {
    Builder b;
    exitDoor(b);
    wallNorth(b);
    wallEast(b);
    wallSouth(b);
    wallWest(b);
    tableCloseup(b);
    behindPainting(b);
    holeCloseup(b);
    letterLock(b);
    cupboardCloseup(b);
    cabinetLock(b);
    knobLock(b);
    deskCloseup(b);
    drawerCloseup(b);
    paintingCloseup(b);
    panelChest(b);
    slotBoardCloseup(b);
    nicheViews(b);
    chestFrontView(b);
    chestSideView(b);
    digitLock(b);
    compartment(b);
    letterCloseup(b);
    trayCloseup(b);
    safeLock(b);
    switchCloseup(b);
    bookcaseCloseup(b);
    socketCloseup(b);
    windowCloseup(b);
    redBoxCloseup(b);
    redBoxKeypad(b);
    redBoxOpen(b);
    redBoxInside(b);
    cannonLock(b);
    panelCloseup(b);
    shelfCloseup(b);
    basketCloseup(b);
    cabinetInside(b);
    hatchCloseup(b);
    hatchInside(b);
    outsideView(b);
    return b.places;
}

}  // namespace content
