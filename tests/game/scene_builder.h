// Small game scenes for the tests, written with nlohmann::json: the frame
// objects (scene controller, flag store, inventory, move buttons) and a list
// of places, each with its script (or a probe) and its tap areas and overlays.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenes {

using nlohmann::json;

struct PlaceDef {
    int no;
    std::string script;     // "" for a bare object
    int tapAreas = 0;       // tap areas "place<no>tap<i>", 100x100 at (-200 + 120 i, 200)
    int overlays = 0;       // overlays "place<no>ov<i>"; objects are named by their ids
    int left = -1, center = -1, right = -1;  // move targets (place numbers), -1 none
    bool oldMoveNames = false;               // place0's field names
    bool withFields = true;                  // a Place script's common fields
};

inline json object(const std::string& id, const std::string& name, json components = json::array(),
                   const std::string& parent = "", bool active = true) {
    json o = {{"id", id}, {"name", name}, {"components", components}};
    if (!parent.empty()) o["parent"] = parent;
    if (!active) o["active"] = false;
    return o;
}

inline json button(const std::string& target, const std::string& script, const std::string& call,
                   json anchorOffset = {0, 0}) {
    return json::array({{{"type", "UIRect"}, {"anchor", {0.5, 0.5}}, {"offset", anchorOffset}, {"size", {80, 80}}},
                        {{"type", "UIButton"},
                         {"onClick", json::array({{{"target", target}, {"script", script}, {"call", call}}})}}});
}

inline std::string placeId(int n) { return "place" + std::to_string(n); }

// The frame of a game scene plus the given places, as a scene file text.
inline std::string gameScene(const std::vector<PlaceDef>& places, json extra = json::array()) {
    json objs = json::array();
    json placeIds = json::array();
    for (const PlaceDef& p : places) placeIds.push_back(placeId(p.no));
    objs.push_back(object("gc", "GamesceneController",
                          {{{"type", "GamesceneController"}, {"fields", {{"places", placeIds}}}}}));
    objs.push_back(object("flags", "FlagController", {{{"type", "FlagController"}}}));
    objs.push_back(object("items", "ItemBoxes", {{{"type", "ItemController"}}}));
    objs.push_back(object("move", "MoveBtn",
                          {{{"type", "MoveBtnController"},
                            {"fields", {{"leftBtn", "btnL"}, {"centerBtn", "btnC"}, {"rightBtn", "btnR"}}}}}));
    objs.push_back(object("btnL", "MoveBtnLeft", button("gc", "GamesceneController", "LeftBtnTapped", {-280, 100})));
    objs.push_back(object("btnC", "MoveBtnCenter", button("gc", "GamesceneController", "CenterBtnTapped", {0, 400})));
    objs.push_back(object("btnR", "MoveBtnRight", button("gc", "GamesceneController", "RightBtnTapped", {280, 100})));
    for (const PlaceDef& p : places) {
        std::string id = placeId(p.no), root = id + "root";
        json comps = json::array();
        json taps = json::array(), ovs = json::array();
        for (int i = 0; i < p.tapAreas; ++i) taps.push_back(id + "tap" + std::to_string(i));
        for (int i = 0; i < p.overlays; ++i) ovs.push_back(id + "ov" + std::to_string(i));
        if (!p.script.empty()) {
            json fields = json::object();
            if (p.withFields) {
                auto target = [](int n) { return n < 0 ? json(nullptr) : json(placeId(n)); };
                fields = {{"placeNo", p.no}, {"placeObjects", root}, {"background", id + "bg"}, {"tapAreas", taps}};
                if (p.overlays > 0) fields["bgDiffs"] = ovs;
                fields[p.oldMoveNames ? "leftMovePlace" : "leftMovePlaceNo"] = target(p.left);
                fields[p.oldMoveNames ? "centerMovePlace" : "centerMovePlaceNo"] = target(p.center);
                fields[p.oldMoveNames ? "rightMovePlace" : "rightMovePlaceNo"] = target(p.right);
            }
            comps.push_back({{"type", p.script}, {"fields", fields}});
        }
        objs.push_back(object(id, id, comps));
        objs.push_back(object(root, root, json::array(), id));
        objs.push_back(object(id + "bg", id + "bg",
                              {{{"type", "SpriteDisplay"}, {"size", {640, 760}}}}, root));
        for (int i = 0; i < p.overlays; ++i)
            objs.push_back(object(ovs[i], ovs[i],
                                  {{{"type", "SpriteDisplay"}, {"size", {100, 100}}, {"order", 1}}}, root));
        for (int i = 0; i < p.tapAreas; ++i) {
            json o = object(taps[i], taps[i],
                            {{{"type", "BoxCollider"}, {"size", {100, 100}}}}, root);
            o["position"] = {-200 + 120 * i, 200};
            objs.push_back(o);
        }
    }
    for (const json& e : extra) objs.push_back(e);
    return json{{"objects", objs}}.dump(1);
}

// Places 0..count-1; those named in `scripted` get their script, the rest a probe.
inline std::vector<PlaceDef> places(int count, const std::vector<PlaceDef>& scripted,
                                     const std::string& probe = "") {
    std::vector<PlaceDef> out;
    for (int n = 0; n < count; ++n) {
        PlaceDef s{n, probe, 0};
        s.withFields = false;
        for (const PlaceDef& p : scripted)
            if (p.no == n) s = p;
        out.push_back(s);
    }
    return out;
}

}  // namespace scenes
