// Scripts: the game's classes derive from Script.
//
// Hook order for the scripts of one scene load:
//   1. every object of the scene file is created, with all its components;
//   2. every script's public fields are bound from the scene file;
//   3. onCreate of every script, in file order (objects, then components);
//   4. on the next frame, onStart of each script before its first onUpdate;
//   5. onUpdate every frame while the object is shown with all its parents.
// Scripts name what they offer in bind(): public fields (filled by scene
// files, shown by the automation `state`), watched state (shown only) and
// handlers of named messages and button clicks. Nothing is found by reflection.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"

namespace eng {

// The one optional argument of a named message or click binding.
using Arg = std::variant<std::monostate, int, float, std::string, SceneObject>;
enum class ArgKind { None, Int, Float, String, Object };
ArgKind argKind(const Arg& a);
const char* argKindName(ArgKind k);

class Script;

// What a field of a script can hold, for scene files and for `state`.
enum class FieldKind {
    Int, Float, Bool, String, IntList, FloatList, StringList,
    Object, ObjectList, Sprite, SpriteList, SoundClip, ClipList, Ref, RefList
};

struct FieldBinding {
    std::string name;
    FieldKind kind;
    bool fromScene = true;  // false: watched state, never set by a scene file
    void* ptr = nullptr;
    // Refs: which component the target must carry, and how to store targets.
    std::string refType;
    std::function<bool(SceneObject)> accepts;
    std::function<void(const std::vector<SceneObject>&)> assignRefs;
    std::function<std::vector<SceneObject>()> readRefs;
};

struct Handler {
    std::string name;
    ArgKind kind = ArgKind::None;
    std::function<void(const Arg&)> fn;
};

class Bindings {
public:
    explicit Bindings(std::vector<FieldBinding>& f, std::vector<Handler>& h) : fields_(f), handlers_(h) {}

    // Public fields, filled from the scene file by name.
    void field(const char* n, int& v) { add(n, FieldKind::Int, &v); }
    void field(const char* n, float& v) { add(n, FieldKind::Float, &v); }
    void field(const char* n, bool& v) { add(n, FieldKind::Bool, &v); }
    void field(const char* n, std::string& v) { add(n, FieldKind::String, &v); }
    void field(const char* n, std::vector<int>& v) { add(n, FieldKind::IntList, &v); }
    void field(const char* n, std::vector<float>& v) { add(n, FieldKind::FloatList, &v); }
    void field(const char* n, std::vector<std::string>& v) { add(n, FieldKind::StringList, &v); }
    void field(const char* n, SceneObject& v) { add(n, FieldKind::Object, &v); }
    void field(const char* n, std::vector<SceneObject>& v) { add(n, FieldKind::ObjectList, &v); }
    void field(const char* n, Sprite& v) { add(n, FieldKind::Sprite, &v); }
    void field(const char* n, std::vector<Sprite>& v) { add(n, FieldKind::SpriteList, &v); }
    void field(const char* n, SoundClip& v) { add(n, FieldKind::SoundClip, &v); }
    void field(const char* n, std::vector<SoundClip>& v) { add(n, FieldKind::ClipList, &v); }
    template <class T> void field(const char* n, Ref<T>& r) {
        FieldBinding& b = add(n, FieldKind::Ref, &r);
        b.refType = refTypeName<T>();
        b.accepts = [](SceneObject o) { return o.get<T>() != nullptr; };
        b.assignRefs = [&r](const std::vector<SceneObject>& os) { r = os.empty() ? Ref<T>() : Ref<T>(os[0]); };
        b.readRefs = [&r]() { return std::vector<SceneObject>{r.object()}; };
    }
    template <class T> void field(const char* n, std::vector<Ref<T>>& rs) {
        FieldBinding& b = add(n, FieldKind::RefList, &rs);
        b.refType = refTypeName<T>();
        b.accepts = [](SceneObject o) { return o.get<T>() != nullptr; };
        b.assignRefs = [&rs](const std::vector<SceneObject>& os) {
            rs.clear();
            for (const SceneObject& o : os) rs.emplace_back(o);
        };
        b.readRefs = [&rs]() {
            std::vector<SceneObject> os;
            for (const Ref<T>& r : rs) os.push_back(r.object());
            return os;
        };
    }

    // State set by code, shown by the automation `state` but never by scenes.
    template <class T> void watch(const char* n, T& v) {
        field(n, v);
        fields_.back().fromScene = false;
    }

    // Handlers of named messages and click bindings, one argument kind each.
    void on(const char* n, std::function<void()> f);
    void onInt(const char* n, std::function<void(int)> f);
    void onFloat(const char* n, std::function<void(float)> f);
    void onString(const char* n, std::function<void(const std::string&)> f);
    void onObject(const char* n, std::function<void(SceneObject)> f);

private:
    FieldBinding& add(const char* n, FieldKind k, void* p);
    template <class T> static std::string refTypeName();
    std::vector<FieldBinding>& fields_;
    std::vector<Handler>& handlers_;
};

// A delayed routine: waits on the frame clock, then acts once. It belongs to
// the script that started it and ends without acting when that script goes.
struct DelayedRoutine {
    std::string name;
    uint64_t seq = 0;  // start order
    double due = 0;  // frame clock time at which it acts
    std::function<void()> action;
};

class Script : public Component {
public:
    Script();
    ~Script() override;

    virtual void bind(Bindings&) {}
    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    // --validate: report what this script needs of its scene data. A build
    // without --validate (the web's) defines ESCAPE_WITHOUT_VALIDATE: the
    // scripts' checks are then plain functions nothing calls, and the linker
    // leaves them out (their code would be downloaded before the first frame).
#ifndef ESCAPE_WITHOUT_VALIDATE
    virtual void validate(std::vector<std::string>& /*problems*/) const {}
#define ESCAPE_VALIDATE_OVERRIDE override
#else
    void validate(std::vector<std::string>& /*problems*/) const {}
#define ESCAPE_VALIDATE_OVERRIDE
#endif

    // Starts a routine that waits `seconds` on the frame clock and then runs
    // `action` once. Each call makes a new, independent routine.
    void startRoutine(const std::string& name, double seconds, std::function<void()> action);

    // Named messages delivered to this script. False when it has no handler
    // of that name or the argument kind does not match.
    bool receive(const std::string& message, const Arg& arg);
    bool handles(const std::string& message) const;
    const Handler* handler(const std::string& message) const;

    const std::vector<FieldBinding>& fields() const;
    const std::vector<Handler>& handlers() const;
    void ensureBound();  // runs bind() once

    bool started = false;
    std::vector<DelayedRoutine>& routines() { return routines_; }

private:
    std::vector<FieldBinding> fields_;
    std::vector<Handler> handlers_;
    std::vector<DelayedRoutine> routines_;
    bool bound_ = false;
};

// Sends a named message to every script on the object that handles it,
// synchronously. Returns how many scripts received it.
int send(SceneObject o, const std::string& message, const Arg& arg = {});

// ------------------------------------------------------------ registry
// Every script class registers itself once, where it is defined:
//   ESCAPE_SCRIPT(place14)
using ScriptFactory = std::function<std::unique_ptr<Script>()>;
void registerScript(const char* name, ScriptFactory f);
std::unique_ptr<Script> createScript(const std::string& name);  // nullptr: unknown
bool scriptExists(const std::string& name);

template <class T> std::string Bindings::refTypeName() {
    // The component type name the scene must carry: a script's class name or
    // a built-in component name; both report it through typeName().
    return T::kTypeName;
}

}  // namespace eng

#define ESCAPE_SCRIPT(Class)                                                         \
    const char* Class::typeName() const { return #Class; }                          \
    namespace {                                                                      \
    const bool registered_##Class = (::eng::registerScript(#Class, [] {              \
        return std::unique_ptr<::eng::Script>(new Class());                          \
    }), true);                                                                       \
    }

// In a script class body: declares the type name the scene files use.
// (maybe_unused: a test's script class may never be registered by name.)
#define ESCAPE_SCRIPT_CLASS(Class)                                    \
public:                                                               \
    [[maybe_unused]] static constexpr const char* kTypeName = #Class; \
    const char* typeName() const override;
