#include "gamescene/MoveBtnController.h"

#include "gamescene/GamesceneController.h"

ESCAPE_SCRIPT(MoveBtnController)

void MoveBtnController::bind(eng::Bindings& b) {
    b.field("leftBtn", leftBtn);
    b.field("centerBtn", centerBtn);
    b.field("rightBtn", rightBtn);
    b.watch("leftMovePlaceNo", leftMovePlaceNo);
    b.watch("centerMovePlaceNo", centerMovePlaceNo);
    b.watch("rightMovePlaceNo", rightMovePlaceNo);
}

MoveBtnController* MoveBtnController::Find() { return eng::find("MoveBtn").get<MoveBtnController>(); }

void MoveBtnController::initMoveBtns() {
    leftMovePlaceNo = centerMovePlaceNo = rightMovePlaceNo = -1;
    leftBtnObj = eng::find("MoveBtnLeft");
    centerBtnObj = eng::find("MoveBtnCenter");
    rightBtnObj = eng::find("MoveBtnRight");
    if (leftBtnObj) leftBtn.object().setShown(false);
    if (centerBtnObj) centerBtn.object().setShown(false);
    if (rightBtnObj) rightBtn.object().setShown(false);
}

void MoveBtnController::setTarget(eng::Ref<eng::UIButton>& btn, int& target, eng::SceneObject obj) {
    if (!obj) {
        btn.object().setShown(false);
        return;
    }
    btn.object().setShown(true);
    target = SearchPlaceNo(obj);
}

void MoveBtnController::SetLeftMovePlaceNo(eng::SceneObject _obj) { setTarget(leftBtn, leftMovePlaceNo, _obj); }
void MoveBtnController::SetCenterMovePlaceNo(eng::SceneObject _obj) { setTarget(centerBtn, centerMovePlaceNo, _obj); }
void MoveBtnController::SetRightMovePlaceNo(eng::SceneObject _obj) { setTarget(rightBtn, rightMovePlaceNo, _obj); }

int MoveBtnController::SearchPlaceNo(eng::SceneObject _obj) const {
    if (!_obj) return -1;
    for (int i = 0;; ++i) {
        GamesceneController* g = GamesceneController::Find();
        if (!g || i >= static_cast<int>(g->places.size())) return -1;
        if (g->places[i] == _obj) return i;
    }
}
