#include "art.h"

#include "texts.h"

#include <cmath>

#include "cues.h"
#include "hints.h"
#include "things.h"

namespace content {

namespace {

// Draws an open arrowhead centred on (x, y). The shape is defined pointing right and turned by
// quarter turns: `dir` 1 gives no turn, 2 gives 90 degrees, which is down because y grows
// downwards, and 3 gives 180. With s = 30 it is 21 long and 36 across, drawn 8.4 thick.
void chevron(Canvas& c, double x, double y, double s, int dir, Rgb col) {
    // dir: 1 right, 3 left, 2 down
    double a = dir * M_PI / 2 - M_PI / 2;
    // Rotates a point about the origin first and then moves it to (x, y); the other way round
    // would swing the arrow away from its centre.
    auto pt = [&](double px, double py) {
        return std::pair<double, double>{x + px * std::cos(a) - py * std::sin(a), y + px * std::sin(a) + py * std::cos(a)};
    };
    c.polyLine({pt(-s * 0.35, -s * 0.6), pt(s * 0.35, 0), pt(-s * 0.35, s * 0.6)}, col, s * 0.28);
}

void sideArrow(Canvas& c, int dir) {
    R r{0, 0, ui::moveBtnLeft.w, ui::moveBtnLeft.h};
    c.rrect(r.inset(2), 18, withAlpha(pal::black, 0.45));
    c.rrectLine(r.inset(4), 16, withAlpha(pal::white, 0.7), 3);
    chevron(c, r.cx(), r.cy(), 30, dir, pal::white);
}

// Every box at rest, a freshly filled one too, wears the plain frame: a thin
// wooden edge round a muted tan well. Only the selected one is bright: a thick
// orange ring, a paler well and a tick in its corner, so the two never read
// alike, whatever the colours look like to the player.
void boxFrame(Canvas& c, bool selected) {
    // drawn inside the box's hit rectangle, so neighbours keep a gap between them
    const R r = R{0, 0, ui::itemBox.w, ui::itemBox.h}.inset(4);
    if (!selected) {
        c.rrect(r.inset(1), 12, pal::woodDark);
        c.rrect(r.inset(4), 9, shade(pal::woodPale, 0.82));
        c.rrect(r.inset(8), 7, shade(pal::woodPale, 0.9));
        return;
    }
    c.rrect(r.inset(1), 12, pal::orange);
    c.rrect(r.inset(8), 7, pal::paper);
    c.rrectLine(r.inset(4), 10, pal::yellow, 3);
    c.pie(r.right() - 4, r.y + 4, 22, M_PI / 2, M_PI, pal::orange);
    c.polyLine({{r.right() - 17, r.y + 10}, {r.right() - 12, r.y + 15}, {r.right() - 5, r.y + 6}}, pal::white, 3);
}

R pillText(const R& r) { return r.inset(r.h * 0.35, 6); }

// A button's pill and its word; `pair` names the other button of a pair of
// the same pill, one over the other: both words are drawn at the smaller of
// their sizes.
void pill(Canvas& c, const R& r, Rgb face, const std::string& id, double size, const std::string& pair = "") {
    c.rrect(r.moved(0, 4), r.h / 2, shade(face, 0.6));
    c.rrect(r, r.h / 2, face);
    c.rrectLine(r.inset(3), r.h / 2 - 3, withAlpha(pal::white, 0.5), 2);
    if (!pair.empty())
        size = std::min(sizeFor(c, id, pillText(r), size, true, true),
                        sizeFor(c, pair, pillText(r), size, true, true));
    sayLabel(c, id, pillText(r), size, pal::white);
}

// The room's door, big, shut or open onto daylight.
void bigDoor(Canvas& c, bool open) {
    c.fill(0x2A1E18);
    R wallR{0, 0, 640, 960};
    c.gradient(wallR, 0x5A3A2A, 0x2A1E18);
    R d{170, 180, 300, 560};
    // The negative inset grows the frame by 22 all round and the shift lowers it by 11, so 11
    // shows above the door and 33 hangs below it. The floor, painted last from y = 740, the door's
    // foot, hides that lower part.
    c.rect(d.inset(-22, -22).moved(0, 11), pal::woodDark);
    if (open) {
        doorOpen(c, d);
    } else {
        door(c, d, false);
        // Three parallel bars, 26 apart and 30 higher at the right end, reach 10 past the door on
        // both sides. The disc and block go on afterwards, centred close to where the middle bar
        // crosses the door.
        for (int i = 0; i < 3; ++i) c.line(d.x - 10, d.y + 180 + i * 26, d.right() + 10, d.y + 150 + i * 26, pal::metal, 8);
        c.circle(d.cx(), d.y + 190, 34, pal::metalDark);
        c.rect({d.cx() - 22, d.y + 190, 44, 40}, pal::metalDark);
    }
    c.rect({0, 740, 640, 220}, 0x3A2A22);
}

void clearBackground(Canvas& c) {
    c.gradient({0, 0, 640, 960}, 0xFFD36E, 0xF08A4B);
    // Sixteen wedges start every 22.5 degrees and are 11.25 wide, so light and plain stripes
    // alternate evenly. The radius of 900 reaches past the farthest corner of the picture, about
    // 628 away.
    for (int i = 0; i < 16; ++i) {
        double a0 = i * M_PI / 8, a1 = a0 + M_PI / 16;
        c.pie(320, 420, 900, a0, a1, withAlpha(pal::white, 0.18));
    }
    const Rgb conf[] = {pal::red, pal::blue, pal::green, pal::teal, pal::purple, pal::white};
    // The confetti is scattered by arithmetic, not random numbers, so the picture comes out the
    // same each time. Piece 5 has x = 687.5, folded to 47.5, and y = 1096.5, folded to 196.5.
    for (int i = 0; i < 48; ++i) {
        double x = std::fmod(i * 137.5, 640), y = std::fmod(i * 211.3 + 40, 900);
        // Saved and restored per piece; otherwise the shifts and turns would pile up from one
        // piece to the next. The rectangle is centred on the origin so that it turns about its own
        // middle.
        c.save();
        cairo_translate(c.cr(), x, y);
        cairo_rotate(c.cr(), i * 0.7);
        c.rect({-8, -4, 16, 8}, conf[i % 6]);
        c.restore();
    }
    R d{230, 420, 180, 330};
    c.rect(d.inset(-14), pal::woodDark);
    doorOpen(c, d);
}

void titlePicture(Canvas& c) {
    // 800 x 1400; the 640 x 960 design area is x 80..720, y 220..1180
    c.gradient({0, 0, 800, 1400}, 0xFFB45E, 0xE0603A);
    for (int i = 0; i < 12; ++i) c.pie(400, 640, 1400, i * M_PI / 6, i * M_PI / 6 + M_PI / 12, withAlpha(pal::white, 0.12));
    // floor; the buttons stand on it, below the door
    c.rect({0, 840, 800, 560}, 0x8E4A2E);
    c.rect({0, 840, 800, 10}, 0x6B3420);
    c.ellipse({250, 826, 300, 40}, withAlpha(pal::black, 0.18));
    // the door: frame, light from the open gap, the door leaf
    R frame{300, 480, 200, 360};
    c.rect(frame.inset(-20, -20).moved(0, 10), 0x5A2E1E);
    c.rect(frame, pal::glow);
    for (int i = 0; i < 6; ++i)
        c.line(frame.x + 120 + i * 14, frame.y + 10, frame.x + 150 + i * 34, frame.bottom(), withAlpha(pal::white, 0.7), 5);
    c.poly({{frame.x, frame.y}, {frame.x + 136, frame.y + 20}, {frame.x + 136, frame.bottom() - 4}, {frame.x, frame.bottom()}},
           0xA0522D);
    c.poly({{frame.x + 14, frame.y + 24}, {frame.x + 120, frame.y + 38}, {frame.x + 120, frame.y + 164}, {frame.x + 14, frame.y + 156}},
           0x8B4526);
    c.poly({{frame.x + 14, frame.y + 188}, {frame.x + 120, frame.y + 196}, {frame.x + 120, frame.bottom() - 30},
            {frame.x + 14, frame.bottom() - 30}},
           0x8B4526);
    c.circle(frame.x + 112, frame.y + 186, 10, pal::brass);
    // the key, glinting beside it
    item(c, 12, {520, 560, 130, 130});
    for (int i = 0; i < 4; ++i) {
        double a = i * M_PI / 2 + M_PI / 4;
        c.line(640 + std::cos(a) * 14, 570 + std::sin(a) * 14, 640 + std::cos(a) * 28, 570 + std::sin(a) * 28, pal::glow, 4);
    }
    // the logo, under the top bar's controls (the language's and the sound's)
    const R logo{40, 296, 720, 96};
    say(c, "title.logo", logo.moved(4, 5), 96, 0x6B2A18);
    say(c, "title.logo", logo, 96, pal::paper);
    const std::string& sub = tr("title.band");
    const double subSize = fitSize(c, sub, 600, 44);
    const double bandW = std::max(440.0, (subSize > 0 ? c.textWidth(sub, subSize) : 600) + 64);
    R band{400 - bandW / 2, 392, bandW, 64};
    c.rrect(band, 32, 0x6B2A18);
    say(c, "title.band", band.inset(32, 6), 44, pal::yellow);
}

// A speaker, with sound waves when on and a cross when off, on a dark disc.
void soundIcon(Canvas& c, bool on) {
    const double m = ui::soundButton.w / 2;
    c.circle(m, m, m - 2, withAlpha(pal::black, 0.5));
    c.ring(m, m, m - 4, withAlpha(pal::white, 0.7), 2.5);
    const double x = m - 12, y = m;
    c.rect({x - 9, y - 7, 9, 14}, pal::white);
    c.poly({{x, y - 7}, {x + 11, y - 16}, {x + 11, y + 16}, {x, y + 7}}, pal::white);
    if (on) {
        c.arc(x + 13, y, 9, -M_PI / 3.2, M_PI / 3.2, pal::white, 3.5);
        c.arc(x + 13, y, 17, -M_PI / 3.4, M_PI / 3.4, pal::white, 3.5);
    } else {
        c.line(x + 17, y - 8, x + 31, y + 8, pal::red, 5);
        c.line(x + 31, y - 8, x + 17, y + 8, pal::red, 5);
    }
}

// The red disc with a white cross: the close control of the dialogs.
void closeCross(Canvas& c, double size) {
    // The disc grows with `size` but the cross does not: its arms end nearly 17 from the centre,
    // so a size below 40 would push them past the disc's edge.
    const double m = size / 2;
    c.circle(m, m + 2, m - 3, shade(pal::red, 0.6));
    c.circle(m, m, m - 3, pal::red);
    c.line(m - 12, m - 12, m + 12, m + 12, pal::white, 7);
    c.line(m + 12, m - 12, m - 12, m + 12, pal::white, 7);
}

// The window icon: the title's open door with its light, on the title's orange.
void windowIcon(Canvas& c) {
    c.rrect({0, 0, 64, 64}, 12, 0xE0603A);
    c.gradient({4, 4, 56, 56}, 0xFFB45E, 0xE0603A);
    // The widened frame ends at y = 57, below the door's foot at 54. The floor strip, painted last
    // from 54 to 60, covers that overhang.
    R frame{20, 10, 26, 44};
    c.rect(frame.inset(-4, -3), 0x5A2E1E);
    c.rect(frame, pal::glow);
    c.poly({{frame.x, frame.y}, {frame.x + 17, frame.y + 3}, {frame.x + 17, frame.bottom() - 1}, {frame.x, frame.bottom()}},
           0xA0522D);
    c.circle(frame.x + 14, frame.y + 23, 2, pal::brass);
    c.rect({4, 54, 56, 6}, 0x8E4A2E);
}

// The controls over the "start over?" panel, in its units: the close control
// and the two buttons.
std::vector<R> confirmControls() {
    // the screen's centre, in the panel's units
    const double cx = ui::restartConfirmPanel.w / 2, cy = ui::restartConfirmPanel.h / 2 - ui::restartConfirmPanel.y;
    return {ui::rectOn(ui::restartConfirmClose, cx, cy, 0), ui::rectOn(ui::restartConfirmYes, cx, cy, 0),
            ui::rectOn(ui::restartConfirmNo, cx, cy, 0)};
}

// A title control on the title picture: 800 x 1400 round the 640 x 960
// design area at (80, 220), the top bar's controls where the screen's top is
// the design area's (a taller screen moves them further up).
R onTitle(const ui::Control& c) { return ui::rectOn(c, ui::title.w / 2, ui::title.h / 2, 220); }

// The house banner: the standard 320 x 50 banner, the window icon's open
// door at its left and the words beside it, on the teal of the built-in one.
void houseBanner(Canvas& c) {
    const R r{0, 0, 320, 50};
    c.rrect(r, 8, 0x60C4BE);
    c.rrect(r.inset(2), 6.5, 0x0E5C66);
    c.save();
    cairo_translate(c.cr(), 8, 5);
    cairo_scale(c.cr(), 40.0 / 64, 40.0 / 64);
    windowIcon(c);
    c.restore();
    say(c, "banner.house", {52, 3, r.w - 58, r.h - 6}, 24, 0xF0FAF6, false);
}

}  // namespace

std::vector<Art> screenArt() {
    std::vector<Art> a;
    a.push_back({"ui/arrowLeft", ui::moveBtnLeft.w, ui::moveBtnLeft.h, 2, [](Canvas& c) { sideArrow(c, 3); }});
    a.push_back({"ui/arrowRight", ui::moveBtnLeft.w, ui::moveBtnLeft.h, 2, [](Canvas& c) { sideArrow(c, 1); }});
    a.push_back({"ui/arrowBack", ui::moveBtnCenter.w, ui::moveBtnCenter.h, 2, [](Canvas& c) {
                     R r{0, 0, ui::moveBtnCenter.w, ui::moveBtnCenter.h};
                     c.rrect(r.inset(2), 18, withAlpha(pal::black, 0.45));
                     c.rrectLine(r.inset(4), 16, withAlpha(pal::white, 0.7), 3);
                     chevron(c, r.cx(), r.cy(), 26, 2, pal::white);
                 }});
    a.push_back({"ui/itemboxFrame", ui::itemBox.w, ui::itemBox.h, 2, [](Canvas& c) { boxFrame(c, false); }});
    a.push_back({"ui/itemboxSelected", ui::itemBox.w, ui::itemBox.h, 2, [](Canvas& c) { boxFrame(c, true); }});
    a.push_back({"ui/dialogPanel", ui::itemDialog.w, ui::itemDialog.h, 1, [](Canvas& c) {
                     R r{0, 0, ui::itemDialog.w, ui::itemDialog.h};
                     c.rrect(r.inset(2), 26, pal::woodDark);
                     c.rrect(r.inset(10), 20, pal::paper);
                     // the item's well, round where the item shows
                     const R img = ui::rectOn(ui::itemDialogImage, ui::itemDialog.w / 2, ui::itemDialog.h / 2 - ui::itemDialog.y, 0);
                     const R well = img.inset(-10);
                     c.rrect(well, 18, shade(pal::paper, 0.9));
                 }});
    // the close control of the item dialog and of the hint panel
    a.push_back({"ui/closeButton", ui::itemDialogClose.w, ui::itemDialogClose.h, 2,
                 [](Canvas& c) { closeCross(c, ui::itemDialogClose.w); }});
    a.push_back({"ui/soundOn", ui::soundButton.w, ui::soundButton.h, 2, [](Canvas& c) { soundIcon(c, true); }});
    a.push_back({"ui/soundOff", ui::soundButton.w, ui::soundButton.h, 2, [](Canvas& c) { soundIcon(c, false); }});
    a.push_back({"ui/icon", 64, 64, 2, windowIcon});
    a.push_back({"ui/houseBanner", 320, 50, 2, houseBanner});
    a.push_back({"ui/notSaving", ui::saveNotice.w, ui::saveNotice.h, 2, [](Canvas& c) {
                     R r{0, 0, ui::saveNotice.w, ui::saveNotice.h};
                     c.rrect(r.inset(2), 14, withAlpha(shade(pal::red, 0.55), 0.92));
                     c.rrectLine(r.inset(4), 12, withAlpha(pal::white, 0.8), 2);
                     // a warning sign: a triangle with "!"
                     const double tx = 30, ty = ui::saveNotice.h / 2;
                     c.poly({{tx, ty - 15}, {tx + 16, ty + 13}, {tx - 16, ty + 13}}, pal::yellow);
                     c.text("!", tx, ty + 3, 22, pal::ink);
                     say(c, "notice.title", {54, 8, ui::saveNotice.w - 64, 30}, 22, pal::white);
                     say(c, "notice.body", {54, 38, ui::saveNotice.w - 64, 56}, 22, shade(pal::paper, 0.95), false);
                 }});
    a.push_back({"ui/combineButton", ui::itemCombine.w, ui::itemCombine.h, 2, [](Canvas& c) {
                     pill(c, {4, 2, ui::itemCombine.w - 8, ui::itemCombine.h - 10}, pal::teal, "item.combine", 28);
                 }});
    a.push_back({"ui/backdrop", ui::backdrop.w, ui::backdrop.h, 0.5, [](Canvas& c) {
                     c.fill(0x2B211C);
                     // the view's frame (640 x 760 at the top of the design area)
                     c.rect({72, 212, 656, 776}, 0x1A1412);
                     // the shelf behind the item boxes
                     R shelf{60, ui::backdrop.h / 2 + ui::itemBox.y - 50, 680, 100};
                     c.rrect(shelf, 16, 0x4A3328);
                     c.rect({60, shelf.bottom() - 14, 680, 14}, 0x3A271E);
                 }});
    for (int k = 0; k < 2; ++k) {
        a.push_back({"ui/doorOpen" + std::to_string(k), ui::doorOpenImg.w, ui::doorOpenImg.h, 0.5,
                     [k](Canvas& c) { bigDoor(c, k == 0); }});
        a.push_back({"ui/openText" + std::to_string(k), ui::doorOpenText.w, ui::doorOpenText.h, 1, [k](Canvas& c) {
                         c.rrect({4, 4, ui::doorOpenText.w - 8, ui::doorOpenText.h - 8}, 24, withAlpha(pal::black, 0.55));
                         say(c, k == 0 ? "door.open" : "door.locked", {24, 16, 512, 52}, 40, k == 0 ? pal::yellow : pal::paper);
                         say(c, k == 0 ? "door.openSay" : "door.lockedSay", {24, 74, 512, 62}, 24,
                             shade(pal::paper, 0.9), false);
                     }});
    }
    a.push_back({"ui/doorOpenClose", ui::doorOpenClose.w, ui::doorOpenClose.h, 2, [](Canvas& c) {
                     pill(c, {4, 2, ui::doorOpenClose.w - 8, ui::doorOpenClose.h - 10}, pal::green, "door.ok", 34);
                 }});
    a.push_back({"ui/clear", ui::clearCanvas.w, ui::clearCanvas.h, 0.5, clearBackground});
    a.push_back({"ui/clearText", ui::clearText.w, ui::clearText.h, 1, [](Canvas& c) {
                     c.rrect({4, 4, ui::clearText.w - 8, ui::clearText.h - 8}, 30, withAlpha(0x6B2A18, 0.85));
                     say(c, "clear.title", {24, 34, 512, 92}, 72, pal::yellow);
                     say(c, "clear.thanks", {24, 130, 512, 40}, 28, pal::paper);
                 }});
    a.push_back({"ui/clearClose", ui::clearClose.w, ui::clearClose.h, 2,
                 [](Canvas& c) { pill(c, {4, 2, ui::clearClose.w - 8, ui::clearClose.h - 10}, pal::teal, "clear.toTitle", 34); }});
    a.push_back({"ui/clearOutside", ui::clearOutside.w, ui::clearOutside.h, 2, [](Canvas& c) {
                     pill(c, {4, 2, ui::clearOutside.w - 8, ui::clearOutside.h - 10}, pal::green, "clear.outside", 30);
                 }});
    a.push_back({"ui/helpButton", ui::helpButton.w, ui::helpButton.h, 2, [](Canvas& c) {
                     const double m = ui::helpButton.w / 2;
                     c.circle(m, m + 2, m - 4, withAlpha(pal::black, 0.35));
                     c.circle(m, m, m - 4, withAlpha(pal::black, 0.45));
                     c.ring(m, m, m - 6, withAlpha(pal::white, 0.7), 3);
                     c.text("?", m, m + 1, 34, pal::white);
                 }});
    for (int k = 0; k < 13; ++k)
        a.push_back({"items/item" + std::to_string(k), 128, 128, 2, [k](Canvas& c) { item(c, k, {6, 6, 116, 116}); }});
    // over the title: the top bar's controls and the buttons
    a.push_back({"title/title", ui::title.w, ui::title.h, 1, titlePicture,
                 {onTitle(ui::languageButton), onTitle(ui::titleSoundButton), onTitle(ui::startButton),
                  onTitle(ui::restartButton)}});
    a.push_back({"title/start", ui::startButton.w, ui::startButton.h, 2, [](Canvas& c) {
                     pill(c, {4, 2, ui::startButton.w - 8, ui::startButton.h - 10}, pal::green, "title.start", 40);
                 }});
    a.push_back({"title/restart", ui::restartButton.w, ui::restartButton.h, 2, [](Canvas& c) {
                     pill(c, {4, 2, ui::restartButton.w - 8, ui::restartButton.h - 10}, pal::teal, "title.newGame", 34);
                 }});
    // the "start over?" panel over the title, asked before a new game wipes progress
    a.push_back({"title/confirmShade", 8, 8, 1, [](Canvas& c) { c.fill(withAlpha(pal::black, 0.55)); }});
    a.push_back({"title/confirmPanel", ui::restartConfirmPanel.w, ui::restartConfirmPanel.h, 1, [](Canvas& c) {
                     R r{0, 0, ui::restartConfirmPanel.w, ui::restartConfirmPanel.h};
                     c.rrect(r.inset(2), 28, pal::woodDark);
                     c.rrect(r.inset(10), 22, pal::paper);
                     // clear of the close control in its top-right corner: the box as
                     // far from the left edge as the control is from the right
                     const double side = ui::restartConfirmPanel.w / 2 - (ui::restartConfirmClose.x - ui::restartConfirmClose.w / 2) + 6;
                     say(c, "confirm.question", {side, 24, ui::restartConfirmPanel.w - 2 * side, 96}, 44, pal::ink);
                     say(c, "confirm.body", {30, 124, ui::restartConfirmPanel.w - 60, 72}, 24, pal::inkSoft, false);
                 },
                 confirmControls()});
    a.push_back({"title/confirmYes", ui::restartConfirmYes.w, ui::restartConfirmYes.h, 2, [](Canvas& c) {
                     pill(c, {4, 2, ui::restartConfirmYes.w - 8, ui::restartConfirmYes.h - 10}, pal::red, "confirm.yes", 32, "confirm.no");
                 }});
    a.push_back({"title/confirmNo", ui::restartConfirmNo.w, ui::restartConfirmNo.h, 2, [](Canvas& c) {
                     pill(c, {4, 2, ui::restartConfirmNo.w - 8, ui::restartConfirmNo.h - 10}, pal::green, "confirm.no", 32, "confirm.yes");
                 }});
    // the language control: a globe and the language's own name
    a.push_back({"title/language", ui::languageButton.w, ui::languageButton.h, 2, [](Canvas& c) {
                     R r{4, 4, ui::languageButton.w - 8, ui::languageButton.h - 8};
                     c.rrect(r, 20, withAlpha(pal::black, 0.5));
                     c.rrectLine(r.inset(2), 18, withAlpha(pal::white, 0.7), 2.5);
                     const double gx = 36, gy = ui::languageButton.h / 2, gr = 17;
                     c.ring(gx, gy, gr, pal::white, 3);
                     c.line(gx - gr, gy, gx + gr, gy, pal::white, 2.5);
                     c.line(gx, gy - gr, gx, gy + gr, pal::white, 2.5);
                     cairo_save(c.cr());
                     cairo_translate(c.cr(), gx, gy);
                     cairo_scale(c.cr(), 0.45, 1);
                     cairo_arc(c.cr(), 0, 0, gr, 0, 2 * M_PI);
                     cairo_restore(c.cr());
                     c.setColor(pal::white);
                     cairo_set_line_width(c.cr(), 2.5);
                     cairo_stroke(c.cr());
                     say(c, "language.name", {62, 12, ui::languageButton.w - 76, ui::languageButton.h - 24}, 28, pal::white);
                 }});
    a.push_back({"title/confirmClose", ui::restartConfirmClose.w, ui::restartConfirmClose.h, 2,
                 [](Canvas& c) { closeCross(c, ui::restartConfirmClose.w); }});
    // what the meaningful sounds say, and the entry lamps (cues.cpp)
    for (Art& c : cueArt()) a.push_back(std::move(c));
    // the hint control, its panel and texts, the clear screen's counts (hints.cpp)
    for (Art& h : hintArt()) a.push_back(std::move(h));
    return a;
}

}  // namespace content
