#include "explorer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_set>

#include "inspect/inspect.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "gamescene/FlagController.h"
#include "save/Flags.h"
#include "gamescene/GamesceneController.h"
#include "gamescene/ItemBoxController.h"
#include "gamescene/ItemController.h"
#include "gamescene/MoveBtnController.h"
#include "hints_check.h"
#include "locks.h"
#include "places/Place.h"
#include "places/TapAnswers.h"
#include "save/SaveData.h"
#include "sound/SoundCue.h"

namespace solver {

namespace {

// Simulated seconds in an ordinary frame, and the least the clock advances in one: settle() takes
// longer frames to reach a distant routine, but no shorter ones.
constexpr double kFrame = 1.0 / 60.0;

// One thing a player does in a view.
struct Action {
    enum Kind { Move, Tap, Enter } kind = Tap;
    int index = -1;          // Move: 0 left, 1 centre, 2 right; Tap: tap-area index
    int item = -1;           // Tap: the item selected first, -1 none
    std::vector<int> taps;   // Enter: the tap areas, in order
    std::string label;
};

const char* const kMoveButtons[3] = {"MoveBtnLeft", "MoveBtnCenter", "MoveBtnRight"};
const char* const kMoveNames[3] = {"left", "centre", "right"};

// The game on the headless engine, restored to a saved state at will.
class Game {
public:
    explicit Game(const std::string& assets) {
        eng::setLogQuiet(true);
        eng::EngineConfig cfg;
        cfg.assets = assets;
        cfg.ads = false;
        engine_ = std::make_unique<eng::Engine>(cfg, eng::makeHeadlessBackend({540, 960}));
    }

    bool restore(const State& s, std::string& error) {
        eng::PreferenceStore& p = engine_->prefs();
        p.deleteAll();
        SaveData::write(p, s.place, s.flags, s.items);
        if (!engine_->loadSceneNow("gameScene", error)) return false;
        engine_->runFrame(kFrame, {});
        auto hook = std::move(afterFrame);
        afterFrame = nullptr;
        settle();
        afterFrame = std::move(hook);
        return true;
    }

    // Reads the live controllers, not the preference store. The items are sorted because key()
    // must give one string for one set of held items, whatever boxes they lie in, and because
    // exploreVisit() compares item lists with std::set_difference, which needs sorted input.
    // Without a scene controller the place is -1.
    State capture() const {
        State s;
        GamesceneController* g = GamesceneController::Find();
        s.place = g ? g->currentPlace : -1;
        if (FlagController* f = FlagController::Instance()) s.flags = f->flagNo;
        if (ItemController* inv = ItemController::Find())
            for (const auto& b : inv->itemboxes)
                if (b && b->i_box.isPossess && b->i_box.itemNo >= 0) s.items.push_back(b->i_box.itemNo);
        std::sort(s.items.begin(), s.items.end());
        return s;
    }

    // The state the save holds now, as the next start would read it: what the
    // engine commits at the end of this frame.
    State saved() const {
        const eng::PreferenceStore& p = engine_->prefs();
        State s;
        s.place = p.getInt(SaveData::kCurrentPlace, 0);
        for (const std::string& f : SaveData::listFields(p.getString(SaveData::kFlags)))
            if (!f.empty()) s.flags.push_back(std::atoi(f.c_str()));
        for (int b = 0; b < SaveData::kMaxBoxes; ++b)
            if (int item = p.getInt(SaveData::boxKey(b), -1); item >= 0) s.items.push_back(item);
        std::sort(s.items.begin(), s.items.end());
        return s;
    }
    // Called after every frame of an action (not of a restore).
    std::function<void()> afterFrame;

    // What the current view shows: its tap areas, overlays and the place's fields.
    std::string view() const {
        nlohmann::json st = nlohmann::json::object();
        inspect::addGameState(st);
        return st["place"].dump() + (st["isDialogMode"].get<bool>() ? "D" : "");
    }

    // Where move button b leads, or -1. A move changes nothing saved but the
    // current place (entering a place only reads the flags; every state's own
    // restore checks that), so its step needs no run.
    int moveTarget(int b) const {
        MoveBtnController* m = MoveBtnController::Find();
        if (!m) return -1;
        return b == 0 ? m->leftMovePlaceNo : b == 1 ? m->centerMovePlaceNo : m->rightMovePlaceNo;
    }

    bool cleared() const {
        eng::SceneObject c = eng::find("ClearCanvas");
        return c && c.shownInTree();
    }

    // How many cues have shown since the scene was built (a tap that showed
    // none and changed nothing answered nothing).
    int cuesShown() const {
        const SoundCue* c = eng::findFirst<SoundCue>();
        return c ? c->starts() : 0;
    }
    // The rows of the answer table answered since the scene was built.
    std::vector<int> answered() const {
        const TapAnswers* a = eng::findFirst<TapAnswers>();
        return a ? a->answered() : std::vector<int>();
    }
    // The current place's picture-only spots that a tap at their centre
    // reaches (no shown tap area over it), by name.
    std::vector<std::string> openSpots() const {
        std::vector<std::string> out;
        const Place* p = place();
        if (!p) return out;
        const std::string suffix = TapAnswers::kSpotSuffix;
        for (const eng::SceneObject& o : engine_->world().all()) {
            const std::string& n = o.name();
            if (n.size() <= suffix.size() || n.compare(n.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
            if (!o.shownInTree() || o.parent() != p->placeObjects) continue;
            eng::Vec2 c = o.worldPosition();
            eng::BoxCollider* hit = eng::overlapPoint(c);
            if (hit && hit->owner() == o) out.push_back(n);
        }
        return out;
    }
    void tapSpot(const std::string& name) {
        eng::Vec2 c = eng::find(name).worldPosition();
        eng::Vec2 p = engine_->camera().worldToScreen(c, engine_->backend().screenSize());
        frame({{eng::PointerEvent::Down, p.x, p.y}, {eng::PointerEvent::Up, p.x, p.y}});
    }

    const Place* place() const {
        GamesceneController* g = GamesceneController::Find();
        if (!g || g->currentPlace < 0 || g->currentPlace >= static_cast<int>(g->places.size())) return nullptr;
        return g->places[g->currentPlace].get<Place>();
    }

    // Every action the view offers as it stands.
    std::vector<Action> actions(const std::vector<int>& items) const {
        std::vector<Action> out;
        for (int b = 0; b < 3; ++b) {
            eng::SceneObject o = eng::find(kMoveButtons[b]);
            auto* btn = o.get<eng::UIButton>();
            if (btn && btn->clickable()) out.push_back({Action::Move, b, -1, {}, std::string("move ") + kMoveNames[b]});
        }
        const Place* p = place();
        if (!p) return out;
        const Lock* lock = lockOf(p->placeNo);
        for (int i = 0; i < static_cast<int>(p->tapAreas.size()); ++i) {
            eng::SceneObject t = p->tapAreas[i];
            // Areas that belong to the lock's input are left out here, since tapping them one by
            // one would multiply the views; the lock's answer is offered below as a single Enter
            // action.
            if (!t || !t.shownInTree() || (lock && lock->isInput(i, p->placeFlagNo))) continue;
            out.push_back({Action::Tap, i, -1, {}, "tap " + t.name()});
            for (int item : items)
                out.push_back({Action::Tap, i, item, {}, "with item " + std::to_string(item) + " tap " + t.name()});
        }
        if (lock)
            for (const std::vector<int>& seq : lock->entries(*p)) {
                // An entry is offered only when it has at least one tap and each of its areas
                // exists and is shown now, so a lock whose close-up is still shut offers none.
                bool shown = !seq.empty();
                for (int i : seq) shown = shown && i < static_cast<int>(p->tapAreas.size()) && p->tapAreas[i].shownInTree();
                if (shown) out.push_back({Action::Enter, -1, -1, seq, "enter the code of place" + std::to_string(p->placeNo)});
            }
        return out;
    }

    // Does it; false with a problem when the view did not let it happen.
    bool perform(const Action& a, std::string& problem) {
        closeDialogAndSelection();
        switch (a.kind) {
            case Action::Move:
                click(kMoveButtons[a.index]);
                break;
            case Action::Tap:
                if (a.item >= 0 && !select(a.item)) {
                    problem = "item " + std::to_string(a.item) + " could not be selected";
                    return false;
                }
                if (!tap(a.index, problem)) return false;
                break;
            case Action::Enter:
                for (int i : a.taps) {
                    if (!tap(i, problem)) return false;
                    // Lets whatever the last tap scheduled finish before the next tap of the code
                    // goes in.
                    settle();
                }
                break;
        }
        settle();
        return true;
    }

private:
    void frame(std::vector<eng::PointerEvent> ev = {}) {
        engine_->runFrame(kFrame, ev);
        if (afterFrame) afterFrame();
    }
    void click(const std::string& name) {
        engine_->queueClick(eng::find(name));
        frame();
    }
    bool select(int item) {
        ItemController* inv = ItemController::Find();
        if (!inv) return false;
        for (size_t i = 0; i < inv->itemboxes.size(); ++i) {
            auto* b = inv->itemboxes[i].get();
            if (b && b->i_box.isPossess && b->i_box.itemNo == item) {
                click("ItemBox" + std::to_string(i));
                return inv->selectedItemNo == item;
            }
        }
        return false;
    }
    void closeDialogAndSelection() {
        GamesceneController* g = GamesceneController::Find();
        if (g && g->isDialogMode) click("ItemDialogClose");
        ItemController* inv = ItemController::Find();
        if (inv && inv->selectedItemNo >= 0) {
            // Tapping the selected box again opens its close-up; closing it clears the selection.
            for (size_t i = 0; i < inv->itemboxes.size(); ++i) {
                auto* b = inv->itemboxes[i].get();
                if (b && b->i_box.isSelected) {
                    click("ItemBox" + std::to_string(i));
                    break;
                }
            }
            if (g && g->isDialogMode) click("ItemDialogClose");
        }
    }
    bool tap(int index, std::string& problem) {
        std::string why;
        eng::SceneObject area = inspect::currentTapArea(index, why);
        if (!area) {
            problem = why;
            return false;
        }
        eng::Vec2 c = area.worldPosition();
        if (auto* box = area.get<eng::BoxCollider>()) c = {c.x + box->offset.x, c.y + box->offset.y};
        eng::BoxCollider* hit = eng::overlapPoint(c);
        if (area.shownInTree() && (!hit || hit->owner() != area)) {
            problem = "the centre of tap area " + std::to_string(index) + " ('" + area.name() + "') is covered by '" +
                      (hit ? hit->owner().name() : std::string("nothing")) + "'";
            return false;
        }
        eng::Vec2 p = engine_->camera().worldToScreen(c, engine_->backend().screenSize());
        frame({{eng::PointerEvent::Down, p.x, p.y}, {eng::PointerEvent::Up, p.x, p.y}});
        return true;
    }
    // Runs the clock on until no delayed routine is pending (a late move still moves).
    void settle() {
        for (int guard = 0; guard < 200; ++guard) {
            double due = -1;
            for (const eng::SceneObject& o : engine_->world().all())
                for (const auto& c : o.components())
                    if (auto* s = dynamic_cast<eng::Script*>(c.get()))
                        for (const eng::DelayedRoutine& r : s->routines())
                            if (due < 0 || r.due < due) due = r.due;
            if (due < 0) break;
            engine_->runFrame(std::max(kFrame, due - engine_->time() + 1e-6), {});
            if (afterFrame) afterFrame();
        }
        frame();
    }

    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace

// ---------------------------------------------------------------- states

std::string State::key() const {
    std::string k = std::to_string(place) + "|";
    for (int f : flags) k += std::to_string(f) + ",";
    k += "|";
    for (int i : items) k += std::to_string(i) + ",";
    return k;
}

// The registry's names where it has one (save/Flags.h), else the number.
std::string State::describe(const State* base) const {
    auto named = [](const std::string_view* names, int count, int n) {
        return n >= 0 && n < count ? std::string(names[n]) : std::to_string(n);
    };
    std::ostringstream out;
    out << "place " << named(PlaceNo::kNames, PlaceNo::kCount, place) << "; flags";
    bool any = false;
    for (size_t i = 0; i < flags.size(); ++i) {
        int was = base && i < base->flags.size() ? base->flags[i] : 0;
        if (flags[i] != was) {
            const Flag::Def* d = Flag::at(static_cast<int>(i));
            out << " " << (d ? std::string(d->name) : std::to_string(i)) << "=" << flags[i];
            any = true;
        }
    }
    if (!any) out << " as at the start";
    out << "; items";
    if (items.empty()) out << " none";
    for (int i : items) out << " " << named(Item::kNames, Item::kCount, i);
    return out.str();
}

StateStore::StateStore(std::initializer_list<State> states) {
    for (const State& s : states) add(s);
}

size_t StateStore::ListHash::operator()(const std::vector<int>& v) const {
    uint64_t h = 1469598103934665603ull;
    for (int x : v) h = (h ^ static_cast<uint32_t>(x)) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

uint32_t StateStore::intern(std::deque<std::vector<int>>& lists,
                            std::unordered_map<std::vector<int>, uint32_t, ListHash>& ids, const std::vector<int>& v) {
    auto [it, added] = ids.emplace(v, static_cast<uint32_t>(lists.size()));
    if (added) lists.push_back(v);
    return it->second;
}

// Place, item list and flag list in one number: a place is 0..4094 (or -1),
// and a game has far fewer than a million item lists.
uint64_t StateStore::code(int place, uint32_t flags, uint32_t items) {
    if (place < -1 || place > 4094 || items >= (1u << 20)) throw std::length_error("solver: a state out of the store's range");
    return (static_cast<uint64_t>(flags) << 32) | (static_cast<uint64_t>(items) << 12) | static_cast<uint64_t>(place + 1);
}

std::pair<int, bool> StateStore::add(const State& s) {
    const uint32_t f = intern(flagLists_, flagIds_, s.flags), i = intern(itemLists_, itemIds_, s.items);
    auto [it, added] = index_.emplace(code(s.place, f, i), static_cast<int>(refs_.size()));
    if (added) {
        if (refs_.empty()) front_ = s;
        refs_.push_back({s.place, f, i});
    }
    return {it->second, added};
}

std::pair<int, bool> StateStore::addMoved(size_t from, int place) {
    const Ref r{place, refs_[from].flags, refs_[from].items};
    auto [it, added] = index_.emplace(code(r.place, r.flags, r.items), static_cast<int>(refs_.size()));
    if (added) refs_.push_back(r);
    return {it->second, added};
}

int StateStore::find(const State& s) const {
    auto f = flagIds_.find(s.flags);
    auto i = itemIds_.find(s.items);
    if (f == flagIds_.end() || i == itemIds_.end()) return -1;
    auto it = index_.find(code(s.place, f->second, i->second));
    return it == index_.end() ? -1 : it->second;
}

State StateStore::operator[](size_t i) const {
    return State{refs_[i].place, flags(i), items(i)};
}

// A step's label, kept for the whole run: steps point at it.
std::string_view keptLabel(const std::string& label) {
    static std::unordered_set<std::string> kept;
    return *kept.insert(label).first;
}

// ---------------------------------------------------------------- the search

namespace {

// What a place consults and changes while one visit is explored.
class Watch : public PlaceObserver {
public:
    std::set<int> reads;
    bool inventory = false;
    std::map<int, int> writes;  // of the action under way
    void flagRead(int i) override { reads.insert(i); }
    void flagWritten(int i, int v) override { writes[i] = v; }
    void inventoryConsulted() override { inventory = true; }
};

// One step of a visit, as a change that applies to any state the visit fits.
struct Outcome {
    std::string label;
    std::string_view kept;  // the label as steps keep it
    bool clear = false;
    std::map<int, int> writes;
    std::vector<int> removed, added;  // items
    int place = -1;
    std::set<std::string> offeredAfter;  // what the view offers right after the step
    // The saves made part way through the step (before a delayed move, say),
    // as changes like the step's own: a kill there resumes from them.
    std::vector<Outcome> midway;
};

// Everything one visit of a place can lead to, and what it depended on: the
// flags it read and, when it consulted the inventory, the items held. Any
// state that agrees on those goes the same way (the scripts are deterministic
// and read flags and items only through the place skeleton), so the visit is
// explored once for all of them.
struct Visit {
    std::vector<int> reads;
    bool inventory = false;
    std::vector<Outcome> outcomes;
    std::set<std::string> offered;  // every action label offered somewhere in the visit
    std::set<std::string> problems;
    std::set<int> answered;         // rows of the answer table a tap of the visit answered with
    size_t views = 0;
};

// Builds the part of a state that a visit depended on. With flags 1, 0, 2 and reads 0 and 2 it is
// "1,2,|", so a state with flags 1, 7, 2 shares the visit. If the inventory was consulted, items 3
// and 8 make it "1,2,|3,8,". A flag past the end counts as 0.
std::string projection(const State& s, const std::vector<int>& reads, bool inventory) {
    std::string k;
    for (int i : reads) k += std::to_string(i < static_cast<int>(s.flags.size()) ? s.flags[static_cast<size_t>(i)] : 0) + ",";
    k += "|";
    if (inventory)
        for (int i : s.items) k += std::to_string(i) + ",";
    return k;
}

// Takes out one copy per entry of gone: 3, 3, 8 without 3 leaves 3, 8. An entry that is not held
// is passed over.
std::vector<int> without(std::vector<int> items, const std::vector<int>& gone) {
    for (int g : gone) {
        auto it = std::find(items.begin(), items.end(), g);
        if (it != items.end()) items.erase(it);
    }
    return items;
}

// Flags get the written values as they are, so applying an outcome twice sets them to the same.
// Writes outside the flag list are dropped. The new items go in at the end, so the list has to be
// sorted again before key() is taken from it.
State apply(const State& s, const Outcome& o) {
    State n = s;
    for (auto [i, v] : o.writes)
        if (i >= 0 && i < static_cast<int>(n.flags.size())) n.flags[static_cast<size_t>(i)] = v;
    n.items = without(n.items, o.removed);
    n.items.insert(n.items.end(), o.added.begin(), o.added.end());
    std::sort(n.items.begin(), n.items.end());
    n.place = o.place;
    return n;
}

// The way from `from` to `to` as changes: the flags written on it, the items
// gone and come, the place it ends in.
Outcome changes(const State& from, const State& to, const std::map<int, int>& writes) {
    Outcome o;
    o.writes = writes;
    o.place = to.place;
    std::set_difference(from.items.begin(), from.items.end(), to.items.begin(), to.items.end(),
                        std::back_inserter(o.removed));
    std::set_difference(to.items.begin(), to.items.end(), from.items.begin(), from.items.end(),
                        std::back_inserter(o.added));
    return o;
}

// What a view offers, by tap area (with or without an item) and code entry.
std::set<std::string> labels(const std::vector<Action>& actions) {
    std::set<std::string> out;
    for (const Action& a : actions)
        if (a.kind == Action::Enter || (a.kind == Action::Tap && a.item < 0)) out.insert(a.label);
    return out;
}

// Explores every view of one visit of `here`, from its entry.
Visit exploreVisit(Game& game, const State& here, std::string& error) {
    eng::takeCapturedLog();
    Watch watch;
    Place::observer = &watch;
    Visit v;
    // The saves each frame of the action under way leaves, as changes.
    std::vector<Outcome> midway;
    std::string lastSaved;
    game.afterFrame = [&] {
        const State saved = game.saved();
        const std::string key = saved.key();
        if (key == lastSaved) return;
        lastSaved = key;
        Outcome m = changes(here, saved, watch.writes);
        // Only what the changes tell for every state the visit serves.
        if (apply(here, m).key() == key && key != here.key()) midway.push_back(std::move(m));
    };
    // Of the saves on the way, those that are neither the start nor the end.
    auto between = [&](const State& end) {
        std::vector<Outcome> out;
        for (Outcome& m : midway)
            if (apply(here, m).key() != end.key()) out.push_back(std::move(m));
        return out;
    };
    std::deque<std::vector<Action>> paths{{}};
    std::set<std::string> seenViews, seenSteps;
    while (!paths.empty()) {
        std::vector<Action> path = std::move(paths.front());
        paths.pop_front();
        std::string problem;
        auto replay = [&] {
            game.restore(here, error);
            for (const Action& a : path) game.perform(a, problem);
        };
        replay();
        if (path.empty() && game.capture().key() != here.key())
            v.problems.insert("entering it changes it to " + game.capture().describe(&here));
        const std::string pathView = game.view();
        seenViews.insert(pathView);
        // What the things without a working tap area answer: each answers with
        // a cue or not at all, and changes nothing (a cue is a picture only).
        for (const std::string& spot : game.openSpots()) {
            const size_t before = game.answered().size();
            game.tapSpot(spot);
            const std::vector<int> rows = game.answered();
            for (size_t k = before; k < rows.size(); ++k) v.answered.insert(rows[k]);
            if (game.capture().key() != here.key() || game.view() != pathView)
                v.problems.insert("a tap on the picture-only spot '" + spot + "' changed the game");
        }
        const std::vector<Action> offered = game.actions(here.items);
        for (const std::string& l : labels(offered)) v.offered.insert(l);
        bool atPath = true;  // the game stands where the path led (an action that changed nothing keeps it there)
        for (const Action& a : offered) {
            if (a.kind == Action::Move) {
                Outcome o;
                o.label = a.label;
                o.place = game.moveTarget(a.index);
                if (o.place >= 0 && seenSteps.insert(a.label).second) v.outcomes.push_back(o);
                continue;
            }
            if (!atPath) replay();
            atPath = false;
            problem.clear();
            watch.writes.clear();
            const int cuesBefore = game.cuesShown();
            const size_t answeredBefore = game.answered().size();
            midway.clear();
            lastSaved = here.key();
            if (!game.perform(a, problem)) {
                v.problems.insert(a.label + ": " + problem);
                continue;
            }
            const std::vector<int> rows = game.answered();
            for (size_t k = answeredBefore; k < rows.size(); ++k) v.answered.insert(rows[k]);
            const bool answeredWithCue = game.cuesShown() != cuesBefore;
            if (game.cleared()) {
                Outcome o;
                o.label = a.label;
                o.clear = true;
                o.midway = between(here);
                if (seenSteps.insert(a.label).second) v.outcomes.push_back(o);
                continue;
            }
            State next = game.capture();
            if (next.key() != here.key() || !watch.writes.empty()) {
                Outcome o = changes(here, next, watch.writes);
                o.label = a.label;
                o.offeredAfter = labels(game.actions(next.items));
                o.midway = between(next);
                if (seenSteps.insert(a.label).second) v.outcomes.push_back(o);
                continue;
            }
            const std::string view = game.view();
            if (view == pathView) {
                // Nothing changed: the player must still be told something.
                if (!answeredWithCue) v.problems.insert("'" + a.label + "' answers nothing: no change and no cue");
                atPath = true;
                continue;
            }
            if (seenViews.insert(view).second) {
                std::vector<Action> longer = path;
                longer.push_back(a);
                paths.push_back(std::move(longer));
                ++v.views;
            }
        }
    }
    Place::observer = nullptr;
    game.afterFrame = nullptr;
    // A warning on the way is a fault of the content or the scripts (a missing
    // picture, an overlay a script asks for that the scene lacks, ...).
    for (const std::string& line : eng::takeCapturedLog())
        if (line.rfind("warning: ", 0) == 0) v.problems.insert(line.substr(9));
    v.reads.assign(watch.reads.begin(), watch.reads.end());
    v.inventory = watch.inventory;
    return v;
}

}  // namespace

Report explore(const Options& o) {
    Report r;
    Game game(o.assets);
    if (!game.restore(o.start, r.error)) return r;
    r.states.add(game.capture());
    r.steps.emplace_back();
    std::set<std::string> problems;
    std::set<int> held;
    // Explored visits, per place: each kind of dependence, then the values it depended on.
    std::map<int, std::map<std::pair<std::vector<int>, bool>, std::map<std::string, std::shared_ptr<Visit>>>> visits;
    std::vector<std::shared_ptr<Visit>> visitOf;
    // A view right after a step must offer nothing that the new state's own
    // visit does not: the search enters every state afresh. Checked once for
    // each visit and view, when the state reached has its visit; until then
    // the step waits in afterSteps.
    std::vector<std::pair<int, const std::set<std::string>*>> afterSteps;  // state reached, what its view offered
    std::map<std::pair<const Visit*, const std::set<std::string>*>, std::vector<std::string>> notOffered;
    std::set<int> answered;  // rows of the answer table some tap answered with
    std::map<std::string, MidStep> savedOutside;  // saves part way through a step, not (yet) states of the search
    // Problems met in states: each problem, the states it was met in.
    std::map<std::string, std::vector<int>> metAt;
    auto problemAt = [&](int s, const std::string& p) { metAt[p].push_back(s); };
    auto checkAfter = [&](int t, const std::set<std::string>& offered) {
        const Visit* v = visitOf[static_cast<size_t>(t)].get();
        auto [it, added] = notOffered.try_emplace({v, &offered});
        if (added)
            for (const std::string& l : offered)
                if (!v->offered.count(l)) it->second.push_back(l);
        for (const std::string& l : it->second)
            problemAt(t, "the view right after a step offers '" + l + "', which entering afresh does not (a view the search does not explore)");
    };

    for (size_t s = 0; s < r.states.size() && r.states.size() <= o.maxStates; ++s) {
        const State here = r.states[s];
        if (o.progress && s % 2000 == 0 && s > 0)
            std::fprintf(stderr, "solver: %zu states explored, %zu found, %zu visits\n", s, r.states.size(), r.visits);
        for (int i : here.items) held.insert(i);
        std::shared_ptr<Visit> visit;
        for (auto& [dep, byValue] : visits[here.place]) {
            auto it = byValue.find(projection(here, dep.first, dep.second));
            if (it != byValue.end()) {
                visit = it->second;
                break;
            }
        }
        if (!visit) {
            visit = std::make_shared<Visit>(exploreVisit(game, here, r.error));
            for (Outcome& out : visit->outcomes) out.kept = keptLabel(out.label);
            visits[here.place][{visit->reads, visit->inventory}][projection(here, visit->reads, visit->inventory)] = visit;
            ++r.visits;
            r.localViews += visit->views;
        }
        visitOf.push_back(visit);
        answered.insert(visit->answered.begin(), visit->answered.end());
        for (const std::string& p : visit->problems) problemAt(static_cast<int>(s), p);
        // The states of the way are 0, 1, ...: each has only its step, to the next.
        const bool onWay = s < o.way.size();
        bool tookWay = false;
        for (const Outcome& out : visit->outcomes) {
            if (onWay && out.label != o.way[s]) continue;
            tookWay = true;
            for (const Outcome& m : out.midway) {
                State saved = apply(here, m);
                if (r.states.find(saved) >= 0) continue;
                std::string key = saved.key();
                if (o.midway) {  // a start of its own
                    r.states.add(saved);
                    r.steps.emplace_back();
                    ++r.midwayStarts;
                } else if (!savedOutside.count(key)) {
                    savedOutside.emplace(std::move(key), MidStep{std::move(saved), static_cast<int>(s), out.label});
                }
            }
            if (out.clear) {
                r.steps[s].push_back({out.kept, -1});
                continue;
            }
            // Most steps are moves: the same lists, another place.
            bool same = out.removed.empty() && out.added.empty();
            for (auto [i, v] : out.writes)
                same = same && (i < 0 || i >= static_cast<int>(here.flags.size()) || here.flags[static_cast<size_t>(i)] == v);
            auto [to, added] = same ? r.states.addMoved(s, out.place) : r.states.add(apply(here, out));
            if (added) r.steps.emplace_back();
            r.steps[s].push_back({out.kept, to});
            if (!out.offeredAfter.empty()) {
                if (static_cast<size_t>(to) < visitOf.size()) checkAfter(to, out.offeredAfter);
                else afterSteps.push_back({to, &out.offeredAfter});
            }
        }
        if (onWay) {
            const std::string step = "step " + std::to_string(s + 1) + " of the way, '" + o.way[s] + "', ";
            const int to = tookWay ? r.steps[s].back().to : -1;
            if (!tookWay)
                r.error = step + "is no step that changes the saved state at " + here.describe(&r.states.front());
            else if (to < 0 && s + 1 < o.way.size())
                r.error = step + "ends the game before the way ends";
            else if (to >= 0 && to != static_cast<int>(s) + 1)
                r.error = step + "leads back to a state the way has passed";
            if (!r.error.empty()) return r;
        }
    }
    for (auto& [key, m] : savedOutside)
        if (r.states.find(m.state) < 0) r.savedOutside.push_back(std::move(m));
    if (r.states.size() > o.maxStates) {
        r.complete = false;
        r.problems.push_back("stopped after " + std::to_string(o.maxStates) + " states");
    }

    for (const auto& [t, offered] : afterSteps)
        if (static_cast<size_t>(t) < visitOf.size()) checkAfter(t, *offered);

    // A problem met in a state the fresh start leads to is the game's as a
    // player meets it in one session; one met only after resuming a save made
    // part way through a step is named apart, with the number of such states.
    {
        std::vector<char> fromStart(r.states.size(), 0);
        std::deque<int> todo{0};
        fromStart[0] = 1;
        while (!todo.empty()) {
            const int s = todo.front();
            todo.pop_front();
            for (const Step& st : r.steps[static_cast<size_t>(s)])
                if (st.to >= 0 && !fromStart[static_cast<size_t>(st.to)]) {
                    fromStart[static_cast<size_t>(st.to)] = 1;
                    todo.push_back(st.to);
                }
        }
        for (const auto& [p, where] : metAt) {
            size_t resumedOnly = 0;
            int first = -1;
            for (int s : std::set<int>(where.begin(), where.end())) {
                if (fromStart[static_cast<size_t>(s)]) {
                    problems.insert("at " + r.states[static_cast<size_t>(s)].describe(&r.states.front()) + ": " + p);
                    continue;
                }
                if (first < 0) first = s;
                ++resumedOnly;
            }
            if (resumedOnly)
                r.problemsAfterResume.push_back(std::to_string(resumedOnly) + " state(s), the first at " +
                                                r.states[static_cast<size_t>(first)].describe(&r.states.front()) + ": " + p);
        }
    }

    // Backwards from the clear screen: which states can still get there.
    std::vector<std::vector<int>> into(r.states.size());
    std::vector<bool> good(r.states.size(), false);
    std::deque<int> todo;
    for (size_t s = 0; s < r.states.size(); ++s)
        for (const Step& st : r.steps[s]) {
            if (st.to < 0) {
                if (!good[s]) todo.push_back(static_cast<int>(s));
                good[s] = true;
            } else {
                into[static_cast<size_t>(st.to)].push_back(static_cast<int>(s));
            }
        }
    while (!todo.empty()) {
        int t = todo.front();
        todo.pop_front();
        for (int s : into[static_cast<size_t>(t)])
            if (!good[static_cast<size_t>(s)]) {
                good[static_cast<size_t>(s)] = true;
                todo.push_back(s);
            }
    }
    for (size_t s = 0; s < r.states.size(); ++s)
        if (!good[s]) {
            if (r.complete) r.deadEnds.push_back(static_cast<int>(s));
            else ++r.undecided;
        }
    r.clearReachable = !r.states.empty() && good[0];
    std::vector<std::vector<int>>().swap(into);  // the hint check makes its own
    std::vector<std::pair<int, const std::set<std::string>*>>().swap(afterSteps);
    // Over the whole game every row of the answer table answers some tap: a
    // row that never does names a state the game never reaches there.
    const bool wholeGame = o.way.empty() && o.start.place == 0 && o.start.flags.empty() && o.start.items.empty();
    // Lock input is keyed in whole (the right code only), so the views in the
    // middle of an attempt (a lit panel, a pressed key) are not explored and
    // their rows are not asked for.
    auto midAttempt = [](int place, const std::string& spot) {
        const Lock* lock = lockOf(place);
        const GamesceneController* g = GamesceneController::Find();
        if (!lock || !g || place < 0 || place >= static_cast<int>(g->places.size())) return false;
        const Place* p = g->places[static_cast<size_t>(place)].get<Place>();
        if (!p) return false;
        for (int i = 0; i < static_cast<int>(p->tapAreas.size()); ++i)
            if (p->tapAreas[i].name() == spot)
                for (int f = 0; f <= p->ownFlagMax(); ++f)
                    if (lock->isInput(i, f)) return true;
        return false;
    };
    if (const TapAnswers* t = eng::findFirst<TapAnswers>(); t && wholeGame)
        for (size_t i = 0; i < t->cues.size() && i < t->spots.size() && i < t->when.size() && i < t->places.size(); ++i)
            if (!answered.count(static_cast<int>(i)) && !midAttempt(t->places[i], t->spots[i]))
                problems.insert("the answer of " + t->spots[i] + " in place" + std::to_string(t->places[i]) + " while '" +
                                t->when[i] + "' (" + t->cues[i] + ") answers no tap in any state the game reaches");
    r.problems.insert(r.problems.end(), problems.begin(), problems.end());
    if (ItemController* inv = ItemController::Find())
        for (int i = 0; i < static_cast<int>(inv->items.size()); ++i)
            if (!held.count(i)) r.itemsNeverHeld.push_back(i);
    checkLoadedHints(r);  // while the game scene is still loaded
    return r;
}

// ---------------------------------------------------------------- reporting

std::vector<std::string> Report::pathTo(int target) const {
    std::vector<int> from(states.size(), -2);
    std::vector<std::string> how(states.size());
    std::deque<int> todo{0};
    from[0] = -1;
    while (!todo.empty()) {
        int s = todo.front();
        todo.pop_front();
        if (s == target) break;
        for (const Step& st : steps[static_cast<size_t>(s)])
            if (st.to >= 0 && from[static_cast<size_t>(st.to)] == -2) {
                from[static_cast<size_t>(st.to)] = s;
                how[static_cast<size_t>(st.to)] = st.action;
                todo.push_back(st.to);
            }
    }
    std::vector<std::string> out;
    if (target < 0 || target >= static_cast<int>(states.size()) || from[static_cast<size_t>(target)] == -2) return out;
    for (int s = target; s > 0; s = from[static_cast<size_t>(s)]) out.push_back(how[static_cast<size_t>(s)]);
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<std::string> Report::wayToClear() const {
    // The nearest state with a step onto the clear screen.
    std::vector<int> dist(states.size(), -1);
    std::deque<int> todo{0};
    if (!states.empty()) dist[0] = 0;
    while (!todo.empty()) {
        int s = todo.front();
        todo.pop_front();
        for (const Step& st : steps[static_cast<size_t>(s)]) {
            if (st.to < 0) {
                std::vector<std::string> way = pathTo(s);
                way.emplace_back(st.action);
                return way;
            }
            if (dist[static_cast<size_t>(st.to)] < 0) {
                dist[static_cast<size_t>(st.to)] = dist[static_cast<size_t>(s)] + 1;
                todo.push_back(st.to);
            }
        }
    }
    return {};
}

std::string Report::text() const {
    std::ostringstream out;
    if (!error.empty()) {
        out << "cannot explore: " << error << "\n";
        return out.str();
    }
    size_t edges = 0;
    for (const auto& v : steps) edges += v.size();
    out << states.size() << " saved states reached from a fresh start, " << edges << " steps between them, "
        << localViews << " further views within " << visits << " visits explored\n";
    if (midwayStarts) out << midwayStarts << " of them saved part way through a step, each a start of its own\n";
    if (!complete) {
        // Cut off: what was not explored is no proof of anything.
        out << "the search stopped at its limit, before it had explored every state it found: no proof\n";
        out << "clear screen " << (clearReachable ? "reachable" : "not reached") << " from the start among them\n";
        out << undecided << " states undecided (no way to the clear screen among the states explored; "
            << "not dead ends: their ways on were not all looked at)\n";
    } else {
        out << "clear screen " << (clearReachable ? "reachable" : "NOT reachable") << " from the fresh start\n";
        out << deadEnds.size() << " dead ends (states from which the clear screen cannot be reached)\n";
    }
    if (!savedOutside.empty()) {
        const MidStep& m = savedOutside.front();
        out << savedOutside.size() << " states the game saves part way through a step (a kill there resumes from"
            << " them) are not among these, not checked; the first: " << m.state.describe(&states.front())
            << ", saved during '" << m.during << "' at " << states[static_cast<size_t>(m.from)].describe(&states.front())
            << "\n";
    }
    if (!hints.empty()) out << hints << "\n";
    if (!itemsNeverHeld.empty()) {
        out << "items never held:";
        for (int i : itemsNeverHeld) out << " " << i;
        out << "\n";
    }
    for (const std::string& p : problems) out << "problem: " << p << "\n";
    for (const std::string& p : problemsAfterResume) out << "problem after a resume part way through a step: " << p << "\n";
    if (!deadEnds.empty()) {
        // The nearest dead end (one search from the start): how to get there, and where each of its steps leads.
        std::vector<int> dist(states.size(), -1);
        std::deque<int> todo{0};
        dist[0] = 0;
        while (!todo.empty()) {
            int s = todo.front();
            todo.pop_front();
            for (const Step& st : steps[static_cast<size_t>(s)])
                if (st.to >= 0 && dist[static_cast<size_t>(st.to)] < 0) {
                    dist[static_cast<size_t>(st.to)] = dist[static_cast<size_t>(s)] + 1;
                    todo.push_back(st.to);
                }
        }
        int best = deadEnds[0];
        for (int d : deadEnds)
            if (dist[static_cast<size_t>(d)] >= 0 && dist[static_cast<size_t>(d)] < dist[static_cast<size_t>(best)]) best = d;
        const State& d = states[static_cast<size_t>(best)];
        out << "nearest dead end: " << d.describe(&states.front()) << "\n  reached by:";
        for (const std::string& a : pathTo(best)) out << "\n    " << a;
        out << "\n  what it offers (every step stays among dead ends):";
        if (steps[static_cast<size_t>(best)].empty()) out << "\n    no step changes the saved state: no way on from here";
        for (const Step& st : steps[static_cast<size_t>(best)])
            out << "\n    " << st.action << " -> " << states[static_cast<size_t>(st.to)].describe(&states.front());
        out << "\n";
    }
    return out.str();
}

}  // namespace solver
