#include "explorer.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "app/app.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "gamescene/FlagController.h"
#include "gamescene/GamesceneController.h"
#include "gamescene/ItemBoxController.h"
#include "gamescene/ItemController.h"
#include "gamescene/MoveBtnController.h"
#include "locks.h"
#include "places/Place.h"

namespace solver {

namespace {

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
        std::string text;
        for (int f : s.flags) text += std::to_string(f) + ",";
        if (!s.flags.empty()) p.setString(FlagController::KEY_FLAG, text);
        p.setInt(GamesceneController::KEY_FLAG, s.place);
        for (size_t i = 0; i < s.items.size(); ++i)
            p.setInt(ItemController::KEY_ITEM + std::to_string(i), s.items[i]);
        if (!engine_->loadSceneNow("gameScene", error)) return false;
        engine_->runFrame(kFrame, {});
        settle();
        return true;
    }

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

    // What the current view shows: its tap areas, overlays and the place's fields.
    std::string view() const {
        nlohmann::json st = nlohmann::json::object();
        app::addGameState(st);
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
            if (!t || !t.shownInTree() || (lock && lock->isInput(i, p->placeFlagNo))) continue;
            out.push_back({Action::Tap, i, -1, {}, "tap " + t.name()});
            for (int item : items)
                out.push_back({Action::Tap, i, item, {}, "with item " + std::to_string(item) + " tap " + t.name()});
        }
        if (lock)
            for (const std::vector<int>& seq : lock->entries(*p)) {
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
                    settle();
                }
                break;
        }
        settle();
        return true;
    }

private:
    void frame(std::vector<eng::PointerEvent> ev = {}) { engine_->runFrame(kFrame, ev); }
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
        eng::SceneObject area = app::currentTapArea(index, why);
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

std::string State::describe(const State* base) const {
    std::ostringstream out;
    out << "place " << place << "; flags";
    bool any = false;
    for (size_t i = 0; i < flags.size(); ++i) {
        int was = base && i < base->flags.size() ? base->flags[i] : 0;
        if (flags[i] != was) {
            out << " " << i << "=" << flags[i];
            any = true;
        }
    }
    if (!any) out << " as at the start";
    out << "; items";
    if (items.empty()) out << " none";
    for (int i : items) out << " " << i;
    return out.str();
}

// ---------------------------------------------------------------- the search

Report explore(const Options& o) {
    Report r;
    Game game(o.assets);
    std::map<std::string, int> index;
    if (!game.restore(o.start, r.error)) return r;
    r.states.push_back(game.capture());
    r.steps.emplace_back();
    index[r.states[0].key()] = 0;
    std::set<std::string> problems;
    std::set<int> held;

    for (size_t s = 0; s < r.states.size() && r.states.size() <= o.maxStates; ++s) {
        const State here = r.states[s];
        if (o.progress && s % 500 == 0 && s > 0)
            std::fprintf(stderr, "solver: %zu states explored, %zu found\n", s, r.states.size());
        for (int i : here.items) held.insert(i);
        // Every view of this visit, each reached by a path of actions from the entry.
        std::deque<std::vector<Action>> paths{{}};
        std::set<std::string> seenViews;
        std::set<std::pair<std::string, int>> seenSteps;
        bool first = true;
        while (!paths.empty()) {
            std::vector<Action> path = std::move(paths.front());
            paths.pop_front();
            std::string problem;
            auto replay = [&] {
                game.restore(here, r.error);
                for (const Action& a : path) game.perform(a, problem);
            };
            replay();
            if (path.empty() && game.capture().key() != here.key())
                problems.insert("entering " + here.describe(&r.states[0]) + " changes it to " +
                                game.capture().describe(&r.states[0]));
            const std::string pathView = game.view();
            if (first) {
                seenViews.insert(pathView);
                first = false;
            }
            const std::vector<Action> offered = game.actions(here.items);
            bool atPath = true;  // the game stands where the path led (an action that changed nothing keeps it there)
            for (const Action& a : offered) {
                if (a.kind == Action::Move) {
                    State next = here;
                    next.place = game.moveTarget(a.index);
                    if (next.place < 0) continue;
                    auto [it, added] = index.emplace(next.key(), static_cast<int>(r.states.size()));
                    if (added) {
                        r.states.push_back(next);
                        r.steps.emplace_back();
                    }
                    if (seenSteps.insert({a.label, it->second}).second) r.steps[s].push_back({a.label, it->second});
                    continue;
                }
                if (!atPath) replay();
                atPath = false;
                problem.clear();
                if (!game.perform(a, problem)) {
                    problems.insert("at " + here.describe(&r.states[0]) + ": " + a.label + ": " + problem);
                    continue;
                }
                if (game.cleared()) {
                    if (seenSteps.insert({a.label, -1}).second) r.steps[s].push_back({a.label, -1});
                    continue;
                }
                State next = game.capture();
                std::string k = next.key();
                if (k != here.key()) {
                    auto [it, added] = index.emplace(k, static_cast<int>(r.states.size()));
                    if (added) {
                        r.states.push_back(next);
                        r.steps.emplace_back();
                    }
                    if (seenSteps.insert({a.label, it->second}).second) r.steps[s].push_back({a.label, it->second});
                    continue;
                }
                const std::string v = game.view();
                if (v == pathView) {
                    atPath = true;
                    continue;
                }
                if (seenViews.insert(v).second) {
                    std::vector<Action> longer = path;
                    longer.push_back(a);
                    paths.push_back(std::move(longer));
                    ++r.localViews;
                }
            }
        }
    }
    if (r.states.size() > o.maxStates) r.problems.push_back("stopped after " + std::to_string(o.maxStates) + " states");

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
        if (!good[s]) r.deadEnds.push_back(static_cast<int>(s));
    r.clearReachable = !r.states.empty() && good[0];
    r.problems.insert(r.problems.end(), problems.begin(), problems.end());
    if (ItemController* inv = ItemController::Find())
        for (int i = 0; i < static_cast<int>(inv->items.size()); ++i)
            if (!held.count(i)) r.itemsNeverHeld.push_back(i);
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

std::string Report::text() const {
    std::ostringstream out;
    if (!error.empty()) {
        out << "cannot explore: " << error << "\n";
        return out.str();
    }
    size_t edges = 0;
    for (const auto& v : steps) edges += v.size();
    out << states.size() << " saved states reached from a fresh start, " << edges << " steps between them, "
        << localViews << " further views within visits\n";
    out << "clear screen " << (clearReachable ? "reachable" : "NOT reachable") << " from the fresh start\n";
    out << deadEnds.size() << " dead ends (states from which the clear screen cannot be reached)\n";
    if (!itemsNeverHeld.empty()) {
        out << "items never held:";
        for (int i : itemsNeverHeld) out << " " << i;
        out << "\n";
    }
    for (const std::string& p : problems) out << "problem: " << p << "\n";
    if (!deadEnds.empty()) {
        // The nearest dead end: how to get there, and where each of its steps leads.
        int best = deadEnds[0];
        size_t bestLen = pathTo(best).size();
        for (int d : deadEnds) {
            size_t len = pathTo(d).size();
            if (len < bestLen) {
                best = d;
                bestLen = len;
            }
        }
        const State& d = states[static_cast<size_t>(best)];
        out << "nearest dead end: " << d.describe(&states[0]) << "\n  reached by:";
        for (const std::string& a : pathTo(best)) out << "\n    " << a;
        out << "\n  what it offers (every step stays among dead ends):";
        if (steps[static_cast<size_t>(best)].empty()) out << "\n    no step changes the saved state: no way on from here";
        for (const Step& st : steps[static_cast<size_t>(best)])
            out << "\n    " << st.action << " -> " << states[static_cast<size_t>(st.to)].describe(&states[0]);
        out << "\n";
    }
    return out.str();
}

}  // namespace solver
