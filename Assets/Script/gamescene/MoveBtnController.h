#pragma once

#include <optional>

#include "engine/components.h"
#include "engine/object.h"
#include "engine/script.h"

// The left, center and right move buttons and the places they lead to.
// Lives on the object named "MoveBtn".
class MoveBtnController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(MoveBtnController)

    // A move as the place hands it over, resolved when the place was set up:
    // none (the button hides), or the number of the place the button leads to
    // (-1: the target is no place of the list; the button shows, and
    // MovePlace ignores a tap on it with a warning).
    using MoveTarget = std::optional<int>;

    eng::Ref<eng::UIButton> leftBtn, centerBtn, rightBtn;
    eng::SceneObject leftBtnObj, centerBtnObj, rightBtnObj;
    int leftMovePlaceNo = -1, centerMovePlaceNo = -1, rightMovePlaceNo = -1;

    void initMoveBtns();
    void SetLeftMovePlaceNo(MoveTarget _placeNo);
    void SetCenterMovePlaceNo(MoveTarget _placeNo);
    void SetRightMovePlaceNo(MoveTarget _placeNo);

    static MoveBtnController* Find();  // on the object named "MoveBtn"

    void bind(eng::Bindings& b) override;

private:
    void setTarget(eng::Ref<eng::UIButton>& btn, int& target, MoveTarget placeNo);
};
