#include "things.h"

#include <algorithm>
#include <cmath>

#include "answers.h"
#include "places/SafeWheels.h"

namespace content {

using P = std::vector<std::pair<double, double>>;

// Indexed by the same item numbers as the switch in item(), so a new or moved item has to change
// in both.
const char* const kItemNames[13] = {"round piece", "triangle piece", "square piece", "star piece",
                                    "button cap (II)", "red button cap", "brass gear", "battery",
                                    "small key", "cannonball", "chest key", "lever handle", "door key"};

// ---------------------------------------------------------------- surroundings

void wallView(Canvas& c) {
    // Fixed coordinates, not fractions: the wall runs down to 560 and the floor from there to 760,
    // across a width of 640.
    c.rect({0, 0, 640, 560}, pal::wall);
    c.rect({0, 0, 640, 36}, pal::ceiling);
    c.rect({0, 36, 640, 6}, pal::wallDark);
    // The seams start at 42, under the ceiling's edge, and are 518 long, so they end where the
    // floor begins.
    for (int x = 40; x < 640; x += 80) c.rect({double(x), 42, 2, 518}, withAlpha(pal::wallDark, 0.45));
    c.rect({0, 560, 640, 200}, pal::floor);
    for (int i = 0; i < 5; ++i) c.rect({0, 600.0 + i * 40, 640, 3}, pal::floorLine);
    // Painted after wall and floor because it lies over their meeting line at 560, reaching from
    // 540 to 562.
    c.rect({0, 540, 640, 22}, pal::baseboard);
    c.rect({0, 540, 640, 4}, shade(pal::baseboard, 1.3));
}

// The wall seen from near: seams 80 apart as in wallView, but running the full height and tinted
// from base, so that one function serves walls of different colours.
void closeupWall(Canvas& c, Rgb base) {
    c.fill(base);
    for (int x = 20; x < 640; x += 80) c.rect({double(x), 0, 3, 760}, withAlpha(shade(base, 0.9), 0.5));
}

void closeupWood(Canvas& c) {
    c.fill(pal::woodLight);
    for (int y = 30; y < 760; y += 64) c.rect({0, double(y), 640, 3}, shade(pal::woodLight, 0.85));
}

// ---------------------------------------------------------------- furniture

void door(Canvas& c, const R& r, bool exitSign) {
    c.rect(r.inset(-12, -12).moved(0, 6), pal::woodDark);
    c.rect(r, pal::wood);
    R up{r.x + r.w * 0.14, r.y + r.h * 0.07, r.w * 0.72, r.h * 0.36};
    R low{r.x + r.w * 0.14, r.y + r.h * 0.52, r.w * 0.72, r.h * 0.38};
    for (const R& p : {up, low}) {
        c.rect(p, shade(pal::wood, 0.85));
        c.rect(p.inset(6), shade(pal::wood, 1.08));
    }
    double kx = r.x + r.w * 0.84, ky = r.y + r.h * 0.5;
    c.circle(kx, ky, r.w * 0.055, pal::brass);
    c.circle(kx, ky, r.w * 0.03, pal::brassDark);
    R plate{kx - r.w * 0.035, ky + r.w * 0.08, r.w * 0.07, r.w * 0.14};
    c.rrect(plate, 4, pal::brass);
    c.circle(plate.cx(), plate.y + plate.h * 0.35, plate.w * 0.22, pal::black);
    c.rect({plate.cx() - plate.w * 0.08, plate.y + plate.h * 0.35, plate.w * 0.16, plate.h * 0.4}, pal::black);
    if (exitSign) {
        R s{r.cx() - 64, r.y - 56, 128, 38};
        c.rrect(s, 6, pal::green);
        say(c, "room.exit", s.inset(8, 3), 24, pal::white);
    }
}

void doorOpen(Canvas& c, const R& r) {
    c.rect(r, pal::glow);
    // Begins in the colour that already fills the doorway, so no edge shows where the gradient
    // starts at 60% of the height.
    c.gradient({r.x, r.y + r.h * 0.6, r.w, r.h * 0.4}, pal::glow, 0xFFE08A);
    // rays of daylight from the doorway
    for (int i = 0; i < 5; ++i) {
        // Rays start at 15, 32, 49, 66 and 83% of the width. Their lower ends shift by -24, -12,
        // 0, 12 and 24, so they fan out from the middle one, which stays upright.
        double x = r.x + r.w * (0.15 + 0.17 * i);
        c.line(x, r.y + 10, x + (i - 2) * 12, r.bottom() - 10, withAlpha(pal::white, 0.6), 6);
    }
    // the door swung inwards, seen edge-on at the hinge side
    c.poly({{r.x, r.y}, {r.x + r.w * 0.22, r.y - 14}, {r.x + r.w * 0.22, r.bottom() + 14}, {r.x, r.bottom()}},
           pal::wood);
    c.circle(r.x + r.w * 0.18, r.cy(), 6, pal::brass);
}

void sideTable(Canvas& c, const R& r) {
    double top = r.y + r.h * 0.45;
    c.rect({r.x, top, r.w, 12}, pal::woodDark);
    c.rect({r.x + 10, top + 12, 10, r.bottom() - top - 12}, pal::wood);
    c.rect({r.right() - 20, top + 12, 10, r.bottom() - top - 12}, pal::wood);
    c.rect({r.x + 10, top + 12, r.w - 20, 26}, pal::wood);
    c.circle(r.cx(), top + 25, 4, pal::brass);
    // vase with a flower and a small photo frame
    double vx = r.x + r.w * 0.32;
    c.poly({{vx - 14, top}, {vx - 18, top - 34}, {vx - 8, top - 50}, {vx + 8, top - 50}, {vx + 18, top - 34},
            {vx + 14, top}},
           pal::teal);
    c.line(vx, top - 50, vx - 4, r.y + 6, pal::leaf, 4);
    c.circle(vx - 4, r.y + 8, 9, pal::red);
    c.circle(vx - 4, r.y + 8, 4, pal::yellow);
    // the photo of the safe (place 5), too small to read from here
    R frame{r.x + r.w * 0.58, top - 44, 38, 44};
    c.rect(frame, pal::brass);
    safePhoto(c, frame.inset(3), {});
}

void cabinet(Canvas& c, const R& r) {
    c.shadow(r, 4);
    c.rect(r, pal::tealDark);
    // The darker rectangle beneath stays visible as a rim 8 wide.
    c.rect(r.inset(8), pal::teal);
    R upper{r.x + 18, r.y + 20, r.w - 36, r.h * 0.42};
    c.rect(upper, shade(pal::teal, 0.85));
    // a dark grid hints at the keypad and panel board inside
    for (int i = 0; i < 4; ++i) c.rect({upper.x + 8 + i * (upper.w - 16) / 4, upper.y + 10, (upper.w - 16) / 4 - 6, 12},
                                       pal::tealDark);
    // The rows are a fixed 22 apart and the last ends 94 below the top of the upper panel. That
    // panel is 42% of r.h, so the grid needs a cabinet about 224 high or more.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            c.rect({upper.x + 8 + col * (upper.w - 16) / 4, upper.y + 34 + row * 22, (upper.w - 16) / 4 - 6, 16},
                   shade(pal::tealDark, 1.1));
    // Starts 16 under the upper panel and ends 18 above the cabinet's bottom, the same margin as
    // at the sides.
    R lower{r.x + 18, upper.bottom() + 16, r.w - 36, r.bottom() - upper.bottom() - 34};
    c.rect(lower, shade(pal::teal, 0.9));
    c.rect({lower.cx() - 3, lower.y + 14, 6, lower.h - 28}, pal::tealDark);
    c.circle(lower.cx() - 14, lower.cy(), 5, pal::brass);
    c.circle(lower.cx() + 14, lower.cy(), 5, pal::brass);
}

void hatch(Canvas& c, const R& r) {
    c.rect(r, pal::metalDark);
    c.rect(r.inset(6), pal::metal);
    for (int i = 0; i < 4; ++i) c.rect({r.x + 16, r.y + 16 + i * (r.h - 32) / 4, r.w - 32, 6}, pal::steel);
    // The two loops pair each x with each y, one rivet to a corner.
    for (double x : {r.x + 10, r.right() - 10})
        for (double y : {r.y + 10, r.bottom() - 10}) c.circle(x, y, 3, pal::metalDark);
}

void hatchOpen(Canvas& c, const R& r, int it) {
    c.rect(r, pal::metalDark);
    c.rect(r.inset(6), pal::black);
    c.rect({r.x + 6, r.bottom() - 22, r.w - 12, 16}, shade(pal::black, 1.6));
    // the hatch cover hangs down from its hinge
    c.rect({r.x, r.bottom(), r.w, 16}, pal::metal);
    // its back: the scratched arrows (place 40 has them large, with their words)
    R back = r.inset(14, 12);
    back.h -= 10;
    c.rect(back, 0x3A3533);
    scratchedArrows(c, back);
    if (it >= 0) item(c, it, {r.cx() - 30, r.y + 12, 60, 56});
}

void scratchedArrows(Canvas& c, const R& r) {
    // place 40's 13 turns in rows of five, fitted to r
    const double s = std::min(r.w / 560, r.h / 420);
    const double x0 = r.cx() - 280 * s, y0 = r.cy() - 210 * s;
    for (size_t i = 0; i < kAns11.size(); ++i) {
        const double x = x0 + (70 + (i % 5) * 105) * s, y = y0 + (80 + (i / 5) * 130) * s;
        turnArrow(c, x, y, 34 * s, kAns11[i] == 1, pal::metal);
    }
}

void crackedHole(Canvas& c, const R& r) {
    P edge;
    const int n = 14;
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n;
        // Pulling in each odd point to 82% makes the ellipse jagged. n has to be even, or two
        // full-length points would meet where the outline closes.
        double k = (i % 2) ? 0.82 : 1.0;
        edge.push_back({r.cx() + std::cos(a) * r.w / 2 * k, r.cy() + std::sin(a) * r.h / 2 * k});
    }
    c.poly(edge, pal::wallDark);
    P inner;
    // The same outline at 80% about the centre, so the rim follows the jags.
    for (auto [x, y] : edge) inner.push_back({r.cx() + (x - r.cx()) * 0.8, r.cy() + (y - r.cy()) * 0.8});
    c.poly(inner, 0x3A2A22);
    // Cracks leave points 0, 3, 6, 9 and 12, by turns a long and a short one. They run to 1.25
    // times the distance from the centre, so the longest can pass r by an eighth of its width or
    // height.
    for (int i = 0; i < n; i += 3) {
        auto [x, y] = edge[i];
        c.line(x, y, r.cx() + (x - r.cx()) * 1.25, r.cy() + (y - r.cy()) * 1.25, pal::wallDark, 3);
    }
}

void desk(Canvas& c, const R& r) {
    // The board lies from 14 above this line to 2 below it and juts out 6 at each side, covering
    // the top edge of the body drawn after it only where they do not overlap.
    double top = r.y + 18;
    c.rect({r.x - 6, top - 14, r.w + 12, 16}, pal::woodDark);
    c.rect({r.x, top, r.w, r.h - 18}, pal::wood);
    R drawers{r.right() - r.w * 0.42, top + 10, r.w * 0.42 - 10, r.h - 40};
    // Each drawer gets a third of the height less 6, and those 6 units are the gap below it.
    for (int i = 0; i < 3; ++i) {
        R d{drawers.x, drawers.y + i * drawers.h / 3, drawers.w, drawers.h / 3 - 6};
        c.rect(d, pal::woodLight);
        c.rrect({d.cx() - 12, d.cy() - 3, 24, 6}, 3, pal::brass);
        if (i == 0) {  // the top drawer's keyhole, as the desk's close-up has it
            c.circle(d.cx(), d.cy() + 7, 2, pal::black);
            c.rect({d.cx() - 1, d.cy() + 7, 2, 4}, pal::black);
        }
    }
    // The knee space ends at 10 plus half the width and the drawers start at 58%, so the two stay
    // apart on a desk more than 125 wide.
    c.rect({r.x + 10, top + 10, r.w * 0.5, r.h - 40}, shade(pal::wood, 0.8));
}

// Slots count along the rows: 0 and 1 on top, 2 and 3 below. On a board 200 square the padding is
// 14 and a slot 79, so slot 3 starts at 107 and ends at 186, 14 from the edge. A piece placed with
// this rectangle lands in the hole slotBoard draws.
R slotRect(const R& b, int k) {
    double pad = b.w * 0.07;
    double sw = (b.w - 3 * pad) / 2, sh = (b.h - 3 * pad) / 2;
    return {b.x + pad + (k % 2) * (sw + pad), b.y + pad + (k / 2) * (sh + pad), sw, sh};
}

void slotBoard(Canvas& c, const R& r) {
    double rad = r.w * 0.06;
    c.shadow(r, rad, r.w * 0.02, r.w * 0.03);
    c.rrect(r, rad, pal::woodDark);
    c.rrect(r.inset(r.w * 0.025), rad * 0.8, pal::woodPale);
    for (int k = 0; k < 4; ++k) {
        R s = slotRect(r, k);
        // The darker shade is left as a rim round the lighter floor, which makes the slot look
        // sunk.
        c.rrect(s, rad * 0.6, shade(pal::woodPale, 0.62));
        c.rrect(s.inset(s.w * 0.06), rad * 0.5, shade(pal::woodPale, 0.72));
    }
}

// s is roughly the radius of the symbol about (x, y). The numbers are shared with painting and
// pieceToken, and one outside 0 to 2 gives the cloud.
void symbol(Canvas& c, int which, double x, double y, double s, Rgb col) {
    switch (which) {
        case 0: {  // moon: the disc less an offset disc
            cairo_t* cr = c.cr();
            // The clip and the fill rule set below would otherwise stay in force for later
            // drawing.
            cairo_save(cr);
            cairo_new_path(cr);
            cairo_arc(cr, x, y, s, 0, 2 * M_PI);
            // The even-odd fill keeps what lies in just one of the two discs, and that includes
            // the part of the offset disc outside the moon. Clipping to the moon's disc first
            // removes that part and leaves the crescent.
            cairo_clip(cr);
            cairo_new_path(cr);
            cairo_arc(cr, x, y, s, 0, 2 * M_PI);
            // Without a new sub-path cairo would join the end of the first arc to the start of the
            // second by a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + s * 0.5, y - s * 0.3, s * 0.85, 0, 2 * M_PI);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            c.setColor(col);
            cairo_fill(cr);
            cairo_restore(cr);
            break;
        }
        case 1: {  // sun
            // Eight rays, 45 degrees apart, run from 0.75 to 1.15 of s. The disc ends at 0.6, so a
            // gap parts it from the rays.
            for (int i = 0; i < 8; ++i) {
                double a = M_PI * i / 4;
                c.line(x + std::cos(a) * s * 0.75, y + std::sin(a) * s * 0.75, x + std::cos(a) * s * 1.15,
                       y + std::sin(a) * s * 1.15, col, s * 0.18);
            }
            c.circle(x, y, s * 0.6, col);
            break;
        }
        case 2: {  // star
            P pts;
            for (int i = 0; i < 10; ++i) {
                // Starting at minus a quarter turn puts the first tip at the top, since y grows
                // downwards. Outer and inner points alternate every 36 degrees.
                double a = -M_PI / 2 + M_PI * i / 5;
                double rr = (i % 2) ? s * 0.45 : s;
                pts.push_back({x + std::cos(a) * rr, y + std::sin(a) * rr});
            }
            c.poly(pts, col);
            break;
        }
        default: {  // cloud
            c.circle(x - s * 0.45, y + s * 0.15, s * 0.45, col);
            c.circle(x + s * 0.1, y - s * 0.15, s * 0.6, col);
            c.circle(x + s * 0.6, y + s * 0.2, s * 0.4, col);
            // Fills the space between the puffs and gives a flat base at y + 0.6 s, where both
            // outer circles also end: 0.15 + 0.45 and 0.2 + 0.4.
            c.rect({x - s * 0.45, y + s * 0.1, s * 1.05, s * 0.5}, col);
            break;
        }
    }
}

void painting(Canvas& c, const R& r) {
    c.shadow(r, 2);
    c.rect(r, pal::brass);
    c.rect(r.inset(r.w * 0.05), pal::brassDark);
    R canvasR = r.inset(r.w * 0.07);
    c.gradient(canvasR, 0x24365E, 0x6C8FC4);
    c.rect({canvasR.x, canvasR.bottom() - canvasR.h * 0.22, canvasR.w, canvasR.h * 0.22}, 0x3F6B3A);
    // star, moon, cloud, sun from left to right
    const int order[4] = {2, 0, 3, 1};
    // Runs parallel to order, so a colour goes with a place from the left and not with a symbol
    // number.
    const Rgb cols[4] = {pal::yellow, pal::paper, pal::white, pal::orange};
    // The widest reach is the sun's ray, 1.15 / 12 or about 9.6% of the width. Centred at 86% it
    // ends near 95.6%, inside the frame.
    double s = canvasR.w / 12;
    for (int i = 0; i < 4; ++i) {
        double x = canvasR.x + canvasR.w * (0.14 + 0.24 * i);
        double y = canvasR.y + canvasR.h * (0.35 + 0.08 * (i % 2));
        symbol(c, order[i], x, y, s, cols[i]);
    }
}

void chest(Canvas& c, const R& r) {
    c.shadow(r, 8);
    R lid{r.x, r.y, r.w, r.h * 0.36};
    R body{r.x, lid.bottom(), r.w, r.h - lid.h};
    c.rrect(lid, 14, pal::woodDark);
    c.rrect(lid.inset(6), 10, pal::wood);
    c.rect(body, pal::woodDark);
    c.rect(body.inset(6), pal::wood);
    // The right strap's own width of 14 is taken off, so both straps are equally far from their
    // sides.
    for (double x : {r.x + r.w * 0.18, r.right() - r.w * 0.18 - 14}) c.rect({x, r.y, 14, r.h}, pal::brassDark);
    // Runs from 28% to 48% of the height, across the lid's lower edge at 36%, so the lock seems to
    // hold lid and body together.
    R lock{r.cx() - r.w * 0.07, lid.bottom() - r.h * 0.08, r.w * 0.14, r.h * 0.2};
    c.rrect(lock, 4, pal::brass);
    c.circle(lock.cx(), lock.y + lock.h * 0.4, lock.w * 0.16, pal::black);
    c.rect({lock.cx() - lock.w * 0.06, lock.y + lock.h * 0.4, lock.w * 0.12, lock.h * 0.32}, pal::black);
}

// The safe as the room sees it, laid out as its close-up (place25) has it:
// the three wheels at 0 (they are back at 0 whenever the safe is faced), the
// plates of their turns over the three buttons, the handle, and the switch box
// beside it on its cable (safeSwitchBox).
void safe(Canvas& c, const R& r) {
    const R b = safeBody(r);
    c.shadow(b, 10);
    c.rrect(b, 12, pal::metalDark);
    c.rrect(b.inset(9), 8, pal::steel);
    const R win{b.x + 14, b.y + 22, b.w - 28, 46};
    c.rrect(win, 6, pal::black);
    for (int i = 0; i < 3; ++i)
        wheelWindow(c, {win.x + 4 + i * (win.w - 8) / 3, win.y + 3, (win.w - 8) / 3 - 2, win.h - 6}, "0");
    for (int i = 0; i < 3; ++i) {
        const R key{b.x + 16 + i * 40, b.y + 98, 34, 30};
        c.rect({key.x + 3, key.y - 15, key.w - 6, 9}, pal::paper);  // the plate of its turns
        keyButton(c, key, pal::metalDark, false);
    }
    const double hx = b.cx(), hy = b.y + 164;
    c.circle(hx, hy, 15, pal::metalDark);
    for (int i = 0; i < 3; ++i) {
        double a = M_PI / 2 + i * 2 * M_PI / 3;
        c.line(hx, hy, hx + std::cos(a) * 21, hy + std::sin(a) * 21, pal::metal, 4);
    }
    c.circle(hx, hy, 6, pal::metal);
    c.rect({b.x + 14, b.bottom(), 22, 10}, pal::black);
    c.rect({b.right() - 36, b.bottom(), 22, 10}, pal::black);
    safeSwitchBox(c, safeSwitchBoxBeside(r), 0);
}

const R kSafeDoor{110, 110, 360, 540};

void safeDoor(Canvas& c, const std::vector<int>& wheels, bool buttons, double seenAt) {
    const R body = kSafeDoor;
    c.shadow(body, 14);
    c.rrect(body, 14, pal::metalDark);
    c.rrect(body.inset(12), 10, pal::steel);
    c.rrect({body.x + 18, 186, body.w - 36, 148}, 8, pal::black);
    for (size_t k = 0; k < wheels.size() && k < 3; ++k)
        wheelWindow(c, {140.0 + k * 105, 200, 90, 120}, std::to_string(wheels[k]));
    // the handle, which the right code frees
    c.circle(body.cx(), 570, 44, pal::metalDark);
    for (int i = 0; i < 3; ++i) {
        double a = M_PI / 2 + i * 2 * M_PI / 3;
        c.line(body.cx(), 570, body.cx() + std::cos(a) * 62, 570 + std::sin(a) * 62, pal::metal, 10);
        c.circle(body.cx() + std::cos(a) * 62, 570 + std::sin(a) * 62, 10, pal::metal);
    }
    c.circle(body.cx(), 570, 16, pal::metal);
    // over each button, a plate of what it does: how far it turns each of
    // the three wheels above
    for (int k = 0; k < 3; ++k) {
        const R plate{133.0 + k * 105, 339, 104, 54};
        c.rrect(plate, 6, pal::paper);
        for (int w = 0; w < 3; ++w) {
            // one cell per wheel, parted by thin rules
            const R cell{plate.x + 1 + w * 34, plate.y + 6, 34, plate.h - 12};
            if (w > 0) c.line(cell.x, cell.y + 6, cell.x, cell.bottom() - 6, withAlpha(pal::metalDark, 0.5), 1.5);
            const std::string turn = "+" + std::to_string(safewheels::kTurns[k][w]);
            if (22 * seenAt >= kReadableSize)
                c.text(turn, cell.cx(), cell.cy(), 22, pal::ink, false);
            else
                inkMark(c, turn, cell.cx(), cell.cy(), 22, pal::ink);
        }
        c.poly({{plate.cx() - 8, plate.bottom()}, {plate.cx() + 8, plate.bottom()}, {plate.cx(), plate.bottom() + 6}},
               pal::paper);
    }
    const char* roman[3] = {"I", "II", "III"};
    if (buttons)
        for (int k = 0; k < 3; ++k) keyButton(c, {140.0 + k * 105, 400, 90, 90}, pal::metalDark, false, roman[k]);
}

void safePhoto(Canvas& c, const R& r, const std::vector<int>& wheels) {
    c.rect(r, pal::white);  // the print's white border
    const double edge = std::max(2.0, r.w * 0.05);
    const R img = r.inset(edge);
    // the close-up's door from x 90 to 490, its top at y 92
    const double s = img.w / 400;
    c.save();
    c.clip(img);
    cairo_translate(c.cr(), img.x - 90 * s, img.y - 92 * s);
    cairo_scale(c.cr(), s, s);
    closeupWall(c);
    safeDoor(c, wheels, true, s);
    c.restore();
    c.poly({{img.x, img.y + img.h * 0.35}, {img.x + img.w * 0.35, img.y}, {img.x + img.w * 0.5, img.y},
            {img.x, img.y + img.h * 0.55}},
           withAlpha(pal::white, 0.16));  // the gloss
}

R safeBody(const R& r) { return {r.x + 4, r.y, r.w - 56, r.h}; }
R safeSwitchBoxBeside(const R& r) { return {r.right() - 40, r.y + 118, 34, 62}; }

// The switch box on the safe's cable: the socket of the lever handle, empty
// (lever 0) or with the handle at 1 (up) or 2 (down), the two marked beside it.
void safeSwitchBox(Canvas& c, const R& b, int lever) {
    const double u = b.w / 70;  // drawn for a box 70 wide
    if (lever == 0) {
        c.line(b.x - 22 * u, b.y + b.h * 0.77, b.x, b.y + b.h * 0.77, pal::black, std::max(2.0, 6 * u));
        c.rrect(b, 8 * u, pal::metalDark);
        c.rrect(b.inset(6 * u), 6 * u, pal::metal);
        textOrMark(c, "1", b.x + 16 * u, b.y + b.h * 0.16, 22 * u, pal::ink);
        textOrMark(c, "2", b.x + 16 * u, b.y + b.h * 0.84, 22 * u, pal::ink);
    }
    const double sx = b.x + b.w * 0.62, sy = b.cy();
    c.circle(sx, sy, 14 * u, pal::metalDark);
    c.circle(sx, sy, 9 * u, pal::black);
    if (lever == 0) return;
    const double gy = lever == 1 ? b.y + b.h * 0.17 : b.bottom() - b.h * 0.17;
    c.line(sx, sy, sx, gy, pal::metalDark, 10 * u);
    c.line(sx, sy, sx, gy, pal::metal, 6 * u);
    c.circle(sx, sy, 9 * u, pal::steel);
    c.circle(sx, gy, 13 * u, shade(pal::red, 0.5));
    c.circle(sx, gy, 11 * u, pal::red);
}

// The safe open, as the room and the close-up both show it: its door swung
// out to the left, seen edge-on, and nothing left inside.
void safeOpen(Canvas& c, const R& r) {
    const double u = r.w / 200;
    c.rrect(r, 12 * u, pal::metalDark);
    c.rrect(r.inset(12 * u), 6 * u, 0x2A2622);
    c.rect({r.x + 18 * u, r.cy(), r.w - 36 * u, 6 * u}, pal::steel);
    c.poly({{r.x, r.y}, {r.x - r.w * 0.28, r.y + 14 * u}, {r.x - r.w * 0.28, r.bottom() - 14 * u}, {r.x, r.bottom()}},
           pal::steel);
    c.line(r.x - r.w * 0.28, r.y + 14 * u, r.x - r.w * 0.28, r.bottom() - 14 * u, pal::metalDark, 3 * u);
}

// The bookcase as its close-up (place27) has it: three shelves, books at the
// left of the top one and a niche at its right, the gear socket at the left
// over the lower two, books at their right.
R bookcaseSocket(const R& r) {
    // The side comes from the width alone, so the socket stays square. A case of 200 by 300 gives
    // a side of 50, starting 22 from the left and 161 from the top, which centres it at 62% of the
    // height.
    const double side = r.w * 0.25;
    return {r.x + r.w * 0.11, r.y + r.h * 0.62 - side / 2, side, side};
}

R bookcaseNook(const R& r) {
    const double sh = (r.h - 20) / 3;
    const R in{r.x + 10, r.y + 10, r.w - 20, sh - 10};
    return {in.x + in.w * 0.54, in.y + in.h * 0.28, in.w * 0.36, in.h * 0.72};
}

void bookcase(Canvas& c, const R& r) {
    c.shadow(r, 4);
    c.rect(r, pal::woodDark);
    const int shelves = 3;
    const double sh = (r.h - 20) / shelves;
    const Rgb spines[] = {pal::red, pal::teal, pal::yellow, pal::blue, pal::green, pal::purple};
    auto books = [&](const R& in, double x0, int n, int first, double tall) {
        const double pitch = in.w * (n > 6 ? 0.054 : 0.061), w = pitch * 0.8;
        for (int i = 0; i < n; ++i) {
            const double h = in.h * tall * (0.94 + 0.06 * ((i * 5) % 3));
            R b{x0 + i * pitch, in.bottom() - h, w, h};
            c.rect(b, spines[(first + i) % 6]);
            c.rect({b.x + 2, b.y + 8, b.w - 4, 3}, withAlpha(pal::white, 0.5));
        }
    };
    for (int s = 0; s < shelves; ++s) {
        R in{r.x + 10, r.y + 10 + s * sh, r.w - 20, sh - 10};
        c.rect(in, 0x4A2F22);
        if (s == 0) {
            books(in, in.x + in.w * 0.04, 8, 0, 0.72);
            const R niche = bookcaseNook(r);
            c.rect(niche, 0x3A2418);
            c.rect({niche.x, niche.bottom() - 4, niche.w, 4}, pal::wood);
        } else {
            books(in, in.x + in.w * 0.54, s == 1 ? 6 : 4, s == 1 ? 3 : 1, s == 1 ? 0.72 : 0.5);
        }
    }
    gearSocket(c, bookcaseSocket(r));
}

void windowFrame(Canvas& c, const R& r) {
    // Grows r by 10 for the frame, so r itself is the glass.
    c.rect(r.inset(-10), pal::woodLight);
    c.gradient(r, 0x7EC3EA, 0xCDEBF7);
    c.ellipse({r.x + r.w * 0.1, r.y + r.h * 0.25, r.w * 0.35, r.h * 0.16}, withAlpha(pal::white, 0.9));
    c.rect({r.x, r.bottom() - r.h * 0.22, r.w, r.h * 0.22}, pal::leaf);
    // The bars go on after sky, cloud and grass, which they cross.
    c.rect({r.cx() - 4, r.y, 8, r.h}, pal::woodLight);
    c.rect({r.x, r.cy() - 4, r.w, 8}, pal::woodLight);
    c.rect({r.x - 16, r.bottom() + 8, r.w + 32, 12}, pal::woodDark);
}

void smallBox(Canvas& c, const R& r) {
    c.shadow(r, 6, 4, 5);
    // The lid takes the top 30% and the body the rest; smallBoxOpen uses the same line, so the
    // body does not jump when the box opens.
    c.rrect({r.x, r.y, r.w, r.h * 0.3}, 6, shade(pal::red, 0.75));
    c.rect({r.x, r.y + r.h * 0.3, r.w, r.h * 0.7}, pal::red);
    R plate{r.cx() - r.w * 0.28, r.y + r.h * 0.45, r.w * 0.56, r.h * 0.38};
    c.rrect(plate, 4, pal::metal);
    for (int i = 0; i < 3; ++i) c.circle(plate.x + plate.w * (0.2 + 0.3 * i), plate.cy(), plate.h * 0.18,
                                         i == 1 ? pal::metalDark : pal::steel);
}

void smallBoxOpen(Canvas& c, const R& r) {
    c.rect({r.x, r.y + r.h * 0.3, r.w, r.h * 0.7}, pal::red);
    c.rect({r.x + 6, r.y + r.h * 0.3, r.w - 12, r.h * 0.25}, 0x3A1A16);
    // The raised lid stands on the body's upper edge and reaches a quarter of the height above r,
    // narrowing by 8 at each side as it leans back.
    c.poly({{r.x, r.y + r.h * 0.3}, {r.right(), r.y + r.h * 0.3}, {r.right() - 8, r.y - r.h * 0.25},
            {r.x + 8, r.y - r.h * 0.25}},
           shade(pal::red, 0.75));
}

// As its close-up (place34) has it: the barrel's end shut until the code
// brings the muzzle out (cannonMuzzle), the four symbol keys on the carriage
// under their lamps.
void cannon(Canvas& c, const R& r) {
    double bx = r.x + r.w * 0.3, by = r.y + r.h * 0.45;
    c.poly({{bx, by + 18}, {bx - 6, by - 16}, {r.right() - 4, r.y + 2}, {r.right() + 4, r.y + 30}},
           pal::metalDark);
    c.line(r.right() - 4, r.y + 2, r.right() + 4, r.y + 30, shade(pal::metalDark, 0.8), 3);
    c.rrect({r.x, by, r.w * 0.8, r.h * 0.35}, 8, pal::wood);
    for (double x : {r.x + r.w * 0.18, r.x + r.w * 0.62}) {
        c.circle(x, r.bottom() - r.h * 0.12, r.h * 0.14, pal::woodDark);
        c.circle(x, r.bottom() - r.h * 0.12, r.h * 0.05, pal::brass);
    }
    const double kw = r.w * 0.8 / 4.6, x0 = r.x + r.w * 0.4 - 2 * kw - kw * 0.3;
    for (int i = 0; i < 4; ++i) {
        const R key{x0 + i * kw * 1.1, by + 9, kw, r.h * 0.22};
        c.circle(key.cx(), by + 4, 1.6, pal::black);  // its lamp
        c.rrect(key, 3, pal::tealDark);
        symbol(c, i, key.cx(), key.cy(), key.w * 0.26, pal::paper);  // moon, sun, star, cloud
    }
}

R cannonMuzzle(const R& r) { return {r.right() - 16, r.y, 32, 32}; }

void wallPanel(Canvas& c, const R& r) {
    c.rect(r.inset(-6), pal::wallDark);
    c.rect(r, pal::woodPale);
    c.rectLine(r.inset(10), shade(pal::woodPale, 0.8), 3);
    // The handle is on the right, matching the open panel, whose door swings out over the left
    // edge.
    c.rrect({r.right() - 26, r.cy() - 20, 10, 40}, 4, pal::brassDark);
    c.circle(r.x + 18, r.y + 18, 4, pal::brassDark);
}

void wallPanelOpen(Canvas& c, const R& r) {
    // The same border as the closed panel, so the two pictures line up; the open door adds 22% of
    // the width to the left of r.
    c.rect(r.inset(-6), pal::wallDark);
    c.rect(r, 0x3A2A22);
    c.rect({r.x + 8, r.bottom() - 40, r.w - 16, 10}, pal::woodDark);
    // small chest inside, and a pinned note
    R ch{r.x + r.w * 0.12, r.bottom() - r.h * 0.42, r.w * 0.45, r.h * 0.32};
    c.rect(ch, pal::wood);
    c.rect({ch.x, ch.y, ch.w, ch.h * 0.3}, pal::woodDark);
    c.rect({ch.cx() - 5, ch.y + ch.h * 0.2, 10, 12}, pal::brass);
    R nt{r.right() - r.w * 0.33, r.y + r.h * 0.14, r.w * 0.22, r.h * 0.3};
    c.rect(nt, pal::paper);
    c.circle(nt.cx(), nt.y + 6, 3, pal::red);
    // the panel door, swung to the left edge
    c.poly({{r.x, r.y}, {r.x - r.w * 0.22, r.y + 12}, {r.x - r.w * 0.22, r.bottom() - 12}, {r.x, r.bottom()}},
           pal::woodPale);
}

void basket(Canvas& c, const R& r) {
    c.poly({{r.x, r.y + r.h * 0.3}, {r.right(), r.y + r.h * 0.3}, {r.right() - r.w * 0.1, r.bottom()},
            {r.x + r.w * 0.1, r.bottom()}},
           pal::woodPale);
    for (int i = 1; i < 4; ++i)
        c.line(r.x + r.w * 0.05, r.y + r.h * (0.3 + 0.17 * i), r.right() - r.w * 0.05, r.y + r.h * (0.3 + 0.17 * i),
               shade(pal::woodPale, 0.75), 3);
    // Half a circle from pi to 2 pi is the upper half, as y grows downwards. The rim is drawn next
    // and covers the handle's ends.
    c.arc(r.cx(), r.y + r.h * 0.3, r.w * 0.35, M_PI, 2 * M_PI, pal::wood, 6);
    c.rect({r.x - 2, r.y + r.h * 0.26, r.w + 4, 8}, pal::wood);
}

void gearSocket(Canvas& c, const R& r) {
    // From 120 wide upwards the rims keep their full thickness. A socket 50 wide gets about 0.42
    // of it, so its outer rim is 3.3 units and not 8.
    const double u = std::min(1.0, r.w / 120);  // the rims thinner on a small one
    c.rrect(r, 10 * u, pal::metalDark);
    c.rrect(r.inset(8 * u), 6 * u, pal::steel);
    c.ring(r.cx(), r.cy(), r.w * 0.3, pal::metalDark, 6 * u);
    c.circle(r.cx(), r.cy(), r.w * 0.08, pal::brassDark);
}

void switchBox(Canvas& c, const R& r) {
    c.shadow(r, 8);
    c.rrect(r, 8, pal::metalDark);
    c.rrect(r.inset(10), 6, pal::metal);
    c.rect({r.cx() - 10, r.y + r.h * 0.2, 20, r.h * 0.6}, pal::black);
    // 2 is the safe's power: the cable leaves from that end, and says so
    // each end's word on the wall beside it, clear of the handle
    c.text("1", r.cx() + 40, r.y + r.h * 0.24, 24, pal::ink);
    say(c, "room.off", {r.right() + 10, r.y + r.h * 0.24 - 20, 620 - r.right(), 40}, 24, pal::ink, true, -1);
    c.text("2", r.cx() + 40, r.y + r.h * 0.76, 24, pal::ink);
    say(c, "room.on", {r.right() + 10, r.y + r.h * 0.76 - 20, 620 - r.right(), 40}, 24, pal::ink, true, -1);
    c.line(r.x, r.y + r.h * 0.76, r.x - 30, r.y + r.h * 0.76, pal::black, 6);
    c.circle(r.cx(), r.cy(), 14, pal::steel);
}

// ---------------------------------------------------------------- lock parts

void keyButton(Canvas& c, const R& r, Rgb face, bool pressed, const std::string& text) {
    // The depth of the front edge seen below the face. A pressed key shows 2 units of it, a raised
    // one 7.
    double d = pressed ? 2 : 7;
    c.rrect(r, 12, shade(face, 0.55));
    // The 7 - d added above is taken off the height, so the lower end stays put. The face is r.h -
    // 15 high in both states and only moves down by 5: in a key 60 high it spans 4 to 49 raised
    // and 9 to 54 pressed.
    R top{r.x + 4, r.y + 4 + (7 - d), r.w - 8, r.h - 8 - (7 - d)};
    c.rrect(top.moved(0, 0), 10, shade(face, 0.8));
    c.rrect({top.x, top.y, top.w, top.h - d}, 10, pressed ? shade(face, 1.35) : face);
    if (pressed) c.rrectLine(r.inset(-4), 14, withAlpha(pal::glow, 0.9), 5);
    if (!text.empty()) c.text(text, top.cx(), top.y + (top.h - d) / 2, r.h * 0.36, pal::white);
}

void keyMark(Canvas& c, KeyMark m, double x, double y, double s, Rgb on) {
    // dark on the light yellow, white on the others
    const double lum = 0.2126 * ((on >> 16) & 255) + 0.7152 * ((on >> 8) & 255) + 0.0722 * (on & 255);
    const Rgb col = lum > 150 ? pal::ink : pal::white;
    // s is the full size of the mark, and the shapes are built from the centre out by halves.
    const double h = s / 2;
    switch (m) {
        case KeyMark::Diamond: c.poly({{x, y - h}, {x + h * 0.8, y}, {x, y + h}, {x - h * 0.8, y}}, col); break;
        case KeyMark::Cross:
            c.line(x - h * 0.75, y - h * 0.75, x + h * 0.75, y + h * 0.75, col, s * 0.24);
            c.line(x - h * 0.75, y + h * 0.75, x + h * 0.75, y - h * 0.75, col, s * 0.24);
            break;
        case KeyMark::Ring: c.ring(x, y, h * 0.78, col, s * 0.22); break;
        case KeyMark::Heart:
            // Two discs for the lobes and a triangle for the point; the triangle starts above
            // their lowest parts, so no gap is left between them.
            c.circle(x - h * 0.42, y - h * 0.3, h * 0.46, col);
            c.circle(x + h * 0.42, y - h * 0.3, h * 0.46, col);
            c.poly({{x - h * 0.86, y - h * 0.12}, {x + h * 0.86, y - h * 0.12}, {x, y + h * 0.9}}, col);
            break;
    }
}

// k counts from 0 and indexes both the colours and the marks, so the cabinet's key 1 is entry 0.
void cabinetKey(Canvas& c, const R& r, int k, bool pressed) {
    const Rgb face = kKeyColor10[k];
    keyButton(c, r, face, pressed);
    const double d = pressed ? 2 : 7;  // keyButton's face: its top inset by 4 + (7 - d), its height less d
    // Repeats keyButton's sums to centre the mark on the face; a change to the insets or depths
    // there has to be made here too.
    const double top = r.y + 4 + (7 - d), faceH = r.h - 8 - (7 - d) - d;
    keyMark(c, kKeyMark10[k], r.cx(), top + faceH / 2, std::min(r.w, r.h) * 0.42, face);  // the same ink pressed or not
}

void stripes(Canvas& c, const R& r, int n, Rgb col) {
    double w = r.w * 0.12, gap = r.w * 0.1;
    // n bars have n - 1 gaps between them: two bars in a width of 100 take 12 + 10 + 12 = 34 and
    // start 17 left of the middle. With n at 0 nothing is drawn.
    double total = n * w + (n - 1) * gap;
    for (int i = 0; i < n; ++i) c.rrect({r.cx() - total / 2 + i * (w + gap), r.y + r.h * 0.25, w, r.h * 0.5}, 3, col);
}

// A word or number drawn where it is too small to read (a far view of a thing
// whose close-up shows it): its ink as a short bar, so the thing still looks
// written on without a text under the readable size.
void inkMark(Canvas& c, const std::string& text, double cx, double cy, double size, Rgb col) {
    const double w = std::max(size * 0.5, c.textWidth(text, size) * 0.9), h = std::max(1.5, size * 0.3);
    c.rrect({cx - w / 2, cy - h / 2, w, h}, h / 2, col);
}

// Text at `size` where that is readable, else its ink mark.
void textOrMark(Canvas& c, const std::string& text, double cx, double cy, double size, Rgb col) {
    if (size >= kReadableSize)
        c.text(text, cx, cy, size, col);
    else
        inkMark(c, text, cx, cy, size, col);
}

void wheelWindow(Canvas& c, const R& r, const std::string& text, Rgb face) {
    c.rrect(r, 8, pal::black);
    R in = r.inset(6);
    c.gradient(in, shade(face, 0.7), shade(face, 0.7));
    c.rect({in.x, in.y + in.h * 0.18, in.w, in.h * 0.64}, face);
    c.rect({in.x, in.y + in.h * 0.08, in.w, 3}, shade(face, 0.55));
    c.rect({in.x, in.bottom() - in.h * 0.08 - 3, in.w, 3}, shade(face, 0.55));
    textOrMark(c, text, in.cx(), in.cy(), in.h * 0.42, pal::ink);
}

void socket(Canvas& c, const R& r) {
    c.rrect(r, 12, pal::black);
    c.rrect(r.inset(5), 10, 0x3A3330);
    c.rrect(r.inset(12), 6, withAlpha(pal::black, 0.6));
}

void note(Canvas& c, const R& r, double tilt) {
    c.save();
    // Moves the origin to the middle of the note, so that it turns about its own centre; tilt is
    // in radians, clockwise on screen when positive. The shadow is drawn inside the turn and tilts
    // too. A tilted note's corners can pass r.
    cairo_translate(c.cr(), r.cx(), r.cy());
    cairo_rotate(c.cr(), tilt);
    R local{-r.w / 2, -r.h / 2, r.w, r.h};
    c.shadow(local, 2, 4, 5);
    c.rect(local, pal::paper);
    c.restore();
}

// dir counts quarter turns clockwise from up: 0 up, 1 right, 2 down, 3 left. For 1 the tip (0, -s)
// becomes (s, 0).
void arrow(Canvas& c, double x, double y, double s, int dir, Rgb col) {
    P pts = {{0, -s}, {s * 0.9, 0}, {s * 0.35, 0}, {s * 0.35, s}, {-s * 0.35, s}, {-s * 0.35, 0}, {-s * 0.9, 0}};
    P out;
    for (auto [px, py] : pts) {
        double a = dir * M_PI / 2;
        out.push_back({x + px * std::cos(a) - py * std::sin(a), y + px * std::sin(a) + py * std::cos(a)});
    }
    c.poly(out, col);
}

void turnArrow(Canvas& c, double x, double y, double rad, bool ccw, Rgb col) {
    // an arc over the top with a head at one end: the head on the left for
    // counter-clockwise (on screen), on the right for clockwise
    const double a0 = M_PI * 0.85, a1 = M_PI * 2.15;
    c.arc(x, y + rad * 0.3, rad, a0, a1, col, rad * 0.22);
    double end = ccw ? a0 : a1;
    // The arc's centre is 0.3 rad below y, and the head must use the same offset to sit on the
    // arc's end.
    double hx = x + std::cos(end) * rad, hy = y + rad * 0.3 + std::sin(end) * rad;
    // direction of travel at that end: decreasing angle for ccw, increasing for cw
    double tx = ccw ? std::sin(end) : -std::sin(end), ty = ccw ? -std::cos(end) : std::cos(end);
    double s = rad * 0.5;
    // The tip lies s ahead along the travel direction and the base 0.75 s to each side of the end:
    // with rad 40, 20 ahead and 30 across.
    c.poly({{hx + tx * s, hy + ty * s}, {hx - ty * s * 0.75, hy + tx * s * 0.75}, {hx + ty * s * 0.75, hy - tx * s * 0.75}},
           col);
}

void label(Canvas& c, const R& r, const std::string& s, Rgb bg, Rgb fg) {
    c.rrect(r, 6, bg);
    // The size follows the height alone and nothing is measured, so the caller has to give a box
    // wide enough for s.
    c.text(s, r.cx(), r.cy(), r.h * 0.55, fg);
}

// ---------------------------------------------------------------- items
//
// Each item is drawn with a dark outline and a light edge, so that it reads
// at item-box size (58 px) as well as in the dialog (300 px). All fit a
// square of side min(w, h) centred in r.

namespace {

// Draws `shapes` twice: grown by `edge` in the outline colour, then as they are.
template <class Shapes>
void outlined(Canvas& c, double edge, Rgb line, Rgb face, const Shapes& shapes) {
    // shapes takes an amount to grow by and a colour, and has to widen its own geometry by that
    // amount. The larger copy goes first, and what the second leaves uncovered is the outline.
    shapes(edge, line);
    shapes(0.0, face);
}

// Punches `hole` out of everything drawn by `body`, whatever lies beneath.
template <class Body, class Hole>
void withHole(Canvas& c, const Body& body, const Hole& hole) {
    // Clearing straight on the canvas would also erase the background. In a group it erases only
    // what body drew, and painting the group afterwards lets the background show through the hole.
    cairo_push_group(c.cr());
    body();
    // Keeps the CLEAR operator to hole alone. Saves and restores must balance inside the group,
    // since cairo saves its state when a group is pushed and restores it when it is popped.
    cairo_save(c.cr());
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    hole();
    cairo_restore(c.cr());
    cairo_pop_group_to_source(c.cr());
    cairo_paint(c.cr());
}

void pieceToken(Canvas& c, const R& r, Rgb col, int shape) {
    double s = std::min(r.w, r.h);
    R t{r.cx() - s * 0.45, r.cy() - s * 0.45, s * 0.9, s * 0.9};
    // the wooden token, with its lower edge for thickness
    c.rrect(t.moved(0, s * 0.05).inset(-s * 0.02), s * 0.2, pal::woodDark);
    c.rrect(t.inset(-s * 0.02), s * 0.2, pal::woodDark);
    c.rrect(t.moved(0, s * 0.04), s * 0.18, shade(pal::woodPale, 0.65));
    c.rrect(t, s * 0.18, pal::woodPale);
    c.rrect({t.x + s * 0.08, t.y + s * 0.05, t.w - s * 0.16, s * 0.05}, s * 0.03, withAlpha(pal::white, 0.45));
    double x = t.cx(), y = t.cy(), k = s * 0.3;
    // Draws the painted shape grown by g, as outlined asks. A shape number past 2 gives the star.
    auto draw = [&](double g, Rgb fill) {
        switch (shape) {
            case 0: c.circle(x, y, k + g, fill); break;
            case 1: {
                // Sharp corners have to move further than g for the border to look as thick along
                // the sides as round the circle.
                double gx = g * 1.7, gy = g * 1.2;
                c.poly({{x, y - k - gx}, {x + k * 1.05 + gx, y + k * 0.8 + gy}, {x - k * 1.05 - gx, y + k * 0.8 + gy}}, fill);
                break;
            }
            case 2: c.rect({x - k * 0.85 - g, y - k * 0.85 - g, k * 1.7 + 2 * g, k * 1.7 + 2 * g}, fill); break;
            default: symbol(c, 2, x, y + k * 0.08, k * 1.12 + g * 1.6, fill); break;
        }
    };
    outlined(c, s * 0.035, shade(col, 0.55), col, draw);
    // a glint on the painted shape
    c.circle(x - k * 0.35, y - k * 0.3, k * 0.14, withAlpha(pal::white, 0.55));
}

// A loose key cap: the cap, and the peg under it that fits a keypad's socket.
void keyCap(Canvas& c, const R& r, Rgb face, int stripeCount) {
    double s = std::min(r.w, r.h);
    double x = r.cx(), y = r.cy();
    // Drawn before the cap, which covers its upper end: the peg starts 0.12 s below the middle and
    // the cap reaches down to 0.2 s.
    R peg{x - s * 0.1, y + s * 0.12, s * 0.2, s * 0.3};
    c.rrect(peg.inset(-s * 0.025), s * 0.05, pal::metalDark);
    c.rrect(peg, s * 0.04, pal::metal);
    c.rect({peg.x, peg.y + peg.h * 0.35, peg.w, peg.h * 0.12}, pal::steel);
    R cap{x - s * 0.42, y - s * 0.38, s * 0.84, s * 0.58};
    c.rrect(cap.inset(-s * 0.03), s * 0.17, shade(face, 0.4));
    // keyButton's insets are fixed units and do not shrink with the item. At 58 the cap is about
    // 33.6 high and its face 18.6.
    keyButton(c, cap, face, false);
    // The area ends 0.08 s early, which lifts the stripes from the middle of the cap towards the
    // middle of its face.
    if (stripeCount > 0) stripes(c, {cap.x, cap.y, cap.w, cap.h - s * 0.08}, stripeCount, pal::white);
    c.rrect({cap.x + s * 0.1, cap.y + s * 0.07, cap.w * 0.35, s * 0.05}, s * 0.03, withAlpha(pal::white, 0.5));
}

// The cabinet's key 1, loose: its colour and its mark, as on the keypad.
void cabinetCap(Canvas& c, const R& r) {
    keyCap(c, r, kKeyColor10[0], 0);
    double s = std::min(r.w, r.h);
    // Lifted by 0.1 s because the cap itself is centred 0.09 s above the middle, making room for
    // the peg.
    keyMark(c, kKeyMark10[0], r.cx(), r.cy() - s * 0.1, s * 0.26, kKeyColor10[0]);
}

// Decides both the outline of the key's handle and its hole: Square gets a square hole, the others
// a round one, smaller in Clover.
enum class Bow { Round, Square, Clover };

struct KeyLook {
    // The fill and the outline colour, in the order in which item() lists them.
    Rgb face, line;
    double length;  // along the key, in units of s
    double bow;     // bow radius, in units of s
    double shaft;   // shaft thickness, in units of s
    Bow shape;
    int teeth;
};

// A key lying along the rising diagonal: the bow bottom-left, the bit top-right.
void keyItem(Canvas& c, const R& r, const KeyLook& k) {
    // The key is laid out flat along x, bow at the left, bit at the right and hanging down, with
    // the origin halfway along it. The rotation further down lifts the right end to the corner.
    double s = std::min(r.w, r.h);
    double L = k.length * s, br = k.bow * s, t = k.shaft * s;
    double x0 = -L / 2, bx = x0 + br;  // the bow's centre
    double bitW = L * 0.22, bitH = t * 2.2;
    // Centre the key's outline in r and shrink it to fit: the bit sticks out
    // to one side of the diagonal.
    const double e = s * 0.035, q = std::sqrt(0.5);
    // Where a point of the flat key lands after the turn by -45 degrees. This has to match the
    // cairo_rotate below, or the key would be centred by the wrong bounds.
    auto scrX = [&](double px, double py) { return (px + py) * q; };
    auto scrY = [&](double px, double py) { return (py - px) * q; };
    // The bounds start from the bow's circle and are then widened by the corners at the far end,
    // the bit's among them.
    double lo[2] = {scrX(bx, 0) - br - e, scrY(bx, 0) - br - e}, hi[2] = {scrX(bx, 0) + br + e, scrY(bx, 0) + br + e};
    for (auto [px, py] : P{{L / 2, -t / 2}, {L / 2, t / 2 + bitH}, {L / 2 - bitW, t / 2 + bitH}}) {
        lo[0] = std::min(lo[0], scrX(px, py) - e), hi[0] = std::max(hi[0], scrX(px, py) + e);
        lo[1] = std::min(lo[1], scrY(px, py) - e), hi[1] = std::max(hi[1], scrY(px, py) + e);
    }
    // Only shrinks, leaving 4% of the square free. The door key at s = 100 measures about 119 by
    // 103 with its outline, so it is scaled by 96 / 119, about 0.81.
    double fit = std::min(1.0, s * 0.96 / std::max(hi[0] - lo[0], hi[1] - lo[1]));
    cairo_t* cr = c.cr();
    c.save();
    // cairo applies these to a point in reverse order: it is turned first, then the middle of its
    // bounds goes to the origin, then it is scaled and moved to the centre of r. Another order
    // would put the key off centre.
    cairo_translate(cr, r.cx(), r.cy());
    cairo_scale(cr, fit, fit);
    cairo_translate(cr, -(lo[0] + hi[0]) / 2, -(lo[1] + hi[1]) / 2);
    cairo_rotate(cr, -M_PI / 4);
    auto shapes = [&](double g, Rgb col) {
        switch (k.shape) {
            case Bow::Round: c.circle(bx, 0, br + g, col); break;
            case Bow::Square: c.rrect({bx - br - g, -br - g, 2 * (br + g), 2 * (br + g)}, br * 0.35 + g, col); break;
            case Bow::Clover:
                for (int i = 0; i < 3; ++i) {
                    // Lobes at 60, 180 and 300 degrees: one points away from the shaft and the
                    // other two lie to its sides.
                    double a = M_PI + (i - 1) * 2 * M_PI / 3;
                    c.circle(bx + std::cos(a) * br * 0.55, std::sin(a) * br * 0.55, br * 0.58 + g, col);
                }
                c.circle(bx, 0, br * 0.6 + g, col);
                break;
        }
        // The shaft starts inside the bow, at 0.7 of its radius, so no gap shows between them.
        double sx = bx + br * 0.7, ex = L / 2;
        c.rrect({sx - g, -t / 2 - g, ex - sx + 2 * g, t + 2 * g}, t * 0.3 + g, col);
        // the bit: a plate under the shaft's end with `teeth` prongs
        R bit{ex - bitW, t / 2 - g, bitW + g, bitH * 0.45 + 2 * g};
        c.rect(bit, col);
        for (int i = 0; i < k.teeth; ++i) {
            // Prongs and the gaps between them are equally wide, so n teeth divide the bit by 2n -
            // 1: two teeth are a third each with a third between.
            double w = bitW / (2 * k.teeth - 1);
            c.rect({ex - bitW + 2 * i * w - g, t / 2, w + 2 * g, bitH + g}, col);
        }
        // a collar where the shaft leaves the bow
        c.rrect({sx - g, -t * 0.9 - g, t * 0.9 + 2 * g, t * 1.8 + 2 * g}, t * 0.3, col);
    };
    withHole(
        c, [&] { outlined(c, s * 0.035, k.line, k.face, shapes); },
        [&] {
            double hr = k.shape == Bow::Clover ? br * 0.28 : br * 0.42;
            if (k.shape == Bow::Square) {
                // A bare path is enough here, since under CLEAR the fill removes colour and the
                // current source does not matter.
                cairo_rectangle(cr, bx - hr, -hr, 2 * hr, 2 * hr);
            } else {
                cairo_new_sub_path(cr);
                cairo_arc(cr, bx, 0, hr, 0, 2 * M_PI);
            }
            cairo_fill(cr);
        });
    // light along the top of the shaft
    c.rect({bx + br * 0.8, -t * 0.32, L / 2 - bx - br * 1.2 - L * 0.05, t * 0.2}, withAlpha(pal::white, 0.45));
    c.restore();
}

void gearItem(Canvas& c, double x, double y, double s) {
    auto teeth = [&](double g, Rgb col) {
        P pts;
        const int n = 10;
        for (int i = 0; i < n * 4; ++i) {
            // Four points to a tooth, 9 degrees apart: two on the outer radius, then two on the
            // inner one, which gives flat tops and flat gaps. Adding g to both radii grows the
            // gear for its outline.
            double a = 2 * M_PI * (i + 0.5) / (n * 4);
            double rr = ((i % 4) < 2 ? s * 0.45 : s * 0.35) + g;
            pts.push_back({x + std::cos(a) * rr, y + std::sin(a) * rr});
        }
        c.poly(pts, col);
    };
    // The hole, 0.08 s in radius, goes through a hub of 0.13 s and leaves a dark ring. Whatever
    // was drawn before the gear, such as a socket's axle, shows through it.
    withHole(
        c,
        [&] {
            outlined(c, s * 0.03, shade(pal::brassDark, 0.6), pal::brass, teeth);
            c.ring(x, y, s * 0.27, pal::brassDark, s * 0.04);
            for (int i = 0; i < 4; ++i) {
                double a = M_PI / 4 + i * M_PI / 2;
                c.circle(x + std::cos(a) * s * 0.19, y + std::sin(a) * s * 0.19, s * 0.045, pal::brassDark);
            }
            c.circle(x, y, s * 0.13, shade(pal::brassDark, 0.6));
        },
        [&] {
            cairo_new_sub_path(c.cr());
            cairo_arc(c.cr(), x, y, s * 0.08, 0, 2 * M_PI);
            cairo_fill(c.cr());
        });
    c.arc(x, y, s * 0.31, M_PI * 1.1, M_PI * 1.45, withAlpha(pal::white, 0.5), s * 0.03);
}

void batteryItem(Canvas& c, double x, double y, double s) {
    R b{x - s * 0.2, y - s * 0.34, s * 0.4, s * 0.76};
    R tip{x - s * 0.08, b.y - s * 0.08, s * 0.16, s * 0.1};
    c.rrect(tip.inset(-s * 0.03), s * 0.04, pal::black);
    c.rrect(tip, s * 0.03, pal::metal);
    c.rrect(b.inset(-s * 0.03), s * 0.09, pal::black);
    c.rrect(b, s * 0.07, 0x2E2B29);
    c.rrect({b.x, b.y, b.w, b.h * 0.42}, s * 0.07, pal::green);
    c.rect({b.x, b.y + b.h * 0.3, b.w, b.h * 0.12}, pal::green);
    c.rect({b.x, b.y + b.h * 0.42, b.w, s * 0.02}, shade(pal::green, 0.6));
    // its plus sign, drawn (at a far view's size it is no text to read)
    const double py = b.y + b.h * 0.2, ps = s * 0.08;
    c.line(x - ps, py, x + ps, py, pal::white, s * 0.04);
    c.line(x, py - ps, x, py + ps, pal::white, s * 0.04);
    // a lightning bolt on the dark half
    double by = b.y + b.h * 0.7, k = s * 0.11;
    c.poly({{x + k * 0.3, by - k * 1.2}, {x - k * 0.6, by + k * 0.15}, {x - k * 0.05, by + k * 0.15}, {x - k * 0.3, by + k * 1.2},
            {x + k * 0.6, by - k * 0.15}, {x + k * 0.05, by - k * 0.15}},
           pal::yellow);
    c.rect({b.x + s * 0.05, b.y + s * 0.05, s * 0.05, b.h - s * 0.1}, withAlpha(pal::white, 0.3));
}

void cannonballItem(Canvas& c, double x, double y, double s) {
    double rad = s * 0.38;
    // The shadow on the ground comes first, so that the ball hides all but its lower edge.
    c.ellipse({x - rad * 0.9, y + rad * 0.75, rad * 1.8, rad * 0.4}, withAlpha(pal::black, 0.25));
    c.circle(x, y, rad + s * 0.03, pal::black);
    cairo_t* cr = c.cr();
    // The small inner circle lies up and to the left of the ball's centre, so the light grey
    // gathers there and darkens towards the rim, which makes the disc look round.
    cairo_pattern_t* g = cairo_pattern_create_radial(x - rad * 0.35, y - rad * 0.4, rad * 0.05, x, y, rad);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.56, 0.58);
    cairo_pattern_add_color_stop_rgb(g, 0.45, 0.2, 0.21, 0.23);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.07, 0.07, 0.08);
    // Drops any path left over from earlier calls, which cairo_fill would otherwise fill as well.
    cairo_new_path(cr);
    cairo_arc(cr, x, y, rad, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context keeps its own reference to the pattern while it is the source, so this gives up
    // only the one held here.
    cairo_pattern_destroy(g);
    // the seam of the mould
    c.arc(x, y, rad * 0.92, M_PI * 0.15, M_PI * 0.85, withAlpha(pal::white, 0.12), s * 0.02);
}

void leverItem(Canvas& c, double x, double y, double s) {
    c.save();
    cairo_translate(c.cr(), x, y);
    // The lever is laid out upright, and this turn of 45 degrees clockwise puts the ball at the
    // upper right and the square end at the lower left.
    cairo_rotate(c.cr(), M_PI / 4);
    auto rod = [&](double g, Rgb col) {
        c.rrect({-s * 0.07 - g, -s * 0.3 - g, s * 0.14 + 2 * g, s * 0.64 + 2 * g}, s * 0.05, col);
        c.rect({-s * 0.12 - g, s * 0.26 - g, s * 0.24 + 2 * g, s * 0.16 + 2 * g}, col);  // the square end
    };
    outlined(c, s * 0.03, pal::metalDark, pal::metal, rod);
    c.rect({-s * 0.12, s * 0.31, s * 0.24, s * 0.035}, pal::metalDark);
    c.rect({-s * 0.03, -s * 0.26, s * 0.035, s * 0.5}, withAlpha(pal::white, 0.5));
    // the red ball grip
    c.circle(0, -s * 0.3, s * 0.2, shade(pal::red, 0.5));
    c.circle(0, -s * 0.3, s * 0.17, pal::red);
    // The offset is taken in the turned axes: (-0.06, -0.06) from the ball's centre comes out
    // straight above it on screen.
    c.circle(-s * 0.06, -s * 0.36, s * 0.05, withAlpha(pal::white, 0.6));
    c.restore();
}

}  // namespace

// The numbers are those of kItemNames, and one outside 0 to 11 gives the door key. Helpers that
// take x, y and s draw about the centre of r within its shorter side, so r need not be square.
void item(Canvas& c, int no, const R& r) {
    double s = std::min(r.w, r.h);
    double x = r.cx(), y = r.cy();
    switch (no) {
        case 0: pieceToken(c, r, pal::red, 0); break;
        case 1: pieceToken(c, r, pal::blue, 1); break;
        case 2: pieceToken(c, r, pal::green, 2); break;
        case 3: pieceToken(c, r, pal::yellow, 3); break;
        case 4: keyCap(c, r, pal::tealLight, 2); break;  // fits key 2 of the red box's keypad
        case 5: cabinetCap(c, r); break;                 // fits key 1 of the cabinet's keypad
        case 6: gearItem(c, x, y, s); break;
        case 7: batteryItem(c, x, y, s); break;
        // The braces follow KeyLook's order: fill, outline, length, bow, shaft, shape, teeth.
        // Lengths are set before keyItem shrinks the key to fit, so a length above 1 is allowed.
        case 8: keyItem(c, r, {0xC4CBD1, pal::metalDark, 0.86, 0.15, 0.085, Bow::Round, 2}); break;
        case 9: cannonballItem(c, x, y, s); break;
        case 10: keyItem(c, r, {pal::brass, shade(pal::brassDark, 0.7), 1.05, 0.17, 0.095, Bow::Square, 2}); break;
        case 11: leverItem(c, x, y, s); break;
        default: keyItem(c, r, {0xF0C64A, shade(pal::brassDark, 0.6), 1.22, 0.22, 0.1, Bow::Clover, 3}); break;  // 12
    }
}

}  // namespace content
