// The shipped game scene, loaded in process on the headless backend, with a
// save file written for the case: a place, some flags, some item boxes. Taps
// go through the real pointer path at the tap areas' real positions.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/components.h"
#include "fixture.h"
#include "gamescene/FlagController.h"
#include "gamescene/GamesceneController.h"
#include "gamescene/ItemController.h"
#include "places/Place.h"
#include "sound/SoundController.h"

namespace shipped {

inline std::string sceneText() {
    std::ifstream in(std::string(ASSETS_DIR) + "/Scenes/gameScene.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Save {
    int place = 0;
    std::vector<std::pair<int, int>> flags;  // index, value
    std::vector<int> boxes;                  // item per box, from box 0
    // Scene data changed for the case: {"place31": {"inputNums": [0, 0]}}
    // sets fields of the script on the object named place31.
    nlohmann::json fields = nlohmann::json::object();
};

// The shipped scene text with some script fields replaced.
inline std::string sceneWith(const nlohmann::json& fields) {
    if (fields.empty()) return sceneText();
    nlohmann::json scene = nlohmann::json::parse(sceneText());
    for (nlohmann::json& o : scene["objects"])
        if (o.contains("name") && fields.contains(o["name"].get<std::string>()))
            for (nlohmann::json& c : o["components"])
                if (c.contains("fields"))
                    for (auto& [k, v] : fields[o["name"].get<std::string>()].items()) c["fields"][k] = v;
    return scene.dump();
}

class Game {
public:
    explicit Game(const Save& s) {
        std::string file = fixture::saveFile(s.place, s.flags, s.boxes);
        fixture::log();
        game_ = std::make_unique<fixture::Game>(fixture::Scenes{{"gameScene", sceneWith(s.fields)}},
                                                eng::Size{540, 960}, file);
        game_->load("gameScene");
        game_->frame();
        SoundController::takePlayed();
        startLog = fixture::log();
    }

    std::vector<std::string> startLog;  // what the scene's start-up logged

    fixture::Game& raw() { return *game_; }
    void tap(const std::string& tapArea) { game_->tapObject(tapArea); }
    void click(const std::string& name) { game_->click(name); }
    void wait(double s) { game_->wait(s); }
    void frames(int n) { game_->frames(n); }
    // Selects the item in box i, as a player's tap on the box does.
    void select(int box) { click("ItemBox" + std::to_string(box)); }
    void closeDialog() { click("ItemDialogClose"); }

    GamesceneController& gc() { return *GamesceneController::Find(); }
    ItemController& inv() { return *ItemController::Find(); }
    int flag(int i) { return FlagController::Instance()->flagNo[static_cast<size_t>(i)]; }
    std::vector<int> flags(int from, int count) {
        auto& f = FlagController::Instance()->flagNo;
        return std::vector<int>(f.begin() + from, f.begin() + from + count);
    }
    std::vector<int> boxes() {
        std::vector<int> out;
        for (const auto& b : inv().itemboxes) out.push_back(b ? b->i_box.itemNo : -1);
        return out;
    }
    Place& place() { return *gc().places[static_cast<size_t>(gc().currentPlace)].get<Place>(); }
    // Indices of the current place's shown tap areas and overlays.
    std::vector<int> shownTaps() { return shownOf(place().tapAreas); }
    std::vector<int> shownOverlays() { return shownOf(place().bgDiffs); }
    // The sprite name on overlay k ("place16diff6"), "" for none.
    std::string spriteOn(int k) {
        auto* d = place().bgDiffs[static_cast<size_t>(k)].get<eng::SpriteDisplay>();
        if (!d || !d->sprite()) return "";
        std::string p = d->sprite().path();
        return p.substr(p.rfind('/') + 1);
    }
    std::vector<std::string> se() { return SoundController::takePlayed(); }
    // The current place's int and int-list fields by their bound names, as `state` shows them.
    std::vector<int> ints(const std::string& field) {
        for (const eng::FieldBinding& f : place().fields())
            if (f.name == field && f.kind == eng::FieldKind::IntList) return *static_cast<std::vector<int>*>(f.ptr);
        ADD_FAILURE() << "no int list " << field;
        return {};
    }
    int integer(const std::string& field) {
        for (const eng::FieldBinding& f : place().fields())
            if (f.name == field && f.kind == eng::FieldKind::Int) return *static_cast<int*>(f.ptr);
        ADD_FAILURE() << "no int " << field;
        return -999;
    }
    void setInts(const std::string& field, const std::vector<int>& v) {
        for (const eng::FieldBinding& f : place().fields())
            if (f.name == field && f.kind == eng::FieldKind::IntList) *static_cast<std::vector<int>*>(f.ptr) = v;
    }
    // Log lines since the last call that start with `prefix`.
    std::vector<std::string> logged(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& l : fixture::log())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }

private:
    static std::vector<int> shownOf(const std::vector<eng::SceneObject>& list) {
        std::vector<int> out;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].shownInTree()) out.push_back(static_cast<int>(i));
        return out;
    }
    std::unique_ptr<fixture::Game> game_;
};

}  // namespace shipped
