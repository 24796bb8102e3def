/*
 * Judges a hint table against the finished state graph of a search. One breadth-first pass runs
 * backwards from the clear screen and settles which ways are shortest; another runs forwards from
 * state 0 and only serves to pick the example a problem names. States are grouped by the entry
 * shown there, and each group that can still finish is judged by carrying "done is met on a
 * shortest way" back from nearer states to farther ones. checkLoadedHints does this with the table
 * of the loaded scene and appends the outcome to the report.
 */
#include "hints_check.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <limits>
#include <map>

#include "hints/HintController.h"

namespace solver {

namespace {

// Adding 1 to this would overflow, so the passes below only extend distances from states already
// reached.
constexpr int kFar = std::numeric_limits<int>::max();

// Holds pointers into the report's interned lists, so the report must outlive the result. With
// cleared set, it describes the clear screen as entered from state s, with that state's place,
// flags and items.
hints::Situation situation(const Report& r, size_t s, bool cleared = false) {
    hints::Situation h;
    h.place = r.states.place(s);
    h.flags = &r.states.flags(s);
    h.items = &r.states.items(s);
    h.cleared = cleared;
    return h;
}

// Steps to the clear screen from each state (kFar: none), backwards from the
// states with a step onto it.
std::vector<int> distanceToClear(const Report& r) {
    // r.steps needs one list per state, even an empty one, since it is indexed by every state
    // number.
    const size_t n = r.states.size();
    std::vector<std::vector<int>> into(n);
    std::vector<int> dist(n, kFar);
    std::deque<int> todo;
    for (size_t s = 0; s < n; ++s)
        for (const Step& st : r.steps[s]) {
            if (st.to < 0) {
                // A state with several steps onto the clear screen is queued only once.
                if (dist[s] == kFar) todo.push_back(static_cast<int>(s));
                dist[s] = 1;
            } else {
                into[static_cast<size_t>(st.to)].push_back(static_cast<int>(s));
            }
        }
    while (!todo.empty()) {
        const int t = todo.front();
        todo.pop_front();
        for (int s : into[static_cast<size_t>(t)])
            if (dist[static_cast<size_t>(s)] == kFar) {
                // The queue runs in order of distance, so the first distance a state gets is its
                // shortest and is never revised.
                dist[static_cast<size_t>(s)] = dist[static_cast<size_t>(t)] + 1;
                todo.push_back(s);
            }
    }
    return dist;
}

// Steps from the start to each state, to name the nearest of many.
std::vector<int> distanceFromStart(const Report& r) {
    std::vector<int> dist(r.states.size(), kFar);
    // Without this, dist[0] below would be out of range.
    if (r.states.empty()) return dist;
    std::deque<int> todo{0};
    dist[0] = 0;
    while (!todo.empty()) {
        const int s = todo.front();
        todo.pop_front();
        for (const Step& st : r.steps[static_cast<size_t>(s)])
            if (st.to >= 0 && dist[static_cast<size_t>(st.to)] == kFar) {
                dist[static_cast<size_t>(st.to)] = dist[static_cast<size_t>(s)] + 1;
                todo.push_back(st.to);
            }
    }
    return dist;
}

std::string entryName(const hints::Table& t, int e) {
    return "hint " + std::to_string(e) + " '" + t.entries()[static_cast<size_t>(e)].id + "'";
}

}  // namespace

HintCheck checkHints(const Report& r, const hints::Table& table) {
    const auto began = std::chrono::steady_clock::now();
    HintCheck out;
    const size_t n = r.states.size();
    out.shown.resize(n, -1);
    for (size_t s = 0; s < n; ++s) out.shown[s] = table.shown(situation(r, s));

    const std::vector<int> toClear = distanceToClear(r);
    const std::vector<int> fromStart = distanceFromStart(r);
    // The states that can reach the clear screen, nearest first: a state's
    // shortest ways go on through states one step nearer.
    std::vector<int> order;
    for (size_t s = 0; s < n; ++s)
        if (toClear[s] != kFar) order.push_back(static_cast<int>(s));
    // A state's mark is worked out from states one step nearer, so those must come first. The
    // stable sort keeps equal distances in index order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return toClear[static_cast<size_t>(a)] < toClear[static_cast<size_t>(b)]; });

    // Needs a non-empty list. On a tie the earlier state in the list wins, and one not reached
    // from state 0 loses to any that is.
    auto nearest = [&](const std::vector<int>& states) {
        int best = states.front();
        for (int s : states)
            if (fromStart[static_cast<size_t>(s)] < fromStart[static_cast<size_t>(best)]) best = s;
        return best;
    };
    auto account = [&](const std::vector<int>& states) {
        const int s = nearest(states);
        std::string text = std::to_string(states.size()) + " state(s); the nearest: " +
                           r.states[static_cast<size_t>(s)].describe(&r.states.front()) + "\n  reached by:";
        const std::vector<std::string> way = r.pathTo(s);
        if (way.empty()) text += " (it is the start)";
        for (const std::string& a : way) text += "\n    " + a;
        return text;
    };

    std::vector<int> none;
    std::map<int, std::vector<int>> byEntry;  // entry -> the states that show it and can reach the end
    for (size_t s = 0; s < n; ++s) {
        // A dead end with a hint goes into neither list, as it has no way on to judge.
        if (out.shown[s] < 0) none.push_back(static_cast<int>(s));
        else if (toClear[s] != kFar) byEntry[out.shown[s]].push_back(static_cast<int>(s));
    }
    if (!none.empty()) out.problems.push_back("hints: no hint applies at " + account(none));

    size_t judged = 0;
    for (const auto& [e, states] : byEntry) {
        const hints::Condition& done = table.entries()[static_cast<size_t>(e)].done;
        // on[s]: some shortest way from s passes a state where the entry is done.
        std::vector<char> on(n, 0);
        // Separates stale from misleading. Only states in order are looked at, so a condition that
        // holds nowhere but in dead ends still counts as never done.
        bool everDone = false;
        for (int s : order) {
            const size_t i = static_cast<size_t>(s);
            if (done.holds(situation(r, i))) {
                on[i] = everDone = true;
                continue;
            }
            for (const Step& st : r.steps[i]) {
                // A step counts only if it lies on a shortest way. With distances 3 at the start,
                // 4 at a side view and 2 after taking a key, the start's step to the side view
                // fails (4 is not 3 - 1), while the one to the key passes if that state is marked.
                // A dead end's kFar never matches.
                const bool next = st.to < 0 ? toClear[i] == 1 && done.holds(situation(r, i, true))
                                            : toClear[static_cast<size_t>(st.to)] == toClear[i] - 1 && on[static_cast<size_t>(st.to)];
                if (next) {
                    on[i] = true;
                    // A condition such as "cleared" holds in no ordinary state, so its coming true
                    // on the last step has to be recorded here.
                    everDone = everDone || st.to < 0;
                    break;
                }
            }
        }
        std::vector<int> off;
        for (int s : states)
            if (!on[static_cast<size_t>(s)]) off.push_back(s);
        judged += states.size();
        if (off.empty()) continue;
        const std::string what = "\"done when\" '" + done.text() + "'";
        if (!everDone)
            out.problems.push_back("hints: " + entryName(table, e) + " is stale: its " + what +
                                   " never comes true in a state that can still reach the clear screen; shown at " +
                                   account(off));
        else
            out.problems.push_back("hints: " + entryName(table, e) + " is misleading: no shortest way to the clear screen "
                                   "passes a state where its " + what + " holds; shown at " + account(off));
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    char line[200];
    std::snprintf(line, sizeof line, "hints: %d entries, %zu of %zu states with one that applies, %zu judged on the shortest ways on (%.0f ms)",
                  table.size(), n - none.size(), n, judged, ms);
    out.summary = line;
    return out;
}

// Needs the game scene loaded, since the controller is looked up there.
void checkLoadedHints(Report& r) {
    const HintController* h = HintController::Find();
    if (!h) {
        r.problems.push_back("hints: the game scene has no HintController, so no hint can be checked");
        return;
    }
    std::vector<std::string> tableProblems;
    const hints::Table table = hints::Table::make(h->ids, h->when, h->done, tableProblems);
    // Faults found while building the table do not stop the check; it goes on with the table that
    // make returned.
    for (const std::string& p : tableProblems) r.problems.push_back("hints: " + p);
    HintCheck c = checkHints(r, table);
    r.problems.insert(r.problems.end(), c.problems.begin(), c.problems.end());
    r.hints = c.summary;
}

}  // namespace solver
