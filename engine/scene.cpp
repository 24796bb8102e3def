/*
 * Turns the JSON text of a scene into live objects in the world, or into one message naming the
 * file, object and field at fault. The text is parsed under a guard on depth and list length, then
 * walked in three passes: ids and parents are checked, objects and components are made in file
 * order, and script fields and click bindings are filled last, since they may point at objects
 * further down the list. An object's position in the list ties its id, its JSON and the made
 * object together. A failed check stores its message and returns false, and the run then destroys
 * what it had made.
 */
#include "engine/scene.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/file_read.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/resources.h"

namespace eng {

using nlohmann::json;

namespace {

// Builds one scene; the first problem found stops it.
class Builder {
public:
    explicit Builder(std::string file) : file_(std::move(file)) {}

    // Serves one run per Builder: ids_, made_ and the pending lists only grow and are not reset
    // here, so a second call on the same Builder would mix two scenes. Each stage relies on the
    // checks of the one before it.
    SceneLoadResult run(const std::string& text) {
        SceneLoadResult r;
        // The parser itself is iterative, but copying and comparing a JSON value
        // recurse: anything nested deeper than a scene needs is cut off while
        // parsing (so it never becomes a tree) and refused by where it was.
        // The same text (the scene loaded again, as a restart or the solver's
        // replays do) is parsed and checked once: the last text, its parse and
        // the objects it declares are kept.
        struct Parsed {
            // Doubles as the key of the cache and the sign that it is filled; empty means nothing
            // is kept.
            std::string text;
            json doc;
            DepthGuard guard;
            // Set only after declare() has passed. A text that fails there is declared again next
            // time and gives the same message.
            bool declared = false;
            std::map<std::string, size_t> ids;
            std::vector<std::string> idOrder;
        };
        // One cache per thread, so no lock is needed. doc and objs below refer into it, so a run
        // of another text on this thread must not start before this one ends.
        thread_local Parsed last;
        // The test for empty matters on the first run: an empty text would equal the empty cache
        // and go on with its null document, reported as "must be a JSON object" instead of
        // "invalid JSON".
        if (last.text.empty() || last.text != text) {
            last = Parsed{};
            // std::ref is needed because the parser takes its callback by value: a copied guard
            // would record the path and flags in the copy and leave last.guard blank. The false
            // turns off exceptions, so a syntax error comes back as a discarded value.
            last.doc = json::parse(text, std::ref(last.guard), false);
            // Stored after the parse: if the parse throws, say for lack of memory, text stays
            // empty and the half-made entry is not taken for a hit.
            last.text = text;
        }
        // A copy, since the long-list branch shortens the path. Popping from the cached guard
        // would make the next run of the same text report a different place.
        DepthGuard guard = last.guard;
        const json& doc = last.doc;
        // Comes before the guard's flags, because a text with broken syntax has no tree in which
        // at() could look up names.
        if (doc.is_discarded()) return fail(r, "", "", "invalid JSON");
        if (guard.tooDeep)
            return at(r, doc, guard.where, "nested deeper than " + std::to_string(kSceneMaxDepth) + " levels");
        if (guard.tooLong) {
            // Two open levels mean the scene object and a list directly in it, the same test
            // entry() uses to pick its limit, so the number in the message is the one that was
            // applied.
            const bool objects = guard.where.size() == 2;
            guard.where.pop_back();  // the list itself, not its entry past the limit
            return at(r, doc, guard.where,
                      "a list of more than " + std::to_string(objects ? kSceneMaxObjects : kSceneMaxListEntries) +
                          " entries, beyond the limit for a scene");
        }
        if (!doc.is_object()) return fail(r, "", "", "the scene must be a JSON object");
        // Unknown keys are refused rather than skipped, here and in the entries below, so a
        // misspelt key gives a message instead of a setting that silently does nothing.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects") return fail(r, "", it.key(), "unknown top-level key");
        if (!doc.contains("objects") || !doc["objects"].is_array())
            return fail(r, "", "objects", "missing or not an array");
        const json& objs = doc["objects"];
        if (last.declared) {
            ids_ = last.ids;
            idOrder_ = last.idOrder;
        } else {
            if (!declare(objs)) return fail(r);
            last.ids = ids_;
            last.idOrder = idOrder_;
            last.declared = true;
        }
        // From here on objects exist in the world, so each failure has to go through fail(), which
        // takes them down again.
        if (!create(objs)) return fail(r);
        if (!bindAll(objs)) return fail(r);
        r.ok = true;
        r.objects = made_;
        // Plain pointers: the scripts belong to the objects in r.objects and live no longer than
        // those do.
        r.scripts = scripts_;
        return r;
    }

private:
    // Tracks where the parser is (keys and array positions) and discards every
    // container nested deeper than kSceneMaxDepth, keeping the path to the
    // first; and every entry of a list past its limit (a list that long is
    // refused: building it, and the game's start over it, would take what the
    // file's size allows).
    struct DepthGuard {
        // One open container. A list uses index, the position of its current entry, starting at -1
        // before the first; an object uses key, the last key read in it.
        struct Level {
            bool array;
            long index = -1;
            std::string key;
        };
        // The containers open now, outermost first. Its size is the depth of whatever is read
        // next: inside {"objects": [ it holds two levels.
        std::vector<Level> levels;
        std::vector<Level> where;  // path to the first container too deep, or entry past its list's limit
        bool tooDeep = false, tooLong = false;
        int longDepth = 0;  // the depth of the long list's entries

        // Counts an entry of the list the parser is in; false past its limit.
        bool entry() {
            // Members of an object are not counted; only lists have a limit.
            if (levels.empty() || !levels.back().array) return true;
            const long limit = levels.size() == 2 ? kSceneMaxObjects : kSceneMaxListEntries;
            // Raises the index first, then compares. With a limit of 3 the entries get 0, 1 and 2
            // and pass; the fourth gets 3 and is refused, and its index stays in the path kept in
            // where.
            if (++levels.back().index < limit) return true;
            tooLong = true;
            where = levels;
            longDepth = int(levels.size());
            return false;
        }

        bool operator()(int depth, json::parse_event_t event, json& parsed) {
            using E = json::parse_event_t;
            // What lies above the limit is still kept, so that at() can find an object's id or a
            // component's type even when it is written after the part that was cut.
            if (tooDeep) return depth < kSceneMaxDepth;  // nothing more to track
            // Entries of the long list sit at longDepth and are dropped with all they contain,
            // while the containers around the list, at smaller depths, stay in the tree for at()
            // to read.
            if (tooLong) return depth < longDepth;  // the rest of the long list goes
            switch (event) {
                case E::object_start:
                case E::array_start:
                    // Counted before the depth check, so the index at the end of where already
                    // points at the container being refused and not at the one before it.
                    if (!entry()) return false;
                    if (depth >= kSceneMaxDepth) {
                        tooDeep = true;
                        where = levels;
                        return false;
                    }
                    levels.push_back(Level{event == E::array_start, -1, {}});
                    return true;
                case E::key:
                    // Keeps the key of the member about to be read; if its value is a container
                    // that gets refused, this is the last step of the path.
                    if (!levels.empty()) levels.back().key = parsed.is_string() ? parsed.get<std::string>() : "";
                    return true;
                case E::value:
                    // Scalars are counted here and containers when they open, so each entry of a
                    // list counts once; the end events count nothing.
                    return entry();
                case E::object_end:
                case E::array_end:
                    // Pairs with the push above: a refused container was not pushed, and after the
                    // first refusal the two early returns keep events from reaching this switch.
                    if (!levels.empty()) levels.pop_back();
                    return true;
            }
            return true;
        }
    };

    // Names the object and field at `path` (where the nesting went too deep, a
    // list too long), as the other problems do: "place1.tapAreas[0]",
    // "UIButton.onClick[2]", "position".
    SceneLoadResult& at(SceneLoadResult& r, const json& doc, const std::vector<DepthGuard::Level>& path,
                        const std::string& problem) {
        // One step of the path as text: "[2]" for a list position, the bare key for an object. The
        // caller puts in the dots.
        auto step = [&](size_t i) -> std::string {
            const auto& l = path[i];
            return l.array ? "[" + std::to_string(l.index) + "]" : l.key;
        };
        // path[0] is the scene object ("objects"), path[1] the list of objects, ...
        if (path.size() < 2 || path[0].key != "objects") return fail(r, "", path.empty() ? "" : path[0].key, problem);
        // The tree may lack the very part the path leads to, as it was cut while parsing, so each
        // lookup from here on is checked and falls back to a position when it finds nothing.
        const json* objs = doc.is_object() && doc.contains("objects") && doc["objects"].is_array() ? &doc["objects"] : nullptr;
        const long oi = path[1].index;
        // Null when the entry itself was cut or lies past the end of the list; the object is then
        // named by its position, "#5" for index 5.
        const json* o = objs && oi >= 0 && oi < long(objs->size()) ? &(*objs)[size_t(oi)] : nullptr;
        const std::string obj = o ? label(*o, size_t(oi)) : "#" + std::to_string(oi);
        if (path.size() < 3) return fail(r, obj, "", problem);
        // The field as the other problems name it: the component's type, then
        // the key in it ("fields" left out: a script's fields read "Class.field"),
        // then at most two more steps.
        std::string field;
        // The first step of the path not yet covered by the field's name. Steps 0 and 1 are the
        // scene object and the object list, so the object's own keys begin at 2.
        size_t next = 2;
        // A path such as objects[1], components[0], fields, tapAreas[0] has seven levels: path[3]
        // holds the component's index, path[4] its key "fields", path[5] the key "tapAreas" and
        // path[6] the index 0.
        if (path[2].key == "components" && path.size() >= 4) {
            const long ci = path[3].index;
            const json* comps = o && o->is_object() && o->contains("components") ? &(*o)["components"] : nullptr;
            const json* c = comps && comps->is_array() && ci >= 0 && ci < long(comps->size()) ? &(*comps)[size_t(ci)]
                                                                                             : nullptr;
            // The type may be missing or of the wrong kind, because declare() and component() have
            // not looked at this tree yet.
            field = c && c->is_object() && c->contains("type") && (*c)["type"].is_string()
                        ? (*c)["type"].get<std::string>()
                        : "components[" + std::to_string(ci) + "]";
            next = 4;
            // Skipped only when something follows it. With five levels the problem is "fields"
            // itself, and the name keeps it.
            if (path.size() >= 6 && !path[4].array && path[4].key == "fields") next = 5;
        }
        // Goes on from next, with a dot before a key unless the name is still empty and none
        // before an index: "place1" + ".tapAreas" + "[0]".
        for (size_t i = next, steps = 0; i < path.size() && steps < 3; ++i, ++steps)
            field += path[i].array || field.empty() ? step(i) : "." + step(i);
        return fail(r, obj, field, problem);
    }

    // Returns r itself, so a stage can record a problem and leave run() in one statement.
    SceneLoadResult& fail(SceneLoadResult& r, const std::string& obj, const std::string& field,
                          const std::string& problem) {
        problem_ = message(obj, field, problem);
        return fail(r);
    }
    // Destroys what create() has made so far and hands back the message left in problem_. Before
    // create() made_ is empty and only the result changes. The lists in r are cleared so that it
    // holds no handles or script pointers to destroyed objects.
    SceneLoadResult& fail(SceneLoadResult& r) {
        for (const SceneObject& o : made_) world().destroy(o);
        world().flushDestroyed();
        r.ok = false;
        r.error = problem_;
        r.objects.clear();
        r.scripts.clear();
        return r;
    }
    // Leaves out the parts that are empty: object "door" and field "size" give "file: object
    // 'door': field 'size': ...", while a problem of the whole scene gives just "file: ...".
    std::string message(const std::string& obj, const std::string& field, const std::string& problem) const {
        std::string m = file_ + ":";
        if (!obj.empty()) m += " object '" + obj + "':";
        if (!field.empty()) m += " field '" + field + "':";
        return m + " " + problem;
    }
    // Always false, so that a check can end with "return bad(...)". Whoever returns false up to
    // run() must have come through here, since fail(r) reports whatever problem_ holds.
    bool bad(const std::string& obj, const std::string& field, const std::string& problem) {
        problem_ = message(obj, field, problem);
        return false;
    }

    // Works on entries not checked yet, so it must accept any JSON value: the id, else the name,
    // else the position, as "#3" for the fourth entry.
    static std::string label(const json& o, size_t i) {
        if (o.is_object() && o.contains("id") && o["id"].is_string()) return o["id"].get<std::string>();
        if (o.is_object() && o.contains("name") && o["name"].is_string()) return o["name"].get<std::string>();
        return "#" + std::to_string(i);
    }

    // Pass 1: ids, names and parents, before anything is made.
    bool declare(const json& objs) {
        static const std::set<std::string> keys = {"id", "name", "parent", "active", "position", "rotation",
                                                   "components"};
        for (size_t i = 0; i < objs.size(); ++i) {
            const json& o = objs[i];
            std::string l = label(o, i);
            if (!o.is_object()) return bad(l, "", "an object entry must be a JSON object");
            for (auto it = o.begin(); it != o.end(); ++it)
                if (!keys.count(it.key())) return bad(l, it.key(), "unknown key");
            if (!o.contains("name") || !o["name"].is_string()) return bad(l, "name", "missing or not a string");
            // Reads a wrong kind as "" only to get past this line; the next one refuses it. An id
            // that is an empty string counts as no id, and the name takes its place.
            std::string id = o.contains("id") ? (o["id"].is_string() ? o["id"].get<std::string>() : "") : "";
            if (o.contains("id") && !o["id"].is_string()) return bad(l, "id", "must be a string");
            if (id.empty()) id = o["name"].get<std::string>();
            // Names stand in for missing ids, so two objects both named "door" without ids collide
            // here, and so does an id equal to such a name. Giving one of them an id of its own
            // settles it.
            if (ids_.count(id)) return bad(l, "id", "duplicate id '" + id + "'");
            ids_[id] = i;
            idOrder_.push_back(id);
            if (o.contains("parent") && !o["parent"].is_null()) {
                if (!o["parent"].is_string()) return bad(l, "parent", "must be an object id");
                std::string p = o["parent"].get<std::string>();
                // Only objects already read are in ids_, plus this one, added just above; hence
                // the second test, which stops an object from being its own parent. Requiring the
                // parent first rules out cycles and lets create() work in a single walk.
                auto pit = ids_.find(p);
                if (pit == ids_.end() || pit->second == i)
                    return bad(l, "parent", "'" + p + "' is not an object listed before this one");
            }
            if (o.contains("active") && !o["active"].is_boolean()) return bad(l, "active", "must be true or false");
            if (o.contains("rotation"))
                if (std::string why = floatWhy(o["rotation"]); !why.empty()) return bad(l, "rotation", why);
            if (o.contains("position")) {
                // Thrown away: the call is made for its checks, and create() reads the value again
                // once there is an object to put it on.
                Vec2 v;
                if (!vec2(l, "position", o["position"], v, "[x, y]")) return false;
            }
            if (o.contains("components") && !o["components"].is_array())
                return bad(l, "components", "must be an array");
        }
        return true;
    }

    // Pass 2: objects and components with their own settings.
    bool create(const json& objs) {
        for (size_t i = 0; i < objs.size(); ++i) {
            const json& o = objs[i];
            // The id if there was one, else the name. declare() added one per entry in list order,
            // so the same i fits objs, idOrder_ and made_.
            const std::string& id = idOrder_[i];
            SceneObject parent;
            // declare() has made sure that the id exists and comes earlier, so its index is below
            // made_.size(). Without a parent the empty handle is passed on.
            if (o.contains("parent") && !o["parent"].is_null()) parent = made_[ids_[o["parent"].get<std::string>()]];
            SceneObject g = world().create(o["name"].get<std::string>(), parent);
            // Recorded before any component is read, so that fail() also destroys an object whose
            // components turn out wrong. One push per entry keeps made_ in step with ids_.
            made_.push_back(g);
            if (o.contains("position")) {
                Vec2 v;
                vec2(id, "position", o["position"], v, "[x, y]");  // checked in pass 1
                g.setLocalPosition(v);
            }
            if (o.contains("rotation")) g.setRotation(o["rotation"].get<float>());
            if (o.contains("active")) g.setShown(o["active"].get<bool>());
            if (!o.contains("components")) continue;
            for (const json& c : o["components"]) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    return bad(id, "components", "each component needs a \"type\" string");
                if (!component(id, g, c)) return false;
            }
        }
        return true;
    }

    // Adds one component and reads its settings. A key that is absent leaves the component's own
    // default, except where a local default is passed to a setter. What names other objects is
    // only queued here, as those may not exist yet.
    bool component(const std::string& id, SceneObject g, const json& c) {
        std::string type = c["type"].get<std::string>();
        // Refuses each key of the component that is neither "type" nor in the list. Every branch
        // calls it before adding its component, so a new setting must be added to the list as well
        // as read below.
        auto only = [&](std::initializer_list<const char*> allowed) {
            for (auto it = c.begin(); it != c.end(); ++it) {
                bool ok = it.key() == "type";
                for (const char* a : allowed) ok = ok || it.key() == a;
                if (!ok) return bad(id, type + "." + it.key(), "unknown field");
            }
            return true;
        };
        if (type == "SpriteDisplay") {
            if (!only({"sprite", "size", "order", "alpha"})) return false;
            auto* d = g.add<SpriteDisplay>();
            if (c.contains("sprite") && !c["sprite"].is_null()) {
                if (!c["sprite"].is_string()) return bad(id, type + ".sprite", "must be a resource path");
                // Adds a reference to the picture. A path with no file does not fail the scene:
                // the store warns and gives an empty sprite.
                d->setSprite(resources().loadSprite(c["sprite"].get<std::string>()));
            }
            if (c.contains("size") && !vec2(id, type + ".size", c["size"], d->size, "[w, h]")) return false;
            if (!intOpt(c, "order", d->order)) return bad(id, type + ".order", "must be an integer");
            if (!floatOpt(id, type, c, "alpha", d->alpha)) return false;
        } else if (type == "UIRect") {
            if (!only({"anchor", "offset", "size", "order"})) return false;
            auto* r = g.add<UIRect>();
            if (c.contains("anchor") && !vec2(id, type + ".anchor", c["anchor"], r->anchor, "[x, y]")) return false;
            if (c.contains("offset") && !vec2(id, type + ".offset", c["offset"], r->offset, "[x, y]")) return false;
            if (c.contains("size") && !vec2(id, type + ".size", c["size"], r->size, "[w, h]")) return false;
            if (!intOpt(c, "order", r->order)) return bad(id, type + ".order", "must be an integer");
        } else if (type == "UIImage") {
            if (!only({"sprite", "tint"})) return false;
            auto* im = g.add<UIImage>();
            if (c.contains("sprite") && !c["sprite"].is_null()) {
                if (!c["sprite"].is_string()) return bad(id, type + ".sprite", "must be a resource path");
                im->setSprite(resources().loadSprite(c["sprite"].get<std::string>()));
            }
            if (c.contains("tint")) {
                const json& t = c["tint"];
                if (!t.is_array() || t.size() != 4) return bad(id, type + ".tint", "must be [r, g, b, a]");
                // Filled completely before tint is set, so the colour changes only when all four
                // entries are good.
                uint8_t v[4];
                for (int k = 0; k < 4; ++k) {
                    // int32 has to come first: 4294967551 does not fit an int and could wrap to
                    // 255 when read as one, passing the range test.
                    if (!int32(t[k]) || t[k].get<int>() < 0 || t[k].get<int>() > 255)
                        return bad(id, type + ".tint", "entries must be integers 0..255");
                    v[k] = static_cast<uint8_t>(t[k].get<int>());
                }
                im->tint = {v[0], v[1], v[2], v[3]};
            }
        } else if (type == "UIButton") {
            if (!only({"interactable", "enabled", "onClick", "keys"})) return false;
            auto* b = g.add<UIButton>();
            // Set back before each option, because boolOpt leaves v alone when the key is missing;
            // otherwise a false "interactable" would carry over to "enabled".
            bool v = true;
            if (!boolOpt(c, "interactable", v)) return bad(id, type + ".interactable", "must be true or false");
            b->setInteractable(v);
            v = true;
            if (!boolOpt(c, "enabled", v)) return bad(id, type + ".enabled", "must be true or false");
            b->setEnabled(v);
            if (c.contains("onClick")) {
                if (!c["onClick"].is_array()) return bad(id, type + ".onClick", "must be an array");
                // Keeps its own copy of the JSON until bindAll(), because a button may target an
                // object listed after it.
                buttons_.push_back({id, b, c["onClick"]});
            }
            if (c.contains("keys")) {
                const json& k = c["keys"];
                if (!k.is_array()) return bad(id, type + ".keys", "must be an array of key actions");
                for (const json& a : k) {
                    if (!a.is_string() || a.get<std::string>() != "back")
                        return bad(id, type + ".keys", "the only key action is \"back\"");
                    b->keys.push_back(a.get<std::string>());
                }
            }
        } else if (type == "BoxCollider") {
            if (!only({"size", "offset"})) return false;
            auto* box = g.add<BoxCollider>();
            if (c.contains("size") && !vec2(id, type + ".size", c["size"], box->size, "[w, h]")) return false;
            if (c.contains("offset") && !vec2(id, type + ".offset", c["offset"], box->offset, "[x, y]")) return false;
        } else if (type == "AudioChannel") {
            if (!only({"clip", "loop", "volume", "mute"})) return false;
            auto* a = g.add<AudioChannel>(audioDevice());
            if (c.contains("clip") && !c["clip"].is_null()) {
                if (!c["clip"].is_string()) return bad(id, type + ".clip", "must be a resource path");
                a->setClip(resources().loadClip(c["clip"].get<std::string>()));
            }
            // As with the button, v is reset before each option: a channel without these keys
            // neither loops nor is muted, and plays at volume 1.
            bool v = false;
            if (!boolOpt(c, "loop", v)) return bad(id, type + ".loop", "must be true or false");
            a->setLoop(v);
            v = false;
            if (!boolOpt(c, "mute", v)) return bad(id, type + ".mute", "must be true or false");
            a->setMute(v);
            float vol = 1;
            if (!floatOpt(id, type, c, "volume", vol)) return false;
            a->setVolume(vol);
        } else if (type == "Animator") {
            if (!only({})) return false;
            g.add<Animator>();
        } else {
            // Any type not built in above is looked up as a script. This comes before the key
            // check, so a misspelt type is reported as such and not as an unknown field.
            std::unique_ptr<Script> s = createScript(type);
            if (!s) return bad(id, "", "unknown component '" + type + "'");
            if (!only({"fields"})) return false;
            if (c.contains("fields") && !c["fields"].is_object()) return bad(id, type + ".fields", "must be an object");
            // The object takes over the script; raw stays usable for as long as the object lives,
            // which covers the binding pass.
            Script* raw = static_cast<Script*>(g.addComponent(std::move(s)));
            scripts_.push_back(raw);
            // Without "fields" an empty object is queued, so bindFields() has nothing to loop over
            // and the script keeps its defaults.
            pendingFields_.push_back({id, raw, c.contains("fields") ? c["fields"] : json::object()});
        }
        return true;
    }

    // Pass 3: script fields and click bindings, which may name any object.
    bool bindAll(const json&) {
        // Works from the queued copies. By now every id in ids_ has its object in made_, which
        // object() depends on.
        for (const auto& p : pendingFields_)
            if (!bindFields(p.id, *p.script, p.fields)) return false;
        for (const auto& b : buttons_)
            if (!bindClicks(b.id, *b.button, b.onClick)) return false;
        return true;
    }

    bool bindFields(const std::string& id, Script& s, const json& fields) {
        std::string cls = s.typeName();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const FieldBinding* f = nullptr;
            // A field that the script has but does not open to scenes (fromScene false) counts as
            // unknown too. Fields the scene leaves out are not touched.
            for (const FieldBinding& fb : s.fields())
                if (fb.name == it.key() && fb.fromScene) f = &fb;
            std::string fname = cls + "." + it.key();
            if (!f) return bad(id, fname, "unknown field");
            if (!setField(id, fname, *f, it.value())) return false;
        }
        return true;
    }

    // Turns an id into the object made for it. Null is allowed and gives the empty handle; a
    // caller that needs a real object has to test for that, as bindClicks() does.
    bool object(const std::string& id, const std::string& fname, const json& v, SceneObject& out) {
        if (v.is_null()) {
            out = SceneObject();
            return true;
        }
        if (!v.is_string()) return bad(id, fname, "must be an object id or null");
        auto it = ids_.find(v.get<std::string>());
        if (it == ids_.end()) return bad(id, fname, "dangling reference to '" + v.get<std::string>() + "'");
        out = made_[it->second];
        return true;
    }

    // Writes one value from the scene straight into the script's member through f.ptr. The cast in
    // each case must match the type the member was registered with, since a void pointer carries
    // no check of its own.
    bool setField(const std::string& id, const std::string& fname, const FieldBinding& f, const json& v) {
        // For resource() and resourceList(), which take no id but need one for their messages.
        id_ = id;
        // Runs each over the entries in order with a name like "place1.tapAreas[2]", and stops at
        // the first one refused.
        auto list = [&](auto each) -> bool {
            if (!v.is_array()) return bad(id, fname, "must be an array");
            for (size_t i = 0; i < v.size(); ++i)
                if (!each(v[i], fname + "[" + std::to_string(i) + "]")) return false;
            return true;
        };
        auto integer = [&](const json& e, const std::string& n, int& out) {
            if (!int32(e)) return bad(id, n, "must be a 32-bit integer");
            out = e.get<int>();
            return true;
        };
        auto number = [&](const json& e, const std::string& n, float& out) {
            if (std::string why = floatWhy(e); !why.empty()) return bad(id, n, why);
            out = e.get<float>();
            return true;
        };
        auto text = [&](const json& e, const std::string& n, std::string& out) {
            if (!e.is_string()) return bad(id, n, "must be a string");
            out = e.get<std::string>();
            return true;
        };
        switch (f.kind) {
            case FieldKind::Int: return integer(v, fname, *static_cast<int*>(f.ptr));
            case FieldKind::Float: return number(v, fname, *static_cast<float*>(f.ptr));
            case FieldKind::Bool:
                if (!v.is_boolean()) return bad(id, fname, "must be true or false");
                *static_cast<bool*>(f.ptr) = v.get<bool>();
                return true;
            case FieldKind::String: return text(v, fname, *static_cast<std::string*>(f.ptr));
            case FieldKind::IntList: {
                auto& out = *static_cast<std::vector<int>*>(f.ptr);
                // Cleared before reading, so the scene's list replaces the script's default
                // entries instead of adding to them. The other lists below do the same.
                out.clear();
                return list([&](const json& e, const std::string& n) {
                    int x = 0;
                    if (!integer(e, n, x)) return false;
                    out.push_back(x);
                    return true;
                });
            }
            case FieldKind::FloatList: {
                auto& out = *static_cast<std::vector<float>*>(f.ptr);
                out.clear();
                return list([&](const json& e, const std::string& n) {
                    float x = 0;
                    if (!number(e, n, x)) return false;
                    out.push_back(x);
                    return true;
                });
            }
            case FieldKind::StringList: {
                auto& out = *static_cast<std::vector<std::string>*>(f.ptr);
                out.clear();
                return list([&](const json& e, const std::string& n) {
                    std::string x;
                    if (!text(e, n, x)) return false;
                    out.push_back(x);
                    return true;
                });
            }
            case FieldKind::Object: return object(id, fname, v, *static_cast<SceneObject*>(f.ptr));
            case FieldKind::ObjectList: {
                auto& out = *static_cast<std::vector<SceneObject>*>(f.ptr);
                out.clear();
                return list([&](const json& e, const std::string& n) {
                    SceneObject o;
                    if (!object(id, n, e, o)) return false;
                    out.push_back(o);
                    return true;
                });
            }
            case FieldKind::Sprite: return resource(v, fname, *static_cast<Sprite*>(f.ptr), &ResourceStore::loadSprite);
            case FieldKind::SpriteList:
                return resourceList(v, fname, *static_cast<std::vector<Sprite>*>(f.ptr), &ResourceStore::loadSprite);
            case FieldKind::SoundClip: return resource(v, fname, *static_cast<SoundClip*>(f.ptr), &ResourceStore::loadClip);
            case FieldKind::ClipList:
                return resourceList(v, fname, *static_cast<std::vector<SoundClip>*>(f.ptr), &ResourceStore::loadClip);
            case FieldKind::Ref:
            case FieldKind::RefList: {
                // Collected first and assigned in one go at the end, so the script gets its
                // references only when every one was found and fits.
                std::vector<SceneObject> targets;
                auto one = [&](const json& e, const std::string& n) {
                    SceneObject o;
                    if (!object(id, n, e, o)) return false;
                    // An empty handle skips the test, so null is a valid reference. A non-empty
                    // one can only have come from a string, which makes reading e as a string in
                    // the message valid.
                    if (o && !f.accepts(o))
                        return bad(id, n, "object '" + e.get<std::string>() + "' has no " + f.refType);
                    targets.push_back(o);
                    return true;
                };
                if (f.kind == FieldKind::Ref) {
                    if (!one(v, fname)) return false;
                } else if (!list(one)) {
                    return false;
                }
                // Gets one target for a Ref; for a RefList one per entry in scene order, with
                // empty handles where the list has null.
                f.assignRefs(targets);
                return true;
            }
        }
        // Reached by a kind without a case above, so a new FieldKind is refused with a message
        // until it is handled here.
        return bad(id, fname, "unsupported field kind");
    }

    // A sprite or clip field: a resource path, or null for none.
    template <class T>
    bool resource(const json& v, const std::string& fname, T& out, T (ResourceStore::*load)(const std::string&)) {
        // Leaves out as it was: a single field keeps what its script gave it, while in a list out
        // is a fresh entry and stays empty.
        if (v.is_null()) return true;
        if (!v.is_string()) return bad(id_, fname, "must be a string");
        out = (resources().*load)(v.get<std::string>());
        return true;
    }
    template <class T>
    bool resourceList(const json& v, const std::string& fname, std::vector<T>& out,
                      T (ResourceStore::*load)(const std::string&)) {
        if (!v.is_array()) return bad(id_, fname, "must be an array");
        out.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            // Adds the entry before loading into it, so a null in the list still takes its place
            // and the later entries keep their positions.
            out.emplace_back();
            if (!resource(v[i], fname + "[" + std::to_string(i) + "]", out.back(), load)) return false;
        }
        return true;
    }

    // Resolves each onClick entry to an object, a script on it and an operation of that script,
    // and checks the argument's kind. A wrong name thus stops the load instead of showing up at
    // the first click.
    bool bindClicks(const std::string& id, UIButton& b, const json& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            const json& e = list[i];
            std::string n = "UIButton.onClick[" + std::to_string(i) + "]";
            if (!e.is_object()) return bad(id, n, "must be {target, script, call, arg}");
            for (auto it = e.begin(); it != e.end(); ++it)
                if (it.key() != "target" && it.key() != "script" && it.key() != "call" && it.key() != "arg")
                    return bad(id, n + "." + it.key(), "unknown field");
            ClickBinding cb;
            // Two ways to fail: without the key object() is not called and the message is set
            // below, while a failing object() has already set its own.
            if (!e.contains("target") || !object(id, n + ".target", e["target"], cb.target)) {
                if (!e.contains("target")) return bad(id, n + ".target", "missing");
                return false;
            }
            // object() lets null through; a click without a target is refused here.
            if (!cb.target) return bad(id, n + ".target", "must name an object");
            if (!e.contains("script") || !e["script"].is_string()) return bad(id, n + ".script", "missing or not a string");
            if (!e.contains("call") || !e["call"].is_string()) return bad(id, n + ".call", "missing or not a string");
            cb.script = e["script"].get<std::string>();
            cb.call = e["call"].get<std::string>();
            Script* target = nullptr;
            // The cast gives null for a component that is not a script, so naming a built-in such
            // as "UIImage" ends in the "no script" message.
            for (const auto& c : cb.target.components())
                if (cb.script == c->typeName()) target = dynamic_cast<Script*>(c.get());
            if (!target) return bad(id, n + ".script", "no script " + cb.script + " on '" + e["target"].get<std::string>() + "'");
            const Handler* h = target->handler(cb.call);
            if (!h) return bad(id, n + ".call", cb.script + " has no operation '" + cb.call + "'");
            if (e.contains("arg")) {
                const json& a = e["arg"];
                // The JSON spelling decides the kind: 2 is an integer and 2.0 a float. An integer
                // too large for an int is refused rather than cut down.
                if (a.is_number_integer() && !int32(a)) return bad(id, n + ".arg", "must be a 32-bit integer");
                if (a.is_number_integer()) cb.arg = a.get<int>();
                else if (a.is_number_float()) {
                    if (std::string why = floatWhy(a); !why.empty()) return bad(id, n + ".arg", why);
                    cb.arg = a.get<float>();
                } else if (a.is_string()) cb.arg = a.get<std::string>();
                else return bad(id, n + ".arg", "must be an integer, a float or a string");
            }
            // Without "arg" this is the kind of the binding's default argument, which has to suit
            // the operation like any other.
            ArgKind k = argKind(cb.arg);
            // The kinds must match, except that an integer may go to an operation taking a float:
            // 2 is accepted where 2.0 is expected, but 2.0 is refused where an integer is. The
            // binding keeps the integer as it stands.
            if (!(k == h->kind || (h->kind == ArgKind::Float && k == ArgKind::Int)))
                return bad(id, n + ".arg", cb.script + "." + cb.call + " takes " + argKindName(h->kind) + ", got " +
                                               argKindName(k));
            b.onClick.push_back(std::move(cb));
        }
        return true;
    }

    // "" when v is a number a float holds. JSON allows 1e39, which no float
    // does (and converting it would be undefined): refused like a wrong kind.
    static std::string floatWhy(const json& v) {
        if (!v.is_number()) return "must be a number";
        // Compares as a double, before any conversion: 3.4e38 passes and 3.5e38 does not. The
        // negated form would also refuse a NaN, for which every comparison is false.
        if (!(std::fabs(v.get<double>()) <= double(std::numeric_limits<float>::max())))
            return "must be a number within a float's range (" + v.dump() + " is beyond +-3.4e38)";
        return "";
    }
    // A pair [a, b] of float numbers; `shape` names them in the message.
    bool vec2(const std::string& obj, const std::string& field, const json& v, Vec2& out, const char* shape) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return bad(obj, field, std::string("must be ") + shape);
        // The kinds were settled above, so this can only be a number out of range, and the message
        // shows which of the two it was.
        for (const json& e : v)
            if (!floatWhy(e).empty())
                return bad(obj, field, std::string("must be ") + shape + " of numbers within a float's range (" +
                                           e.dump() + " is beyond +-3.4e38)");
        out = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }
    static bool int32(const json& v) {
        // Integers from 0 up are stored unsigned by the parser, and one above the int64 range
        // wraps when read as signed: 18446744073709551615 becomes -1 and passes the first two
        // limits. The unsigned comparison catches it. 1.0 is refused, being a float to the parser.
        return v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX &&
               !(v.is_number_unsigned() && v.get<uint64_t>() > INT32_MAX);
    }
    // A missing key is fine and leaves out alone. False means a wrong value, with no message set:
    // the caller has to go through bad(). boolOpt works the same way, while floatOpt sets its own
    // message.
    static bool intOpt(const json& c, const char* k, int& out) {
        if (!c.contains(k)) return true;
        if (!int32(c[k])) return false;
        out = c[k].get<int>();
        return true;
    }
    bool floatOpt(const std::string& id, const std::string& type, const json& c, const char* k, float& out) {
        if (!c.contains(k)) return true;
        if (std::string why = floatWhy(c[k]); !why.empty()) return bad(id, type + "." + k, why);
        out = c[k].get<float>();
        return true;
    }
    static bool boolOpt(const json& c, const char* k, bool& out) {
        if (!c.contains(k)) return true;
        if (!c[k].is_boolean()) return false;
        out = c[k].get<bool>();
        return true;
    }

    // A script's fields waiting for the binding pass. The script belongs to its object; the JSON
    // is a copy.
    struct PendingFields {
        std::string id;
        Script* script;
        json fields;
    };
    struct PendingButton {
        std::string id;
        UIButton* button;
        json onClick;
    };

    // problem_ holds the message of the check that failed, until fail() moves it into the result.
    std::string file_, problem_;
    std::string id_;  // the object whose field is being set
    // From id to position in the scene's list, which is also the index in made_.
    std::map<std::string, size_t> ids_;
    std::vector<std::string> idOrder_;
    // In list order, one for each entry handled so far; fail() destroys these.
    std::vector<SceneObject> made_;
    std::vector<Script*> scripts_;
    std::vector<PendingFields> pendingFields_;
    std::vector<PendingButton> buttons_;
};

}  // namespace

// A new Builder for each call; only the parsed text carries over from one load to the next.
// fileLabel is used in messages and opens no file.
SceneLoadResult buildScene(const std::string& fileLabel, const std::string& jsonText) {
    return Builder(fileLabel).run(jsonText);
}

SceneLoadResult loadSceneFile(const std::string& path) {
    std::string text, why;
    // Reads no more than the scene size limit allows. why completes the sentence begun in the
    // error below, so it has to read on after "it is".
    if (!readTextFile(path, text, kSceneMaxFileBytes, &why)) {
        SceneLoadResult r;
        r.error = path + ": cannot read the scene file: it is " + why;
        return r;
    }
    return buildScene(path, text);
}

}  // namespace eng
