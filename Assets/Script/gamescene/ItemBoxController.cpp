/*
 * Changes the look of one inventory box through its button, its frame image and its item picture.
 * The record i_box is separate: these methods do not touch it, so the caller has to update both.
 */
#include "gamescene/ItemBoxController.h"

ESCAPE_SCRIPT(ItemBoxController)

void ItemBoxController::bind(eng::Bindings& b) {
    b.field("boxNo", boxNo);
    b.field("itemImage", itemImage);
    b.watch("itemNo", i_box.itemNo);
    b.watch("isPossess", i_box.isPossess);
    b.watch("isSelected", i_box.isSelected);
}

void ItemBoxController::setInteractable(bool on) const {
    if (auto* button = owner().get<eng::UIButton>()) button->setInteractable(on);
}

void ItemBoxController::setFrame(const eng::Sprite& frame) const {
    if (auto* image = owner().get<eng::UIImage>()) image->setSprite(frame);
}

void ItemBoxController::showItem(const eng::Sprite& picture) const {
    eng::UIImage* image = itemImage.get();
    if (!image) return;
    image->setSprite(picture);
    // hideItem hides this object, so setting the sprite alone would leave the picture unseen.
    image->owner().setShown(true);
}

void ItemBoxController::hideItem() const {
    if (itemImage) itemImage.object().setShown(false);
}
