// The shipped game scene, loaded in process on the headless backend, resumed
// from a save file written for the case: a place, some flags, some item boxes.
// Taps go through the real pointer path at the tap areas' real positions.
//
// Two ways to be shown, said in every helper's name: "ShownSelf" is the
// object's own flag (what the script set), "ShownInTree" is shown with all its
// parents (what the player sees and can hit).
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

using fixture::Flags;

// The text of a shipped scene file.
inline std::string sceneText(const std::string& name = "gameScene") {
    std::ifstream in(std::string(ASSETS_DIR) + "/Scenes/" + name + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The shipped game scene with some script fields replaced:
// {"place31": {"inputNums": [0, 0]}} sets fields of the script on the object named place31.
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

struct Save {
    int place = 0;
    Flags flags;
    std::vector<int> boxes;  // item per box, from box 0
    nlohmann::json fields = nlohmann::json::object();  // scene data changed for the case, as sceneWith takes it
};

class Game {
public:
    Game() = default;
    explicit Game(const Save& s) { open(s); }

    // Starts the game afresh on this save (the game before it ends first).
    void open(const Save& s) {
        game_.reset();
        std::string file = fixture::saveFile(s.place, s.flags, s.boxes);
        fixture::log();
        game_ = std::make_unique<fixture::Game>(fixture::Scenes{{"gameScene", sceneWith(s.fields)}},
                                                eng::Size{540, 960}, file);
        game_->load("gameScene");
        game_->frame();
        SoundController::takePlayed();
        startLog = fixture::log();
    }
    void open(int at, const Flags& flags = {}, const std::vector<int>& boxes = {}) { open(Save{at, flags, boxes}); }

    std::vector<std::string> startLog;  // what the scene's start-up logged

    fixture::Game& raw() { return *game_; }
    // A tap at the centre of tap area i of the current place, or of the object
    // so named: whatever is shown there on top takes it.
    void tap(int i) { game_->tapWorld(place().tapAreas[static_cast<size_t>(i)].worldPosition()); }
    void tap(const std::string& tapArea) { game_->tapObject(tapArea); }
    void click(const std::string& name) { game_->click(name); }
    void wait(double s) { game_->wait(s); }
    void frames(int n) { game_->frames(n); }
    // Selects the item in box i, as a player's tap on the box does.
    void select(int box) { click("ItemBox" + std::to_string(box)); }
    void closeDialog() { click("ItemDialogClose"); }

    GamesceneController& gc() { return *GamesceneController::Find(); }
    ItemController& inv() { return *ItemController::Find(); }
    int current() { return gc().currentPlace; }
    int flag(int i) { return FlagController::Instance()->flagNo[static_cast<size_t>(i)]; }
    std::vector<int> flags(int from, int count) {
        auto& f = FlagController::Instance()->flagNo;
        return std::vector<int>(f.begin() + from, f.begin() + from + count);
    }
    int box(int i) { return inv().itemboxes[static_cast<size_t>(i)]->i_box.itemNo; }
    std::vector<int> boxes() {
        std::vector<int> out;
        for (const auto& b : inv().itemboxes) out.push_back(b ? b->i_box.itemNo : -1);
        return out;
    }
    Place& place() { return *gc().places[static_cast<size_t>(gc().currentPlace)].get<Place>(); }

    // The current place's tap areas and overlays, one or the list of those shown.
    bool tapShownSelf(int i) { return place().tapAreas[static_cast<size_t>(i)].shownSelf(); }
    bool tapShownInTree(int i) { return place().tapAreas[static_cast<size_t>(i)].shownInTree(); }
    bool overlayShownSelf(int k) { return place().bgDiffs[static_cast<size_t>(k)].shownSelf(); }
    bool overlayShownInTree(int k) { return place().bgDiffs[static_cast<size_t>(k)].shownInTree(); }
    std::vector<int> tapsShownSelf() { return shownOf(place().tapAreas, &eng::SceneObject::shownSelf); }
    std::vector<int> tapsShownInTree() { return shownOf(place().tapAreas, &eng::SceneObject::shownInTree); }
    std::vector<int> overlaysShownSelf() { return shownOf(place().bgDiffs, &eng::SceneObject::shownSelf); }
    std::vector<int> overlaysShownInTree() { return shownOf(place().bgDiffs, &eng::SceneObject::shownInTree); }

    // The sprite on overlay k: its resource path ("roomBG/place16/place16diff6")
    // or its name ("place16diff6"); "" for none.
    std::string overlaySpritePath(int k) {
        auto* d = place().bgDiffs[static_cast<size_t>(k)].get<eng::SpriteDisplay>();
        return d && d->sprite() ? d->sprite().path() : "";
    }
    std::string overlaySpriteName(int k) {
        std::string p = overlaySpritePath(k);
        return p.substr(p.rfind('/') + 1);
    }
    std::string backgroundPath() {
        auto* d = place().background.get<eng::SpriteDisplay>();
        return d && d->sprite() ? d->sprite().path() : "";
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
    static std::vector<int> shownOf(const std::vector<eng::SceneObject>& list,
                                    bool (eng::SceneObject::*shown)() const) {
        std::vector<int> out;
        for (size_t i = 0; i < list.size(); ++i)
            if ((list[i].*shown)()) out.push_back(static_cast<int>(i));
        return out;
    }
    std::unique_ptr<fixture::Game> game_;
};

// The same game as a test fixture: TEST_F(Room, ...) opens it where it needs it.
struct Room : ::testing::Test, Game {};

}  // namespace shipped
