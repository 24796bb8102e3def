// The shipped game scene resumed from a save file made of flags, a current
// place and item boxes; helpers read the current place's tap areas and
// overlays and tap them through the real pointer path.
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

namespace room {

using fixture::Flags;

inline std::string flagText(const Flags& set) { return SaveData::flagText(fixture::flagArray(set)); }

inline std::string shippedScene(const std::string& name = "gameScene") {
    std::ifstream in(std::string(ASSETS_DIR) + "/Scenes/" + name + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Room : ::testing::Test {
    std::unique_ptr<fixture::Game> game;

    // The shipped game, resumed at `at` with these flags and box contents.
    void open(int at, const Flags& flags = {}, const std::vector<int>& boxes = {}) {
        std::string file = fixture::saveFile(at, flags, boxes);
        game.reset();
        game = std::make_unique<fixture::Game>(fixture::Scenes{{"gameScene", shippedScene()}}, eng::Size{540, 960}, file);
        game->load("gameScene");
        game->frame();
        SoundController::takePlayed();
        fixture::log();
    }

    int current() { return GamesceneController::Find()->currentPlace; }
    Place& place() { return *eng::find("place" + std::to_string(current())).get<Place>(); }
    int flag(int i) { return FlagController::Instance()->flagNo[static_cast<size_t>(i)]; }
    ItemController& inv() { return *ItemController::Find(); }
    int box(int i) { return inv().itemboxes[static_cast<size_t>(i)]->i_box.itemNo; }

    // What the script set (own flags), and what the player can see or hit.
    bool tapShown(int i) { return place().tapAreas[static_cast<size_t>(i)].shownSelf(); }
    bool tapLive(int i) { return place().tapAreas[static_cast<size_t>(i)].shownInTree(); }
    bool overlayShown(int k) { return place().bgDiffs[static_cast<size_t>(k)].shownSelf(); }
    bool overlayVisible(int k) { return place().bgDiffs[static_cast<size_t>(k)].shownInTree(); }
    std::vector<int> tapsShown() {
        std::vector<int> v;
        for (size_t i = 0; i < place().tapAreas.size(); ++i)
            if (tapShown(static_cast<int>(i))) v.push_back(static_cast<int>(i));
        return v;
    }
    std::vector<int> overlaysShown() {
        std::vector<int> v;
        for (size_t k = 0; k < place().bgDiffs.size(); ++k)
            if (overlayShown(static_cast<int>(k))) v.push_back(static_cast<int>(k));
        return v;
    }
    // The resource path on overlay k, "" when it has none.
    std::string sprite(int k) {
        auto* d = place().bgDiffs[static_cast<size_t>(k)].get<eng::SpriteDisplay>();
        return d && d->sprite() ? d->sprite().path() : "";
    }
    // A tap at the centre of tap area i, through the pointer: whatever is
    // shown there on top takes it.
    void tap(int i) { game->tapWorld(place().tapAreas[static_cast<size_t>(i)].worldPosition()); }
    void selectBox(int i) { game->click("ItemBox" + std::to_string(i)); }
};

}  // namespace room
