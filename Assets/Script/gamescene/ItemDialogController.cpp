/*
 * Shows one item's picture in a dialog and keeps the room from reacting meanwhile. Opening sets
 * dialog mode on the GamesceneController and switches off the move buttons, which are borrowed
 * from MainUIManager's list. Closing switches them on again and leaves the rest to the inventory,
 * whose dialogClose ends dialog mode and clears the selection.
 */
#include "gamescene/ItemDialogController.h"

#include "engine/log.h"
#include "gamescene/GamesceneController.h"
#include "gamescene/ItemController.h"
#include "UI/MainUIManager.h"

ESCAPE_SCRIPT(ItemDialogController)

void ItemDialogController::bind(eng::Bindings& b) {
    b.field("itemImage", itemImage);
    b.field("closeButton", closeButton);
    b.field("dialogItemImg", dialogItemImg);
    b.field("mainUIManager", mainUIManager);
    b.onInt("openItemDialog", [this](int n) { openItemDialog(n); });
    b.on("closeItemDialog", [this] { closeItemDialog(); });
}

void ItemDialogController::enableMoveBtns(bool on) const {
    MainUIManager* ui = mainUIManager.get();
    if (!ui) return;
    for (const eng::Ref<eng::UIButton>& btn : ui->moveBtns)
        if (eng::UIButton* b = btn.get()) b->setEnabled(on);
}

void ItemDialogController::openItemDialog(int _itemNo) {
    owner().setShown(true);
    if (GamesceneController* g = GamesceneController::Find()) g->isDialogMode = true;
    ItemController* inv = ItemController::Find();
    if (inv && dialogItemImg) dialogItemImg->setSprite(inv->itemSprite(_itemNo));
    enableMoveBtns(false);
}

void ItemDialogController::closeItemDialog() {
    owner().setShown(false);
    enableMoveBtns(true);
    // This call is what ends dialog mode, so it has to stay even if the selection no longer needs
    // clearing.
    if (ItemController* inv = ItemController::Find()) inv->dialogClose();
}

void ItemDialogController::validate(std::vector<std::string>& problems) const {
    if (!dialogItemImg) problems.push_back("ItemDialogController: dialogItemImg is not a UI image");
    if (!mainUIManager) problems.push_back("ItemDialogController: mainUIManager is not a MainUIManager");
}
