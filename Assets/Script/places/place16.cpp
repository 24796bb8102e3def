// The slot board: four slots for the pieces 0..3. What each slot holds lives
// in the slot flags Flag::slot0..slot3 (piece + 1, 0 empty), which place2 and place12
// draw too. Every slot holding its piece solves the board; then to place 18.
#include <algorithm>
#include <string>

#include "engine/log.h"
#include "gamescene/ItemBoxController.h"
#include "gamescene/ItemController.h"
#include "places/CodeLock.h"
#include "places/PlaceNames.h"
#include "places/SlotFlags.h"
#include "save/Flags.h"

using namespace p16;

class place16 : public CodeLock {
    ESCAPE_SCRIPT_CLASS(place16)
    place16()
        : CodeLock({.no = PlaceNo::slotBoard, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Pool, .overlayCount = 17},
                   {.ansLen = 4, .inputLen = 0, .required = 4, .lo = 1, .hi = 4}) {
        tapRange(tap::slot0, tap::slot3, [this](int i) { gimmick1(i - tap::slot0); });
        tap(tap::tab, [this] { gimmick2(); });
        tap(tap::card, [this] { gimmick3(); });
    }

private:
    static constexpr int flagStartNo = Flag::slot0;
    static constexpr int kSlots = SlotFlags::kSlots, kPieces = SlotFlags::kPieces, kCard = 16;
    // The solved board's slot flags: star, circle, square, triangle.
    static constexpr int kSolved[kSlots] = {4, 1, 3, 2};

    SlotFlags slotFlags_;
    bool shortAnswerWarned_ = false;

    // The piece in slot k, or -1. A slot flag outside 0..4 (an edited save)
    // counts as empty and is never used as a sprite or item number.
    int pieceIn(int k) { return slotFlags_.checked(typeName(), k, flag(flagStartNo + k)) - 1; }
    int slotSprite(int k, int piece) const { return kPieces * k + piece; }
    void putSprite(int k, int sprite) const {  // on overlay k
        if (auto* d = overlay(k))
            d->setSprite(sprite >= 0 && sprite < static_cast<int>(bgDiffsImg.size()) ? bgDiffsImg[sprite] : eng::Sprite());
    }
    void clearSprite(int k) const {
        if (auto* d = overlay(k)) d->clear();
    }
    // What slot k shows: piece `piece`, or nothing (-1).
    void showInSlot(int k, int piece) const {
        if (piece >= 0)
            putSprite(ov::slot0 + k, slotSprite(k, piece));
        else
            clearSprite(ov::slot0 + k);
    }

    void beforeShow() override { putSprite(ov::card, kCard); }

    void visibility() override {
        hideOverlay(ov::card);
        showTap(tap::tab);
        hideTap(tap::card);
        enableTapAreas();
        for (int k = 0; k < kSlots; ++k) showInSlot(k, pieceIn(k));
        if (placeFlagNo == 1) {
            disableTapAreas();
            // The solved board, whatever the slot flags say.
            for (int k = 0; k < kSlots; ++k) showInSlot(k, kSolved[k] - 1);
        }
    }

    // True when a selected box really holds the item: after an item get that
    // found no free box the selection can name piece 0 with no box behind it,
    // and placing it then would make a second piece 0 out of nothing.
    bool heldSelected(int item) const {
        ItemController* inv = inventory();
        if (!inv || inv->selectedItemNo != item) return false;
        for (const auto& ref : inv->itemboxes)
            if (const ItemBoxController* b = ref.get(); b && b->i_box.itemNo == item && b->i_box.isSelected) return true;
        return false;
    }

    void gimmick1(int _val) {
        disableTapAreas();
        int piece = pieceIn(_val);
        if (piece >= 0) {
            // A filled slot always gives its piece back; with every box full it stays.
            if (takeItem(piece)) {
                showInSlot(_val, -1);
                setFlag(flagStartNo + _val, 0);
            }
        } else if (int selected = selectedItem(); selected >= 0 && selected < kPieces && heldSelected(selected)) {
            setFlag(flagStartNo + _val, selected + 1);
            playSE("go-piece1");
            useItem(selected);
            showInSlot(_val, selected);
        }
        checkAns();
    }

    void checkAns() {
        std::vector<int> slots;
        for (int k = 0; k < kSlots; ++k) slots.push_back(pieceIn(k) + 1);
        bool full = std::count(slots.begin(), slots.end(), 0) == 0;
        if (full && boardRight(slots)) {
            solveAndMove(PlaceNo::underBoardCap);  // the slots stay hidden
            return;
        }
        enableTapAreas();
    }

    // The four slots against the first four entries of btnAns: a longer
    // answer is judged on the four all the same (--validate reports its
    // length); a shorter one leaves a slot nothing to match, said once.
    bool boardRight(const std::vector<int>& slots) {
        if (btnAns.size() < static_cast<size_t>(kSlots)) {
            if (!shortAnswerWarned_)
                eng::logWarning(std::string(typeName()) + ": btnAns has " + std::to_string(btnAns.size()) +
                                " entries, fewer than the " + std::to_string(kSlots) +
                                " slots of the board: it cannot be solved");
            shortAnswerWarned_ = true;
            return false;
        }
        return countMatches(slots, std::vector<int>(btnAns.begin(), btnAns.begin() + kSlots)) == kSlots;
    }

    void gimmick2() {  // open the card
        disableTapAreas();
        showOverlay(ov::card);
        hideTap(tap::tab);
        showTap(tap::card);
    }
    void gimmick3() {  // close it
        hideOverlay(ov::card);
        showTap(tap::tab);
        hideTap(tap::card);
        enableTapAreas();
    }

    void enableTapAreas() const {
        for (int k = 0; k < kSlots; ++k) showTap(tap::slot0 + k);
    }
    void disableTapAreas() const {
        for (int k = 0; k < kSlots; ++k) hideTap(tap::slot0 + k);
    }

    void validateLock(std::vector<std::string>& problems) const override {
        std::string me = typeName();
        std::vector<bool> seen(kPieces + 1, false);
        for (int v : btnAns) {
            if (v < 1 || v > kPieces) continue;  // reported as out of range
            if (seen[static_cast<size_t>(v)])
                problems.push_back(me + ": btnAns asks for piece " + std::to_string(v) + " twice; there is one of each");
            seen[static_cast<size_t>(v)] = true;
        }
        if (btnAns != std::vector<int>(std::begin(kSolved), std::end(kSolved)))
            problems.push_back(me + ": btnAns differs from the solved board, which shows 4 1 3 2");
        if (static_cast<int>(bgDiffs.size()) <= ov::card)
            problems.push_back(me + ": needs 5 overlays (four slots and the card), has " +
                               std::to_string(bgDiffs.size()));
    }
};
ESCAPE_PLACE(place16)
