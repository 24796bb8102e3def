/*
 * Shows or hides the three move buttons and keeps the place number behind each. initMoveBtns
 * starts from hidden buttons and targets of -1; after that each Set method hands its own button
 * and number to setTarget, which decides between showing and hiding. The numbers are only stored
 * here, not acted on.
 */
#include "gamescene/MoveBtnController.h"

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

void MoveBtnController::setTarget(eng::Ref<eng::UIButton>& btn, int& target, MoveTarget placeNo) {
    // Tests whether a number is there, not its value: 0 and -1 both show the button. With none,
    // target keeps its old number behind the hidden button.
    if (!placeNo) {
        btn.object().setShown(false);
        return;
    }
    btn.object().setShown(true);
    target = *placeNo;
}

void MoveBtnController::SetLeftMovePlaceNo(MoveTarget _placeNo) { setTarget(leftBtn, leftMovePlaceNo, _placeNo); }
void MoveBtnController::SetCenterMovePlaceNo(MoveTarget _placeNo) {
    setTarget(centerBtn, centerMovePlaceNo, _placeNo);
}
void MoveBtnController::SetRightMovePlaceNo(MoveTarget _placeNo) { setTarget(rightBtn, rightMovePlaceNo, _placeNo); }
