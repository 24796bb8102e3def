// The east wall: the desk with the slot board, and the chest. The board shows
// what place16's four slots hold (Flag::slot0..slot3: item + 1, 0 empty).
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "places/SlotFlags.h"
#include "save/Flags.h"

using namespace p2;

class place2 : public Place {
    ESCAPE_SCRIPT_CLASS(place2)
    place2() : Place({.no = PlaceNo::east, .overlays = Overlays::Pool, .overlayCount = 21}) {
        tap(tap::desk, [this] { gimmick1(); });
        tap(tap::chest, [this] { gimmick2(); });
    }

    static constexpr int flagStartNo = Flag::slot0;

private:
    SlotFlags slotFlags_;

    void beforeShow() override {
        if (auto* d = overlay(ov::keyTurned)) d->setSprite(bgDiffsImg[0]);
        if (auto* d = overlay(ov::compartmentOpen)) d->setSprite(bgDiffsImg[17]);
        if (auto* d = overlay(ov::boardOpen)) d->setSprite(bgDiffsImg[18]);
        if (auto* d = overlay(ov::boardCap)) d->setSprite(bgDiffsImg[19]);
        if (auto* d = overlay(ov::trayPiece)) d->setSprite(bgDiffsImg[20]);
    }

    void visibility() override {
        hideOverlay(ov::keyTurned);
        hideOverlay(ov::compartmentOpen);
        if (flag(Flag::chestFrontKey) > 0 || flag(Flag::chestSideKey) > 0) showOverlay(ov::keyTurned);  // the chest unlocked
        if (flag(Flag::digitLock) > 0) showOverlay(ov::compartmentOpen);  // its side compartment open
        for (int k : {ov::boardOpen, ov::boardCap, ov::trayPiece}) hideOverlay(k);
        if (flag(Flag::slotBoard) > 0) showOverlay(ov::boardOpen);  // the slot board opened
        if (flag(Flag::slotBoard) > 0 && flag(Flag::stripedCap) == 0) showOverlay(ov::boardCap);  // the key cap under it
        if (flag(Flag::squarePiece) == 0) showOverlay(ov::trayPiece);  // the square piece in the tray
        int slots[4];
        for (int k = 0; k < 4; ++k) slots[k] = flag(flagStartNo + k);
        // Slot k holding item i shows sprite 4k + i + 1 on overlay slot<k>.
        for (int k = 0; k < 4; ++k) {
            auto* d = overlay(ov::slot0 + k);
            if (!d) continue;
            int v = slotFlags_.checked(typeName(), k, slots[k]);
            if (v > 0) d->setSprite(bgDiffsImg[v + 4 * k]);
            else d->clear();
        }
    }

    void gimmick1() { moveTo(PlaceNo::desk); }
    void gimmick2() { moveTo(PlaceNo::chestFront); }
};
ESCAPE_PLACE(place2)
