// Scene objects and components.
//
// A scene object is reached through a SceneObject handle (slot index plus
// generation): once the object is destroyed every handle to it compares equal
// to the empty handle, so a stale reference is detected, never dereferenced.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/types.h"

namespace eng {

class Component;
class World;

class SceneObject {
public:
    SceneObject() = default;

    [[nodiscard]] bool valid() const noexcept;
    explicit operator bool() const noexcept { return valid(); }
    // Identity: two handles are equal when they name the same live object; a
    // destroyed object equals the empty handle.
    friend bool operator==(const SceneObject& a, const SceneObject& b) noexcept;
    friend bool operator!=(const SceneObject& a, const SceneObject& b) noexcept { return !(a == b); }

    const std::string& name() const;                // "" for none
    void setShown(bool active) const;              // show or hide (no-op on none)
    [[nodiscard]] bool shownSelf() const;          // own flag
    [[nodiscard]] bool shownInTree() const;   // shown with all its parents
    SceneObject parent() const;
    std::vector<SceneObject> children() const;

    Vec2 localPosition() const;
    void setLocalPosition(Vec2 p) const;
    Vec2 worldPosition() const;  // parents' positions added up
    float rotation() const;      // degrees about the screen axis, counter-clockwise
    void setRotation(float degrees) const;

    // First component of type T on the object, or nullptr.
    template <class T> T* get() const;
    const std::vector<std::unique_ptr<Component>>& components() const;
    Component* addComponent(std::unique_ptr<Component> c) const;
    template <class T, class... A> T* add(A&&... args) const {
        return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }

    uint32_t index() const { return index_; }
    uint32_t generation() const { return gen_; }

private:
    friend class World;
    SceneObject(uint32_t world, uint32_t index, uint32_t gen) : world_(world), index_(index), gen_(gen) {}
    uint32_t world_ = 0;  // the world that made it: a handle kept from an old world never resolves
    uint32_t index_ = 0;
    uint32_t gen_ = 0;  // 0 is never a live generation
};

// Base of everything attached to a scene object: built-in components and the
// game's scripts.
class Component {
public:
    virtual ~Component() = default;
    SceneObject owner() const { return owner_; }
    // Class name as scene files and messages use it ("SpriteDisplay", "place14").
    virtual const char* typeName() const = 0;

private:
    friend class World;
    friend class SceneObject;
    SceneObject owner_;
};

// A typed reference to a component on another object, as scene fields hold
// them. Resolves afresh on every use, so a destroyed target reads as null.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(SceneObject o) : obj_(o) {}
    T* get() const { return obj_ ? obj_.get<T>() : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    SceneObject object() const { return obj_; }

private:
    SceneObject obj_;
};

// ---------------------------------------------------------------- world
// The set of live objects. One per engine; objects of every loaded scene live
// here, each tagged with the scene that made it, or kept across loads.
class World {
public:
    World();
    ~World();

    SceneObject create(const std::string& name, SceneObject parent = {});
    // Destruction is deferred to the end of the frame (flushDestroyed), so a
    // script never loses its object while it is running.
    void destroy(SceneObject o);
    void flushDestroyed();
    void destroyAllNow();  // engine shutdown and test teardown

    void setKept(SceneObject o, bool kept);
    bool kept(SceneObject o) const;
    // Marks every object not kept (nor below a kept one) for destruction.
    void destroySceneObjects();

    SceneObject find(const std::string& name) const;  // first live object with that name, any state
    // Live objects in creation order (the order scene files list them).
    const std::vector<SceneObject>& all() const { return order_; }

    template <class T> T* findFirst() const {
        for (const SceneObject& o : order_)
            if (!dying(o))
                if (T* t = o.get<T>()) return t;
        return nullptr;
    }
    bool dying(SceneObject o) const;  // marked for destruction at the end of this frame

    uint64_t changeCount() const { return changes_; }  // bumped by every visible change
    void touch() { ++changes_; }

private:
    friend class SceneObject;
    struct Slot;
    Slot* slot(const SceneObject& o) const;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<uint32_t> free_;
    std::vector<SceneObject> order_;
    std::vector<SceneObject> pendingDestroy_;
    uint64_t changes_ = 0;
    uint32_t id_;
};

World& world();                    // the engine's world
void setWorld(World* w);           // installed by the engine (and by tests)

inline SceneObject find(const std::string& name) { return world().find(name); }
template <class T> T* findFirst() { return world().findFirst<T>(); }

template <class T>
T* SceneObject::get() const {
    if (!valid()) return nullptr;
    for (const auto& c : components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

}  // namespace eng
