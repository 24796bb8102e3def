/*
 * Stores scene objects in reusable slots and reaches them through SceneObject handles of world id,
 * slot index and generation. Handle methods resolve through World::slot in the installed world, so
 * on a dead handle getters return defaults and setters do nothing. Destruction takes two steps:
 * destroy() marks an object and its subtree, which still resolve, and flushDestroyed() then frees
 * them.
 */
#include "engine/object.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace eng {

struct World::Slot {
    uint32_t gen = 0;
    bool alive = false;
    bool kept = false;
    bool dying = false;
    std::string name;
    bool active = true;
    SceneObject parent;
    std::vector<SceneObject> children;
    Vec2 position;
    float rotation = 0;
    std::vector<std::unique_ptr<Component>> components;
};

namespace {
World* gWorld = nullptr;
// name() and components() return references, so a dead handle needs these lasting empties to refer
// to.
const std::string kNoName;
const std::vector<std::unique_ptr<Component>> kNoComponents;
}  // namespace

World& world() {
    if (!gWorld) {
        std::fprintf(stderr, "engine: no world installed\n");
        std::abort();
    }
    return *gWorld;
}
void setWorld(World* w) { gWorld = w; }

World::World() {
    static uint32_t lastId = 0;
    id_ = ++lastId;
}
World::~World() {
    destroyAllNow();
    if (gWorld == this) gWorld = nullptr;
}

World::Slot* World::slot(const SceneObject& o) const {
    // Generation 0 belongs to no object, as create() starts at 1, so such a handle never resolves.
    if (o.gen_ == 0 || o.world_ != id_ || o.index_ >= slots_.size()) return nullptr;
    Slot* s = slots_[o.index_].get();
    return (s->alive && s->gen == o.gen_) ? s : nullptr;
}

SceneObject World::create(const std::string& name, SceneObject parent) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        // Held by pointer, so a Slot* stays good when slots_ grows.
        slots_.push_back(std::make_unique<Slot>());
    }
    Slot& s = *slots_[index];
    // Read before the reset below wipes it. A slot freed at generation 1 comes back as 2, so old
    // handles with 1 stop resolving instead of reaching the new object.
    uint32_t gen = s.gen + 1;
    s = Slot();
    s.gen = gen;
    s.alive = true;
    s.name = name;
    SceneObject o(id_, index, gen);
    if (Slot* p = slot(parent)) {
        s.parent = parent;
        p->children.push_back(o);
    }
    order_.push_back(o);
    touch();
    return o;
}

void World::destroy(SceneObject o) {
    Slot* s = slot(o);
    // A second destroy of the same object is ignored, so it is queued once.
    if (!s || s->dying) return;
    s->dying = true;
    pendingDestroy_.push_back(o);
    for (const SceneObject& c : s->children) destroy(c);
}

void World::flushDestroyed() {
    if (pendingDestroy_.empty()) return;
    std::vector<SceneObject> dying;
    // Swapped out first: a component destructor that calls destroy() adds to the fresh list, for
    // the next flush, and does not disturb the loops here.
    dying.swap(pendingDestroy_);
    // Components first, while every object still resolves, so destructors may
    // look at other objects of the dying scene.
    for (const SceneObject& o : dying)
        if (Slot* s = slot(o)) {
            // Moved out before they are destroyed, so a destructor that looks at its own object
            // finds an empty list, not one being torn down.
            auto comps = std::move(s->components);
            s->components.clear();
            comps.clear();
        }
    for (const SceneObject& o : dying) {
        Slot* s = slot(o);
        if (!s) continue;
        // A parent destroyed along with its children comes before them in the list and no longer
        // resolves here; only a surviving parent has to drop the child.
        if (Slot* p = slot(s->parent)) {
            auto& ch = p->children;
            ch.erase(std::remove(ch.begin(), ch.end(), o), ch.end());
        }
        s->alive = false;
        s->children.clear();
        free_.push_back(o.index_);
    }
    // Works only after the slots are marked dead above. The rest keep their creation order, which
    // find() relies on.
    order_.erase(std::remove_if(order_.begin(), order_.end(), [this](const SceneObject& o) { return !slot(o); }),
                 order_.end());
    touch();
}

void World::destroyAllNow() {
    // destroy() only marks and queues, so order_ does not change under this loop.
    for (const SceneObject& o : order_) destroy(o);
    flushDestroyed();
}

void World::setKept(SceneObject o, bool k) {
    if (Slot* s = slot(o)) s->kept = k;
}

bool World::kept(SceneObject o) const {
    // Being kept is inherited: an object counts as kept when it or any ancestor carries the flag.
    for (Slot* s = slot(o); s; s = slot(s->parent))
        if (s->kept) return true;
    return false;
}

void World::destroySceneObjects() {
    // destroy() takes the whole subtree, so the flag on a child does not hold it back when its
    // unkept parent goes.
    for (const SceneObject& o : order_)
        if (!kept(o)) destroy(o);
}

bool World::dying(SceneObject o) const {
    Slot* s = slot(o);
    return s && s->dying;
}

// Of several objects with the name, the one created first wins; hidden ones are found too, dying
// ones are not.
SceneObject World::find(const std::string& name) const {
    for (const SceneObject& o : order_) {
        Slot* s = slot(o);
        if (s && !s->dying && s->name == name) return o;
    }
    return {};
}

// ---------------------------------------------------------------- SceneObject

bool SceneObject::valid() const noexcept { return gWorld && gWorld->slot(*this) != nullptr; }

bool operator==(const SceneObject& a, const SceneObject& b) noexcept {
    bool va = a.valid(), vb = b.valid();
    // Two handles that do not resolve are equal whatever they once named, so comparing with
    // SceneObject() tests for a dead one.
    if (!va || !vb) return va == vb;
    return a.world_ == b.world_ && a.index_ == b.index_ && a.gen_ == b.gen_;
}

const std::string& SceneObject::name() const {
    auto* s = valid() ? gWorld->slot(*this) : nullptr;
    return s ? s->name : kNoName;
}

void SceneObject::setShown(bool active) const {
    if (auto* s = valid() ? gWorld->slot(*this) : nullptr) {
        if (s->active != active) {
            s->active = active;
            gWorld->touch();
        }
    }
}

bool SceneObject::shownSelf() const {
    auto* s = valid() ? gWorld->slot(*this) : nullptr;
    return s && s->active;
}

bool SceneObject::shownInTree() const {
    if (!valid()) return false;
    for (auto* s = gWorld->slot(*this); s; s = gWorld->slot(s->parent))
        if (!s->active) return false;
    return true;
}

SceneObject SceneObject::parent() const {
    auto* s = valid() ? gWorld->slot(*this) : nullptr;
    return s ? s->parent : SceneObject();
}

std::vector<SceneObject> SceneObject::children() const {
    auto* s = valid() ? gWorld->slot(*this) : nullptr;
    return s ? s->children : std::vector<SceneObject>();
}

Vec2 SceneObject::localPosition() const {
    auto* s = valid() ? gWorld->slot(*this) : nullptr;
    return s ? s->position : Vec2();
}

void SceneObject::setLocalPosition(Vec2 p) const {
    if (auto* s = valid() ? gWorld->slot(*this) : nullptr) {
        s->position = p;
        gWorld->touch();
    }
}

Vec2 SceneObject::worldPosition() const {
    Vec2 p;
    if (!valid()) return p;
    // Adds up the offsets to the root; rotation plays no part. A child at (5, 2) under a parent at
    // (100, 0) is at (105, 2).
    for (auto* s = gWorld->slot(*this); s; s = gWorld->slot(s->parent)) {
        p.x += s->position.x;
        p.y += s->position.y;
    }
    return p;
}

float SceneObject::rotation() const {
    auto* s = valid() ? gWorld->slot(*this) : nullptr;
    return s ? s->rotation : 0.0f;
}

void SceneObject::setRotation(float degrees) const {
    if (auto* s = valid() ? gWorld->slot(*this) : nullptr) {
        if (s->rotation != degrees) {
            s->rotation = degrees;
            gWorld->touch();
        }
    }
}

const std::vector<std::unique_ptr<Component>>& SceneObject::components() const {
    auto* s = valid() ? gWorld->slot(*this) : nullptr;
    return s ? s->components : kNoComponents;
}

Component* SceneObject::addComponent(std::unique_ptr<Component> c) const {
    auto* s = valid() ? gWorld->slot(*this) : nullptr;
    if (!s || !c) return nullptr;
    c->owner_ = *this;
    s->components.push_back(std::move(c));
    gWorld->touch();
    // The slot owns the component; this pointer survives later additions but ends when the object
    // is flushed.
    return s->components.back().get();
}

}  // namespace eng
