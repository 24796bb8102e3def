// content ASSETS_DIR [--map | --preview OUT_DIR]
//
// Draws every picture of the game (room views, overlays, controls, items, the
// title) and writes the scene files, all from the one description in
// places.cpp and art.cpp. --map prints the place table instead; --preview
// draws one check picture per place (overlays on, tap areas outlined).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "art.h"
#include "desc.h"
#include "scenes.h"
#include "things.h"

namespace fs = std::filesystem;
using namespace content;

namespace {

// Where the move buttons sit, in view pixels, grown by a margin: no tap area
// may reach under them, or a tap on a button would also tap the room.
std::vector<R> buttonZones() {
    using namespace layout;
    const double m = 8;
    auto view = [](double cx, double cy, double w, double h) {
        // canvas offset from the screen centre (+y down) -> view pixels
        return R{cx - w / 2 + kViewW / 2.0, cy - h / 2 + (kViewH / 2.0 + kViewCenterY), w, h};
    };
    // The sound control hangs from the screen's top: over the view's top edge
    // when the screen is no taller than the design area.
    const R sound{soundX - soundSize / 2 + kViewW / 2.0, soundTop - soundSize / 2, soundSize, soundSize};
    return {view(-sideBtnX, sideBtnY, sideBtnW, sideBtnH).inset(-m), view(sideBtnX, sideBtnY, sideBtnW, sideBtnH).inset(-m),
            view(0, backBtnY, backBtnW, backBtnH).inset(-m), sound.inset(-m)};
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
            if (!view.contains(t.r)) bad(p, "tap area '" + t.name + "' leaves the view");
            for (const R& z : buttonZones())
                if (t.r.overlaps(z)) bad(p, "tap area '" + t.name + "' lies under a screen control");
            if (t.parent >= static_cast<int>(p.overlays.size()) || t.drawIn >= static_cast<int>(p.overlays.size()))
                bad(p, "tap area '" + t.name + "' names a missing overlay");
        }
        for (size_t k = 0; k < p.overlays.size(); ++k) {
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
    size_t files = 0, bytes = 0;
    bool ok = true;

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

// The things under the tap areas that belong on this background.
void drawTapThings(Canvas& c, const Place& p, const Background& b) {
    for (const Tap& t : p.taps) {
        if (!t.draw || t.drawIn >= 0) continue;
        bool here = t.onlyOn.empty();
        for (const std::string& n : t.onlyOn) here = here || n == b.name;
        if (here) t.draw(c);
    }
}

void drawPlace(Writer& w, const Place& p) {
    const std::string dir = "roomBG/place" + std::to_string(p.no) + "/";
    for (const Background& b : p.backgrounds) {
        Canvas c(kViewW, kViewH);
        b.draw(c);
        drawTapThings(c, p, b);
        placeNumber(c, p.no);
        w.write(c, dir + b.name);
    }
    for (const Sprite& s : p.sprites) {
        const R& r = p.overlays[static_cast<size_t>(s.on)].r;
        Canvas c(static_cast<int>(r.w), static_cast<int>(r.h), 1.0, r.x, r.y);
        if (s.draw) s.draw(c);
        for (const Tap& t : p.taps)
            if (t.draw && t.drawIn == s.on) t.draw(c);
        w.write(c, dir + s.name);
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
    for (const R& z : buttonZones()) c.rectLine(z, 0xC0202020, 2);
    fs::create_directories(out);
    c.writePng((out / ("place" + std::to_string(p.no) + ".png")).string());
}

void printMap(const std::vector<Place>& places) {
    auto name = [](int n) { return n < 0 ? std::string("-") : std::to_string(n); };
    std::printf("| place | view | left | center | right | tap areas | overlays |\n|---|---|---|---|---|---|---|\n");
    for (const Place& p : places) {
        std::string taps;
        for (size_t i = 0; i < p.taps.size(); ++i) taps += (i ? ", " : "") + std::to_string(i) + " `" + p.taps[i].name + "`";
        std::printf("| %d | %s | %s | %s | %s | %s | %zu |\n", p.no, p.what.c_str(), name(p.left).c_str(),
                    name(p.center).c_str(), name(p.right).c_str(), taps.empty() ? "-" : taps.c_str(), p.overlays.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string opt = argc >= 3 ? argv[2] : "";
    if (argc < 2 || argc > 4 || (argc == 3 && opt != "--map") || (argc == 4 && opt != "--preview")) {
        std::fprintf(stderr, "usage: content ASSETS_DIR [--map | --preview OUT_DIR]\n");
        return 2;
    }
    const std::vector<Place> places = allPlaces();
    if (int n = checkPlaces(places)) {
        std::fprintf(stderr, "content: %d problem(s) in the description; nothing written\n", n);
        return 1;
    }
    if (opt == "--map") {
        printMap(places);
        return 0;
    }
    if (opt == "--preview") {
        for (const Place& p : places) preview(p, argv[3]);
        return 0;
    }
    const fs::path assets = argv[1];
    if (!fs::is_directory(assets)) {
        std::fprintf(stderr, "content: %s is not a folder\n", argv[1]);
        return 2;
    }
    // A place gets its script in the scene once the script's source exists.
    std::set<int> scripted;
    for (const Place& p : places)
        if (fs::exists(assets / "Script" / "places" / ("place" + std::to_string(p.no) + ".cpp"))) scripted.insert(p.no);

    Writer w{assets / "Resources"};
    // Start the generated folders afresh so no stale picture is left behind
    // (se/ holds the sounds and is not ours).
    for (const char* d : {"roomBG", "ui", "items", "title"}) fs::remove_all(w.res / d);
    for (const Place& p : places) drawPlace(w, p);
    for (const Art& a : screenArt()) {
        Canvas c(static_cast<int>(a.w * a.scale + 0.5), static_cast<int>(a.h * a.scale + 0.5), a.scale);
        a.draw(c);
        w.write(c, a.path);
    }
    fs::create_directories(assets / "Scenes");
    bool scenes = writeScenes((assets / "Scenes").string(), places, scripted);
    std::printf("content: %zu pictures (%.2f MB), scenes %s; place scripts for %zu of %zu places\n", w.files,
                w.bytes / 1048576.0, scenes ? "written" : "FAILED", scripted.size(), places.size());
    return w.ok && scenes ? 0 : 1;
}
