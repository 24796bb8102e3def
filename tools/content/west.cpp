// The west wall (place 4) and the views entered from it: the window and what
// lies outside (29, 41), the red box (30..33), the toy cannon (34), the wall
// panel (35) with its chest (15) and letter lock (8), and the basket (37).
#include <string>

#include "answers.h"
#include "describe.h"
#include "room.h"
#include "things.h"

namespace content {

namespace walls {
namespace {

void wallWest(Builder& b) {
    using namespace west;
    Place& p = b.place(4, "west wall: window, red box, cannon, panel", 3, -1, 1, [](Canvas& c) {
        roomWall(c, 4);
        c.rect({110, 530, 140, 12}, pal::woodDark);  // the stool under the box
    });
    tap(p, "p4_window", {88, 78, 214, 196}, [](Canvas& c) { windowFrame(c, window); });
    const R boxTap{110, 410, 140, 130};
    tap(p, "p4_box", boxTap, [](Canvas& c) { smallBox(c, box); });
    // The cannon's muzzle reaches x 452, the basket's rim starts at 458: the
    // two tap areas meet at 456.
    tap(p, "p4_cannon", {280, 420, 176, 125}, [](Canvas& c) { content::cannon(c, cannon); });
    tap(p, "p4_panel", panel, [](Canvas& c) { wallPanel(c, panel); });
    tap(p, "p4_basket", {456, 450, 104, 95}, [](Canvas& c) { content::basket(c, basket); });
    tap(p, "p4_boxopen", boxTap);  // the same box once its lock is solved (overlay 1)
    // overlays: the key cap on the box, the box open, the cap inside it, the
    // star piece in the basket, the panel open, the panel's chest open, the
    // panel's lamp lit
    sprite(p, overlay(p, "capOnBox", {170, 488, 20, 20}, 2), [](Canvas& c) { c.circle(180, 498, 8, pal::tealLight); });
    sprite(p, overlay(p, "boxOpen", {110, 404, 140, 130}), [](Canvas& c) {
        smallBoxOpen(c, box);
        // its keypad stays on the front, the striped cap (overlay 0) in it
        const R plate{box.cx() - box.w * 0.28, box.y + box.h * 0.45, box.w * 0.56, box.h * 0.38};
        c.rrect(plate, 4, pal::metal);
        for (int i = 0; i < 3; ++i)
            c.circle(plate.x + plate.w * (0.2 + 0.3 * i), plate.cy(), plate.h * 0.18, i == 1 ? pal::metalDark : pal::steel);
    });
    sprite(p, overlay(p, "capInBox", {150, 440, 60, 50}, 2), [](Canvas& c) { item(c, 5, {150, 440, 60, 50}); });
    sprite(p, overlay(p, "starPiece", {482, 438, 56, 52}), [](Canvas& c) { item(c, 3, {482, 438, 56, 52}); });
    sprite(p, overlay(p, "panelOpen", {312, 82, 244, 226}), [](Canvas& c) { wallPanelOpen(c, panel); });
    const R inner{panel.x + panel.w * 0.12, panel.bottom() - panel.h * 0.42, panel.w * 0.45, panel.h * 0.32};
    sprite(p, overlay(p, "panelChestOpen", inner.inset(-4), 2), [inner](Canvas& c) {
        c.rect(inner, 0x2A1E18);
        c.rect({inner.x, inner.y - 14, inner.w, 16}, pal::woodDark);
    });
    // Shown once the cannon's code is right, until the panel opens. The panel's
    // close-up cannot know of the cannon, so a lamp lit here would be seen
    // from the room and not close up: the overlay keeps the panel as it is.
    sprite(p, overlay(p, "panelLamp", {520, 100, 22, 22}), [](Canvas& c) { wallPanel(c, panel); });
    // the cannon's muzzle out, as its close-up shows it once the keys' code is right
    const R mz = cannonMuzzle(cannon);
    sprite(p, overlay(p, "muzzle", mz), [mz](Canvas& c) {
        c.circle(mz.cx(), mz.cy(), 13, pal::metalDark);
        c.ring(mz.cx(), mz.cy(), 13, pal::metal, 2.5);
        c.circle(mz.cx(), mz.cy(), 10, 0x2A2626);
        c.circle(mz.cx(), mz.cy(), 6, pal::black);
    });
    p.taps[5].active = false;
}

}  // namespace
}  // namespace walls

// ---------------------------------------------------------------- close-ups

namespace {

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
        overlay(p, "wheel" + str(k), w);
    }
    for (int v = 0; v < 26; ++v) sprite(p, 0, [v](Canvas& c) { wheelWindow(c, {130, 270, 110, 170}, letter(v)); });
    p.fields["btnAns"] = ints(kAns8);
    p.fields["inputNums"] = zeros(3);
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
    // The key comes and goes with its picture (the script shows both at once), so
    // as the picture's child it is never taken for a tap area shown with the lock.
    p.taps.back().parent = p.taps.back().drawIn;
    Tap& t = tap(p, "p15_lock", lock, [lock](Canvas& c) {
        c.rrect(lock, 10, pal::brassDark);
        c.rrect(lock.inset(6), 8, pal::brass);
        for (int k = 0; k < 3; ++k) wheelWindow(c, {lock.x + 18 + k * 64, lock.y + 22, 56, 86}, "?");
    });
    t.onlyOn = {"place15"};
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
    sprite(p, overlay(p, "cap", {plate.x + plate.w * 0.5 - 24, plate.cy() - 24, 48, 48}),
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
    for (int k = 0; k < 3; ++k) sprite(p, overlay(p, "key" + str(k + 1), key(k)), cap(k, false));
    // a pressed key glows round its edge: its overlay is a little bigger than the key
    for (int k = 0; k < 3; ++k) sprite(p, overlay(p, "key" + str(k + 1) + "Down", key(k).inset(-9), 2), cap(k, true));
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
    sprite(p, overlay(p, "cap", {270, 370, 100, 80}), [](Canvas& c) { item(c, 5, {270, 370, 100, 80}); });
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
        sprite(p, overlay(p, "key" + str(k + 1) + "Lit", key(k).inset(-9), 2), [key, k](Canvas& c) {
            keyButton(c, key(k), pal::yellow, true);
            symbol(c, kKeySymbol34[k], key(k).cx(), key(k).cy() + 1, 20, pal::ink);
        });
    mz.drawIn = overlay(p, "muzzle", muzzle);
    sprite(p, mz.drawIn, [muzzle](Canvas& c) {
        // an open bore: a rim, darker and darker inwards (no ball in it)
        c.circle(muzzle.cx(), muzzle.cy(), 50, pal::metalDark);
        c.ring(muzzle.cx(), muzzle.cy(), 50, pal::metal, 8);
        c.circle(muzzle.cx(), muzzle.cy(), 42, 0x2A2626);
        c.circle(muzzle.cx(), muzzle.cy(), 32, 0x141212);
        c.circle(muzzle.cx(), muzzle.cy(), 20, pal::black);
    });
    sprite(p, overlay(p, "smoke", smoke, 2), [smoke](Canvas& c) {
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
    sprite(p, overlay(p, "chestOpen", {chestR.x, chestR.y - 90, chestR.w, chestR.h + 90}), [chestR](Canvas& c) {
        c.rect({chestR.x, chestR.y - 90, chestR.w, 100}, pal::wood);
        c.rect({chestR.x + 10, chestR.y - 80, chestR.w - 20, 80}, shade(pal::wood, 0.8));
        c.rect(chestR, pal::woodDark);
        c.rect(chestR.inset(8), 0x2A1E18);
    });
    int ov = overlay(p, "noteOpen", big, 2);
    Tap& t2 = tap(p, "p35_noteopen", big);
    t2.drawIn = ov;
    t2.z = 1;
    sprite(p, ov, [big](Canvas& c) {
        note(c, big.inset(10));
        say(c, "room.owlNote", {big.x + 40, big.y + 80, big.w - 80, 200}, 40, pal::ink);
        arrow(c, big.cx(), big.y + 380, 40, 2, pal::inkSoft);
    });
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
    int ov = overlay(p, "piece", piece);
    sprite(p, ov, [bask, piece](Canvas& c) {
        item(c, 3, piece.inset(6));
        c.save();
        c.clip({0, bask.y + bask.h * 0.26, 640, 760});
        basket(c, bask);
        c.restore();
    });
    tap(p, "p37_piece", piece).drawIn = ov;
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

void westViews(Builder& b) {
    walls::wallWest(b);
    letterLock(b);
    panelChest(b);
    windowCloseup(b);
    redBoxCloseup(b);
    redBoxKeypad(b);
    redBoxOpen(b);
    redBoxInside(b);
    cannonLock(b);
    panelCloseup(b);
    basketCloseup(b);
    outsideView(b);
}

}  // namespace content
