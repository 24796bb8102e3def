// The inventory: boxes filled from the save file, item get and use, the
// selection, the combine item and combining by the scene's two tables.
#include "gamescene/ItemController.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "gamescene/GamesceneController.h"
#include "gamescene/ItemDialogController.h"
#include "sound/SEName.h"
#include "sound/SoundController.h"
#include "sound/SoundCue.h"

ESCAPE_SCRIPT(ItemController)

namespace {
using SaveData::boxKey;
std::string num(int n) { return std::to_string(n); }
}  // namespace

void ItemController::bind(eng::Bindings& b) {
    b.field("itemboxes", itemboxes);
    b.field("items", items);
    b.field("itemboxDefFrame", itemboxDefFrame);
    b.field("itemboxSelected", itemboxSelected);
    b.field("combineData", combineData);
    b.field("combineResultData", combineResultData);
    b.field("itemDialog", itemDialog);
    b.field("dialogItemImg", dialogItemImg);
    b.field("smartPhoneCanvas", smartPhoneCanvas);
    b.watch("selectedItemNo", selectedItemNo);
    b.watch("combineItemNo", combineItemNo);
    b.watch("isItemGet", isItemGet);
    b.watch("itemData", itemData);
    b.onInt("checkItemboxStatus", [this](int n) { checkItemboxStatus(n); });
    b.on("itemCombine", [this] { itemCombine(); });
}

ItemController* ItemController::Find() { return eng::find("ItemBoxes").get<ItemController>(); }

ItemBoxController* ItemController::box(int _boxNo) const {
    if (_boxNo < 0 || _boxNo >= boxCount()) return nullptr;
    return itemboxes[_boxNo].get();
}

eng::Sprite ItemController::itemSprite(int _itemNo) const {
    if (isItem(_itemNo)) return items[_itemNo];
    eng::logWarning("ItemController: item " + num(_itemNo) + " has no picture in items");
    return eng::Sprite();
}

bool ItemController::dialogMode() const {
    GamesceneController* g = GamesceneController::Find();
    return g && g->isDialogMode;
}

void ItemController::setDialogMode(bool on) const {
    if (GamesceneController* g = GamesceneController::Find()) g->isDialogMode = on;
}

// Clears the frame and the isSelected mark of held boxes only; selectedItemNo and combineItemNo
// are separate, and callers reset them themselves.
void ItemController::unselectAll() {
    for (int i = 0; i < boxCount(); ++i) {
        ItemBoxController* b = box(i);
        if (!b || !b->i_box.isPossess) continue;
        b->setFrame(itemboxDefFrame);
        b->i_box.isSelected = false;
    }
}

// Each change is written out at once; -1 marks the box as empty, the same value initialSetup gets
// for a missing key.
void ItemController::saveBox(int _boxNo, int _itemNo) const {
    eng::prefs().setInt(boxKey(_boxNo), _itemNo);
    eng::prefs().save();
}

void ItemController::openDialog(int _itemNo) {
    if (ItemDialogController* d = itemDialog.get())
        d->openItemDialog(_itemNo);
    else
        eng::logWarning("ItemController: no itemDialog to show item " + num(_itemNo));
}

// Rebuilds the boxes from the save: each starts untappable, unpossessed and without a picture, and
// only a number that passes the checks below fills it. itemData records the loaded numbers;
// itemGet and itemUse later change i_box and the saved key, not itemData.
void ItemController::initialSetup() {
    itemData.assign(itemboxes.size(), -1);
    for (int i = 0; i < boxCount(); ++i) {
        itemData[i] = eng::prefs().getInt(boxKey(i), -1);
        ItemBoxController* b = box(i);
        if (!b) continue;
        b->setInteractable(false);
        b->hideItem();
        b->i_box = ItemBox::iBox{itemData[i], false, false};
        b->itembox_root = this;
        if (itemData[i] == -1) continue;
        // A saved number the scene has no picture for (a save from another
        // build of the tables) would index past `items`; an item already in an
        // earlier box (an edited save) would be had twice. Either way the box
        // starts empty, and is saved so.
        std::string why;
        // With boxes saved as 3, 3 and 5, box 1 matches box 0 and becomes -1; box 2 is then
        // compared with 3 and -1 and keeps its 5.
        if (!isItem(itemData[i]))
            why = ", which is not in items";
        else
            for (int j = 0; j < i && why.empty(); ++j)
                if (itemData[j] == itemData[i]) why = ", which " + boxKey(j) + " holds already";
        if (!why.empty()) {
            eng::logWarning("ItemController: " + boxKey(i) + " holds item " + num(itemData[i]) + why +
                            "; the box starts empty");
            itemData[i] = -1;
            b->i_box.itemNo = -1;
            saveBox(i, -1);
            continue;
        }
        b->setInteractable(true);
        b->showItem(items[itemData[i]]);
        b->i_box.isPossess = true;
    }
}

// Gives the lowest free box, or -1 when there is none. A lost box is skipped, so it does not count
// as room.
int ItemController::checkVacant() const {
    for (int i = 0; i < boxCount(); ++i)
        if (ItemBoxController* b = box(i); b && !b->i_box.isPossess) return i;
    return -1;
}

// Puts an item in the first free box, saves it and opens the dialog on it. The result is true when
// the item is held afterwards, whether newly stored or already there, and false for an unknown
// number or a full row.
bool ItemController::itemGet(int _itemNo) {
    eng::logLine("item get");
    if (!isItem(_itemNo)) {
        eng::logWarning("ItemController: itemGet(" + num(_itemNo) + "): not in items; nothing taken");
        return false;
    }
    // An item is had once: a second copy could be used up and still be there.
    for (int i = 0; i < boxCount(); ++i)
        if (ItemBoxController* b = box(i); b && b->i_box.isPossess && b->i_box.itemNo == _itemNo) {
            eng::logWarning("ItemController: itemGet(" + num(_itemNo) + "): already in " + boxKey(i) +
                            "; nothing taken");
            return true;
        }
    int vacant = checkVacant();
    if (ItemBoxController* b = box(vacant)) {
        b->setInteractable(true);
        b->showItem(items[_itemNo]);
        b->i_box = ItemBox::iBox{_itemNo, true, false};
        saveBox(vacant, _itemNo);
        openDialog(_itemNo);
        if (SoundController* s = SoundController::Instance()) s->PlaySE(SE_NAME("decision5"));
    }
    // While this is set, box taps in the dialog mark nothing and combine refuses; dialogClose
    // clears it.
    isItemGet = true;
    unselectAll();
    selectedItemNo = -1;
    combineItemNo = -1;
    // Item 0 counts as selected at once, though no box shows it.
    if (_itemNo == 0) selectedItemNo = 0;
    return vacant != -1;
}

// Empties the box that holds the item, but only if that box is selected; an item that is held and
// not selected stays.
bool ItemController::itemUse(int _itemNo) {
    eng::logLine("item use");
    for (int i = 0; i < boxCount(); ++i) {
        ItemBoxController* b = box(i);
        if (!b || b->i_box.itemNo != _itemNo || !b->i_box.isSelected) continue;
        b->setInteractable(false);
        b->hideItem();
        b->setFrame(itemboxDefFrame);
        itemboxInit(i);
        // In the dialog a combine still needs the second item's number.
        if (!dialogMode()) {
            selectedItemNo = -1;
            combineItemNo = -1;
        }
        saveBox(i, -1);
        return false;
    }
    return false;
}

void ItemController::itemboxInit(int _boxNo) {
    if (ItemBoxController* b = box(_boxNo)) b->i_box = ItemBox::iBox{};
}

// Handles a tap on a box by mode. In the room, the first tap selects the item and a second tap on
// it opens the dialog. In the dialog, a tap on another item marks it as the one to combine with
// the opened item.
void ItemController::checkItemboxStatus(int _boxNo) {
    ItemBoxController* b = box(_boxNo);
    if (!b) {
        eng::logWarning("ItemController: checkItemboxStatus(" + num(_boxNo) + "): no such box");
        return;
    }
    // An empty box's button is not interactable; only a stray message gets here.
    if (!b->i_box.isPossess) {
        eng::logWarning("ItemController: checkItemboxStatus(" + num(_boxNo) + "): the box is empty");
        return;
    }
    const int x = b->i_box.itemNo;

    // Taps on the opened item itself, or while a newly taken item is displayed, skip this block
    // and end at the dialog check below.
    if (dialogMode() && !isItemGet && selectedItemNo != x) {
        b->setFrame(itemboxSelected);
        b->i_box.isSelected = true;
        if (combineItemNo == -1) {
            combineItemNo = x;
        } else {
            // Example with item 2 open: tapping 5 sets combineItemNo to 5; tapping 7 unmarks the
            // box of 5 and stores 7; tapping 7 again makes this loop unmark the box just marked
            // above, and combineItemNo returns to -1.
            for (int i = 0; i < boxCount(); ++i) {
                ItemBoxController* other = box(i);
                if (!other || !other->i_box.isSelected || other->i_box.itemNo != combineItemNo) continue;
                other->setFrame(itemboxDefFrame);
                other->i_box.isSelected = false;
            }
            combineItemNo = x == combineItemNo ? -1 : x;
        }
    }

    if (dialogMode()) return;
    if (selectedItemNo == x) {
        openDialog(selectedItemNo);
        // Only the frame goes back to plain. isSelected stays true, because itemUse needs it when
        // a combine uses up the opened item.
        b->setFrame(itemboxDefFrame);
        return;
    }
    unselectAll();
    b->setFrame(itemboxSelected);
    b->i_box.isSelected = true;
    selectedItemNo = x;
}

// The COMBINE control: a pair that makes nothing says so ("Nothing
// happens." in the dialog), as a picture only.
void ItemController::itemCombine() {
    if (!combine()) SoundCue::Show("nothing");
}

// Looks the pair up from the opened item's side only. With combineData[2] = 5 and
// combineResultData[2] = 8, opening 2 and marking 5 makes 8; opening 5 and marking 2 makes
// something only if combineData[5] is 2.
bool ItemController::combine() {
    if (isItemGet) return false;
    const int s = selectedItemNo;
    const int c = combineItemNo;
    // An entry of -1 in combineData means no partner, so an unset c would match it and has to be
    // refused first.
    if (s == c || c == -1) return false;
    if (s < 0 || s >= static_cast<int>(combineData.size())) {
        eng::logWarning("ItemController: itemCombine: item " + num(s) + " has no entry in combineData");
        return false;
    }
    if (combineData[s] != c) return false;
    if (s >= static_cast<int>(combineResultData.size())) {
        eng::logWarning("ItemController: itemCombine: item " + num(s) + " has no entry in combineResultData");
        return false;
    }
    const int r = combineResultData[s];
    // Checked before anything is used up, so a bad table costs no items.
    if (!isItem(r)) {
        eng::logWarning("ItemController: itemCombine: result " + num(r) + " of item " + num(s) +
                        " is not in items; nothing combined");
        return false;
    }
    // Both boxes are emptied before itemGet looks for room, so a full row can still combine. This
    // itemUse leaves combineItemNo in place only in dialog mode, which is when checkItemboxStatus
    // sets it.
    itemUse(s);
    itemUse(combineItemNo);
    itemGet(r);
    // itemGet leaves 0 selected after giving item 0, and returns early without a reset if the
    // result is already held, so both numbers are cleared here.
    selectedItemNo = -1;
    combineItemNo = -1;
    return true;
}

// The item dialog calls this when it closes. It drops the selection, the combine mark and the
// item-get state together, so the next tap in the room starts with nothing selected.
void ItemController::dialogClose() {
    selectedItemNo = -1;
    combineItemNo = -1;
    isItemGet = false;
    setDialogMode(false);
    unselectAll();
}

void ItemController::validate(std::vector<std::string>& problems) const {
    const std::string me = "ItemController: ";
    if (itemboxes.empty())
        problems.push_back(me + "itemboxes is missing or empty, so nothing can be picked up: list the ItemBox objects");
    if (items.empty())
        problems.push_back(me + "items is missing or empty, so no item has a picture: list one per item number");
    for (int i = 0; i < boxCount(); ++i) {
        const std::string at = "itemboxes[" + num(i) + "]";
        const ItemBoxController* b = box(i);
        if (!b) {
            problems.push_back(me + at + " is not an item box");
            continue;
        }
        // One box twice would show one item in two places and save it under two keys.
        int first = 0;
        while (box(first) != b) ++first;
        // The search ends at i at the latest, since box(i) is b, and b is not null here; stopping
        // earlier means a repeat.
        if (first != i) {
            problems.push_back(me + at + " is '" + b->owner().name() + "' again (as itemboxes[" + num(first) +
                               "]): list each box once");
            continue;
        }
        if (!b->owner().get<eng::UIButton>()) problems.push_back(me + at + " has no UI button");
        if (!b->owner().get<eng::UIImage>()) problems.push_back(me + at + " has no frame image");
        if (!b->itemImage) problems.push_back(me + at + " has no itemImage");
    }
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i]) problems.push_back(me + "items[" + std::to_string(i) + "] has no picture");
    if (!itemboxDefFrame) problems.push_back(me + "itemboxDefFrame has no picture");
    if (!itemboxSelected) problems.push_back(me + "itemboxSelected has no picture");
    if (!itemDialog) problems.push_back(me + "itemDialog is not an item dialog");
    auto tableLength = [&](const char* name, const std::vector<int>& table) {
        if (table.size() < items.size())
            problems.push_back(me + name + " has " + std::to_string(table.size()) + " entries for " +
                               std::to_string(items.size()) + " items");
    };
    tableLength("combineData", combineData);
    tableLength("combineResultData", combineResultData);
    for (size_t s = 0; s < combineData.size(); ++s) {
        const int c = combineData[s];
        // combine never reads the result entry of an item without a partner, so that entry is not
        // checked.
        if (c == -1) continue;
        const std::string at = "[" + std::to_string(s) + "]";
        if (!isItem(c)) problems.push_back(me + "combineData" + at + " = " + num(c) + " is not an item");
        // A short table was reported above but does not end the validation, so the index is
        // checked again.
        if (s < combineResultData.size() && !isItem(combineResultData[s]))
            problems.push_back(me + "combineResultData" + at + " = " + num(combineResultData[s]) + " is not an item");
    }
}
