// The north wall (place 1, the exit door) and the views entered from it: the
// door itself (0), the side table (5), the hole and its cupboards (7, 9), the
// cabinet with its keypad, knob and inside (10, 11, 38), the wall hatch and
// what lies deep in it (39, 40).
#include <cmath>
#include <string>

#include "answers.h"
#include "describe.h"
#include "room.h"
#include "things.h"

namespace content {

namespace walls {
namespace {

// Builds place 1. The names header numbers overlays by their position in the place, so the overlay
// calls below run from hatchOpen at 0 through boardLit at 4 to keyInCabinet at 10. Inserting or
// moving one shifts the index of those after it, and scripts built on the old header would then
// address the wrong overlay.
void wallNorth(Builder& b) {
    using namespace north;
    // The three numbers are where the move buttons lead: left to place 4, no centre move (-1),
    // right to place 2.
    Place& p = b.place(1, "north wall: the exit door", 4, -1, 2, [](Canvas& c) { roomWall(c, 1); });
    tap(p, "p1_door", door, [](Canvas& c) { content::door(c, door, true); });
    tap(p, "p1_table", table, [](Canvas& c) { sideTable(c, table); });
    tap(p, "p1_cabinet", cabinet, [](Canvas& c) { content::cabinet(c, cabinet); });
    tap(p, "p1_hatch", hatch, [](Canvas& c) { content::hatch(c, hatch); });
    // The tap area is 10 px smaller on each side than the picture, which is still drawn over the
    // full hole rectangle.
    Tap& t4 = tap(p, "p1_hole", hole.inset(10), [](Canvas& c) { crackedHole(c, hole); });
    // overlays: hatch open with the battery, hatch empty, the hole, the key in
    // it, the cabinet board lit, the cabinet with its knob, the door open
    const R hatchOv{hatch.x, hatch.y, hatch.w, hatch.h + 18};
    // Both hatch states share a rectangle 18 px taller than the hatch itself. The last argument of
    // hatchOpen is the item shown inside: 7 is the battery, -1 leaves it empty.
    sprite(p, overlay(p, "hatchOpen", hatchOv), [](Canvas& c) { hatchOpen(c, hatch, 7); });
    sprite(p, overlay(p, "hatchEmpty", hatchOv), [](Canvas& c) { hatchOpen(c, hatch, -1); });
    // Ties the tap's cracked-hole picture to this overlay, so the hole belongs to a state that can
    // be shown or hidden instead of to the plain wall. The sprite that follows therefore gets an
    // empty drawing of its own.
    t4.drawIn = overlay(p, "hole", hole);
    sprite(p, t4.drawIn, {});
    sprite(p, overlay(p, "key", {465, 100, 90, 70}, 2), [](Canvas& c) { item(c, 10, {470, 100, 80, 70}); });
    // The cabinet's upper part, in wall pixels: from {440, 230, 120, 320} this gives x 458, y 250,
    // width 84, height 134.4, so it ends at y 384.4. The lower doors are measured from that edge.
    const R upper{cabinet.x + 18, cabinet.y + 20, cabinet.w - 36, cabinet.h * 0.42};
    // The board powered, as the close-up shows it: the keypad complete and a
    // glowing rim round the panels, which stay dark until pressed there.
    auto lit = [upper](Canvas& c) {
        // With a width of 84, a cell is (84 - 16) / 4 = 17 px, which leaves keys 11 px wide with 6
        // px between them, the first at x 466. The colours come from kKeyColor10, so wall and
        // close-up agree.
        const double cellW = (upper.w - 16) / 4;
        for (int k = 0; k < 4; ++k) c.rect({upper.x + 8 + k * cellW, upper.y + 10, cellW - 6, 12}, kKeyColor10[k]);
        // Room for three rows of 22 px plus a 4 px margin, for the three rows of panels in the
        // close-up.
        c.rrectLine({upper.x + 3, upper.y + 29, upper.w - 6, 3 * 22 + 4}, 4, pal::glow, 3);
    };
    sprite(p, overlay(p, "boardLit", upper), lit);
    // The lower doors, which the keypad's code opens: swung out to the sides,
    // the inside as its close-up (place38) has it: a shelf across, the back
    // panel at the upper right.
    const R lower{cabinet.x + 18, upper.bottom() + 16, cabinet.w - 36, cabinet.bottom() - upper.bottom() - 34};
    // The inside runs from y 400.4 to 532. The shelf lies at 52 % of its height, about y 468.8,
    // and the back panel spans 16 % to 52 %, so it ends exactly on the shelf. Both this and the
    // back rectangle further down use the same fractions; change them together or the opened panel
    // will miss the closed one.
    auto open = [lower](Canvas& c) {
        c.rect(lower, 0x1E3A3D);
        c.rect({lower.x, lower.y + lower.h * 0.52, lower.w, 4}, pal::teal);
        const R back{lower.x + lower.w * 0.52, lower.y + lower.h * 0.16, lower.w * 0.38, lower.h * 0.36};
        c.rect(back, pal::teal);
        c.rectLine(back.inset(2), pal::tealLight, 1.5);
        for (double x0 : {lower.x, lower.right()}) {  // the doors, seen edge-on
            // The same body draws both doors: from the inside's left edge at 458 out to 442, and
            // from its right edge at 542 out to 558. The outer edge is 6 px longer at top and
            // bottom, which makes the door seem to swing towards the viewer.
            const double x1 = x0 == lower.x ? cabinet.x + 2 : cabinet.right() - 2;
            c.poly({{x0, lower.y - 4}, {x1, lower.y - 10}, {x1, lower.bottom() + 10}, {x0, lower.bottom() + 4}},
                   shade(pal::teal, 0.9));
            c.line(x0, lower.y - 4, x0, lower.bottom() + 4, pal::tealDark, 2);
        }
    };
    // The knob out: on the inside's back, below the shelf, where it turns the back panel open.
    sprite(p, overlay(p, "knobOut", cabinet, 2), [lit, open, lower](Canvas& c) {
        // This sprite covers the whole cabinet, so it starts from a fresh closed cabinet and then
        // paints the open lower part and the lit board over it. Drawn in another order, the closed
        // cabinet would hide both.
        content::cabinet(c, cabinet);
        open(c);
        lit(c);
        // At 76 % of the height the centre is near y 500, so the 16 px knob clears the shelf above
        // and the bottom edge at 532.
        const double y = lower.y + lower.h * 0.76;
        c.circle(lower.cx(), y, 16, pal::brassDark);
        c.circle(lower.cx(), y, 11, pal::brass);
        c.rect({lower.cx() - 2, y - 11, 4, 9}, pal::black);
    });
    sprite(p, overlay(p, "doorOpen", door), [](Canvas& c) { doorOpen(c, door); });
    // Reuses the open-doors drawing alone. It paints nothing above y 390.4, while the board ends
    // at 384.4, so the board's own picture is left untouched.
    sprite(p, overlay(p, "cabinetOpen", cabinet), open);
    // the gear on the shelf, until it is taken
    const R gear{lower.x + 6, lower.y + lower.h * 0.52 - 34, 34, 34};
    // The gear's rectangle ends at the shelf's top edge, so it appears to stand there, and its
    // right side at x 498 stays clear of the back panel, which starts near 501.7.
    sprite(p, overlay(p, "gearInCabinet", gear, 2), [gear](Canvas& c) { item(c, 6, gear); });
    // the knob turned: the back panel open, the small key behind it until taken
    const R back{lower.x + lower.w * 0.52, lower.y + lower.h * 0.16, lower.w * 0.38, lower.h * 0.36};
    // Covers the closed panel with a dark opening and leaves a 4 px strip at the right, the panel
    // seen edge-on. Its layer 3 lies below the key's layer 4, since both use the same rectangle
    // and the key has to show in front.
    sprite(p, overlay(p, "backOpen", back, 3), [back](Canvas& c) {
        c.rect(back, 0x10262A);
        c.rect({back.right() - 4, back.y, 4, back.h}, pal::teal);
    });
    sprite(p, overlay(p, "keyInCabinet", back, 4), [back](Canvas& c) { item(c, 8, back.inset(2, 6)); });
    p.fields["clearCanvas"] = "ClearCanvas";
}

}  // namespace
}  // namespace walls

// ---------------------------------------------------------------- close-ups

namespace {

// The centre move leads back to the north wall. With one tap and no overlays, the names header
// gives this place just p0::tap::door, equal to 0.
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
    b.place(5, "the side table: a photo of the safe", -1, 1, -1, [](Canvas& c) {
        closeupWall(c);
        c.rect({30, 470, 580, 36}, pal::woodDark);
        c.rect({50, 506, 540, 130}, pal::wood);
        c.rect({70, 526, 500, 90}, shade(pal::wood, 0.85));
        c.circle(320, 571, 11, pal::brass);  // the drawer's knob, as the room shows it
        c.circle(320, 571, 5, pal::brassDark);
        // the vase
        c.poly({{120, 470}, {104, 380}, {136, 320}, {184, 320}, {216, 380}, {200, 470}}, pal::teal);
        c.line(160, 320, 150, 170, pal::leaf, 8);
        c.circle(150, 160, 30, pal::red);
        c.circle(150, 160, 12, pal::yellow);
        // a photograph of the safe's door in a frame: its wheels read 5 2 7
        const R fr{286, 140, 290, 330};
        c.shadow(fr, 4);
        c.rect(fr, pal::brass);
        c.rect(fr.inset(8), pal::brassDark);
        safePhoto(c, fr.inset(14), kAns25);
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
        // The two brackets sit 14 px in from the shelf's ends: the left one starts at x 244 and
        // the right one, 10 px wide, ends at 396. The shelf itself starts 8 px above the key
        // rectangle's bottom, so the key seems to rest on it.
        for (double x : {shelf.x + 14, shelf.right() - 24})
            c.poly({{x, shelf.bottom()}, {x + 10, shelf.bottom()}, {x + 10, shelf.bottom() + 26}}, pal::woodDark);
    });
    // The knobs face the middle, on the right of cupboard 0 and on the left of cupboard 1. Symbol
    // and colour are repeated in the close-up of place 9, which is how a player knows which
    // cupboard is open.
    auto cupboard = [](Canvas& c, R r, int sym) {
        c.rect(r, pal::woodDark);
        c.rect(r.inset(10), pal::woodLight);
        c.circle(sym == 0 ? r.right() - 26 : r.x + 26, r.cy(), 8, pal::brass);
        symbol(c, sym, r.cx(), r.cy(), 34, sym == 0 ? pal::paper : pal::orange);
    };
    // Item 10 is also what the wall's "key" overlay draws in the hole, so the two views must keep
    // the same item number.
    pickUp(p, "p7_key", 10, keyR);
    tap(p, "p7_left", left, [=](Canvas& c) { cupboard(c, left, 0); });
    tap(p, "p7_right", right, [=](Canvas& c) { cupboard(c, right, 1); });
    p.fields["dlgShowText"] = "ClearCanvas";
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
    int ov = overlay(p, "casketOpen", open);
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
            say(c, "room.whoWatches", {card.x + 14, card.bottom() - 72, card.w - 28, 50}, 22, pal::inkSoft);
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
            say(c, "room.threeLetters", {card.x + 14, card.bottom() - 46, card.w - 28, 40}, 22, pal::inkSoft);
        }
    };
    sprite(p, ov, [inside](Canvas& c) { inside(c, false); });
    sprite(p, ov, [inside](Canvas& c) { inside(c, true); });
}

void cabinetLock(Builder& b) {
    auto key = [](int k) { return R{120.0 + k * 110, 130, 80, 80}; };
    auto panel = [](int q) { return R{120.0 + (q % kPanelColumns10) * 105, 370.0 + (q / kPanelColumns10) * 95, 90, 80}; };
    const R battery{250, 250, 140, 90}, board{100, 236, 440, 420};
    Place& p = b.place(10, "the cabinet: keypad and panel board", -1, 1, -1, [&](Canvas& c) {
        c.fill(pal::teal);
        c.rect({60, 90, 520, 130}, pal::tealDark);
        c.rect({100, 356, 440, 300}, pal::tealDark);
    });
    tap(p, "p10_key1", key(0), [key](Canvas& c) { socket(c, key(0)); });
    for (int k = 1; k < 4; ++k)
        tap(p, "p10_key" + str(k + 1), key(k), [key, k](Canvas& c) { cabinetKey(c, key(k), k, false); });
    tap(p, "p10_battery", battery, [battery](Canvas& c) {
        c.rrect(battery, 10, pal::black);
        c.rrect(battery.inset(8), 6, 0x33302E);
        c.text("+  -", battery.cx(), battery.cy(), 22, pal::steel);
    });
    for (int q = 0; q < kPanelColumns10 * kPanelRows10; ++q)
        tap(p, "p10_panel" + str(q + 1), panel(q), [panel, q](Canvas& c) {
            c.rrect(panel(q), 8, shade(pal::tealDark, 0.7));
            c.rrect(panel(q).inset(6), 6, shade(pal::teal, 0.8));
        });
    // overlay 0: the red cap fitted; 1..4 keys pressed; 5: battery in and the
    // board lit; 6..17 panels 1..12 lit
    sprite(p, overlay(p, "capFitted", key(0), 2), [key](Canvas& c) { cabinetKey(c, key(0), 0, false); });
    for (int k = 0; k < 4; ++k)
        sprite(p, overlay(p, "key" + str(k + 1) + "Down", key(k).inset(-9), 3), [key, k](Canvas& c) { cabinetKey(c, key(k), k, true); });
    // the powered board keeps the red cap in its socket: overlay 0 is hidden from then on
    sprite(p, overlay(p, "boardLit", {60, 90, 520, 570}), [battery, board, key](Canvas& c) {
        cabinetKey(c, key(0), 0, false);
        c.rrectLine({board.x + 4, 360, board.w - 8, 292}, 10, pal::glow, 6);
        c.rrect(battery.inset(8), 6, 0x33302E);
        item(c, 7, {battery.x + 10, battery.y - 20, battery.w - 20, battery.h + 40});
    });
    for (int q = 0; q < kPanelColumns10 * kPanelRows10; ++q)
        sprite(p, overlay(p, "panel" + str(q + 1) + "Lit", panel(q), 2), [panel, q](Canvas& c) {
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
        // Twelve marks, 30 degrees apart, between radius 112 and 124, inside the plate's radius of
        // 130. They belong to the background and stay still while the knob overlay turns.
        for (int i = 0; i < 12; ++i) {
            double a = i * M_PI / 6;
            c.line(knob.cx() + std::cos(a) * 112, knob.cy() + std::sin(a) * 112, knob.cx() + std::cos(a) * 124,
                   knob.cy() + std::sin(a) * 124, pal::tealLight, 4);
        }
    });
    // Builds the drawing for either side in either state. The lit state differs in colour alone,
    // so its overlay fits exactly over the plain button.
    auto side = [](R s, bool ccw, bool lit) {
        return [s, ccw, lit](Canvas& c) {
            c.rrect(s, 14, lit ? pal::glow : shade(pal::tealDark, 0.9));
            turnArrow(c, s.cx(), s.cy(), 36, ccw, lit ? pal::orange : pal::tealLight);
        };
    };
    tap(p, "p11_left", l, side(l, true, false));
    tap(p, "p11_right", r, side(r, false, false));
    sprite(p, overlay(p, "leftLit", l), side(l, true, true));
    sprite(p, overlay(p, "rightLit", r), side(r, false, true));
    sprite(p, overlay(p, "knob", knob, 2), [knob](Canvas& c) {
        // drawn about the overlay's centre, the point it turns about
        const double x = knob.cx(), y = knob.cy();
        // Twenty-four bumps, 15 degrees apart. Their outer reach is 90 + 9 = 99 px, just inside
        // the overlay's half width of 100; larger ones would run past its edge.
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

// The close-up of what wallNorth draws small behind the lower doors. Item 6 is the gear and item 8
// the small key in both views.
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
    // The strip left at the right, 24 px wide, starts at x 516. The key ends at 500, so it lies
    // fully in the opening, on a layer above it.
    sprite(p, overlay(p, "backOpen", back), [back](Canvas& c) {
        c.rect(back, 0x10262A);
        c.rect({back.right() - 24, back.y, 24, back.h}, pal::teal);
    });
    int keyOv = overlay(p, "key", key, 2);
    // An empty sprite again: the key's picture comes from its tap through drawIn, as with the hole
    // on the wall.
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
        // its back, as the room sees it: the scratched arrows, behind the
        // battery until it is taken (deeper in, place 40 has them large)
        const R back{hole.x + 16, hole.y + 16, hole.w - 32, hole.h - 56};
        c.rect(back, 0x3A3533);
        scratchedArrows(c, back.inset(6));
    });
    overlay(p, "battery", {260, 330, 120, 120}, 2);
    sprite(p, 0, [](Canvas& c) { item(c, 7, {260, 330, 120, 120}); });
}

void hatchInside(Builder& b) {
    b.place(40, "deep in the hatch: scratched arrows", -1, 1, -1, [](Canvas& c) {
        c.fill(0x2A2626);
        c.rect({40, 80, 560, 560}, 0x3A3533);
        say(c, "room.turnKnob", {60, 110, 520, 60}, 30, pal::metal);
        for (size_t i = 0; i < kAns11.size(); ++i) {
            double x = 110 + (i % 5) * 105, y = 260 + (i / 5) * 130;
            turnArrow(c, x, y, 34, kAns11[i] == 1, pal::metal);
            c.text(str(static_cast<int>(i) + 1), x, y + 2, 22, pal::steel);
        }
    });
}

}  // namespace

// The wall comes first, then its close-ups. Place numbers are passed explicitly in each function,
// so they do not follow from the call order. wallNorth needs the walls:: prefix because it lives
// in that namespace, where the furniture rectangles are.
void northViews(Builder& b) {
    walls::wallNorth(b);
    exitDoor(b);
    tableCloseup(b);
    holeCloseup(b);
    cupboardCloseup(b);
    cabinetLock(b);
    knobLock(b);
    cabinetInside(b);
    hatchCloseup(b);
    hatchInside(b);
}

}  // namespace content
