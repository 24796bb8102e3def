#pragma once

#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "gamescene/ItemBoxController.h"
#include "save/SaveData.h"

class ItemDialogController;

// The inventory: the row of item boxes, the selection, the combine item and
// the two combine tables. Lives on the object named "ItemBoxes".
class ItemController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(ItemController)

    static constexpr const char* KEY_ITEM = SaveData::kBox;

    std::vector<eng::Ref<ItemBoxController>> itemboxes;
    std::vector<int> itemData;
    std::vector<eng::Sprite> items;
    eng::Sprite itemboxDefFrame;
    eng::Sprite itemboxSelected;
    std::vector<int> combineData;
    std::vector<int> combineResultData;
    int selectedItemNo = -1;
    int combineItemNo = -1;
    bool isItemGet = false;
    eng::Ref<ItemDialogController> itemDialog;
    eng::Ref<eng::UIImage> dialogItemImg;
    eng::SceneObject smartPhoneCanvas;

    void initialSetup();
    bool itemGet(int _itemNo);
    bool itemUse(int _itemNo);
    int checkVacant() const;
    void checkItemboxStatus(int _boxNo);
    void itemCombine();
    void itemboxInit(int _boxNo);
    void dialogClose();

    // The item picture of an item number, or an empty sprite (with a warning)
    // for a number outside `items`.
    eng::Sprite itemSprite(int _itemNo) const;

    static ItemController* Find();  // on the object named "ItemBoxes"

    void bind(eng::Bindings& b) override;
    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;

private:
    bool combine();  // itemCombine's work: true when the pair made an item
    int boxCount() const { return static_cast<int>(itemboxes.size()); }
    ItemBoxController* box(int _boxNo) const;  // nullptr outside the list or for a lost box
    bool isItem(int _itemNo) const { return _itemNo >= 0 && _itemNo < static_cast<int>(items.size()); }
    bool dialogMode() const;
    void setDialogMode(bool on) const;
    void unselectAll();  // every box holding an item shows the plain frame
    void saveBox(int _boxNo, int _itemNo) const;
    void openDialog(int _itemNo);
};
