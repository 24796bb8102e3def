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

std::string nudgePath(size_t entry) { return hintPicture("nudge" + std::to_string(entry)); }
std::string answerPath(size_t entry) { return hintPicture("answer" + std::to_string(entry)); }
std::string hintLinePath(size_t n) { return hintPicture("hints" + std::to_string(n)); }
std::string answerLinePath(size_t n) { return hintPicture("answers" + std::to_string(n)); }

namespace {

constexpr double kTextSize = 27, kTextScale = 1;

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
    const double m = ui::hintButton.w / 2;
    c.circle(m, m + 2, m - 4, withAlpha(pal::black, 0.35));
    c.circle(m, m, m - 4, withAlpha(pal::black, 0.45));
    c.ring(m, m, m - 6, withAlpha(pal::white, 0.7), 3);
    bulb(c, m, m, 40, true);
}

void panel(Canvas& c) {
    const double panelW = ui::hintPanelImage.w;
    R r{0, 0, panelW, ui::hintPanelImage.h};
    c.rrect(r.inset(2), 26, pal::woodDark);
    c.rrect(r.inset(10), 20, pal::paper);
    // the title, the bulb beside it
    const double titleY = 50;
    bulb(c, panelW / 2 - 70, titleY, 52, true);
    say(c, "hint.title", {panelW / 2 - 34, titleY - 26, 200, 52}, 36, pal::ink, true, -1);
    // the answer's well, under a rule
    const double top = ui::hintPanelImage.h / 2 - ui::hintPanelImage.y;  // the screen centre, in the panel's units
    const double rule = top + (ui::hintNudge.y + ui::hintAnswer.y) / 2 - 26;
    c.line(40, rule, panelW - 40, rule, shade(pal::paper, 0.8), 2);
    c.rrect(ui::rectOn(ui::hintAnswer, panelW / 2, top, 0), 18, shade(pal::paper, 0.92));
}

void answerButton(Canvas& c) {
    R r{4, 2, ui::hintAnswerButton.w - 8, ui::hintAnswerButton.h - 10};
    c.rrect(r.moved(0, 4), r.h / 2, shade(pal::orange, 0.6));
    c.rrect(r, r.h / 2, pal::orange);
    c.rrectLine(r.inset(3), r.h / 2 - 3, withAlpha(pal::white, 0.5), 2);
    sayLabel(c, "hint.showAnswer", r.inset(r.h * 0.35, 6), 30, pal::white);
}

// A count line of the clear screen: its sentence for the count, laid out
// whole and centred on a band of its own. "{n}" in the "more" sentence is
// where the number goes (each language puts it where its sentence has it).
struct Line {
    const char* none;
    const char* one;
    const char* more;
    const ui::Control& box;
    double size;
    Rgb col;
};

const Line kHintLine{"clear.hintsNone", "clear.hintsOne", "clear.hintsMore", ui::clearHints, 30, pal::yellow};
const Line kAnswerLine{"clear.answersNone", "clear.answersOne", "clear.answersMore", ui::clearAnswers, 22, pal::paper};

void drawLine(Canvas& c, const Line& l, size_t n) {
    const char* id = n == 0 ? l.none : n == 1 ? l.one : l.more;
    std::string text = tr(id);
    if (n >= 2)
        if (const size_t at = text.find("{n}"); at != std::string::npos) text.replace(at, 3, std::to_string(n));
    const double lineW = l.box.w, h = l.box.h;
    const R box{24, 0, lineW - 48, h};
    const double size = sizeForText(c, text, box, l.size);
    const double w = c.textWidth(text, size);
    c.rrect({(lineW - w) / 2 - 24, 2, w + 48, h - 4}, (h - 4) / 2, withAlpha(0x6B2A18, 0.85));
    sayText(c, text, id, box, l.size, l.col);
}

}  // namespace

std::vector<Art> hintArt() {
    std::vector<Art> a;
    a.push_back({"ui/hintButton", ui::hintButton.w, ui::hintButton.h, 2, hintButton});
    a.push_back({hintPicture("shade"), 8, 8, 1, [](Canvas& c) { c.fill(withAlpha(pal::black, 0.55)); }});
    a.push_back({hintPicture("panel"), ui::hintPanelImage.w, ui::hintPanelImage.h, 1, panel});
    a.push_back({hintPicture("showAnswer"), ui::hintAnswerButton.w, ui::hintAnswerButton.h, 2, answerButton});
    a.push_back({hintPicture("none"), ui::hintNudge.w, ui::hintNudge.h, kTextScale, [](Canvas& c) {
                     textBlock(c, "hint.none", ui::hintNudge.w, ui::hintNudge.h, pal::inkSoft, false);
                 }});
    const std::vector<Hint>& table = hintTable();
    for (size_t i = 0; i < table.size(); ++i) {
        a.push_back({nudgePath(i), ui::hintNudge.w, ui::hintNudge.h, kTextScale,
                     [&h = table[i]](Canvas& c) { textBlock(c, nudgeId(h), ui::hintNudge.w, ui::hintNudge.h, pal::ink, false); }});
        a.push_back({answerPath(i), ui::hintAnswer.w, ui::hintAnswer.h, kTextScale,
                     [&h = table[i]](Canvas& c) { textBlock(c, answerId(h), ui::hintAnswer.w, ui::hintAnswer.h, pal::ink, true); }});
    }
    for (size_t n = 0; n <= table.size(); ++n) {
        a.push_back({hintLinePath(n), ui::clearHints.w, ui::clearHints.h, kTextScale, [n](Canvas& c) { drawLine(c, kHintLine, n); }});
        a.push_back({answerLinePath(n), ui::clearAnswers.w, ui::clearAnswers.h, kTextScale,
                     [n](Canvas& c) { drawLine(c, kAnswerLine, n); }});
    }
    return a;
}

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
