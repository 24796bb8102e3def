// content ASSETS_DIR [--map | --answers | --layout | --preview OUT_DIR | --sheet FILE [--lang CODE]]
//
// Draws every picture of the game (room views, overlays, controls, items, the
// title) and writes the scene files and the scripts' names of the tap areas
// and overlays (Script/places/PlaceNames.h), all from the one description of
// the places (places.cpp and the walls' files) and art.cpp. --map prints the
// place table instead, --answers the table of the locks' answers and
// clues, --layout the screen's layout table (ui_layout.h) (tools/content/README.md
// holds both); --preview draws one check picture per place (overlays
// on, tap areas outlined); --sheet draws the contact sheet: every place in
// each of its pictures, one row a place, labelled, and the screens and items
// below, in the language --lang names (English unless told). Every picture
// with text is drawn in every language (Resources/<code>/ but for English),
// each text fitted to its box; one that cannot fit at a readable size stops
// the run with a message naming it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "answer_words.h"
#include "art.h"
#include "cues.h"
#include "desc.h"
#include "names.h"
#include "hints.h"
#include "scenes.h"
#include "texts.h"
#include "things.h"
#include "ui_layout.h"

namespace fs = std::filesystem;
using namespace content;

namespace {

// Where the screen controls sit over place p, in view pixels: the move
// buttons it shows (those with a target), the help and the sound button. No
// tap area may reach under them, or a tap on a button would be taken by the
// button instead of the room. Each is a whole target already (at least
// kMinTarget across), so a tap area may touch one but not overlap it.
std::vector<R> buttonZones(const Place& p) {
    // In view pixels: the screen's centre is the design area's, the view at
    // its top. The sound control hangs from the screen's top: over the view's
    // top edge when the screen is no taller than the design area.
    auto view = [](const ui::Control& c) { return ui::rectOn(c, kViewW / 2.0, kViewH / 2.0 + kViewCenterY, 0); };
    std::vector<R> zones = {view(ui::soundButton), view(ui::helpButton)};
    if (p.left >= 0) zones.push_back(view(ui::moveBtnLeft));
    if (p.right >= 0) zones.push_back(view(ui::moveBtnRight));
    if (p.center >= 0) zones.push_back(view(ui::moveBtnCenter));
    zones.push_back(view(ui::hintButton));
    return zones;
}

int checkPlaces(const std::vector<Place>& places) {
    int problems = 0;
    auto bad = [&](const Place& p, const std::string& what) {
        std::fprintf(stderr, "content: place%d: %s\n", p.no, what.c_str());
        ++problems;
    };
    const R view{0, 0, kViewW, kViewH};
    std::set<std::string> names;
    for (size_t i = 0; i < places.size(); ++i) {
        const Place& p = places[i];
        if (p.no != static_cast<int>(i) || p.backgrounds.empty()) bad(p, "missing from the table");
        for (int t : {p.left, p.center, p.right})
            if (t < -1 || t >= static_cast<int>(places.size()) || t == p.no) bad(p, "bad move target");
        for (const Tap& t : p.taps) {
            if (!names.insert(t.name).second) bad(p, "tap area name '" + t.name + "' used twice");
            if (!isScriptName(tapId(p, t)))
                bad(p, "tap area name '" + t.name + "' is not p" + std::to_string(p.no) + "_ and a name a script can write");
            if (!view.contains(hitRect(t))) bad(p, "tap area '" + t.name + "' leaves the view");
            for (const R& z : buttonZones(p))
                if (hitRect(t).overlaps(z)) bad(p, "tap area '" + t.name + "' lies under a screen control");
            if (t.parent >= static_cast<int>(p.overlays.size()) || t.drawIn >= static_cast<int>(p.overlays.size()))
                bad(p, "tap area '" + t.name + "' names a missing overlay");
        }
        std::set<std::string> overlayNames;
        for (size_t k = 0; k < p.overlays.size(); ++k) {
            const std::string& n = p.overlays[k].name;
            if (!isScriptName(n)) bad(p, "overlay " + std::to_string(k) + ": '" + n + "' is no name a script can write");
            if (!overlayNames.insert(n).second) bad(p, "overlay name '" + n + "' used twice");
            if (p.overlays[k].parent >= static_cast<int>(k)) bad(p, "overlay " + std::to_string(k) + ": parent must come first");
            if (!view.contains(p.overlays[k].r)) bad(p, "overlay " + std::to_string(k) + " leaves the view");
        }
        for (const Sprite& s : p.sprites)
            if (s.on < 0 || s.on >= static_cast<int>(p.overlays.size())) bad(p, "sprite " + s.name + " has no overlay");
    }
    return problems;
}

struct Writer {
    fs::path res;
    size_t files = 0, bytes = 0, localized = 0;
    bool ok = true;

    // One picture, drawn by `draw` on a w x h canvas (`scale` pixels a unit,
    // origin at (ox, oy)): in English at `path`, and once per other language
    // at "<code>/<path>" when its drawing asked for any text.
    // No text of it may meet `controls` (the controls shown over it).
    void picture(const std::string& path, int w, int h, double scale, double ox, double oy,
                 const std::function<void(Canvas&)>& draw, const std::vector<R>& controls = {}) {
        setLanguage("en");
        setPictureName(path);
        setControls(controls);
        const size_t asked = textsAsked();
        {
            Canvas c(w, h, scale, ox, oy);
            draw(c);
            write(c, path);
        }
        if (textsAsked() == asked) return pictureDone();
        ++localized;
        for (const Language& l : languages()) {
            if (std::string(l.code) == "en") continue;
            setLanguage(l.code);
            Canvas c(w, h, scale, ox, oy);
            draw(c);
            write(c, std::string(l.code) + "/" + path);
        }
        setLanguage("en");
        pictureDone();
    }

    void write(Canvas& c, const std::string& path) {
        fs::path f = res / (path + ".png");
        fs::create_directories(f.parent_path());
        if (!c.writePng(f.string())) {
            std::fprintf(stderr, "content: cannot write %s\n", f.c_str());
            ok = false;
            return;
        }
        ++files;
        bytes += fs::file_size(f);
    }
};

// Leaves the file alone when it already holds `text`, so the scripts that
// include it are not rebuilt for nothing.
bool writeIfChanged(const fs::path& f, const std::string& text) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream old;
    old << in.rdbuf();
    if (in && old.str() == text) return true;
    fs::create_directories(f.parent_path());
    std::ofstream out(f, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) std::fprintf(stderr, "content: cannot write %s\n", f.c_str());
    return static_cast<bool>(out);
}

// The things under the tap areas that belong on this background.
void drawTapThings(Canvas& c, const Place& p, const Background& b) {
    for (const Tap& t : p.taps) {
        if (!t.draw || t.drawIn >= 0) continue;
        bool here = t.onlyOn.empty();
        for (const std::string& n : t.onlyOn) here = here || n == b.name;
        if (here) t.draw(c);
    }
}

// A text in a place's pictures keeps clear of the screen controls over the
// view and of what the place says shows over them.
void drawPlace(Writer& w, const Place& p) {
    const std::string dir = "roomBG/place" + std::to_string(p.no) + "/";
    std::vector<R> controls = buttonZones(p);
    controls.insert(controls.end(), p.keepClear.begin(), p.keepClear.end());
    for (const Background& b : p.backgrounds)
        w.picture(
            dir + b.name, kViewW, kViewH, 1.0, 0, 0,
            [&](Canvas& c) {
                b.draw(c);
                drawTapThings(c, p, b);
            },
            controls);
    for (const Sprite& s : p.sprites) {
        const R& r = p.overlays[static_cast<size_t>(s.on)].r;
        w.picture(dir + s.name, static_cast<int>(r.w), static_cast<int>(r.h), 1.0, r.x, r.y, [&](Canvas& c) {
            if (s.draw) s.draw(c);
            for (const Tap& t : p.taps)
                if (t.draw && t.drawIn == s.on) t.draw(c);
        }, controls);
    }
}

// A check picture per place: the background, every overlay with its first
// sprite, tap areas outlined in red with their index, overlays in blue.
void preview(const Place& p, const fs::path& out) {
    Canvas c(kViewW, kViewH);
    const Background& b = p.backgrounds.back();
    b.draw(c);
    drawTapThings(c, p, b);
    std::vector<size_t> order(p.overlays.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t z) { return p.overlays[a].order < p.overlays[z].order; });
    for (size_t k : order) {
        for (const Sprite& s : p.sprites) {
            if (s.on != static_cast<int>(k)) continue;
            if (s.draw) s.draw(c);
            for (const Tap& t : p.taps)
                if (t.draw && t.drawIn == s.on) t.draw(c);
            break;
        }
    }
    for (size_t k = 0; k < p.overlays.size(); ++k) c.rectLine(p.overlays[k].r, 0xC03060E0, 2);
    for (size_t i = 0; i < p.taps.size(); ++i) {
        c.rectLine(p.taps[i].r.inset(2), 0xE0E02020, 3);
        c.text(std::to_string(i), p.taps[i].r.x + 14, p.taps[i].r.y + 14, 16, 0xE0E02020);
    }
    for (const R& z : buttonZones(p)) c.rectLine(z, 0xC0202020, 2);
    fs::create_directories(out);
    c.writePng((out / ("place" + std::to_string(p.no) + ".png")).string());
}

// ---------------------------------------------------------------- contact sheet

// A sprite drawn in place on a full view canvas, clipped to its overlay, over
// the first sprite of each overlay it sits in (a sub-view's contents need
// their sub-view under them).
void drawSpriteInView(Canvas& c, const Place& p, const Sprite& s) {
    std::vector<int> chain;
    for (int k = p.overlays[static_cast<size_t>(s.on)].parent; k >= 0; k = p.overlays[static_cast<size_t>(k)].parent)
        chain.insert(chain.begin(), k);
    auto one = [&](const Sprite& sp) {
        c.save();
        c.clip(p.overlays[static_cast<size_t>(sp.on)].r);
        if (sp.draw) sp.draw(c);
        for (const Tap& t : p.taps)
            if (t.draw && t.drawIn == sp.on) t.draw(c);
        c.restore();
    };
    for (int k : chain)
        for (const Sprite& sp : p.sprites)
            if (sp.on == k) {
                one(sp);
                break;
            }
    one(s);
}

struct Tile {
    std::string label;
    std::function<void(Canvas&)> draw;
    int w = kViewW, h = kViewH;
};

bool writeSheet(const std::vector<Place>& places, const std::string& file) {
    const double scale = 0.25;
    const int tileW = static_cast<int>(kViewW * scale), tileH = static_cast<int>(kViewH * scale);
    const int gap = 8, headH = 18, labelH = 16, cols = 12;
    const int cellW = tileW + gap, cellH = headH + tileH + labelH + gap;

    // A group of tiles per place, then the screens and the items. A group
    // starts a new line when it does not fit in what is left of the line.
    struct Group {
        std::string head;
        std::vector<Tile> tiles;
    };
    std::vector<Group> groups;
    for (const Place& p : places) {
        Group g{std::to_string(p.no) + ": " + p.what, {}};
        for (const Background& b : p.backgrounds)
            g.tiles.push_back({b.name, [&p, &b](Canvas& c) {
                                   b.draw(c);
                                   drawTapThings(c, p, b);
                               }});
        for (const Sprite& s : p.sprites)
            g.tiles.push_back({s.name.substr(s.name.find("diff")) + " on ov" + std::to_string(s.on), [&p, &s](Canvas& c) {
                                   const Background& b = p.backgrounds.front();
                                   b.draw(c);
                                   drawTapThings(c, p, b);
                                   drawSpriteInView(c, p, s);
                               }});
        groups.push_back(std::move(g));
    }
    const std::vector<Art> art = screenArt();
    auto artOf = [&art](const std::string& path) -> const Art* {
        for (const Art& a : art)
            if (a.path == path) return &a;
        return nullptr;
    };
    // A full screen as the player sees it: pictures laid over each other at
    // their places (x, y of their top-left corner, in the screen's units).
    using Layer = std::tuple<std::string, double, double>;
    auto screen = [&artOf](const std::string& label, double w, double h, std::vector<Layer> layers) {
        return Tile{label,
                    [&artOf, layers](Canvas& c) {
                        for (const auto& [path, x, y] : layers)
                            if (const Art* a = artOf(path)) {
                                c.save();
                                cairo_translate(c.cr(), x, y);
                                setPictureName(path);
                                setControls(a->controls);
                                a->draw(c);
                                pictureDone();
                                c.restore();
                            }
                    },
                    static_cast<int>(w), static_cast<int>(h)};
    };
    // a picture at its control's place: on the title (800 x 1400 round the
    // 640 x 960 design area at (80, 220)) or on the game's design area
    auto onTitle = [](const std::string& path, const ui::Control& c) {
        const R r = ui::rectOn(c, ui::title.w / 2, ui::title.h / 2, 220);
        return Layer{path, r.x, r.y};
    };
    auto onGame = [](const std::string& path, const ui::Control& c, double dy = 0) {
        const R r = ui::rectOn(c, ui::doorOpenImg.w / 2, ui::doorOpenImg.h / 2, 0);
        return Layer{path, r.x, r.y + dy};
    };
    const double titleW = ui::title.w, titleH = ui::title.h, gameW = ui::doorOpenImg.w, gameH = ui::doorOpenImg.h;
    Group screens{"screens", {}}, items{"items", {}};
    screens.tiles.push_back(screen("title", titleW, titleH,
                                   {{"title/title", 0, 0}, onTitle("title/start", ui::startButton),
                                    onTitle("title/restart", ui::restartButton),
                                    onTitle("title/language", ui::languageButton),
                                    onTitle("ui/soundOn", ui::titleSoundButton),
                                    onTitle("ui/notSaving", ui::titleSaveNotice)}));
    screens.tiles.push_back(screen("title: start over?", titleW, titleH,
                                   {{"title/title", 0, 0}, {"title/confirmShade", 0, 0},
                                    onTitle("title/confirmPanel", ui::restartConfirmPanel),
                                    onTitle("title/confirmYes", ui::restartConfirmYes),
                                    onTitle("title/confirmNo", ui::restartConfirmNo)}));
    screens.tiles.push_back(screen("help: doorOpen1", gameW, gameH,
                                   {{"ui/doorOpen1", 0, 0}, onGame("ui/openText1", ui::doorOpenText),
                                    onGame("ui/doorOpenClose", ui::doorOpenClose)}));
    screens.tiles.push_back(screen("clear", gameW, gameH,
                                   {{"ui/clear", 0, 0}, onGame("ui/clearText", ui::clearText),
                                    onGame("ui/clearOutside", ui::clearOutside), onGame("ui/clearClose", ui::clearClose)}));
    // the hint panel as it opens, and the clear screen's count lines (moved
    // down to below the panel)
    screens.tiles.push_back(screen("hint: nudge0; counts", gameW, gameH,
                                   {{hintPicture("shade"), 0, 0}, onGame(hintPicture("panel"), ui::hintPanelImage),
                                    onGame(nudgePath(0), ui::hintNudge), onGame(hintPicture("showAnswer"), ui::hintAnswerButton),
                                    onGame("ui/closeButton", ui::hintClose), onGame(hintLinePath(6), ui::clearHints, 380),
                                    onGame(answerLinePath(2), ui::clearAnswers, 380)}));
    screens.tiles.push_back(screen("ending: doorOpen0", gameW, gameH,
                                   {{"ui/doorOpen0", 0, 0}, onGame("ui/openText0", ui::doorOpenText),
                                    onGame("ui/doorOpenClose", ui::doorOpenClose)}));
    screens.tiles.push_back(screen("backdrop", ui::backdrop.w, ui::backdrop.h, {{"ui/backdrop", 0, 0}}));
    for (const Art& a : art)
        if (a.path.rfind("items/", 0) == 0)
            items.tiles.push_back({a.path.substr(6), [&a](Canvas& c) { a.draw(c); }, static_cast<int>(a.w), static_cast<int>(a.h)});
    groups.push_back(std::move(screens));
    groups.push_back(std::move(items));

    // where each tile goes: (column, line)
    std::vector<std::vector<std::pair<int, int>>> at(groups.size());
    int col = 0, line = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        int n = static_cast<int>(groups[g].tiles.size());
        if (col > 0 && col + std::min(n, cols) > cols) col = 0, ++line;
        for (int i = 0; i < n; ++i) {
            at[g].push_back({col, line});
            if (++col == cols) col = 0, ++line;
        }
    }
    const int lines = line + (col > 0 ? 1 : 0);
    const int W = cols * cellW + gap, H = lines * cellH + gap;
    Canvas sheet(W, H);
    sheet.fill(0x2B2622);
    const Rgb heads[2] = {0x4F6D7A, 0x7A5F4F};
    for (size_t g = 0; g < groups.size(); ++g) {
        const Group& gr = groups[g];
        for (size_t i = 0; i < gr.tiles.size(); ++i) {
            const Tile& t = gr.tiles[i];
            const double x = gap + at[g][i].first * cellW, y = gap + at[g][i].second * cellH;
            // the group's colour band over each of its tiles
            sheet.rect({x, y, double(cellW), double(headH - 2)}, heads[g % 2]);
            Canvas c(t.w, t.h);
            t.draw(c);
            cairo_surface_flush(cairo_get_target(c.cr()));
            // fitted into the tile, keeping its shape
            const double f = std::min(tileW / double(t.w), tileH / double(t.h));
            const double dx = x + (tileW - t.w * f) / 2, dy = y + headH + (tileH - t.h * f) / 2;
            sheet.save();
            cairo_translate(sheet.cr(), dx, dy);
            cairo_scale(sheet.cr(), f, f);
            cairo_set_source_surface(sheet.cr(), cairo_get_target(c.cr()), 0, 0);
            cairo_paint(sheet.cr());
            sheet.restore();
            sheet.text(t.label, x + tileW / 2.0, y + headH + tileH + labelH / 2.0, 11, 0xEDE6DC, false);
        }
        // its name over the band, at its start and again where it wraps
        for (size_t i = 0; i < gr.tiles.size(); ++i) {
            if (i != 0 && at[g][i].first != 0) continue;
            const double x = gap + at[g][i].first * cellW, y = gap + at[g][i].second * cellH;
            const size_t span = std::min<size_t>(gr.tiles.size() - i, static_cast<size_t>(cols - at[g][i].first));
            sheet.save();
            sheet.clip({x, y, double(cellW) * static_cast<double>(span) - gap, double(headH)});
            sheet.text(gr.head, x + 4, y + headH / 2.0 - 1, 12, pal::white, true, -1);
            sheet.restore();
        }
    }
    return sheet.writePng(file);
}

void printMap(const std::vector<Place>& places) {
    auto name = [](int n) { return n < 0 ? std::string("-") : std::to_string(n); };
    std::printf("| place | view | left | center | right | tap areas | overlays |\n|---|---|---|---|---|---|---|\n");
    for (const Place& p : places) {
        std::string taps, overlays;
        for (size_t i = 0; i < p.taps.size(); ++i) taps += (i ? ", " : "") + std::to_string(i) + " `" + p.taps[i].name + "`";
        for (size_t k = 0; k < p.overlays.size(); ++k)
            overlays += (k ? ", " : "") + std::to_string(k) + " `" + p.overlays[k].name + "`";
        std::printf("| %d | %s | %s | %s | %s | %s | %s |\n", p.no, p.what.c_str(), name(p.left).c_str(),
                    name(p.center).c_str(), name(p.right).c_str(), taps.empty() ? "-" : taps.c_str(),
                    overlays.empty() ? "-" : overlays.c_str());
    }
}

// The texts that did not fit, each said; true when there was one.
bool reportFit() {
    for (const std::string& f : fitProblems()) std::fprintf(stderr, "content: %s\n", f.c_str());
    if (fitProblems().empty()) return false;
    std::fprintf(stderr, "content: %zu text(s) do not fit at a readable size: shorten them or break them with \\n\n",
                 fitProblems().size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string lang = "en";
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--lang") {
            lang = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            break;
        }
    bool known = false;
    for (const Language& l : languages()) known = known || lang == l.code;
    const std::string opt = args.size() >= 2 ? args[1] : "";
    if (args.empty() || args.size() > 3 ||
        (args.size() == 2 && opt != "--map" && opt != "--answers" && opt != "--layout") ||
        (args.size() == 3 && opt != "--preview" && opt != "--sheet") || !known) {
        std::fprintf(stderr,
                     "usage: content ASSETS_DIR [--map | --answers | --layout | --preview OUT_DIR | --sheet FILE "
                     "[--lang en|ja|zh|ko|es]]\n");
        return 2;
    }
    if (opt == "--layout") {
        std::fputs(ui::markdown().c_str(), stdout);
        return 0;
    }
    const std::vector<Place> places = allPlaces();
    if (int n = checkPlaces(places) + checkHints() + checkAnswers(places) + loadTexts() + checkFonts()) {
        std::fprintf(stderr, "content: %d problem(s) in the description; nothing written\n", n);
        return 1;
    }
    if (opt == "--map") {
        printMap(places);
        return 0;
    }
    if (opt == "--answers") {
        std::fputs(answersTable().c_str(), stdout);
        return 0;
    }
    if (opt == "--preview") {
        setLanguage(lang);
        for (const Place& p : places) preview(p, args[2]);
        return 0;
    }
    if (opt == "--sheet") {
        setLanguage(lang);
        if (!writeSheet(places, args[2])) {
            std::fprintf(stderr, "content: cannot write %s\n", args[2].c_str());
            return 1;
        }
        return reportFit() ? 1 : 0;
    }
    const fs::path assets = args[0];
    if (!fs::is_directory(assets)) {
        std::fprintf(stderr, "content: %s is not a folder\n", args[0].c_str());
        return 2;
    }
    // A place gets its script in the scene once the script's source exists.
    std::set<int> scripted;
    for (const Place& p : places)
        if (fs::exists(assets / "Script" / "places" / ("place" + std::to_string(p.no) + ".cpp"))) scripted.insert(p.no);

    Writer w{assets / "Resources"};
    // Start the generated folders afresh so no stale picture is left behind
    // (se/ and bgm/ hold the sounds and the music and are not ours).
    for (const char* d : {"roomBG", "ui", "items", "title", "hints"}) fs::remove_all(w.res / d);
    for (const Language& l : languages())
        if (std::string(l.code) != "en") fs::remove_all(w.res / l.code);
    for (const Place& p : places) drawPlace(w, p);
    for (const Art& a : screenArt())
        w.picture(a.path, static_cast<int>(a.w * a.scale + 0.5), static_cast<int>(a.h * a.scale + 0.5), a.scale, 0, 0, a.draw, a.controls);
    fs::create_directories(assets / "Scenes");
    bool scenes = writeScenes((assets / "Scenes").string(), places, scripted);
    bool names = writeIfChanged(assets / "Script" / "places" / "PlaceNames.h", placeNamesHeader(places));
    std::printf("content: %zu pictures (%.2f MB; %zu with text, drawn in %zu languages), scenes %s, place names %s; "
                "place scripts for %zu of %zu places\n",
                w.files, w.bytes / 1048576.0, w.localized, languages().size(), scenes ? "written" : "FAILED",
                names ? "written" : "FAILED", scripted.size(), places.size());
    if (reportFit()) return 1;
    return w.ok && scenes && names ? 0 : 1;
}
