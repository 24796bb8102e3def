/*
 * Shows a picture and its text sprite in an overlay and switches the move buttons off while it is
 * up. ShowDoorOpenImg takes one index into both sprite lists and sets closeMode, which
 * CloseDoorOpenImg reads later to choose between going back to the room and wiping the save before
 * loading the title.
 */
#include "UI/MainUIManager.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "save/SaveData.h"

ESCAPE_SCRIPT(MainUIManager)

void MainUIManager::bind(eng::Bindings& b) {
    b.field("doorOpenImg", doorOpenImg);
    b.field("doorImgs", doorImgs);
    b.field("openTexts", openTexts);
    b.field("openText", openText);
    b.field("moveBtns", moveBtns);
    b.watch("closeMode", closeMode);
    b.onInt("ShowDoorOpenImg", [this](int v) { ShowDoorOpenImg(v); });
    b.on("CloseDoorOpenImg", [this] { CloseDoorOpenImg(); });
}

void MainUIManager::enableMoveBtns(bool on) const {
    for (const eng::Ref<eng::UIButton>& btn : moveBtns)
        if (eng::UIButton* b = btn.get()) b->setEnabled(on);
}

void MainUIManager::ShowDoorOpenImg(int _val) {
    // The same index reads both lists, so it must fit the shorter one: with 3 doorImgs and 2
    // openTexts, only 0 and 1 pass.
    const bool known = _val >= 0 && _val < static_cast<int>(doorImgs.size()) &&
                       _val < static_cast<int>(openTexts.size());
    if (!known) {
        eng::logWarning("MainUIManager: ShowDoorOpenImg(" + std::to_string(_val) +
                        ") has no picture in doorImgs and openTexts; ignored");
        return;
    }
    // Picture 0 makes the next close end the game, picture 1 makes it an ordinary close, and
    // higher numbers leave closeMode as it was.
    if (_val == 0) closeMode = 2;
    if (_val == 1) closeMode = 0;
    if (auto* image = doorOpenImg.get<eng::UIImage>()) image->setSprite(doorImgs[_val]);
    if (openText) openText->setSprite(openTexts[_val]);
    doorOpenImg.setShown(true);
    enableMoveBtns(false);
}

void MainUIManager::CloseDoorOpenImg() {
    enableMoveBtns(true);
    doorOpenImg.setShown(false);
    if (closeMode == 2) {
        SaveData::wipe();
        eng::loadScene("title");
    }
}

void MainUIManager::validate(std::vector<std::string>& problems) const {
    if (!doorOpenImg.get<eng::UIImage>()) problems.push_back("MainUIManager: doorOpenImg has no UI image");
    if (!openText) problems.push_back("MainUIManager: openText is not a UI image");
    for (size_t i = 0; i < moveBtns.size(); ++i)
        if (!moveBtns[i]) problems.push_back("MainUIManager: moveBtns[" + std::to_string(i) + "] is not a UI button");
}
