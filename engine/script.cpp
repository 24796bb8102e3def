/*
 * Scripts publish their fields and message handlers through a bind step that runs once, on first
 * need, and messages then find handlers by name. A script is built by the factory registered under
 * its name; send offers a message to the scripts on an object, and receive checks the argument's
 * kind before calling. Handlers of different types are stored behind one signature taking an Arg,
 * so their wrappers rely on that check having been made.
 */
#include "engine/script.h"

#include <map>

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

ArgKind argKind(const Arg& a) {
    // The case numbers follow the order of the alternatives in Arg, so reordering that variant
    // means changing them too.
    switch (a.index()) {
        case 1: return ArgKind::Int;
        case 2: return ArgKind::Float;
        case 3: return ArgKind::String;
        case 4: return ArgKind::Object;
        default: return ArgKind::None;
    }
}

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an integer";
        case ArgKind::Float: return "a float";
        case ArgKind::String: return "a string";
        case ArgKind::Object: return "an object";
    }
    return "?";
}

FieldBinding& Bindings::add(const char* n, FieldKind k, void* p) {
    FieldBinding b;
    b.name = n;
    b.kind = k;
    b.ptr = p;
    fields_.push_back(std::move(b));
    // The reference holds only until the next add, which may move the elements.
    return fields_.back();
}

void Bindings::on(const char* n, std::function<void()> f) {
    handlers_.push_back({n, ArgKind::None, [f](const Arg&) { f(); }});
}
void Bindings::onInt(const char* n, std::function<void(int)> f) {
    handlers_.push_back({n, ArgKind::Int, [f](const Arg& a) { f(std::get<int>(a)); }});
}
void Bindings::onFloat(const char* n, std::function<void(float)> f) {
    handlers_.push_back({n, ArgKind::Float, [f](const Arg& a) {
                             // An integer literal in a binding is a fine float too.
                             f(a.index() == 1 ? static_cast<float>(std::get<int>(a)) : std::get<float>(a));
                         }});
}
void Bindings::onString(const char* n, std::function<void(const std::string&)> f) {
    handlers_.push_back({n, ArgKind::String, [f](const Arg& a) { f(std::get<std::string>(a)); }});
}
void Bindings::onObject(const char* n, std::function<void(SceneObject)> f) {
    handlers_.push_back({n, ArgKind::Object, [f](const Arg& a) { f(std::get<SceneObject>(a)); }});
}

Script::Script() = default;
Script::~Script() = default;

void Script::ensureBound() {
    if (bound_) return;
    // Set before bind runs, so that a bind which asks for fields() or handlers() does not start
    // binding again.
    bound_ = true;
    Bindings b(fields_, handlers_);
    bind(b);
}

const std::vector<FieldBinding>& Script::fields() const {
    const_cast<Script*>(this)->ensureBound();
    return fields_;
}

const std::vector<Handler>& Script::handlers() const {
    const_cast<Script*>(this)->ensureBound();
    return handlers_;
}

const Handler* Script::handler(const std::string& message) const {
    // With duplicate names the first one bound wins.
    for (const Handler& h : handlers())
        if (h.name == message) return &h;
    return nullptr;
}

bool Script::handles(const std::string& message) const { return handler(message) != nullptr; }

bool Script::receive(const std::string& message, const Arg& arg) {
    const Handler* h = handler(message);
    if (!h) return false;
    ArgKind k = argKind(arg);
    // Kinds must match exactly, except that an integer suits a float handler: 3 arrives as 3.0f. A
    // handler without an argument refuses a message that carries one.
    bool ok = k == h->kind || (h->kind == ArgKind::Float && k == ArgKind::Int);
    if (!ok) {
        logWarning(std::string("message: ") + typeName() + "." + message + " takes " + argKindName(h->kind) +
                   ", got " + argKindName(k));
        return false;
    }
    // Copy: the handler may add handlers or routines to this script.
    auto fn = h->fn;
    fn(arg);
    return true;
}

void Script::startRoutine(const std::string& name, double seconds, std::function<void()> action) {
    DelayedRoutine r;
    r.name = name;
    static uint64_t nextSeq = 0;
    r.seq = ++nextSeq;
    // The action is only queued here: at engine time 10, a delay of 0.5 gives 10.5. A routine with
    // the same name is added beside the earlier one.
    r.due = engine().time() + seconds;
    r.action = std::move(action);
    routines_.push_back(std::move(r));
}

int send(SceneObject o, const std::string& message, const Arg& arg) {
    if (!o) return 0;
    // Targets are gathered first, so a handler that adds components cannot upset the loop over
    // them.
    std::vector<Script*> targets;
    for (const auto& c : o.components())
        if (auto* s = dynamic_cast<Script*>(c.get())) targets.push_back(s);
    int n = 0;
    for (Script* s : targets)
        if (s->receive(message, arg)) ++n;
    return n;
}

namespace {
std::map<std::string, ScriptFactory>& registry() {
    // Built on first call, so registration during static initialisation works in whatever order
    // files are initialised.
    static std::map<std::string, ScriptFactory> r;
    return r;
}
}  // namespace

// Registering a name again replaces its factory.
void registerScript(const char* name, ScriptFactory f) { registry()[name] = std::move(f); }

std::unique_ptr<Script> createScript(const std::string& name) {
    auto it = registry().find(name);
    if (it == registry().end()) return nullptr;
    auto s = it->second();
    s->ensureBound();
    return s;
}

bool scriptExists(const std::string& name) { return registry().count(name) != 0; }

}  // namespace eng
