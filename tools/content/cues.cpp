#include "cues.h"

#include <cmath>
#include <string>

#include "things.h"

namespace content {

namespace {

constexpr double kCaptionW = 220, kCaptionH = 64, kViewFullW = kViewW, kViewFullH = kViewH;
constexpr double kWideCaptionW = 340;  // a caption that says a sentence

// The id of the words a cue picture shows (texts/<code>.txt).
const char* word(const char* sprite) {
    for (const CueWord& w : cueWords())
        if (std::string(w.sprite) == sprite) return w.text;
    return "";
}

// A caption pill of width w with a small sign at its left.
void caption(Canvas& c, Rgb face, const char* sprite, const Draw& sign, double w = kCaptionW) {
    R r{0, 0, w, kCaptionH};
    c.rrect(r.inset(3).moved(0, 3), kCaptionH / 2 - 3, withAlpha(pal::black, 0.35));
    c.rrect(r.inset(3), kCaptionH / 2 - 3, face);
    c.rrectLine(r.inset(6), kCaptionH / 2 - 6, withAlpha(pal::white, 0.75), 2.5);
    sign(c);
    // beside the sign; a longer text smaller, then on two lines, still inside
    say(c, word(sprite), {62, 9, w - 84, kCaptionH - 18}, 26, pal::white);
}

void padlock(Canvas& c, bool open) {
    const double x = 38, y = kCaptionH / 2 + 6;
    c.arc(open ? x + 8 : x, y - 10, 9, M_PI, open ? 2.2 * M_PI : 2 * M_PI, pal::white, 4);
    c.rrect({x - 13, y - 8, 26, 20}, 4, pal::white);
    c.circle(x, y + 1, 3.5, shade(pal::metalDark, 0.8));
}

void ellipsis(Canvas& c) {  // three dots: nothing came of it
    for (int i = 0; i < 3; ++i) c.circle(26 + i * 12, kCaptionH / 2 + 2, 4, pal::white);
}

void star(Canvas& c) {
    const double x = 38, y = kCaptionH / 2;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5, rad = i % 2 ? 7 : 17;
        pts.push_back({x + std::cos(a) * rad, y + std::sin(a) * rad});
    }
    c.poly(pts, pal::yellow);
}

void fitted(Canvas& c) {  // a piece going into its place
    const double x = 38, y = kCaptionH / 2;
    c.rectLine({x - 14, y - 10, 28, 24}, pal::white, 3);
    c.rect({x - 8, y - 4, 16, 14}, pal::white);
    c.line(x, y - 22, x, y - 8, pal::white, 3);
}

// A coloured glow round the edge of the view with a word at its top: the
// player is looking at the lock, so the edge tells without hiding it.
void flash(Canvas& c, Rgb col, const char* sprite, const Draw& sign) {
    for (int i = 0; i < 10; ++i) c.rectLine(R{0, 0, kViewFullW, kViewFullH}.inset(i * 4 + 2), withAlpha(col, 0.75 - i * 0.07), 4);
    c.rect(R{0, 0, kViewFullW, kViewFullH}.inset(40), withAlpha(col, 0.12));
    R badge{kViewFullW / 2 - 120, 52, 240, 72};
    c.rrect(badge.moved(0, 4), 36, withAlpha(pal::black, 0.35));
    c.rrect(badge, 36, col);
    c.rrectLine(badge.inset(4), 32, withAlpha(pal::white, 0.8), 3);
    sign(c);
    say(c, word(sprite), {badge.x + 50, badge.y + 8, badge.w - 60, badge.h - 14}, 32, pal::white);
}

void tick(Canvas& c) { c.polyLine({{222, 88}, {236, 102}, {262, 72}}, pal::white, 7); }
void cross(Canvas& c) {
    c.line(226, 74, 254, 102, pal::white, 7);
    c.line(254, 74, 226, 102, pal::white, 7);
}

}  // namespace

const std::vector<CueRow>& cueTable() {
    static const std::vector<CueRow> rows = {
        {"donotopen1", "ui/cueLocked", CueLayer::OverThing, 1.4, kCaptionW, kCaptionH},
        // the locked things that have no sound of their own say the same
        {"locked", "ui/cueLocked", CueLayer::OverThing, 1.4, kCaptionW, kCaptionH},
        {"key-in1", "ui/cueUnlocked", CueLayer::OverThing, 1.4, kCaptionW, kCaptionH},
        {"shoulder-touch1", "ui/cueUnlocked", CueLayer::OverThing, 1.4, kCaptionW, kCaptionH},
        {"go-piece1", "ui/cueFitted", CueLayer::OverThing, 1.2, kCaptionW, kCaptionH},
        {"cannon2", "ui/cueBoom", CueLayer::OverThing, 1.2, kCaptionW, kCaptionH},
        // a press: a ring round the key that outlasts its pressed look
        {"switch1", "ui/cuePress", CueLayer::RoundThing, 0.45, 0, 0},
        {"correct2", "ui/cueRight", CueLayer::WholeView, 0.9, kViewFullW, kViewFullH},
        {"wrong", "ui/cueWrong", CueLayer::WholeView, 0.9, kViewFullW, kViewFullH},
        {"nothing", "ui/cueNothing", CueLayer::InDialog, 1.4, kWideCaptionW, kCaptionH},
    };
    return rows;
}

const std::vector<CueWord>& cueWords() {
    static const std::vector<CueWord> words = {
        {"ui/cueLocked", "cue.locked"},
        {"ui/cueUnlocked", "cue.unlocked"},
        {"ui/cueFitted", "cue.fitted"},
        {"ui/cueBoom", "cue.boom"},
        {"ui/cueRight", "cue.right"},
        {"ui/cueWrong", "cue.wrong"},
        {"ui/cueNothing", "cue.nothing"},
    };
    return words;
}

// Beside the inputs, clear of the tap areas and the clues.
const std::vector<LampRow>& lampRows() {
    static const std::vector<LampRow> rows = {
        {10, 6, 320, 111, 28},  // in the key band, above the four keys
        {11, 13, 320, 500, 30},  // under the knob
        {31, 7, 320, 426, 30},  // on the plate, under the three keys
        {34, 4, 320, 440, 40},  // on the cannon's body, above its keys
    };
    return rows;
}

std::vector<Art> cueArt() {
    std::vector<Art> a;
    a.push_back({"ui/cueLocked", kCaptionW, kCaptionH, 2, [](Canvas& c) {
                     caption(c, shade(pal::red, 0.8), "ui/cueLocked", [](Canvas& k) { padlock(k, false); });
                 }});
    a.push_back({"ui/cueUnlocked", kCaptionW, kCaptionH, 2, [](Canvas& c) {
                     caption(c, pal::green, "ui/cueUnlocked", [](Canvas& k) { padlock(k, true); });
                 }});
    a.push_back({"ui/cueFitted", kCaptionW, kCaptionH, 2, [](Canvas& c) { caption(c, pal::teal, "ui/cueFitted", fitted); }});
    a.push_back({"ui/cueBoom", kCaptionW, kCaptionH, 2, [](Canvas& c) { caption(c, pal::orange, "ui/cueBoom", star); }});
    a.push_back({"ui/cueNothing", kWideCaptionW, kCaptionH, 2,
                 [](Canvas& c) { caption(c, shade(pal::metalDark, 0.9), "ui/cueNothing", ellipsis, kWideCaptionW); }});
    a.push_back({"ui/cuePress", 100, 100, 1, [](Canvas& c) {
                     c.rrectLine({4, 4, 92, 92}, 14, withAlpha(pal::glow, 0.9), 6);
                     c.rrectLine({9, 9, 82, 82}, 10, withAlpha(pal::white, 0.5), 2);
                 }});
    a.push_back({"ui/cueRight", kViewFullW, kViewFullH, 0.5,
                 [](Canvas& c) { flash(c, pal::green, "ui/cueRight", tick); }});
    a.push_back({"ui/cueWrong", kViewFullW, kViewFullH, 0.5,
                 [](Canvas& c) { flash(c, pal::red, "ui/cueWrong", cross); }});
    for (bool on : {false, true})
        a.push_back({on ? "ui/lampOn" : "ui/lampOff", kLampSize, kLampSize, 3, [on](Canvas& c) {
                         const double m = kLampSize / 2;
                         c.circle(m, m, m - 0.5, pal::black);
                         c.circle(m, m, m - 2.5, on ? pal::yellow : shade(pal::metalDark, 0.8));
                         if (on) c.circle(m - 2, m - 2, 2.5, withAlpha(pal::white, 0.8));
                     }});
    return a;
}

}  // namespace content
