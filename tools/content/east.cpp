// The east wall (place 2, the desk and the chest) and the views entered from
// it: the desk (12) with its drawers (13), painting (14, 6) and slot board
// (16, and 17, 18 under it); the chest from the front (19), its side (20),
// digit lock (21) and compartment (22), the envelope (23) and the tray (24).
#include <algorithm>
#include <string>

#include "answers.h"
#include "describe.h"
#include "room.h"
#include "things.h"

namespace content {

namespace {

// The tray on the chest's lid, seen from the front and a little above: a
// rim, the dark well inside it, its front face and feet. (Flat, it passed
// for the lid's handle.)
void tray(Canvas& c, const R& r) {
    const double u = r.h / 54;  // drawn for a tray 54 high
    c.rect({r.x + 10 * u, r.bottom() - 6 * u, 14 * u, 6 * u}, pal::brassDark);
    c.rect({r.right() - 24 * u, r.bottom() - 6 * u, 14 * u, 6 * u}, pal::brassDark);
    c.rrect({r.x, r.y, r.w, r.h - 6 * u}, 10 * u, pal::brassDark);
    c.rrect({r.x + 5 * u, r.y + 4 * u, r.w - 10 * u, 20 * u}, 8 * u, pal::brass);
    c.rrect({r.x + 13 * u, r.y + 8 * u, r.w - 26 * u, 13 * u}, 6 * u, shade(pal::brassDark, 0.6));
    c.rect({r.x + 5 * u, r.y + 27 * u, r.w - 10 * u, 17 * u}, shade(pal::brass, 0.92));
    c.rect({r.x + 5 * u, r.y + 27 * u, r.w - 10 * u, 3 * u}, shade(pal::brass, 1.15));
}

// The niche under the slot board, as places 17 and 18 show it (their view's
// x 80..560, y 120..600), fitted to the board's rectangle r: the board opened
// from the wall, its card inside; with `cap`, only the key cap lying in it.
void niche(Canvas& c);
void boardOpened(Canvas& c, const R& r, bool cap) {
    c.save();
    c.clip(r);
    cairo_translate(c.cr(), r.x, r.y);
    cairo_scale(c.cr(), r.w / 480, r.h / 480);
    cairo_translate(c.cr(), -80, -120);
    if (cap)
        item(c, 4, {260, 430, 120, 110});
    else
        niche(c);
    c.restore();
    if (!cap) c.rect({r.x - 2, r.y - 6, r.w + 4, 8}, pal::woodDark);  // the board, swung up on its hinge
}

// The square piece in the tray, its foot in the tray's well.
R trayPiece(const R& tray) {
    const double u = tray.h / 54;
    return {tray.cx() - 26 * u, tray.y - 34 * u, 52 * u, 52 * u};
}

// The cover over the chest's side dial, shut: the same plate from the side
// (place 20) and up close (place 21). It says it is locked and, with the
// chest key over an arrow down to the keyhole below it, what opens it.
void dialCover(Canvas& c, const R& r) {
    const double u = r.w / 440;  // drawn for the close-up's plate, 440 wide
    c.rrect(r, 14 * u, pal::brassDark);
    c.rrect(r.inset(8 * u), 10 * u, shade(pal::brass, 0.9));
    c.circle(r.x + 30 * u, r.y + 30 * u, 6 * u, pal::brassDark);
    c.circle(r.right() - 30 * u, r.y + 30 * u, 6 * u, pal::brassDark);
    item(c, 10, {r.cx() - 50 * u, r.y + 22 * u, 100 * u, 84 * u});
    if (36 * u >= kReadableSize)
        say(c, "room.lockedPlate", {r.x + 48 * u, r.cy() - 20 * u, r.w - 96 * u, 56 * u}, 36 * u, pal::brassDark);
    else  // from the chest's side: the plate's word as its ink
        inkMark(c, tr("room.lockedPlate"), r.cx(), r.cy() + 8 * u, 36 * u, pal::brassDark);
    arrow(c, r.cx(), r.bottom() - 40 * u, 18 * u, 2, pal::brassDark);
}

}  // namespace

namespace walls {
namespace {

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
    tap(p, "p2_chest", {chest.x - 4, 380, std::min(side.ch.right() + side.depth, 560.0) - chest.x + 4, 165}, [side](Canvas& c) {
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
        tray(c, {chest.x + 80, chest.y - 16, 64, 16});
    });
    // overlay 0: the chest key turned (in its lock, and the side's dial
    // uncovered); 1..4 the pieces in the board's slots; 5: the side's
    // compartment open
    int turned = overlay(p, "keyTurned", {lock.x - 16, 384, side.ch.right() + side.depth - lock.x + 18, 160});
    for (int k = 0; k < 4; ++k) overlay(p, "slot" + str(k), slotRect(board, k), 2);
    int open = overlay(p, "compartmentOpen", {side.ch.right(), 392, side.depth + 2, 150}, 2);
    sprite(p, turned, [side, lock](Canvas& c) {
        // the key at the lock's own scale, as the front close-up has it: a
        // little wider than the lock plate, its bow above it
        c.rrect(lock, 3, pal::brass);
        item(c, 10, {lock.x - 3, lock.y - 7, lock.w + 6, lock.w + 6});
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
        // the dial solved, its lamp green, as the side's close-up has it
        c.poly(side.quad(0.12, 0.48, 0.18, 0.5), pal::black);
        c.poly(side.quad(0.16, 0.44, 0.24, 0.44), pal::paper);
        c.circle(side.at(0.4, 0.21).first, side.at(0.4, 0.21).second, 1.6, pal::green);
    });
    // 6, 7: the slot board opened (its code solved), and the key cap in the
    // niche under it until taken (sprites 18, 19); 8: the square piece in the
    // tray until taken (sprite 20)
    const R boardOv{board.x - 2, board.y - 6, board.w + 4, board.h + 6};
    sprite(p, overlay(p, "boardOpen", boardOv, 3), [](Canvas& c) { boardOpened(c, board, false); });
    sprite(p, overlay(p, "boardCap", board, 4), [](Canvas& c) { boardOpened(c, board, true); });
    const R onLid{chest.x + 80, chest.y - 16, 64, 16};
    const R piece = trayPiece(onLid);
    sprite(p, overlay(p, "trayPiece", piece), [piece](Canvas& c) { item(c, 2, piece); });
}

}  // namespace
}  // namespace walls

// ---------------------------------------------------------------- close-ups

namespace {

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
            const size_t k = static_cast<size_t>(kAns10[static_cast<size_t>(i)] - 1);
            c.circle(x, card.cy(), 24, kKeyColor10[k]);
            keyMark(c, kKeyMark10[k], x, card.cy(), 24, kKeyColor10[k]);
            c.text(str(i + 1), x, card.y + 26, 22, pal::inkSoft);
        }
    });
}

void deskCloseup(Builder& b) {
    // The desk of wall 2, closer: the painting, the slot board above the desk
    // top, and the desk's three drawers (the top one with its keyhole).
    const R pic{90, 50, 260, 190}, board{140, 266, 190, 180}, drawers{350, 486, 250, 190};  // down to the back button, no further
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
    for (int k = 0; k < 4; ++k) overlay(p, "slot" + str(k), slotRect(board, k), 2);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 4; ++i) sprite(p, k, [board, k, i](Canvas& c) { item(c, i, slotRect(board, k)); });
    // the board opened and the key cap under it (sprites 16, 17), as on the wall
    const R boardOv{board.x - 2, board.y - 6, board.w + 4, board.h + 6};
    sprite(p, overlay(p, "boardOpen", boardOv, 3), [board](Canvas& c) { boardOpened(c, board, false); });
    sprite(p, overlay(p, "boardCap", board, 4), [board](Canvas& c) { boardOpened(c, board, true); });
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
    for (int k = 0; k < 3; ++k) overlay(p, std::string("drawer") + static_cast<char>('A' + k) + "Open", open[k]);
    const R piece{265, 300, 110, 100}, tin{150, 130, 150, 130}, ball{380, 140, 110, 110};
    const R tinOpen{120, 100, 400, 180};
    overlay(p, "piece", piece, 2, 1);
    overlay(p, "tinOpen", tinOpen, 3, 0);
    overlay(p, "ball", ball, 2, 0);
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
        say(c, "room.tin", {tin.x + 8, tin.cy() - 18, tin.w - 16, 36}, 26, pal::metalDark);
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
        say(c, "room.tinFirst", {tinOpen.x + 196, tinOpen.y + 30, 158, 34}, 24, pal::inkSoft);
    });
    sprite(p, 5, {});
}

void paintingCloseup(Builder& b) {
    const R pic{120, 90, 400, 480};
    Place& p = b.place(14, "the painting", -1, 12, -1, [](Canvas& c) { closeupWall(c); });
    tap(p, "p14_painting", pic, [pic](Canvas& c) { painting(c, pic); });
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
        say(c, "room.pull", {tab.x + 12, tab.cy() + 6 - 16, tab.w - 24, 32}, 22, pal::inkSoft);
    });
    for (int k = 0; k < 4; ++k) overlay(p, "slot" + str(k), slotRect(board, k), 2);
    int cardOv = overlay(p, "card", card, 3);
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
        say(c, "room.allInPlace", {card.x + 30, card.bottom() - 82, card.w - 60, 44}, 24, pal::inkSoft);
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
    for (int q = 0; q < kPanelColumns10 * kPanelRows10; ++q) {
        R cell{card.x + 30 + (q % kPanelColumns10) * 82, card.y + 24 + (q / kPanelColumns10) * 66, 70, 54};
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
    tap(p, "p19_tray", {300, 206, 160, 52}, [](Canvas& c) { tray(c, {300, 204, 160, 54}); });
    const R piece = trayPiece({300, 204, 160, 54});
    tap(p, "p19_keyhole", {266, 330, 68, 70});  // the chest's lock, drawn with the chest
    // overlay 0: the key turned (in this lock, and on the side the dial
    // uncovered and the key in the side keyhole); 1: the compartment open
    sprite(p, overlay(p, "keyTurned", {264, 300, 290, 240}), [quad](Canvas& c) {
        c.rrect({272, 338, 56, 56}, 4, pal::brass);
        item(c, 10, {266, 320, 70, 70});
        c.poly(quad(0.12, 0.48, 0.18, 0.5), pal::black);
        c.poly(quad(0.17, 0.43, 0.24, 0.44), pal::paper);
        c.poly(quad(0.46, 0.56, 0.76, 0.88), pal::brassDark);
    });
    // (with the dial solved, its lamp green, as the side's close-up has it)
    sprite(p, overlay(p, "compartmentOpen", {506, 280, 50, 270}, 2), [quad, at](Canvas& c) {
        c.poly(quad(0.55, 0.9, 0.15, 0.68), 0x2A1E18);
        c.poly(quad(0.55, 0.62, 0.15, 0.68), pal::woodLight);
        c.poly(quad(0.12, 0.48, 0.18, 0.5), pal::black);
        c.poly(quad(0.17, 0.43, 0.24, 0.44), pal::paper);
        c.circle(at(0.4, 0.22).first, at(0.4, 0.22).second, 3, pal::green);
    });
    // 2: the square piece in the tray, until it is taken (place 24)
    sprite(p, overlay(p, "piece", piece), [piece](Canvas& c) { item(c, 2, piece); });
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
    tap(p, "p20_dial", dial, [=](Canvas& c) { dialCover(c, dial); });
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
    sprite(p, overlay(p, "keyTurned", key), [key](Canvas& c) {
        c.rrect(key, 8, pal::brass);
        item(c, 10, key.inset(4));
    });
    auto dialOpen = [dial](Canvas& c, bool solved) {
        c.rrect(dial, 10, pal::black);
        for (int k = 0; k < 4; ++k)
            wheelWindow(c, {dial.x + 8 + k * 34, dial.y + 20, 32, 70}, solved ? str(kAns21[k]) : "0");
        if (solved) c.circle(dial.right() - 12, dial.y + 12, 6, pal::green);
    };
    sprite(p, overlay(p, "dialOpen", dial), [dialOpen](Canvas& c) { dialOpen(c, false); });
    sprite(p, overlay(p, "hatchOpen", hatchR), [hatchR](Canvas& c) {
        c.rect(hatchR, 0x2A1E18);
        c.rect({hatchR.x, hatchR.y, 16, hatchR.h}, pal::woodLight);
    });
    sprite(p, overlay(p, "dialSolved", dial), [dialOpen](Canvas& c) { dialOpen(c, true); });
}

void digitLock(Builder& b) {
    const R plate{100, 240, 440, 260};
    auto base = [plate](bool uncovered) {
        return [plate, uncovered](Canvas& c) {
            closeupWood(c);
            c.shadow(plate, 14);
            if (!uncovered) {
                dialCover(c, plate);
                return;
            }
            c.rrect(plate, 14, pal::brassDark);
            c.rrect(plate.inset(8), 10, pal::brass);
        };
    };
    Place& p = b.place(21, "the digit lock on the chest's side", -1, 20, -1, base(false));
    p.backgrounds.push_back({"place21a", base(true)});
    // four wheels 105 apart, centred on the plate both ways
    auto wheel = [plate](int k) { return R{plate.cx() - (3 * 105 + 90) / 2.0 + k * 105, plate.cy() - 70, 90, 140}; };
    for (int k = 0; k < 4; ++k) {
        R w = wheel(k);
        // Under the wheel overlays, which only a solved lock hides: O P E N.
        Tap& t = tap(p, "p21_wheel" + str(k), w,
                     [w, k](Canvas& c) { wheelWindow(c, w, letterOf(tr("room.dialOpen"), static_cast<size_t>(k)), 0xCDEBC8); });
        t.onlyOn = {"place21a"};
        overlay(p, "wheel" + str(k), w);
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
    int ov = overlay(p, "letter", sheet);
    Tap& t = tap(p, "p23_letter", sheet);
    t.drawIn = ov;
    t.z = 1;
    sprite(p, ov, [sheet](Canvas& c) {
        note(c, sheet.inset(6));
        say(c, "room.sideLock", {sheet.x + 30, sheet.y + 46, sheet.w - 60, 48}, 28, pal::ink);
        for (int k = 0; k < 4; ++k) {
            R box{sheet.x + 40 + k * 95, sheet.y + 150, 80, 200};
            c.rrectLine(box, 10, pal::inkSoft, 3);
            for (int d = 0; d < kAns21[k]; ++d)
                c.circle(box.x + 22 + (d % 2) * 36, box.y + 24 + (d / 2) * 38, 12, pal::ink);
        }
        say(c, "room.countDots", {sheet.x + 30, sheet.bottom() - 150, sheet.w - 60, 60}, 22, pal::inkSoft);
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

}  // namespace

void eastViews(Builder& b) {
    walls::wallEast(b);
    behindPainting(b);
    deskCloseup(b);
    drawerCloseup(b);
    paintingCloseup(b);
    slotBoardCloseup(b);
    nicheViews(b);
    chestFrontView(b);
    chestSideView(b);
    digitLock(b);
    compartment(b);
    letterCloseup(b);
    trayCloseup(b);
}

}  // namespace content
