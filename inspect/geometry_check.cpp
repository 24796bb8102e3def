// --validate on every scene: positions, sizes, offsets and anchors within
// reach of the screen. A sprite or tap area 1e30 units wide loads and runs
// (the renderer clips it), but nothing sensible can be seen or tapped there:
// such a number is a slip in the scene data, caught here by its field.
#include <cmath>
#include <cstdio>

#include "inspect/inspect.h"
#include "engine/components.h"

namespace inspect {

namespace {

// About a hundred times the 640x960 design area: far more than any layout
// needs, far less than a slip of the exponent.
constexpr float kFarUnits = 100000;
// An anchor is a fraction of the screen (0 to 1 across it).
constexpr float kFarAnchor = 100;

std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

std::string pair(eng::Vec2 v) { return "[" + num(v.x) + ", " + num(v.y) + "]"; }

struct Field {
    const char* name;
    eng::Vec2 value;
    float far;
    const char* unit;
    bool size;
};

// What is wrong with a field, or "".
std::string fault(const Field& f) {
    const eng::Vec2 v = f.value;
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return "is not a pair of finite numbers";
    if (std::fabs(v.x) > f.far || std::fabs(v.y) > f.far)
        return "is far beyond the screen (over " + num(f.far) + " " + f.unit + ")";
    if (f.size && (v.x < 0 || v.y < 0)) return "is negative, so nothing is drawn or hit";
    return "";
}

Field worldPosition(const eng::SceneObject& o) {
    return {"world position", o.worldPosition(), kFarUnits, "units", false};
}

}  // namespace

void checkGeometry(const std::vector<eng::SceneObject>& objects, std::vector<std::string>& problems) {
    auto farWorld = [](const eng::SceneObject& o) { return !fault(worldPosition(o)).empty(); };
    for (const eng::SceneObject& o : objects) {
        std::vector<Field> fields = {{"position", o.localPosition(), kFarUnits, "units", false}};
        if (auto* d = o.get<eng::SpriteDisplay>())
            fields.push_back({"SpriteDisplay.size", d->size, kFarUnits, "units", true});
        if (auto* r = o.get<eng::UIRect>()) {
            fields.push_back({"UIRect.anchor", r->anchor, kFarAnchor, "screens", false});
            fields.push_back({"UIRect.offset", r->offset, kFarUnits, "units", false});
            fields.push_back({"UIRect.size", r->size, kFarUnits, "units", true});
        }
        if (auto* b = o.get<eng::BoxCollider>()) {
            fields.push_back({"BoxCollider.offset", b->offset, kFarUnits, "units", false});
            fields.push_back({"BoxCollider.size", b->size, kFarUnits, "units", true});
        }
        const std::string me = "object '" + o.name() + "': ";
        bool localFine = true;
        for (const Field& f : fields) {
            const std::string why = fault(f);
            if (why.empty()) continue;
            localFine = localFine && std::string(f.name) != "position";
            const char* todo = f.size ? "give it the size of what it stands for" : "put it where the screen shows it";
            problems.push_back(me + f.name + " " + pair(f.value) + " " + why + ": " + todo);
        }
        // Positions that are each fine can still add up to one that is not;
        // said once, at the object where it happens, not at each child.
        if (localFine && farWorld(o) && !(o.parent() && farWorld(o.parent())))
            problems.push_back(me + "world position " + pair(o.worldPosition()) +
                               " (its parents' positions added up) " + fault(worldPosition(o)) +
                               ": put it where the screen shows it");
    }
}

}  // namespace inspect
