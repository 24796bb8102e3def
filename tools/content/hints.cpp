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
        {"star-piece", "always", "f37>=1",
         "Four shaped pieces are hidden around the room. Start with the west wall, down by the floor.",
         "On the west wall, tap the basket and take the star piece."},
        {"triangle-piece", "always", "f36>=1",
         "Another piece lies among the books on the south wall.",
         "Tap the bookcase on the south wall, then its shelf, and take the triangle piece."},
        {"square-piece", "always", "f24>=1",
         "Look at the top of the chest on the east wall.",
         "Tap the chest on the east wall, then the tray on its lid, and take the square piece."},
        {"round-piece", "always", "f13>=1",
         "The desk on the east wall has three drawers. Not all of them are locked.",
         "Tap the desk, then its drawers. Open the middle drawer and take the round piece."},
        {"slot-board", "f37>=1 & f36>=1 & f24>=1 & f13>=1", "f16>=1",
         "The four pieces fit the slot board on the desk. Pull the tab below the board: its card shows where each goes.",
         "Star top left, circle top right, square bottom left, triangle bottom right. A piece in a wrong slot comes back "
         "with a tap."},
        {"striped-cap", "f16>=1", "f18>=1",
         "The slot board slid aside. Something was hidden under it.",
         "Tap the slot board on the desk and take the striped key cap."},
        {"red-box-cap", "f18>=1", "f31>=1",
         "A keypad is missing a key: the one on the red box by the west wall.",
         "Tap the red box, then its lock, and fit the striped key cap into the gap."},
        {"red-box-code", "f31>=1", "f31>=2",
         "Each key of the red box has stripes. Look out of the window and count the stripes of the flags.",
         "Press the keys with 1, 3, 2, 2, 3, 1 and 2 stripes, in that order."},
        {"red-cap", "f31>=2", "f33>=1",
         "The red box is open. Look inside.",
         "Tap the open red box, look inside and take the red key cap."},
        {"cabinet-cap", "f33>=1", "f10>=1",
         "The cabinet on the north wall has a keypad with a key missing.",
         "Tap the cabinet on the north wall and fit the red key cap on its first key."},
        {"cabinet-code", "f10>=1", "f10>=2",
         "Six coloured dots are hidden behind the painting on the desk.",
         "On the cabinet's keypad press blue, yellow, red, green, green, red."},
        {"gear", "f10>=2", "f38>=1",
         "The cabinet is open. Look inside.",
         "Tap the cabinet on the north wall and take the gear."},
        // The steps from the gear to the knob only lead to the small key: once it
        // is had (place38 shows it on any fresh entry, a resumed game's too;
        // see tools/solver/README.md) they are moot.
        {"gear-socket", "f38>=1", "f28>=1 | f38>=2",
         "A gear needs something to turn. The bookcase on the south wall has a socket.",
         "Tap the bookcase, then its socket, and fit the gear."},
        {"battery", "f28>=1", "f39>=1 | f38>=2",
         "The gear turned something behind the walls. Look at the north wall.",
         "Tap the open hatch in the north wall and take the battery."},
        {"battery-board", "f39>=1", "f10>=3 | f38>=2",
         "The board of panels in the cabinet has no power.",
         "Tap the cabinet and put the battery into the board's empty holder."},
        {"panel-code", "f10>=3", "f10>=4 | f38>=2",
         "Under the slot board lies a grid of twelve squares, three of them numbered.",
         "Press the panels numbered 1, 2, 3 on the grid: second row third, top row second, bottom row last."},
        {"knob", "f10>=4", "f11>=1 | f38>=2",
         "The cabinet's knob turns both ways. Scratched arrows deep in the wall hatch tell how.",
         "Turn the knob left 2, right 1, left 1, right 3, left 2, right 1, left 1, right 2 (left is "
         "counter-clockwise)."},
        {"small-key", "f11>=1", "f38>=2",
         "The knob opened the cabinet further. Look inside again.",
         "Tap the cabinet on the north wall and take the small key."},
        {"drawer-lock", "f38>=2", "f46>=1",
         "The top drawer of the desk has a keyhole.",
         "Tap the desk's drawers and use the small key on the top drawer's lock."},
        {"cannonball", "f46>=1", "f47>=1",
         "The top drawer of the desk is unlocked now.",
         "Open the top drawer of the desk and take the cannonball."},
        {"cannon-code", "f47>=1", "f34>=1",
         "The toy cannon by the west wall has four keys: moon, sun, star and cloud. The painting on the desk shows "
         "their order.",
         "Press the cannon's keys: star, moon, cloud, sun."},
        {"fire-cannon", "f34>=1 & f47>=1", "f34>=2",
         "The cannon's muzzle is open, and you hold something round and heavy.",
         "Hold the cannonball ready and tap the cannon's muzzle."},
        {"chest-key", "f34>=2", "f7>=1",
         "The cannonball broke a hole in the north wall.",
         "Tap the hole in the north wall and take the chest key."},
        // Either keyhole of the chest takes the key: the front one or the side one.
        {"chest-lock", "f7>=1", "f19>=1 | f20>=1",
         "The chest on the east wall has a keyhole.",
         "Tap the chest and use the chest key on its keyhole."},
        {"digit-lock", "f19>=1 | f20>=1", "f21>=1",
         "The chest's side has a digit lock. The letter in the envelope on the chest has dots to count.",
         "Set the four wheels of the chest's digit lock to 3, 8, 1 and 5."},
        {"lever-handle", "f21>=1", "f22>=1",
         "The compartment on the chest's side is open.",
         "Go to the chest's side, open its compartment and take the lever handle."},
        {"switch-handle", "f22>=1", "f26>=1",
         "The safe on the south wall has a switch box with its handle missing.",
         "Tap the safe, then its switch box, and fit the lever handle."},
        // The switch flips both ways; once the safe is open it no longer matters.
        {"switch-over", "f26>=1", "f26>=2 | f25>=1",
         "The handle is in place, but the switch is still off.",
         "Tap the lever in the safe's switch box once more."},
        {"safe-code", "f26>=2", "f25>=1",
         "The photo on the side table by the door shows the safe's wheels. Each button turns more than one wheel.",
         "On the safe press button I once, button II five times and button III twice."},
        {"letter-lock", "f25>=1", "f8>=1",
         "The wall panel on the west wall is open. Read its note; a card in the casket in the hole helps too.",
         "Tap the chest in the wall panel, then its lock, and set the letters to O, W, L."},
        {"door-key", "f8>=1", "f15>=1",
         "The chest in the wall panel is open.",
         "Take the door key from the chest in the wall panel."},
        {"unlock-door", "f15>=1", "f0>=1",
         "You have the door key.",
         "Tap the exit door on the north wall and use the door key on it."},
        {"open-door", "f0>=1", "cleared",
         "The exit door is unlocked.",
         "Tap the door on the north wall to open it."},
    };
    return table;
}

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

constexpr double kTextSize = 27, kLineH = 36;

// Greedy word wrap at `width`.
std::vector<std::string> wrap(Canvas& c, const std::string& text, double width, double size, bool bold) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string line;
    for (std::string w; words >> w;) {
        const std::string longer = line.empty() ? w : line + " " + w;
        if (!line.empty() && c.textWidth(longer, size, bold) > width) {
            lines.push_back(line);
            line = w;
        } else {
            line = longer;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A block of text, centred in the w x h picture.
void textBlock(Canvas& c, const std::string& text, double w, double h, Rgb col, bool bold) {
    const std::vector<std::string> lines = wrap(c, text, w - 16, kTextSize, bold);
    const double top = h / 2 - kLineH * (static_cast<double>(lines.size()) - 1) / 2;
    for (size_t i = 0; i < lines.size(); ++i) c.text(lines[i], w / 2, top + kLineH * static_cast<double>(i), kTextSize, col, bold);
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
    c.text("HINT", panelW / 2 + 22, titleY, 36, pal::ink);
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
    c.text("SHOW ANSWER", r.cx(), r.cy(), 30, pal::white);
}

// A line of the clear screen: text around an optional gap for a number, on
// a band of its own. The number is a picture of its own, put over the gap.
struct Line {
    std::string before, after;  // `after` empty: no gap
    double h, size;
    Rgb col;
    double gapW() const { return after.empty() ? 0 : (h - 12) * 1.45; }
};

const Line kHintLines[3] = {{"ESCAPED WITHOUT A HINT", "", clearHintsH, 30, pal::yellow},
                            {"ESCAPED WITH 1 HINT", "", clearHintsH, 30, pal::yellow},
                            {"ESCAPED WITH", "HINTS", clearHintsH, 30, pal::yellow}};
const Line kAnswerLines[3] = {{"NO ANSWER SHOWN", "", clearAnswersH, 22, pal::paper},
                              {"1 ANSWER SHOWN", "", clearAnswersH, 22, pal::paper},
                              {"", "ANSWERS SHOWN", clearAnswersH, 22, pal::paper}};

struct LineLayout {
    double left, width, gapX;  // in the line's picture
};

LineLayout layOut(Canvas& c, const Line& l) {
    const double space = c.textWidth(" ", l.size);
    const double before = l.before.empty() ? 0 : c.textWidth(l.before, l.size);
    const double after = l.after.empty() ? 0 : c.textWidth(l.after, l.size);
    const double gap = l.gapW();
    const double width = before + after + gap + (gap > 0 ? space * (l.before.empty() ? 1 : 2) : 0);
    const double left = (clearW - width) / 2;
    const double gapX = left + before + (l.before.empty() ? 0 : space) + gap / 2;
    return {left, width, gapX};
}

void drawLine(Canvas& c, const Line& l) {
    const LineLayout at = layOut(c, l);
    c.rrect({at.left - 24, 2, at.width + 48, l.h - 4}, (l.h - 4) / 2, withAlpha(0x6B2A18, 0.85));
    if (l.after.empty()) {
        c.text(l.before, clearW / 2, l.h / 2, l.size, l.col);
        return;
    }
    if (!l.before.empty()) c.text(l.before, at.left, l.h / 2, l.size, l.col, true, -1);
    c.text(l.after, at.left + at.width, l.h / 2, l.size, l.col, true, 1);
}

// A number on a yellow badge, filling its picture.
void number(Canvas& c, size_t n, double w, double h) {
    c.rrect({1, 1, w - 2, h - 2}, h * 0.3, pal::yellow);
    c.text(std::to_string(n), w / 2, h / 2, h * 0.62, 0x6B2A18);
}

Spot spotOf(const Line& l, double y) {
    Canvas measure(8, 8);
    const LineLayout at = layOut(measure, l);
    return {at.gapX - clearW / 2, y, l.gapW(), l.h - 12};
}

}  // namespace

std::vector<Art> hintArt() {
    std::vector<Art> a;
    a.push_back({"ui/hintButton", buttonSize, buttonSize, 2, hintButton});
    a.push_back({hintPicture("shade"), 8, 8, 1, [](Canvas& c) { c.fill(withAlpha(pal::black, 0.55)); }});
    a.push_back({hintPicture("panel"), panelW, panelH, 1, panel});
    a.push_back({hintPicture("showAnswer"), answerBtnW, answerBtnH, 2, answerButton});
    a.push_back({hintPicture("none"), textW, textH, textScale, [](Canvas& c) {
                     textBlock(c, "No hint fits this moment. Look around the room: tap things to look closer.", textW,
                               textH, pal::inkSoft, false);
                 }});
    const std::vector<Hint>& table = hintTable();
    for (size_t i = 0; i < table.size(); ++i) {
        a.push_back({nudgePath(i), textW, textH, textScale,
                     [&h = table[i]](Canvas& c) { textBlock(c, h.nudge, textW, textH, pal::ink, false); }});
        a.push_back({answerPath(i), textW, textH, textScale,
                     [&h = table[i]](Canvas& c) { textBlock(c, h.answer, textW, textH, pal::ink, true); }});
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
    Canvas measure(8, 8);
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
        // Every line must fit the picture, or the text would be cut.
        const std::pair<const std::string*, bool> texts[] = {{&h.nudge, false}, {&h.answer, true}};
        for (const auto& [text, bold] : texts) {
            const std::vector<std::string> lines = wrap(measure, *text, textW - 16, kTextSize, bold);
            bool wide = false;
            for (const std::string& l : lines) wide = wide || measure.textWidth(l, kTextSize, bold) > textW - 8;
            if (wide || static_cast<double>(lines.size()) * kLineH > textH - 8)
                bad(at + ": its text does not fit " + std::to_string(int(textW)) + " x " + std::to_string(int(textH)) +
                    " at " + std::to_string(int(kTextSize)) + " units: '" + text->substr(0, 40) + "...'");
        }
    }
    return problems;
}

}  // namespace content
