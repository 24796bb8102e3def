#pragma once

#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/script.h"
#include "save/SaveData.h"

// The hub of the game scene: the places, the current place, tap routing and
// every move between places. Lives on the object named "GamesceneController".
class GamesceneController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(GamesceneController)

    static constexpr const char* KEY_CURRENT_PLACE = SaveData::kCurrentPlace;  // the place to resume in

    std::vector<eng::SceneObject> places;  // places[i] is place i (Place's validation checks it)
    int currentPlace = 0;
    eng::SceneObject itemController;
    eng::SceneObject moveBtnController;
    eng::SceneObject selectedGameobj;
    bool isDialogMode = false;

    void MovePlace(int _nextPlace);
    void LeftBtnTapped();
    void CenterBtnTapped();
    void RightBtnTapped();

    // The controller on the object named "GamesceneController", or nullptr.
    static GamesceneController* Find();
    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;

    void bind(eng::Bindings& b) override;
    void onCreate() override;
    void onUpdate() override;

private:
    bool validPlace(int n) const { return n >= 0 && n < static_cast<int>(places.size()); }
    eng::SceneObject hitObjectAtPointer() const;
    // Swipes: at least kSwipeMin world units across (81 px in the 540x960
    // layout), twice as far across as up or down, from a press over the room
    // view (world x -320..320, y -280..480). Whether the release ends one.
    static constexpr float kSwipeMin = 96, kViewHalfW = 320, kViewBottom = -280, kViewTop = 480;
    bool takeSwipe(const eng::Input& in) const;
};
