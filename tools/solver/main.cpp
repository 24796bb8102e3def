// solver: explores every state of the game reachable from a fresh start and
// proves the clear screen reachable from each (see explorer.h for how).
//   solver [--assets DIR]     exit 0: no dead end; 1: dead ends or no way to the end; 2: cannot run
#include <cstring>
#include <iostream>

#include "app/app.h"
#include "explorer.h"

int main(int argc, char** argv) {
    solver::Options o;
    o.assets = app::defaultAssetsDir();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            o.assets = argv[++i];
        } else {
            std::cerr << "usage: solver [--assets DIR]\n";
            return 2;
        }
    }
    solver::Report r = solver::explore(o);
    std::cout << r.text();
    if (!r.error.empty()) return 2;
    return r.clearReachable && r.deadEnds.empty() && r.problems.empty() ? 0 : 1;
}
