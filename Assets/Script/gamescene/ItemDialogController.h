#pragma once

#include "engine/components.h"
#include "engine/script.h"

class MainUIManager;

// The item close-up: a panel showing one item's picture large. While it is
// open the game is in dialog mode and the move buttons ignore taps.
class ItemDialogController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(ItemDialogController)

    eng::Ref<eng::UIImage> itemImage;
    eng::Ref<eng::UIButton> closeButton;
    eng::Ref<eng::UIImage> dialogItemImg;
    eng::Ref<MainUIManager> mainUIManager;

    void openItemDialog(int _itemNo);
    void closeItemDialog();

    void bind(eng::Bindings& b) override;
    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;

private:
    void enableMoveBtns(bool on) const;
};
