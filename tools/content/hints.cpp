#include "hints.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

#include "hints/HintRules.h"
#include "things.h"

namespace content {

// In the order of the solution. An entry applies once what it needs is done
// (its condition) and stays until its own step is done or made moot (its
// "done when"); the flags they read only grow along the game (but for the
// safe's switch), so the shown hint never goes back.
const std::vector<Hint>& hintTable() {
    static const std::vector<Hint> table = {
        {"star-piece", "always", "starPiece>=1"},
        {"triangle-piece", "always", "trianglePiece>=1"},
        {"square-piece", "always", "squarePiece>=1"},
        {"round-piece", "always", "roundPiece>=1"},
        {"slot-board", "starPiece>=1 & trianglePiece>=1 & squarePiece>=1 & roundPiece>=1", "slotBoard>=1"},
        {"striped-cap", "slotBoard>=1", "stripedCap>=1"},
        {"red-box-cap", "stripedCap>=1", "redBox>=1"},
        {"red-box-code", "redBox>=1", "redBox>=2"},
        {"red-cap", "redBox>=2", "redCap>=1"},
        {"cabinet-cap", "redCap>=1", "cabinet>=1"},
        {"cabinet-code", "cabinet>=1", "cabinet>=2"},
        {"gear", "cabinet>=2", "cabinetInside>=1"},
        // The steps from the gear to the knob only lead to the small key: once it
        // is had (place38 shows it on any fresh entry, a resumed game's too;
        // see tools/solver/README.md) they are moot.
        {"gear-socket", "cabinetInside>=1", "gearSocket>=1 | cabinetInside>=2"},
        {"battery", "gearSocket>=1", "battery>=1 | cabinetInside>=2"},
        {"battery-board", "battery>=1", "cabinet>=3 | cabinetInside>=2"},
        {"panel-code", "cabinet>=3", "cabinet>=4 | cabinetInside>=2"},
        {"knob", "cabinet>=4", "cabinetKnob>=1 | cabinetInside>=2"},
        {"small-key", "cabinetKnob>=1", "cabinetInside>=2"},
        {"drawer-lock", "cabinetInside>=2", "drawerLock>=1"},
        {"cannonball", "drawerLock>=1", "cannonball>=1"},
        {"cannon-code", "cannonball>=1", "cannon>=1"},
        {"fire-cannon", "cannon>=1 & cannonball>=1", "cannon>=2"},
        {"chest-key", "cannon>=2", "chestKey>=1"},
        // Either keyhole of the chest takes the key: the front one or the side one.
        {"chest-lock", "chestKey>=1", "chestFrontKey>=1 | chestSideKey>=1"},
        {"digit-lock", "chestFrontKey>=1 | chestSideKey>=1", "digitLock>=1"},
        {"lever-handle", "digitLock>=1", "leverHandle>=1"},
        {"switch-handle", "leverHandle>=1", "switchBox>=1"},
        // The switch flips both ways; once the safe is open it no longer matters.
        {"switch-over", "switchBox>=1", "switchBox>=2 | safe>=1"},
        {"safe-code", "switchBox>=2", "safe>=1"},
        {"letter-lock", "safe>=1", "letterLock>=1"},
        {"door-key", "letterLock>=1", "doorKey>=1"},
        {"unlock-door", "doorKey>=1", "exitDoor>=1"},
        {"open-door", "exitDoor>=1", "cleared"},
    };
    return table;
}

std::string nudgeId(const Hint& h) { return "hint." + h.id + ".nudge"; }
std::string answerId(const Hint& h) { return "hint." + h.id + ".answer"; }

std::string hintPicture(const std::string& name) { return std::string(kHintFolder) + "/" + name; }

namespace {
const char* form(int f) { return f == 0 ? "None" : f == 1 ? "One" : "More"; }
}  // namespace

std::string nudgePath(size_t entry) { return hintPicture("nudge" + std::to_string(entry)); }
std::string answerPath(size_t entry) { return hintPicture("answer" + std::to_string(entry)); }
std::string hintLinePath(int f) { return hintPicture(std::string("hints") + form(f)); }
std::string answerLinePath(int f) { return hintPicture(std::string("answers") + form(f)); }
std::string numberPath(size_t n) { return hintPicture("number" + std::to_string(n)); }

namespace {

using namespace hintLayout;

constexpr double kTextSize = 27;

// A block of text, wrapped and centred in the w x h picture.
void textBlock(Canvas& c, const std::string& id, double w, double h, Rgb col, bool bold) {
    say(c, id, {8, 6, w - 16, h - 12}, kTextSize, col, bold);
}

// A light bulb with its glow, centred on (x, y), `s` across.
void bulb(Canvas& c, double x, double y, double s, bool lit) {
    const double r = s * 0.26;
    const double gy = y - s * 0.1;
    if (lit)
        for (int i = 0; i < 7; ++i) {
            double a = M_PI + i * M_PI / 6;
            c.line(x + std::cos(a) * r * 1.45, gy + std::sin(a) * r * 1.45, x + std::cos(a) * r * 1.9,
                   gy + std::sin(a) * r * 1.9, pal::glow, s * 0.045);
        }
    c.circle(x, gy, r, lit ? pal::yellow : pal::glow);
    c.poly({{x - r * 0.7, gy + r * 0.7}, {x + r * 0.7, gy + r * 0.7}, {x + r * 0.45, y + s * 0.2}, {x - r * 0.45, y + s * 0.2}},
           lit ? pal::yellow : pal::glow);
    c.circle(x - r * 0.35, gy - r * 0.3, r * 0.22, withAlpha(pal::white, 0.8));
    const R base{x - r * 0.5, y + s * 0.19, r, s * 0.16};
    c.rrect(base, s * 0.03, pal::metal);
    c.line(base.x, base.y + base.h * 0.35, base.right(), base.y + base.h * 0.35, pal::metalDark, s * 0.025);
    c.line(base.x, base.y + base.h * 0.7, base.right(), base.y + base.h * 0.7, pal::metalDark, s * 0.025);
}

// The hint control: the bulb on the dark disc the help control wears.
void hintButton(Canvas& c) {
    const double m = buttonSize / 2;
    c.circle(m, m + 2, m - 4, withAlpha(pal::black, 0.35));
    c.circle(m, m, m - 4, withAlpha(pal::black, 0.45));
    c.ring(m, m, m - 6, withAlpha(pal::white, 0.7), 3);
    bulb(c, m, m, 40, true);
}

void panel(Canvas& c) {
    R r{0, 0, panelW, panelH};
    c.rrect(r.inset(2), 26, pal::woodDark);
    c.rrect(r.inset(10), 20, pal::paper);
    // the title, the bulb beside it
    const double titleY = 50;
    bulb(c, panelW / 2 - 70, titleY, 52, true);
    say(c, "hint.title", {panelW / 2 - 34, titleY - 26, 200, 52}, 36, pal::ink, true, -1);
    // the answer's well, under a rule
    const double top = panelH / 2 - panelY;  // the screen centre, in the panel's units
    c.line(40, top + (nudgeY + answerY) / 2 - 26, panelW - 40, top + (nudgeY + answerY) / 2 - 26, shade(pal::paper, 0.8), 2);
    R well{(panelW - textW) / 2, top + answerY - textH / 2, textW, textH};
    c.rrect(well, 18, shade(pal::paper, 0.92));
}

void answerButton(Canvas& c) {
    R r{4, 2, answerBtnW - 8, answerBtnH - 10};
    c.rrect(r.moved(0, 4), r.h / 2, shade(pal::orange, 0.6));
    c.rrect(r, r.h / 2, pal::orange);
    c.rrectLine(r.inset(3), r.h / 2 - 3, withAlpha(pal::white, 0.5), 2);
    say(c, "hint.showAnswer", r.inset(r.h * 0.35, 6), 30, pal::white);
}

// A line of the clear screen: text around an optional gap for a number, on
// a band of its own. The number is a picture of its own, put over the gap,
// which stays where the English line has it in every language (the scene
// places the number once); the words before and after it are set against it.
struct Line {
    std::string before, after;  // text ids; `after` empty: no gap
    double h, size;
    Rgb col;
    double gapW() const { return after.empty() ? 0 : (h - 12) * 1.45; }
};

const Line kHintLines[3] = {{"clear.hintsNone", "", clearHintsH, 30, pal::yellow},
                            {"clear.hintsOne", "", clearHintsH, 30, pal::yellow},
                            {"clear.hintsMore.before", "clear.hintsMore.after", clearHintsH, 30, pal::yellow}};
const Line kAnswerLines[3] = {{"clear.answersNone", "", clearAnswersH, 22, pal::paper},
                              {"clear.answersOne", "", clearAnswersH, 22, pal::paper},
                              {"clear.answersMore.before", "clear.answersMore.after", clearAnswersH, 22, pal::paper}};

// Where the gap's centre is in the line's picture: as the English line lays it out.
double gapX(const Line& l) {
    const std::string was = language().code;
    setLanguage("en");
    Canvas c(8, 8);
    const std::string before = tr(l.before), after = tr(l.after);
    const double space = c.textWidth(" ", l.size);
    const double wb = before.empty() ? 0 : c.textWidth(before, l.size);
    const double wa = after.empty() ? 0 : c.textWidth(after, l.size);
    const double gap = l.gapW();
    const double width = wb + wa + gap + space * ((before.empty() ? 0 : 1) + (after.empty() ? 0 : 1));
    setLanguage(was);
    return (clearW - width) / 2 + wb + (before.empty() ? 0 : space) + gap / 2;
}

void drawLine(Canvas& c, const Line& l) {
    const Rgb band = withAlpha(0x6B2A18, 0.85);
    if (l.after.empty()) {
        const std::string& text = tr(l.before);
        const double size = fitSize(c, text, clearW - 48, l.size);
        const double w = c.textWidth(text, size > 0 ? size : l.size);
        c.rrect({(clearW - w) / 2 - 24, 2, w + 48, l.h - 4}, (l.h - 4) / 2, band);
        sayText(c, text, l.before, {24, 0, clearW - 48, l.h}, l.size, l.col);
        return;
    }
    const std::string before = tr(l.before), after = tr(l.after);
    const double x = gapX(l), gap = l.gapW();
    // the largest size at which both sides keep inside the band's room
    double size = 0;
    for (double s = l.size; s >= std::min(l.size, kReadableSize) - 1e-9 && size == 0; s -= 0.5) {
        const double space = c.textWidth(" ", s);
        const double left = x - gap / 2 - (before.empty() ? 0 : space + c.textWidth(before, s));
        const double right = x + gap / 2 + (after.empty() ? 0 : space + c.textWidth(after, s));
        if (left >= 24 && right <= clearW - 24) size = s;
    }
    if (size == 0) {
        sayText(c, before + " # " + after, l.before, {0, 0, 1, l.h}, l.size, l.col);  // records the failure
        return;
    }
    const double space = c.textWidth(" ", size);
    const double left = x - gap / 2 - (before.empty() ? 0 : space + c.textWidth(before, size));
    const double right = x + gap / 2 + (after.empty() ? 0 : space + c.textWidth(after, size));
    c.rrect({left - 24, 2, right - left + 48, l.h - 4}, (l.h - 4) / 2, band);
    if (!before.empty()) c.text(before, x - gap / 2 - space, l.h / 2, size, l.col, true, 1);
    if (!after.empty()) c.text(after, x + gap / 2 + space, l.h / 2, size, l.col, true, -1);
}

// A number on a yellow badge, filling its picture.
void number(Canvas& c, size_t n, double w, double h) {
    c.rrect({1, 1, w - 2, h - 2}, h * 0.3, pal::yellow);
    c.text(std::to_string(n), w / 2, h / 2, h * 0.62, 0x6B2A18);
}

Spot spotOf(const Line& l, double y) { return {gapX(l) - clearW / 2, y, l.gapW(), l.h - 12}; }

}  // namespace

std::vector<Art> hintArt() {
    std::vector<Art> a;
    a.push_back({"ui/hintButton", buttonSize, buttonSize, 2, hintButton});
    a.push_back({hintPicture("shade"), 8, 8, 1, [](Canvas& c) { c.fill(withAlpha(pal::black, 0.55)); }});
    a.push_back({hintPicture("panel"), panelW, panelH, 1, panel});
    a.push_back({hintPicture("showAnswer"), answerBtnW, answerBtnH, 2, answerButton});
    a.push_back({hintPicture("none"), textW, textH, textScale, [](Canvas& c) {
                     textBlock(c, "hint.none", textW, textH, pal::inkSoft, false);
                 }});
    const std::vector<Hint>& table = hintTable();
    for (size_t i = 0; i < table.size(); ++i) {
        a.push_back({nudgePath(i), textW, textH, textScale,
                     [&h = table[i]](Canvas& c) { textBlock(c, nudgeId(h), textW, textH, pal::ink, false); }});
        a.push_back({answerPath(i), textW, textH, textScale,
                     [&h = table[i]](Canvas& c) { textBlock(c, answerId(h), textW, textH, pal::ink, true); }});
    }
    for (int form = 0; form < 3; ++form) {
        a.push_back({hintLinePath(form), clearW, clearHintsH, textScale, [form](Canvas& c) { drawLine(c, kHintLines[form]); }});
        a.push_back({answerLinePath(form), clearW, clearAnswersH, textScale,
                     [form](Canvas& c) { drawLine(c, kAnswerLines[form]); }});
    }
    const Spot spot = hintNumberSpot();
    for (size_t n = 2; n <= table.size(); ++n)
        a.push_back({numberPath(n), spot.w, spot.h, 2, [n, spot](Canvas& c) { number(c, n, spot.w, spot.h); }});
    return a;
}

Spot hintNumberSpot() { return spotOf(kHintLines[2], clearHintsY); }
Spot answerNumberSpot() { return spotOf(kAnswerLines[2], clearAnswersY); }

int checkHints() {
    int problems = 0;
    auto bad = [&](const std::string& what) {
        std::fprintf(stderr, "content: hints: %s\n", what.c_str());
        ++problems;
    };
    std::set<std::string> ids;
    const std::vector<Hint>& table = hintTable();
    for (size_t i = 0; i < table.size(); ++i) {
        const Hint& h = table[i];
        const std::string at = "entry " + std::to_string(i) + " '" + h.id + "'";
        if (h.id.empty() || h.id.find_first_of(" \t") != std::string::npos || !ids.insert(h.id).second)
            bad(at + ": the id must be one word, used once");
        for (const std::string* cond : {&h.when, &h.done}) {
            std::string error;
            hints::Condition::parse(*cond, error);
            if (!error.empty()) bad(at + ": '" + *cond + "': " + error);
        }
    }
    return problems;
}

}  // namespace content
