#pragma once

// Sound-effect names written in the code. SE_NAME("switch1") is the literal
// itself; each place it is written also enters the name, with its source file
// and line, in a list filled at start-up. --validate checks every name of that
// list against the clips of SoundController.SE, so a name the code can play
// but the scene does not hold is reported without anyone keeping a second list.
// Only literals are accepted: a name built at run time does not compile.

#include <cstddef>
#include <string>
#include <vector>

namespace sename {

struct Use {
    std::string name;
    std::string where;  // "places/place34.cpp:75"
};

const std::vector<Use>& uses();
bool declare(const char* name, const char* file, int line);

template <std::size_t N> struct Lit {
    char s[N]{};
    constexpr Lit(const char (&v)[N]) {
        for (std::size_t i = 0; i < N; ++i) s[i] = v[i];
    }
};

// One call site; its static member is initialised before main.
template <Lit Name, Lit File, int Line> struct Site {
    static inline const bool declared = declare(Name.s, File.s, Line);
};

}  // namespace sename

#define SE_NAME(lit) (static_cast<void>(&::sename::Site<lit, __FILE__, __LINE__>::declared), lit)
