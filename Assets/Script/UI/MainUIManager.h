#pragma once

#include <vector>

#include "engine/components.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/script.h"

// The door-open overlay, which blocks the move buttons while shown and, in
// close mode 2, ends the game when closed. Also holds the move buttons that
// the item dialog blocks.
class MainUIManager : public eng::Script {
    ESCAPE_SCRIPT_CLASS(MainUIManager)

    eng::SceneObject doorOpenImg;
    std::vector<eng::Sprite> doorImgs;
    std::vector<eng::Sprite> openTexts;
    eng::Ref<eng::UIImage> openText;
    std::vector<eng::Ref<eng::UIButton>> moveBtns;
    int closeMode = 0;

    void ShowDoorOpenImg(int _val);
    void CloseDoorOpenImg();

    void bind(eng::Bindings& b) override;
    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;

private:
    void enableMoveBtns(bool on) const;
};
