#include "locks.h"

#include <string>

#include "engine/script.h"
#include "places/Place.h"

namespace solver {

namespace {

std::vector<int> intList(const Place& p, const std::string& name) {
    for (const eng::FieldBinding& f : p.fields())
        if (f.name == name && f.kind == eng::FieldKind::IntList) return *static_cast<const std::vector<int>*>(f.ptr);
    return {};
}

// Wheels that start at 0 and turn one step a tap: tap wheel k answer[k] times.
std::vector<std::vector<int>> wheels(const Place& p) {
    std::vector<int> seq;
    std::vector<int> ans = intList(p, "btnAns");
    for (size_t k = 0; k < ans.size(); ++k)
        for (int n = 0; n < ans[k]; ++n) seq.push_back(static_cast<int>(k));
    return {seq};
}

// One tap a digit: digit v is tap area v + offset.
std::function<std::vector<std::vector<int>>(const Place&)> keys(const char* field, int offset) {
    return [field, offset](const Place& p) {
        std::vector<int> seq;
        for (int v : intList(p, field)) seq.push_back(v + offset);
        return std::vector<std::vector<int>>{seq};
    };
}

// Three buttons turn all three wheels (mod 8) by (1,3,3), (2,1,2) and (1,1,1):
// find how often to press each to show the answer.
std::vector<std::vector<int>> coupledWheels(const Place& p) {
    const int turn[3][3] = {{1, 3, 3}, {2, 1, 2}, {1, 1, 1}};
    std::vector<int> ans = intList(p, "btnAns");
    if (ans.size() != 3) return {};
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b)
            for (int c = 0; c < 8; ++c) {
                bool ok = true;
                for (int w = 0; w < 3; ++w)
                    ok = ok && (a * turn[0][w] + b * turn[1][w] + c * turn[2][w]) % 8 == ((ans[w] % 8) + 8) % 8;
                if (!ok) continue;
                std::vector<int> seq;
                for (int n = 0; n < a; ++n) seq.push_back(1);
                for (int n = 0; n < b; ++n) seq.push_back(2);
                for (int n = 0; n < c; ++n) seq.push_back(3);
                return {seq};
            }
    return {};
}

const std::vector<Lock>& locks() {
    static const std::vector<Lock> table = {
        {8, [](int i, int) { return i >= 0 && i <= 2; }, wheels},
        {21, [](int i, int) { return i >= 0 && i <= 3; }, wheels},
        {25, [](int i, int) { return i >= 1 && i <= 3; }, coupledWheels},
        {11, [](int i, int) { return i == 0 || i == 1; }, keys("btnAns", -1)},  // entry 1: tap 0, entry 2: tap 1
        {31, [](int i, int) { return i >= 1 && i <= 3; }, keys("btnAns", 0)},   // key b is tap area b
        {34, [](int i, int) { return i >= 0 && i <= 3; }, keys("btnAns", -1)},  // key b is tap area b - 1
        // The cabinet: buttons 1..4 (tap areas 0..3; tap area 0 takes item 5 first), panels 1..12 (tap areas 5..16).
        {10, [](int i, int own) { return (i == 0 && own == 1) || (i >= 1 && i <= 3) || (i >= 5 && i <= 16); },
         [](const Place& p) {
             std::vector<std::vector<int>> out = keys("btnAns", -1)(p);
             for (auto& s : keys("panelAns", 4)(p)) out.push_back(s);
             return out;
         }},
    };
    return table;
}

}  // namespace

const Lock* lockOf(int place) {
    for (const Lock& l : locks())
        if (l.place == place) return &l;
    return nullptr;
}

}  // namespace solver
