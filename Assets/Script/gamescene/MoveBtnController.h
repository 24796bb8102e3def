#pragma once

#include "engine/components.h"
#include "engine/object.h"
#include "engine/script.h"

// The left, center and right move buttons and the places they lead to.
// Lives on the object named "MoveBtn".
class MoveBtnController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(MoveBtnController)

    eng::Ref<eng::UIButton> leftBtn, centerBtn, rightBtn;
    eng::SceneObject leftBtnObj, centerBtnObj, rightBtnObj;
    int leftMovePlaceNo = -1, centerMovePlaceNo = -1, rightMovePlaceNo = -1;

    void initMoveBtns();
    void SetLeftMovePlaceNo(eng::SceneObject _obj);
    void SetCenterMovePlaceNo(eng::SceneObject _obj);
    void SetRightMovePlaceNo(eng::SceneObject _obj);

    static MoveBtnController* Find();  // on the object named "MoveBtn"

    void bind(eng::Bindings& b) override;

private:
    int SearchPlaceNo(eng::SceneObject _obj) const;
    void setTarget(eng::Ref<eng::UIButton>& btn, int& target, eng::SceneObject obj);
};
