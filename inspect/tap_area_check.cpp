// --validate on a scene with places: every tap area lies over something drawn
// and clear of the screen's controls in the default layout. Both faults are
// silent in play (a tap on bare wall that does something, a button that eats
// the tap meant for the room), so they are checked here against the real
// pictures and the real layout.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "inspect/inspect.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "gamescene/GamesceneController.h"
#include "myscript/DisplayController.h"
#include "places/Place.h"

namespace inspect {

namespace {

struct Box {
    float x0, y0, x1, y1;  // screen pixels
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

struct Control {
    std::string name;
    Box box;
};

std::string whole(float v) {
    if (std::fabs(v) < 1e9f) return std::to_string(std::lround(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));  // an absurd place, told as it is
    return buf;
}

// A picture as the validator reads it: its pixels and its most common colour
// (the bare wall or floor of a view; transparent for an overlay).
struct Picture {
    std::string path;
    const eng::Image* img = nullptr;
    uint32_t common = 0;
};

uint32_t rgbaAt(const eng::Image& im, int x, int y) {
    x = std::clamp(x, 0, im.w - 1);
    y = std::clamp(y, 0, im.h - 1);
    const uint8_t* p = im.rgba.data() + (static_cast<size_t>(y) * im.w + x) * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint32_t mostCommon(const eng::Image& im) {
    std::map<uint32_t, int> count;
    for (int y = 0; y < im.h; y += 2)
        for (int x = 0; x < im.w; x += 2) {
            uint32_t c = rgbaAt(im, x, y);
            if ((c & 0xFF) < 16) c = 0;  // every transparent pixel is one colour
            ++count[c & 0xF8F8F8FF];      // near shades count together
        }
    uint32_t best = 0;
    int most = -1;
    for (const auto& [c, n] : count)
        if (n > most) best = c, most = n;
    return best;
}

// Bare: transparent, or the picture's own most common colour.
bool bare(const Picture& p, uint32_t c) { return (c & 0xFF) < 16 || (c & 0xF8F8F8FF) == p.common; }

// A display of the place in world units, and the pictures that fit it.
struct Display {
    float x0, y0, x1, y1;  // world, +y up
    std::vector<const Picture*> pictures;
};

Display displayOf(const eng::SceneObject& o, const std::vector<Picture>& pics) {
    Display d{};
    auto* sd = o.get<eng::SpriteDisplay>();
    if (!sd) return d;
    eng::Vec2 c = o.worldPosition();
    d = {c.x - sd->size.x / 2, c.y - sd->size.y / 2, c.x + sd->size.x / 2, c.y + sd->size.y / 2, {}};
    // One that is not finite covers nothing (checkGeometry reports it); its
    // edges would turn the sampling below into NaN.
    if (!std::isfinite(d.x0) || !std::isfinite(d.y0) || !std::isfinite(d.x1) || !std::isfinite(d.y1) ||
        !std::isfinite(d.x1 - d.x0) || !std::isfinite(d.y1 - d.y0))
        return Display{};
    // A picture is drawn for the display of its size (pictures are made at
    // one pixel per world unit).
    for (const Picture& p : pics)
        if (p.img && std::abs(p.img->w - sd->size.x) < 1.5f && std::abs(p.img->h - sd->size.y) < 1.5f)
            d.pictures.push_back(&p);
    return d;
}

// Share of sample points over the inner part of the tap area where some
// picture of the place shows something other than bare wall.
float drawnShare(const eng::BoxCollider& col, eng::Vec2 centre, const std::vector<Display>& displays, bool& centreDrawn) {
    const int n = 7;
    int drawn = 0;
    centreDrawn = false;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float wx = centre.x + (i - (n - 1) / 2.0f) / (n - 1) * col.size.x * 0.7f;
            float wy = centre.y + (j - (n - 1) / 2.0f) / (n - 1) * col.size.y * 0.7f;
            bool any = false;
            for (const Display& d : displays) {
                if (wx < d.x0 || wx >= d.x1 || wy < d.y0 || wy >= d.y1) continue;
                for (const Picture* p : d.pictures) {
                    int px = static_cast<int>((wx - d.x0) / (d.x1 - d.x0) * p->img->w);
                    int py = static_cast<int>((d.y1 - wy) / (d.y1 - d.y0) * p->img->h);
                    any = any || !bare(*p, rgbaAt(*p->img, px, py));
                }
            }
            drawn += any;
            if (i == (n - 1) / 2 && j == (n - 1) / 2) centreDrawn = any;
        }
    return drawn / float(n * n);
}

void checkPlaceTapAreas(const std::string& me, const eng::SceneObject& background,
                        const std::vector<eng::SceneObject>& overlays, const std::vector<eng::SceneObject>& tapAreas,
                        const std::vector<std::string>& spritePaths, const std::vector<Control>& controls,
                        const std::string& layout, std::vector<std::string>& problems) {
    const eng::Size screen = eng::screenSize();
    const eng::Camera& cam = eng::mainCamera();

    std::vector<Picture> pics;
    for (const std::string& path : spritePaths) {
        eng::Sprite s = eng::resources().loadSprite(path);
        // Decoded now, in full: a picture whose header reads but whose body is
        // broken would only fail when the place is first shown.
        const eng::Image* img = s.image();
        eng::resources().unloadSprite(s);  // the store keeps it until releaseUnused
        if (!img) {
            if (eng::resources().spriteExists(path))  // a missing one is the place's to report
                problems.push_back(me + ": sprite " + path + " is " + eng::resources().checkSprite(path) +
                                   ", so the place shows nothing there: draw it in tools/content and regenerate");
            continue;
        }
        Picture p{path, img, 0};
        p.common = mostCommon(*p.img);
        pics.push_back(p);
    }
    std::vector<Display> displays = {displayOf(background, pics)};
    for (const eng::SceneObject& ov : overlays) displays.push_back(displayOf(ov, pics));

    for (size_t i = 0; i < tapAreas.size(); ++i) {
        const eng::SceneObject& t = tapAreas[i];
        auto* col = t.get<eng::BoxCollider>();
        if (!col) continue;  // reported by the place
        const std::string what = me + ": tap area " + std::to_string(i) + " '" + t.name() + "'";
        eng::Vec2 c = t.worldPosition();
        c.x += col->offset.x;
        c.y += col->offset.y;
        // view pixels as the content tables give them (origin top-left of the view)
        const std::string at = " (view " + whole(c.x + 320) + ", " + whole(480 - c.y) + ")";

        eng::Vec2 a = cam.worldToScreen({c.x - col->size.x / 2, c.y + col->size.y / 2}, screen);
        eng::Vec2 b = cam.worldToScreen({c.x + col->size.x / 2, c.y - col->size.y / 2}, screen);
        Box box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        for (const Control& ctl : controls)
            if (box.overlaps(ctl.box))
                problems.push_back(what + at + " lies under the control '" + ctl.name + "' in the " + layout +
                                   " layout: a tap there presses the control; move the tap area off it");

        bool centreDrawn = false;
        float share = drawnShare(*col, c, displays, centreDrawn);
        // A ring (a gear, a knob) may show the wall through its middle, so an
        // empty centre counts only when little else is drawn either.
        if (share < 0.2f || (!centreDrawn && share < 0.5f))
            problems.push_back(what + at + " is over bare wall or nothing in every picture of the place (" +
                               std::to_string(static_cast<int>(share * 100)) +
                               "% of it drawn" + (centreDrawn ? "" : ", not its centre") +
                               "): draw the thing it stands for under it, or move it onto that thing");
    }
}

}  // namespace

void checkTapAreas(const std::vector<eng::SceneObject>& objects, std::vector<std::string>& problems) {
    const GamesceneController* game = nullptr;
    for (const eng::SceneObject& o : objects)
        if (auto* g = o.get<GamesceneController>()) game = g;
    if (!game) return;

    // The default layout: the screen the validator runs on, camera fitted as
    // the game scene fits it.
    DisplayController::AdjustCamera();
    const eng::Size screen = eng::screenSize();
    const std::string layout = std::to_string(screen.w) + "x" + std::to_string(screen.h);

    // The controls shown at rest; a press on one belongs to the UI. A move
    // button counts over the places that show it (those with its target).
    std::vector<Control> controls;
    std::map<std::string, Control> moves;
    for (const eng::SceneObject& o : objects) {
        auto* r = o.get<eng::UIRect>();
        if (!r || !o.get<eng::UIButton>() || !o.shownInTree()) continue;
        eng::RectF s = r->screenRect();
        Control c{o.name(), {s.x, s.y, s.x + s.w, s.y + s.h}};
        if (o.name() == "MoveBtnLeft" || o.name() == "MoveBtnCenter" || o.name() == "MoveBtnRight")
            moves[o.name()] = c;
        else
            controls.push_back(c);
    }

    for (const eng::SceneObject& po : game->places) {
        const Place* place = po.get<Place>();
        if (!place) continue;  // reported by the controller's own check
        std::vector<Control> over = controls;
        const std::pair<const char*, eng::SceneObject> shows[] = {{"MoveBtnLeft", place->leftMovePlaceNo},
                                                                  {"MoveBtnCenter", place->centerMovePlaceNo},
                                                                  {"MoveBtnRight", place->rightMovePlaceNo}};
        for (const auto& [name, target] : shows)
            if (target && moves.count(name)) over.push_back(moves[name]);
        checkPlaceTapAreas(place->typeName(), place->background, place->bgDiffs, place->tapAreas, place->spritePaths(),
                           over, layout, problems);
    }
    eng::resources().releaseUnused();
}

}  // namespace inspect
