// A game of 42 places for the tests of single place scripts: the given places
// get their scripts (with extra scene fields, e.g. a lock's btnAns), the rest
// bare objects; with a sound controller that knows every SE of the game, so
// the played names can be checked.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/components.h"
#include "engine/engine.h"
#include "fixture.h"
#include "gamescene/FlagController.h"
#include "gamescene/GamesceneController.h"
#include "gamescene/ItemController.h"
#include "scene_builder.h"
#include "sound/SoundController.h"

namespace placegame {

using nlohmann::json;
using scenes::PlaceDef;

// Fields added to (or replacing those of) a place's script in the scene.
struct Fields {
    int place;
    json fields;
};

// `boxes` item boxes "ItemBox<i>" hold the items (pictures of the shipped game).
inline std::string scene(const std::vector<PlaceDef>& scripted, const std::vector<Fields>& extra = {},
                         int boxes = 0) {
    json s = json::parse(scenes::gameScene(scenes::places(42, scripted)));
    json boxIds = json::array(), items = json::array();
    for (int i = 0; i < boxes; ++i) boxIds.push_back("ItemBox" + std::to_string(i));
    for (int i = 0; i < 13; ++i) items.push_back("items/item" + std::to_string(i));
    for (json& o : s["objects"]) {
        for (const Fields& f : extra)
            if (o["id"] == scenes::placeId(f.place) && !o["components"].empty())
                for (auto& [k, v] : f.fields.items()) o["components"][0]["fields"][k] = v;
        if (o["id"] == "items" && boxes > 0)
            o["components"][0]["fields"] = {{"itemboxes", boxIds}, {"items", items},
                                            {"combineData", std::vector<int>(13, -1)},
                                            {"combineResultData", std::vector<int>(13, -1)}};
    }
    for (int i = 0; i < boxes; ++i) {
        std::string id = boxIds[static_cast<size_t>(i)];
        s["objects"].push_back(scenes::object(id, id,
                                              {{{"type", "UIButton"}},
                                               {{"type", "UIImage"}},
                                               {{"type", "ItemBoxController"}, {"fields", {{"boxNo", i}, {"itemImage", id + "Img"}}}}}));
        s["objects"].push_back(scenes::object(id + "Img", id + "Img", {{{"type", "UIImage"}}}, id));
    }
    json se = json::array();
    for (const char* n : {"button1", "cannon2", "correct2", "decision5", "donotopen1", "doorknob1", "go-piece1",
                          "key-in1", "shoulder-touch1", "soundlogo36", "switch1"})
        se.push_back(std::string("se/") + n);
    s["objects"].push_back(scenes::object("sound", "SoundController", {{{"type", "SoundController"}, {"fields", {{"SE", se}}}}}));
    return s.dump(1);
}

struct PlaceGame : ::testing::Test {
    std::unique_ptr<fixture::Game> game;
    int boxes = 0;  // item boxes of the next open()
    std::vector<int> boxItems;  // saved contents of the first boxes

    void SetUp() override {
        fixture::log();
        SoundController::takePlayed();
    }
    // A fresh game scene standing in place `at`, with the given flags set.
    void open(const std::vector<PlaceDef>& scripted, int at, const std::vector<std::pair<int, int>>& flags = {},
              const std::vector<Fields>& extra = {}) {
        game.reset();
        std::string file = fixture::saveFile(at, flags, boxItems);
        game = std::make_unique<fixture::Game>(fixture::Scenes{{"gameScene", scene(scripted, extra, boxes)}},
                                               eng::Size{540, 960}, file);
        game->load("gameScene");
        fixture::log();
        SoundController::takePlayed();
    }
    static bool shown(const std::string& id) { return eng::find(id).shownInTree(); }
    static std::string tapId(int place, int i) { return "place" + std::to_string(place) + "tap" + std::to_string(i); }
    static std::string ovId(int place, int i) { return "place" + std::to_string(place) + "ov" + std::to_string(i); }
    void tapArea(int place, int i) { game->tapObject(tapId(place, i)); }
    // Which of the place's first n tap areas (or overlays) are shown.
    static std::vector<bool> taps(int place, int n) {
        std::vector<bool> v;
        for (int i = 0; i < n; ++i) v.push_back(shown(tapId(place, i)));
        return v;
    }
    static std::vector<bool> overlays(int place, int n) {
        std::vector<bool> v;
        for (int i = 0; i < n; ++i) v.push_back(shown(ovId(place, i)));
        return v;
    }
    // The resource path on an overlay, "" when it has none.
    static std::string spriteOn(int place, int i) {
        auto* d = eng::find(ovId(place, i)).get<eng::SpriteDisplay>();
        return d && d->sprite() ? d->sprite().path() : "";
    }
    static GamesceneController& gc() { return *GamesceneController::Find(); }
    static int flag(int i) { return FlagController::Instance()->flagNo[static_cast<size_t>(i)]; }
    static std::vector<std::string> se() { return SoundController::takePlayed(); }
    // Item number per box.
    static std::vector<int> boxContents() {
        std::vector<int> v;
        for (const auto& b : ItemController::Find()->itemboxes) v.push_back(b ? b->i_box.itemNo : -1);
        return v;
    }
};

}  // namespace placegame
