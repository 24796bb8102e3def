// solver: explores every state of the game reachable from a fresh start and
// proves the clear screen reachable from each (see explorer.h for how).
//   solver [--assets DIR] [--place NAME] [--items NAME,NAME,..] [--flag NAME=V]...
//   exit 0: no dead end; 1: dead ends or no way to the end; 2: cannot run.
//   --place, --items and --flag start the search elsewhere than at a fresh game,
//   each by its name in save/Flags.h (--place desk --items gear --flag slot0=1);
//   --follow FILE takes the steps in FILE (one a line, as --way prints them)
//   before the search spreads out;
//   --way prints the shortest way from the start to the clear screen;
//   --midway also searches from every save made part way through a step
//   (every state the game can resume: the proof's test does);
//   --max-states N stops the search after N states (200000 by default,
//   4000000 with --midway): what
//   it has not explored by then is undecided, no proof either way.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "explorer.h"
#include "save/Flags.h"

namespace {

int unknown(const char* what, const std::string& name) {
    std::cerr << "solver: no " << what << " is named '" << name << "' (see save/Flags.h)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    solver::Options o;
    o.progress = true;
    bool way = false, maxGiven = false;
    // The source tree's game (the solver runs from its build folder), or ESCAPE_ASSETS's.
    const char* assets = std::getenv("ESCAPE_ASSETS");
    o.assets = assets && *assets ? assets : SOLVER_ASSETS;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) {
            o.assets = argv[++i];
        } else if (a == "--max-states" && i + 1 < argc) {
            o.maxStates = static_cast<size_t>(std::atol(argv[++i]));
            maxGiven = true;
        } else if (a == "--midway") {
            o.midway = true;
        } else if (a == "--way") {
            way = true;
        } else if (a == "--follow" && i + 1 < argc) {
            std::ifstream in(argv[++i]);
            if (!in) {
                std::cerr << "solver: cannot read " << argv[i] << "\n";
                return 2;
            }
            for (std::string step; std::getline(in, step);) {
                step.erase(0, step.find_first_not_of(' '));
                if (!step.empty()) o.way.push_back(step);
            }
        } else if (a == "--place" && i + 1 < argc) {
            o.start.place = PlaceNo::find(argv[++i]);
            if (o.start.place == PlaceNo::kNone) return unknown("place", argv[i]);
        } else if (a == "--items" && i + 1 < argc) {
            std::stringstream in(argv[++i]);
            for (std::string n; std::getline(in, n, ',');) {
                const int item = Item::find(n);
                if (item == Item::kNone) return unknown("item", n);
                o.start.items.push_back(item);
            }
        } else if (a == "--flag" && i + 1 < argc) {
            std::string f = argv[++i];
            auto eq = f.find('=');
            const Flag::Def* d = eq == std::string::npos ? nullptr : Flag::find(f.substr(0, eq));
            if (!d) {
                std::cerr << "solver: --flag wants NAME=V with a flag's name from save/Flags.h\n";
                return 2;
            }
            o.start.flags.resize(Flag::kCount, 0);
            o.start.flags[static_cast<size_t>(d->index)] = std::atoi(f.substr(eq + 1).c_str());
        } else {
            std::cerr << "usage: solver [--assets DIR] [--way] [--follow FILE] [--place NAME] [--items NAME,..]"
                         " [--flag NAME=V]... [--midway] [--max-states N]\n";
            return 2;
        }
    }
    if (o.midway && !maxGiven) o.maxStates = 4000000;  // the slot board's save alone opens 2.5 million
    solver::Report r = solver::explore(o);
    std::cout << r.text();
    if (way)
        for (const std::string& step : r.wayToClear()) std::cout << "  " << step << "\n";
    if (!r.error.empty()) return 2;
    return r.clearReachable && r.deadEnds.empty() && r.problems.empty() && r.problemsAfterResume.empty() ? 0 : 1;
}
