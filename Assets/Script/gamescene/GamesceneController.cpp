#include "gamescene/GamesceneController.h"

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "gamescene/FlagController.h"
#include "gamescene/ItemController.h"
#include "gamescene/MoveBtnController.h"
#include "myscript/DisplayController.h"

ESCAPE_SCRIPT(GamesceneController)

void GamesceneController::bind(eng::Bindings& b) {
    b.field("places", places);
    b.watch("currentPlace", currentPlace);
    b.watch("isDialogMode", isDialogMode);
    b.on("LeftBtnTapped", [this] { LeftBtnTapped(); });
    b.on("CenterBtnTapped", [this] { CenterBtnTapped(); });
    b.on("RightBtnTapped", [this] { RightBtnTapped(); });
    b.onInt("MovePlace", [this](int n) { MovePlace(n); });
}

GamesceneController* GamesceneController::Find() {
    return eng::find("GamesceneController").get<GamesceneController>();
}

void GamesceneController::onCreate() {
    SaveData::dropUnknownKeys();
    DisplayController::AdjustCamera();
    itemController = eng::find("ItemBoxes");
    moveBtnController = eng::find("MoveBtn");
    for (const eng::SceneObject& p : places) eng::send(p, "InitialSetup");
    if (auto* items = itemController.get<ItemController>()) items->initialSetup();
    if (auto* buttons = moveBtnController.get<MoveBtnController>()) buttons->initMoveBtns();
    if (FlagController* flags = FlagController::Instance()) flags->loadFlag();
    currentPlace = eng::prefs().getInt(KEY_FLAG, 0);
    if (!validPlace(currentPlace)) {
        eng::logWarning("GamesceneController: saved currentPlace " + std::to_string(currentPlace) +
                        " is not a place; starting at place 0");
        currentPlace = 0;
    }
    MovePlace(currentPlace);
}

void GamesceneController::MovePlace(int _nextPlace) {
    // A move target outside the list (a button whose target is not a place)
    // would index past the places; such a move is ignored.
    if (!validPlace(_nextPlace)) {
        eng::logWarning("GamesceneController: MovePlace(" + std::to_string(_nextPlace) + ") is not a place; ignored");
        return;
    }
    if (auto* buttons = moveBtnController.get<MoveBtnController>()) buttons->initMoveBtns();
    if (validPlace(currentPlace)) eng::send(places[currentPlace], "EndPlace");
    eng::send(places[_nextPlace], "StartPlace");
    currentPlace = _nextPlace;
    eng::prefs().setInt(KEY_FLAG, _nextPlace);
    eng::prefs().save();
}

void GamesceneController::LeftBtnTapped() {
    if (auto* m = moveBtnController.get<MoveBtnController>()) MovePlace(m->leftMovePlaceNo);
}

void GamesceneController::CenterBtnTapped() {
    if (auto* m = moveBtnController.get<MoveBtnController>()) MovePlace(m->centerMovePlaceNo);
}

void GamesceneController::RightBtnTapped() {
    if (auto* m = moveBtnController.get<MoveBtnController>()) MovePlace(m->rightMovePlaceNo);
}

eng::SceneObject GamesceneController::hitObjectAtPointer() const {
    const eng::Input& in = eng::pointer();
    eng::Vec3 w = eng::mainCamera().screenToWorld({in.position.x, in.position.y, 0}, eng::screenSize());
    eng::BoxCollider* c = eng::overlapPoint({w.x, w.y});
    return c ? c->owner() : eng::SceneObject();
}

void GamesceneController::onUpdate() {
    DisplayController::FollowScreen();
    if (isDialogMode) return;
    const eng::Input& in = eng::pointer();
    // A press that a UI control took (the item dialog's close button over a
    // tap area, say) is no tap on the room: the click may already have closed
    // the dialog this frame, so dialog mode alone cannot tell.
    if (in.downThisFrame) selectedGameobj = in.pressOnUI ? eng::SceneObject() : hitObjectAtPointer();
    if (in.upThisFrame) {
        eng::SceneObject hit = in.pressOnUI ? eng::SceneObject() : hitObjectAtPointer();
        if (hit && hit == selectedGameobj && validPlace(currentPlace))
            eng::send(places[currentPlace], "doGimmick", hit);
        selectedGameobj = eng::SceneObject();
    }
}

// Each entry of the list is checked by the place scripts' own validation; an
// empty list leaves none of them to do it.
void GamesceneController::validate(std::vector<std::string>& problems) const {
    if (places.empty())
        problems.push_back("GamesceneController: places is missing or empty, so the game has no place to start in: "
                           "list the place objects, place0 first (the content tool writes them)");
}
