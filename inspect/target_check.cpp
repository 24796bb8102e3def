// --validate: every target is big enough for a fingertip, and targets shown
// together do not take each other's taps. 44 CSS pixels on a 360-pixel-wide
// phone, where the 540x960 layout is drawn at 2/3, is 66 pixels there.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "inspect/inspect.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "gamescene/GamesceneController.h"
#include "myscript/DisplayController.h"
#include "places/Place.h"

namespace inspect {

namespace {

constexpr float kMinPixels = 66;

struct Target {
    std::string what;
    eng::RectF r;   // screen pixels
    eng::SceneObject group;  // targets of one group may be shown together
};

// A button's group: the outermost of itself and its parents hidden at rest
// (none when shown). One panel that shows and hides as a whole (the item
// dialog, the title's confirmation) covers what lies under it with its own
// shade, so only buttons of one group are compared.
eng::SceneObject hiddenGroup(eng::SceneObject o) {
    eng::SceneObject group;
    for (; o; o = o.parent())
        if (!o.shownSelf()) group = o;
    return group;
}

bool inside(const eng::RectF& a, const eng::RectF& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}
bool overlap(const eng::RectF& a, const eng::RectF& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string px(float v) { return std::to_string(std::lround(v)); }

void checkSet(const std::vector<Target>& targets, const std::string& layout, const std::string& fix,
              std::vector<std::string>& problems) {
    for (const Target& t : targets) {
        const float shortSide = std::min(t.r.w, t.r.h);
        // NaN and absurd sizes are checkGeometry's to report
        if (!std::isfinite(shortSide) || shortSide >= kMinPixels) continue;
        problems.push_back(t.what + " is " + px(shortSide) + " px on its short side in the " + layout +
                           " layout, under a fingertip's 66 px: " + fix);
    }
    for (size_t i = 0; i < targets.size(); ++i)
        for (size_t j = i + 1; j < targets.size(); ++j) {
            const Target &a = targets[i], &b = targets[j];
            if (a.group != b.group || !overlap(a.r, b.r) || inside(a.r, b.r) || inside(b.r, a.r)) continue;
            problems.push_back(a.what + " and " + b.what + " overlap in part in the " + layout +
                               " layout: a tap on the shared edge takes one of them; make them meet or nest");
        }
}

}  // namespace

void checkTargets(const std::vector<eng::SceneObject>& objects, std::vector<std::string>& problems) {
    DisplayController::AdjustCamera();
    const eng::Size screen = eng::screenSize();
    const std::string layout = std::to_string(screen.w) + "x" + std::to_string(screen.h);

    std::vector<Target> buttons;
    for (const eng::SceneObject& o : objects) {
        auto* r = o.get<eng::UIRect>();
        if (!r || !o.get<eng::UIButton>()) continue;  // a button of the keys alone has no target
        buttons.push_back({"button '" + o.name() + "'", r->screenRect(), hiddenGroup(o)});
    }
    checkSet(buttons, layout, "make its UIRect larger (tools/content/art.h, layout) and regenerate", problems);

    const GamesceneController* game = nullptr;
    for (const eng::SceneObject& o : objects)
        if (auto* g = o.get<GamesceneController>()) game = g;
    if (!game) return;
    for (const eng::SceneObject& po : game->places) {
        const Place* place = po.get<Place>();
        if (!place) continue;  // reported by the controller's own check
        // A tap area's group is its parent: one that comes with an overlay (an
        // opened drawer's close bar) is shown with that picture, over the place.
        std::vector<Target> taps;
        for (size_t i = 0; i < place->tapAreas.size(); ++i) {
            const eng::SceneObject& t = place->tapAreas[i];
            if (!t.get<eng::BoxCollider>()) continue;  // reported by the place
            taps.push_back({std::string(place->typeName()) + ": tap area " + std::to_string(i) + " '" + t.name() + "'",
                            tapAreaScreenRect(t), t.parent()});
        }
        checkSet(taps, layout, "give its collider the reach (tools/content/desc.h, hitRect) and regenerate", problems);
    }
}

}  // namespace inspect
