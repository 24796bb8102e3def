#include "locks.h"

#include <string>

#include "engine/script.h"
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "places/SafeWheels.h"
#include "save/Flags.h"

namespace solver {

namespace {

std::vector<int> intList(const Place& p, const std::string& name) {
    for (const eng::FieldBinding& f : p.fields())
        if (f.name == name && f.kind == eng::FieldKind::IntList) return *static_cast<const std::vector<int>*>(f.ptr);
    return {};
}

// Tap areas first..last, whatever the own flag.
std::function<bool(int, int)> between(int first, int last) {
    return [first, last](int i, int) { return i >= first && i <= last; };
}

// Wheels that start at 0 and turn one step a tap, wheel k under tap area
// first + k: tap it answer[k] times.
std::function<std::vector<std::vector<int>>(const Place&)> wheels(int first) {
    return [first](const Place& p) {
        std::vector<int> seq;
        std::vector<int> ans = intList(p, "btnAns");
        for (size_t k = 0; k < ans.size(); ++k)
            for (int n = 0; n < ans[k]; ++n) seq.push_back(first + static_cast<int>(k));
        return std::vector<std::vector<int>>{seq};
    };
}

// One tap a digit: digit v (1, 2, ...) is tap area first + v - 1.
std::function<std::vector<std::vector<int>>(const Place&)> keys(const char* field, int first) {
    return [field, first](const Place& p) {
        std::vector<int> seq;
        for (int v : intList(p, field)) seq.push_back(first + v - 1);
        return std::vector<std::vector<int>>{seq};
    };
}

// The safe's three buttons turn all three wheels: press each as often as
// shows the answer.
std::vector<std::vector<int>> safeButtons(const Place& p) {
    auto presses = safewheels::pressesShowing(intList(p, "btnAns"));
    if (!presses) return {};
    std::vector<int> seq;
    for (int b = 0; b < safewheels::kButtons; ++b)
        for (int n = 0; n < (*presses)[static_cast<size_t>(b)]; ++n) seq.push_back(p25::tap::button1 + b);
    return {seq};
}

const std::vector<Lock>& locks() {
    static const std::vector<Lock> table = {
        {PlaceNo::letterLock, between(p8::tap::wheel0, p8::tap::wheel2), wheels(p8::tap::wheel0)},
        {PlaceNo::digitLock, between(p21::tap::wheel0, p21::tap::wheel3), wheels(p21::tap::wheel0)},
        {PlaceNo::safe, between(p25::tap::button1, p25::tap::button3), safeButtons},
        // entry 1 turns left, entry 2 right
        {PlaceNo::cabinetKnob, between(p11::tap::left, p11::tap::right), keys("btnAns", p11::tap::left)},
        {PlaceNo::redBoxKeypad, between(p31::tap::key1, p31::tap::key3), keys("btnAns", p31::tap::key1)},
        {PlaceNo::cannon, between(p34::tap::key1, p34::tap::key4), keys("btnAns", p34::tap::key1)},
        // The cabinet: keys 1..4 (key 1's place takes the red cap first, own flag 0), then panels 1..12.
        {PlaceNo::cabinet,
         [](int i, int own) {
             return (i == p10::tap::key1 && own == 1) || (i >= p10::tap::key2 && i <= p10::tap::key4) ||
                    (i >= p10::tap::panel1 && i <= p10::tap::panel12);
         },
         [](const Place& p) {
             std::vector<std::vector<int>> out = keys("btnAns", p10::tap::key1)(p);
             for (auto& s : keys("panelAns", p10::tap::panel1)(p)) out.push_back(s);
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
