#include "cues.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "hints/HintRules.h"
#include "save/Flags.h"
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

// A caption pill of width w (and height h) with a small sign at its left.
void caption(Canvas& c, Rgb face, const char* sprite, const Draw& sign, double w = kCaptionW, double h = kCaptionH) {
    R r{0, 0, w, h};
    const double round = std::min(h, kCaptionH) / 2;
    c.rrect(r.inset(3).moved(0, 3), round - 3, withAlpha(pal::black, 0.35));
    c.rrect(r.inset(3), round - 3, face);
    c.rrectLine(r.inset(6), round - 6, withAlpha(pal::white, 0.75), 2.5);
    sign(c);
    // beside the sign; a longer text smaller, then on two lines, still inside
    say(c, word(sprite), {62, 9, w - 84, h - 18}, 26, pal::white);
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

void bolt(Canvas& c) {  // no power
    const double x = 38, y = kCaptionH / 2;
    c.poly({{x + 4, y - 20}, {x - 10, y + 3}, {x - 1, y + 3}, {x - 5, y + 20}, {x + 10, y - 4}, {x + 1, y - 4}}, pal::yellow);
}

void socket(Canvas& c) {  // an empty place for something
    const double x = 38, y = kCaptionH / 2;
    c.rectLine({x - 13, y - 13, 26, 26}, pal::white, 3);
    c.circle(x, y, 3.5, pal::white);
}

void check(Canvas& c) {  // already done
    const double x = 38, y = kCaptionH / 2;
    c.polyLine({{x - 12, y}, {x - 3, y + 10}, {x + 13, y - 10}}, pal::white, 5);
}

void nope(Canvas& c) {  // does not fit
    const double x = 38, y = kCaptionH / 2;
    c.arc(x, y, 14, 0, 2 * M_PI, pal::white, 4);
    c.line(x - 10, y + 10, x + 10, y - 10, pal::white, 4);
}

void pointer(Canvas& c) {  // look elsewhere
    const double x = 38, y = ui::soundCueNotice.h / 2;
    c.circle(x, y, 16, pal::white);
    c.rrect({x - 2.5, y - 10, 5, 13}, 2.5, shade(pal::teal, 0.7));
    c.circle(x, y + 8, 2.8, shade(pal::teal, 0.7));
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
        // an item used where the rules do nothing with it
        {"nofit", "ui/cueNoFit", CueLayer::OverThing, 1.6, kWideCaptionW, kCaptionH},
        // what a thing that cannot work yet, or no longer, answers (answerTable)
        {"needskey", "ui/cueNeedsKey", CueLayer::OverThing, 1.6, kWideCaptionW, kCaptionH},
        {"nopower", "ui/cueNoPower", CueLayer::OverThing, 1.6, kWideCaptionW, kCaptionH},
        {"keymissing", "ui/cueKeyMissing", CueLayer::OverThing, 1.6, kWideCaptionW, kCaptionH},
        {"fitshere", "ui/cueFitsHere", CueLayer::OverThing, 1.6, kWideCaptionW, kCaptionH},
        {"wontmove", "ui/cueWontMove", CueLayer::OverThing, 1.6, kWideCaptionW, kCaptionH},
        {"stuck", "ui/cueStuck", CueLayer::OverThing, 1.4, kWideCaptionW, kCaptionH},
        {"outofreach", "ui/cueOutOfReach", CueLayer::OverThing, 1.6, kWideCaptionW, kCaptionH},
        {"done", "ui/cueDone", CueLayer::OverThing, 1.4, kWideCaptionW, kCaptionH},
        // a change on another wall, told where it happened (noticeTable)
        {"north", "ui/cueNorth", CueLayer::Notice, 3.0, ui::soundCueNotice.w, ui::soundCueNotice.h},
        {"west", "ui/cueWest", CueLayer::Notice, 3.0, ui::soundCueNotice.w, ui::soundCueNotice.h},
    };
    return rows;
}

// Conditions on the state tapped in, as the hint rules read them (flags by
// their names in save/Flags.h).
const std::vector<TapAnswer>& answerTable() {
    static const std::vector<TapAnswer> rows = [] {
        std::vector<TapAnswer> r = {
            // 0 the exit door once its key has turned (a game resumed before the
            // move back to the north wall, whose door then opens)
            {PlaceNo::exitDoor, "p0_door", "exitDoor>=1", "key-in1"},  // UNLOCKED
            // 1 north wall: the hatch opens when the gear turns behind the wall
            {PlaceNo::north, "p1_hatch", "gearSocket<=0 & battery<=0", "locked"},
            // 4 west wall: the cannon after firing; the basket behind the open panel
            {PlaceNo::west, "p4_cannon", "cannon>=2", "done"},
            {PlaceNo::west, "p4_basket", "safe>=1", "outofreach"},
            // 5 the side table's drawer, which never opens
            {PlaceNo::sideTable, "p5_drawer", "always", "stuck"},
            // 10 the cabinet: the socket of its missing key, then the keypad, the
            // battery's holder and the board (keys and panels below)
            {PlaceNo::cabinet, "p10_key1", "cabinet=0", "fitshere"},
            {PlaceNo::cabinet, "p10_key1", "cabinet>=2", "done"},
            {PlaceNo::cabinet, "p10_battery", "cabinet<=1", "locked"},
            {PlaceNo::cabinet, "p10_battery", "cabinet=2", "fitshere"},
            {PlaceNo::cabinet, "p10_battery", "cabinet>=3", "done"},
            // 13 the drawers: A is locked until the small key
            {PlaceNo::drawers, "p13_lockA", "drawerLock<=0", "needskey"},  // over drawer A's handle
            // 15 the chest in the panel, its lock solved
            {PlaceNo::panelChest, "p15_lock", "letterLock>=1", "done"},
            // 19, 20 the chest: its two keyholes (the key turns in one of them),
            // the hatch of its compartment, the dial once solved
            {PlaceNo::chestFront, "p19_keyhole", "chestFrontKey<=0 & chestSideKey<=0", "needskey"},
            {PlaceNo::chestFront, "p19_keyhole", "always", "done"},
            {PlaceNo::chestSide, "p20_keyhole", "chestFrontKey<=0 & chestSideKey<=0", "needskey"},
            {PlaceNo::chestSide, "p20_keyhole", "always", "done"},
            {PlaceNo::chestSide, "p20_hatch", "digitLock<=0", "locked"},
            {PlaceNo::chestSide, "p20_dial", "digitLock>=1", "done"},
            // 25 the safe: the switch box while it is on; the wheels and the
            // handle, which only the buttons and the code move (buttons below)
            {PlaceNo::safe, "p25_switchbox", "switchBox=2 & safe=0", "done"},
            {PlaceNo::safe, "p25_wheels", "safe>=1", "done"},
            {PlaceNo::safe, "p25_wheels", "always", "wontmove"},
            {PlaceNo::safe, "p25_handle", "safe>=1", "done"},
            {PlaceNo::safe, "p25_handle", "always", "wontmove"},
            // 26 the switch box before its handle
            {PlaceNo::switchBox, "p26_lever", "switchBox=0", "fitshere"},
            // 27, 28 the socket in the bookcase
            {PlaceNo::bookcase, "p27_socket", "gearSocket>=1", "done"},
            {PlaceNo::bookcaseSocket, "p28_socket", "gearSocket=0", "fitshere"},
            // 31 the red box's keypad before its missing key (keys below)
            {PlaceNo::redBoxKeypad, "p31_socket", "redBox=0", "fitshere"},
            // 34 the cannon's muzzle, waiting for its ball (keys below)
            {PlaceNo::cannon, "p34_muzzle", "cannon=1", "fitshere"},
            // 35 the wall panel, shut until the safe opens
            {PlaceNo::wallPanel, "p35_panel", "safe=0", "wontmove"},
            // 38 inside the cabinet: its back, shut while the gear is there
            {PlaceNo::cabinetInside, "p38_back", "cabinetInside=0", "locked"},
        };
        auto add = [&r](int place, const std::string& spot, std::string when, const char* cue) {
            r.push_back({place, spot, std::move(when), cue});
        };
        for (int k = 2; k <= 4; ++k) {  // the keypad's keys
            add(PlaceNo::cabinet, "p10_key" + std::to_string(k), "cabinet=0", "keymissing");
            add(PlaceNo::cabinet, "p10_key" + std::to_string(k), "cabinet>=2", "done");
        }
        for (int k = 1; k <= 12; ++k) {  // the board's panels; a lit one is pressed
            add(PlaceNo::cabinet, "p10_panel" + std::to_string(k), "cabinet<=2", "nopower");
            add(PlaceNo::cabinet, "p10_panel" + std::to_string(k), "cabinet>=3", "done");
        }
        for (int k = 0; k < Flag::kSlots; ++k)  // the slot board's empty slots (its flags slot0..slot3), solved or not
            add(PlaceNo::slotBoard, "p16_slot" + std::to_string(k), std::string(Flag::at(Flag::slot0 + k)->name) + "=0",
                "fitshere");
        for (int k = 0; k < 4; ++k)  // the dial behind its plate, until the chest key turns
            add(PlaceNo::digitLock, "p21_wheel" + std::to_string(k), "chestFrontKey<=0 & chestSideKey<=0", "needskey");
        for (int k = 1; k <= 3; ++k) {  // the safe's buttons, until the switch is on
            add(PlaceNo::safe, "p25_button" + std::to_string(k), "safe>=1", "done");
            add(PlaceNo::safe, "p25_button" + std::to_string(k), "always", "wontmove");
        }
        for (int k : {1, 3})  // the red box's keys; the socket lies where key 2 is missing
            add(PlaceNo::redBoxKeypad, "p31_key" + std::to_string(k), "redBox=0", "keymissing");
        for (int k = 1; k <= 4; ++k)  // the cannon's keys: pressed in this attempt, or solved
            add(PlaceNo::cannon, "p34_key" + std::to_string(k), "always", "done");
        return r;
    }();
    return rows;
}

const std::vector<CueSpot>& cueSpots() {
    static const std::vector<CueSpot> spots = {
        {PlaceNo::sideTable, "p5_drawer", {70, 526, 500, 90}},
        {PlaceNo::safe, "p25_wheels", {128, 186, 324, 148}},
        {PlaceNo::safe, "p25_handle", {218, 498, 144, 144}},
        {PlaceNo::wallPanel, "p35_panel", {100, 80, 440, 560}},
        {PlaceNo::cabinetInside, "p38_back", {340, 220, 200, 200}},
    };
    return spots;
}

// The flags the other walls' views read that a place writes (see the test).
const std::vector<Notice>& noticeTable() {
    static const std::vector<Notice> rows = {
        {"gearSocket>=1", "north"},  // the gear in the bookcase (south) opens the hatch
        {"cannon>=2", "north"},      // the cannon (west) breaks the hole in the wall
        {"safe>=1", "west"},         // the safe's code (south) opens the wall panel
    };
    return rows;
}

int checkAnswers(const std::vector<Place>& places) {
    int problems = 0;
    auto bad = [&](const std::string& what) {
        std::fprintf(stderr, "content: answers: %s\n", what.c_str());
        ++problems;
    };
    auto known = [](const std::string& key) {
        for (const CueRow& r : cueTable())
            if (key == r.key) return true;
        return false;
    };
    auto parses = [&](const std::string& when, const std::string& where) {
        std::string error;
        hints::Condition::parse(when, error);
        if (!error.empty()) bad(where + ": '" + when + "': " + error);
    };
    const R view{0, 0, kViewW, kViewH};
    for (const CueSpot& c : cueSpots())
        if (!view.contains(c.r)) bad(std::string(c.name) + " leaves the view");
    for (const TapAnswer& a : answerTable()) {
        const std::string where = "place" + std::to_string(a.place) + " " + a.spot;
        bool found = false;
        if (a.place >= 0 && a.place < static_cast<int>(places.size()))
            for (const Tap& t : places[static_cast<size_t>(a.place)].taps) found = found || t.name == a.spot;
        for (const CueSpot& c : cueSpots()) found = found || (c.place == a.place && a.spot == c.name);
        if (!found) bad(where + ": no such tap area or spot in the place");
        parses(a.when, where);
        if (!known(a.cue)) bad(where + ": cue '" + a.cue + "' is not in the cue table");
    }
    for (const Notice& n : noticeTable()) {
        parses(n.when, "notice");
        if (!known(n.cue)) bad(std::string("notice: cue '") + n.cue + "' is not in the cue table");
    }
    return problems;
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
        {"ui/cueNoFit", "cue.nofit"},
        {"ui/cueNeedsKey", "cue.needskey"},
        {"ui/cueNoPower", "cue.nopower"},
        {"ui/cueKeyMissing", "cue.keymissing"},
        {"ui/cueFitsHere", "cue.fitshere"},
        {"ui/cueWontMove", "cue.wontmove"},
        {"ui/cueStuck", "cue.stuck"},
        {"ui/cueOutOfReach", "cue.outofreach"},
        {"ui/cueDone", "cue.done"},
        {"ui/cueNorth", "cue.north"},
        {"ui/cueWest", "cue.west"},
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
    // what a thing answers: grey for "not yet", red for a wrong item, green for done
    struct Answer {
        const char* sprite;
        Rgb face;
        void (*sign)(Canvas&);
        double w;
        double h = kCaptionH;
    };
    const Rgb notYet = shade(pal::metalDark, 0.9);
    const Answer answers[] = {
        {"ui/cueNoFit", shade(pal::red, 0.8), nope, kWideCaptionW},
        {"ui/cueNeedsKey", notYet, [](Canvas& k) { padlock(k, false); }, kWideCaptionW},
        {"ui/cueNoPower", notYet, bolt, kWideCaptionW},
        {"ui/cueKeyMissing", notYet, socket, kWideCaptionW},
        {"ui/cueFitsHere", notYet, socket, kWideCaptionW},
        {"ui/cueWontMove", notYet, ellipsis, kWideCaptionW},
        {"ui/cueStuck", notYet, ellipsis, kWideCaptionW},
        {"ui/cueOutOfReach", notYet, ellipsis, kWideCaptionW},
        {"ui/cueDone", shade(pal::green, 0.85), check, kWideCaptionW},
        {"ui/cueNorth", shade(pal::teal, 0.85), pointer, ui::soundCueNotice.w, ui::soundCueNotice.h},
        {"ui/cueWest", shade(pal::teal, 0.85), pointer, ui::soundCueNotice.w, ui::soundCueNotice.h},
    };
    for (const Answer& x : answers)
        a.push_back({x.sprite, x.w, x.h, 2, [x](Canvas& c) { caption(c, x.face, x.sprite, x.sign, x.w, x.h); }});
    a.push_back({"ui/cuePress", 100, 100, 1, [](Canvas& c) {
                     c.rrectLine({4, 4, 92, 92}, 14, withAlpha(pal::glow, 0.9), 6);
                     c.rrectLine({9, 9, 82, 82}, 10, withAlpha(pal::white, 0.5), 2);
                 }});
    a.push_back({"ui/cueRight", kViewFullW, kViewFullH, 0.5,
                 [](Canvas& c) { flash(c, pal::green, "ui/cueRight", tick); }});
    a.push_back({"ui/cueWrong", kViewFullW, kViewFullH, 0.5,
                 [](Canvas& c) { flash(c, pal::red, "ui/cueWrong", cross); }});
    for (bool on : {false, true})
        a.push_back({on ? "ui/lampOn" : "ui/lampOff", ui::entryLamp.w, ui::entryLamp.h, 3, [on](Canvas& c) {
                         const double m = ui::entryLamp.w / 2;
                         c.circle(m, m, m - 0.5, pal::black);
                         c.circle(m, m, m - 2.5, on ? pal::yellow : shade(pal::metalDark, 0.8));
                         if (on) c.circle(m - 2, m - 2, 2.5, withAlpha(pal::white, 0.8));
                     }});
    return a;
}

}  // namespace content
