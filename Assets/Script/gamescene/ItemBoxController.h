#pragma once

#include "engine/components.h"
#include "engine/script.h"

class ItemController;

// The record of one item box; runtime state only.
class ItemBox {
public:
    struct iBox {
        int itemNo = -1;
        bool isPossess = false;
        bool isSelected = false;
    };
};

// One item box on screen: its button taps the box, its image shows the frame,
// itemImage shows the item picture.
class ItemBoxController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(ItemBoxController)

    int boxNo = 0;
    ItemBox::iBox i_box;
    ItemController* itembox_root = nullptr;
    eng::Ref<eng::UIImage> itemImage;

    // The box's look: its button, its frame (the UI image on the box's own
    // object) and the item picture.
    void setInteractable(bool on) const;
    void setFrame(const eng::Sprite& frame) const;
    void showItem(const eng::Sprite& picture) const;
    void hideItem() const;  // the picture's sprite stays in place

    void bind(eng::Bindings& b) override;
};
