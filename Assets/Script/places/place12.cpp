// The desk: the drawers, the painting and the slot board, which shows what
// place16's four slots hold (Flag::slot0..slot3: item + 1, 0 empty).
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "places/SlotFlags.h"
#include "save/Flags.h"

using namespace p12;

class place12 : public Place {
    ESCAPE_SCRIPT_CLASS(place12)
    place12() : Place({.no = PlaceNo::desk, .overlays = Overlays::Pool, .overlayCount = 18}) {
        tap(tap::drawers, [this] { gimmick1(); });
        tap(tap::painting, [this] { gimmick2(); });
        tap(tap::board, [this] { gimmick3(); });
    }

    static constexpr int flagStartNo = Flag::slot0;

private:
    SlotFlags slotFlags_;

    void visibility() override {
        int slots[4];
        for (int k = 0; k < 4; ++k) slots[k] = flag(flagStartNo + k);
        // Slot k holding item i shows sprite 4k + i on overlay slot<k>.
        for (int k = 0; k < 4; ++k) {
            auto* d = overlay(ov::slot0 + k);
            if (!d) continue;
            int v = slotFlags_.checked(typeName(), k, slots[k]);
            if (v > 0) d->setSprite(bgDiffsImg[v - 1 + 4 * k]);
            else d->clear();
        }
        // The board opened once its code is right, the key cap under it until taken.
        for (int k : {ov::boardOpen, ov::boardCap}) {
            if (auto* d = overlay(k)) d->setSprite(bgDiffsImg[16 + k - ov::boardOpen]);
            hideOverlay(k);
        }
        if (flag(Flag::slotBoard) > 0) showOverlay(ov::boardOpen);
        if (flag(Flag::slotBoard) > 0 && flag(Flag::stripedCap) == 0) showOverlay(ov::boardCap);
    }

    void gimmick1() { moveTo(PlaceNo::drawers); }
    void gimmick2() { moveTo(PlaceNo::painting); }
    void gimmick3() {  // the board: its puzzle, then what lies under it
        if (flag(Flag::slotBoard) == 0) moveTo(PlaceNo::slotBoard);
        else if (flag(Flag::stripedCap) == 0 && flag(Flag::slotBoard) > 0) moveTo(PlaceNo::underBoardCap);
        else moveTo(PlaceNo::underBoardCard);
    }
};
ESCAPE_PLACE(place12)
