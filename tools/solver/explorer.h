// The dead-end proof: explores every state of the game a player can reach from
// a fresh start, with the real place scripts on the headless engine, and shows
// that the clear screen can be reached from each of them.
//
// What makes a state, and why that is enough (the abstraction):
// - The saved state is the flags, the items held and the current place. It is
//   written at every step, so a player can always quit and resume, and resuming
//   starts the current place afresh from the saved state (so does leaving the
//   place and coming back). A state of the search is therefore a saved state,
//   entered afresh.
// - Within a visit, the view can change without changing the saved state
//   (close-ups that open and close, lock input). The search explores every
//   such view of the visit, as long as it stays in the same saved state.
// - Lock input is never saved and starts afresh at every entry; a wrong entry
//   changes no saved state. So of all inputs only the right one can lead
//   anywhere new, and the search enters just the answer of each lock (read
//   from the scene data, as a player reads it from the clue), besides every
//   tap that is not lock input.
// - Which box an item lies in does not matter to the game (an item is found by
//   its number, a new one goes into the first free box), so a state holds the
//   items as a sorted list.
// - The selection is not saved: a tap with an item is "select it, then tap".
//
// Every shown tap area is tapped at its centre through the real pointer path;
// a centre that another collider covers is reported as a content problem.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace solver {

struct State {
    int place = 0;
    std::vector<int> flags;  // all of them
    std::vector<int> items;  // held items, sorted
    std::string key() const;
    std::string describe(const State* base = nullptr) const;  // flags shown as differences from base
};

// The states of a search, kept small: millions of them share a few thousand
// flag lists and item lists, so each list is kept once and a state is its
// place and the numbers of its two lists.
class StateStore {
public:
    StateStore() = default;
    StateStore(std::initializer_list<State> states);
    // The index of s, added at the end if it is new.
    std::pair<int, bool> add(const State& s);
    std::pair<int, bool> addMoved(size_t from, int place);  // state `from` in another place
    int find(const State& s) const;  // -1 when it is none of these
    size_t size() const { return refs_.size(); }
    bool empty() const { return refs_.empty(); }
    State operator[](size_t i) const;
    const State& front() const { return front_; }
    int place(size_t i) const { return refs_[i].place; }
    const std::vector<int>& flags(size_t i) const { return flagLists_[refs_[i].flags]; }
    const std::vector<int>& items(size_t i) const { return itemLists_[refs_[i].items]; }

private:
    struct Ref {
        int place;
        uint32_t flags, items;
    };
    struct ListHash {
        size_t operator()(const std::vector<int>& v) const;
    };
    uint32_t intern(std::deque<std::vector<int>>& lists, std::unordered_map<std::vector<int>, uint32_t, ListHash>& ids,
                    const std::vector<int>& v);
    static uint64_t code(int place, uint32_t flags, uint32_t items);
    std::vector<Ref> refs_;
    std::deque<std::vector<int>> flagLists_, itemLists_;
    std::unordered_map<std::vector<int>, uint32_t, ListHash> flagIds_, itemIds_;
    std::unordered_map<uint64_t, int> index_;
    State front_;
};

struct Step {
    // "tap p13_drawerA", "with item 8 tap p13_lockA", "move left", "enter the
    // code": a literal or a label the search keeps for the whole run.
    std::string_view action;
    int to = -1;  // state index; -1 the clear screen
};

// A save the game makes part way through a step (between a lock's answer
// and its delayed move, say): the state a kill there leaves to resume from.
struct MidStep {
    State state;
    int from = -1;       // the state the step started from
    std::string during;  // the step
};

struct Report {
    StateStore states;                     // [0] is the fresh start
    std::vector<std::vector<Step>> steps;  // per state, the steps that change the saved state
    std::vector<int> deadEnds;             // states from which the clear screen cannot be reached
    bool clearReachable = false;           // from the fresh start
    // False when the search stopped at Options::maxStates: the states from
    // which no way to the clear screen was found among those explored are
    // then undecided (their ways on were not all looked at), not dead ends.
    bool complete = true;
    size_t undecided = 0;
    // The saves made part way through a step that are no state of the search:
    // a game killed there resumes where this proof has not looked.
    std::vector<MidStep> savedOutside;
    size_t midwayStarts = 0;  // with Options::midway: the saves part way through a step searched from
    std::vector<std::string> problems;     // content problems met on the way from the fresh start
    // Problems met only in states that a save part way through a step leads
    // to (Options::midway), each once: how many states, the first, what.
    std::vector<std::string> problemsAfterResume;
    std::vector<int> itemsNeverHeld;
    std::string error;                     // the scene could not be loaded
    size_t localViews = 0;                 // views explored within visits
    size_t visits = 0;                     // visits explored (each serves every state that agrees on what it read)
    std::string hints;                     // the hint check's account (hints_check.h); its faults are problems

    // The shortest way from the fresh start to state s, as actions.
    std::vector<std::string> pathTo(int s) const;
    // The shortest way from the fresh start to the clear screen (empty when there is none).
    std::vector<std::string> wayToClear() const;
    // A readable account: counts, and for the first dead end its way there and what it offers.
    std::string text() const;
};

struct Options {
    std::string assets;  // folder with Scenes/ and Resources/
    size_t maxStates = 200000;
    State start;         // where the search begins; the default is a fresh game
    // Steps taken from the start, one after the other, before the search
    // spreads out (labels as wayToClear() gives them). A state on the way has
    // only its step, so the proof covers the way and all that can be reached
    // from its end: a search of a fault late in the game starts near it.
    std::vector<std::string> way;
    bool progress = false;  // a line on stderr every 500 states
    // Also search from every save made part way through a step (a kill there
    // resumes from it): besides the fresh start, every state the game can
    // save and resume. The slot board's save between its fourth piece and its
    // move opens about 2.5 million states (README.md): the proof's test turns
    // it on, a quick search near a fault does not need it.
    bool midway = false;
};

Report explore(const Options& o);

}  // namespace solver
