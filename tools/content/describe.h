// What every place description uses: the table being filled and the calls
// that add tap areas, overlays and sprites to a place. The descriptions are
// grouped by wall, each wall with the close-ups entered from it.
#pragma once

#include <string>
#include <vector>

#include "desc.h"
#include "things.h"

namespace content {

inline std::string str(int v) { return std::to_string(v); }
inline std::string letter(int v) { return std::string(1, static_cast<char>('A' + v)); }

struct Builder {
    std::vector<Place> places = std::vector<Place>(42);

    Place& place(int no, const std::string& what, int left, int center, int right, Draw bg) {
        Place& p = places[static_cast<size_t>(no)];
        p.no = no;
        p.what = what;
        p.left = left;
        p.center = center;
        p.right = right;
        p.backgrounds.push_back({"place" + str(no), std::move(bg)});
        p.taps.reserve(32);  // the table holds references to taps while it fills them in
        return p;
    }
};

inline Tap& tap(Place& p, const std::string& name, R r, Draw draw = {}) {
    Tap t;
    t.name = name;
    t.r = r;
    t.draw = std::move(draw);
    p.taps.push_back(std::move(t));
    return p.taps.back();
}

// `name` is what the place's script calls it (pN::ov::name in PlaceNames.h).
inline int overlay(Place& p, const std::string& name, R r, int order = 1, int parent = -1) {
    Overlay o;
    o.name = name;
    o.r = r;
    o.order = order;
    o.parent = parent;
    p.overlays.push_back(o);
    return static_cast<int>(p.overlays.size()) - 1;
}

inline void sprite(Place& p, int on, Draw draw) {
    p.sprites.push_back({"place" + str(p.no) + "diff" + str(static_cast<int>(p.sprites.size())), on, std::move(draw)});
}

// A pick-up view: the item lies at r, drawn by an overlay under a tap area,
// both named after the item ("p18_cap": p18::tap::cap and p18::ov::cap).
inline void pickUp(Place& p, const std::string& tapName, int itemNo, R r) {
    int ov = overlay(p, tapName.substr(tapName.find('_') + 1), r);
    sprite(p, ov, {});
    Tap& t = tap(p, tapName, r, [itemNo, r](Canvas& c) { item(c, itemNo, r.inset(6)); });
    t.drawIn = ov;
}

inline nlohmann::json ints(const std::vector<int>& v) { return nlohmann::json(v); }
inline nlohmann::json zeros(size_t n) { return nlohmann::json(std::vector<int>(n, 0)); }

// Each fills in its wall and the views entered from it.
void northViews(Builder& b);  // 1, and 0, 5, 7, 9, 10, 11, 38, 39, 40
void eastViews(Builder& b);   // 2, and 6, 12, 13, 14, 16..24
void southViews(Builder& b);  // 3, and 25..28, 36
void westViews(Builder& b);   // 4, and 8, 15, 29..35, 37, 41

}  // namespace content
