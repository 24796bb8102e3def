#include "gamescene/GamesceneController.h"

#include <cmath>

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
    SaveData::tidy();
    DisplayController::AdjustCamera();
    itemController = eng::find("ItemBoxes");
    moveBtnController = eng::find("MoveBtn");
    for (const eng::SceneObject& p : places) eng::send(p, "InitialSetup");
    if (auto* items = itemController.get<ItemController>()) items->initialSetup();
    if (auto* buttons = moveBtnController.get<MoveBtnController>()) buttons->initMoveBtns();
    if (FlagController* flags = FlagController::Instance()) flags->loadFlag();
    currentPlace = eng::prefs().getInt(KEY_CURRENT_PLACE, 0);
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
    eng::prefs().setInt(KEY_CURRENT_PLACE, _nextPlace);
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
        // A swipe is no tap, even from one tap area to the same one.
        const bool swiped = !in.pressOnUI && takeSwipe(in);
        eng::SceneObject hit = in.pressOnUI || swiped ? eng::SceneObject() : hitObjectAtPointer();
        if (hit && hit == selectedGameobj && validPlace(currentPlace))
            eng::send(places[currentPlace], "doGimmick", hit);
        selectedGameobj = eng::SceneObject();
    }
}

// A horizontal swipe that starts over the room view (not on a control: the
// UI keeps its own presses) takes the side move button on the side it brings
// in, as phone games do: swiping left reveals what is to the right, so it
// clicks MoveBtnRight, through the UI path (nothing when that button is hidden).
bool GamesceneController::takeSwipe(const eng::Input& in) const {
    const eng::Size screen = eng::screenSize();
    const eng::Vec3 from = eng::mainCamera().screenToWorld({in.pressPosition.x, in.pressPosition.y, 0}, screen);
    const eng::Vec3 to = eng::mainCamera().screenToWorld({in.position.x, in.position.y, 0}, screen);
    const float dx = to.x - from.x, dy = to.y - from.y;
    if (std::fabs(dx) < kSwipeMin || std::fabs(dx) < 2 * std::fabs(dy)) return false;
    if (from.x < -kViewHalfW || from.x > kViewHalfW || from.y < kViewBottom || from.y > kViewTop) return false;
    if (auto* b = eng::find(dx < 0 ? "MoveBtnRight" : "MoveBtnLeft").get<eng::UIButton>()) b->click();
    return true;
}

// Each entry of the list is checked by the place scripts' own validation; an
// empty list leaves none of them to do it.
void GamesceneController::validate(std::vector<std::string>& problems) const {
    if (places.empty())
        problems.push_back("GamesceneController: places is missing or empty, so the game has no place to start in: "
                           "list the place objects, place0 first (the content tool writes them)");
}
