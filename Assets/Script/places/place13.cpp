// The drawers: three drawers that open and close inside the view. Drawer A
// is locked until the small key (item 8) is used on it (Flag::drawerLock); it holds the
// cannonball (item 9, Flag::cannonball) and a tin to look into. Drawer B holds the
// round piece (item 0, own flag). Nothing here is saved but the flags: every
// visit starts with the drawers shut.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p13;

class place13 : public Place {
    ESCAPE_SCRIPT_CLASS(place13)
    place13() : Place({.no = PlaceNo::drawers, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 6}) {
        tap(tap::drawerA, [this] { gimmick1(); });
        tap(tap::drawerB, [this] { gimmick2(); });
        tap(tap::drawerC, [this] { gimmick3(); });
        tapRange(tap::closeA, tap::closeC, [this](int) { gimmick4(); });
        tap(tap::piece, [this] { gimmick5(); });
        tap(tap::lockA, [this] { gimmick6(); });
        tap(tap::tin, [this] { gimmick7(); });
        tap(tap::tinclose, [this] { gimmick8(); });
        tap(tap::ball, [this] { gimmick9(); });
    }

private:
    // The tin, its close-up and the ball (once taken, a way back) keep their
    // tap areas' state between visits.
    void visibility() override {
        for (int k = 0; k < static_cast<int>(bgDiffsImg.size()); ++k) hideOverlay(k);
        hideTap(tap::drawerA);
        showTap(tap::drawerB);
        showTap(tap::drawerC);
        for (int i : {tap::closeA, tap::closeB, tap::closeC, tap::piece}) hideTap(i);
        showTap(tap::lockA);
        if (flag(Flag::drawerLock) > 0) {
            showTap(tap::drawerA);
            hideTap(tap::lockA);
        }
    }

    void gimmick1() {  // open A
        if (flag(Flag::drawerLock) <= 0) return;
        showOverlay(ov::drawerAOpen);
        for (int k : {ov::drawerBOpen, ov::drawerCOpen, ov::tinOpen}) hideOverlay(k);
        for (int i : {tap::drawerA, tap::drawerB, tap::drawerC}) hideTap(i);
        showTap(tap::closeA);
        if (flag(Flag::cannonball) == 0) {
            showOverlay(ov::ball);
            showTap(tap::ball);
        } else if (flag(Flag::cannonball) > 0) {
            hideOverlay(ov::ball);
        }
    }
    void gimmick2() {  // open B
        hideOverlay(ov::drawerAOpen);
        showOverlay(ov::drawerBOpen);
        hideOverlay(ov::drawerCOpen);
        if (flag(Flag::drawerLock) > 0) showTap(tap::drawerA);
        hideTap(tap::drawerB);
        hideTap(tap::drawerC);
        if (placeFlagNo == 1) {
            hideOverlay(ov::piece);
            showTap(tap::closeB);
            hideTap(tap::piece);
        } else if (placeFlagNo == 0) {
            showOverlay(ov::piece);
            hideTap(tap::closeB);
            showTap(tap::piece);
        }
    }
    void gimmick3() {  // open C
        hideOverlay(ov::drawerAOpen);
        hideOverlay(ov::drawerBOpen);
        showOverlay(ov::drawerCOpen);
        if (flag(Flag::drawerLock) > 0) showTap(tap::drawerA);
        showTap(tap::drawerB);
        hideTap(tap::drawerC);
        showTap(tap::closeC);
    }
    void gimmick4() {  // shut the open drawer
        for (int k : {ov::drawerAOpen, ov::drawerBOpen, ov::drawerCOpen}) hideOverlay(k);
        if (flag(Flag::drawerLock) > 0) showTap(tap::drawerA);
        showTap(tap::drawerB);
        showTap(tap::drawerC);
    }
    void gimmick5() {  // the round piece
        if (placeFlagNo != 0) return;
        if (!takeItem(Item::roundPiece)) return;
        hideOverlay(ov::piece);
        showTap(tap::closeB);
        hideTap(tap::piece);
        setOwnFlag(1);
    }
    void gimmick6() {  // A's lock
        if (flag(Flag::drawerLock) != 0 || !selectedIs(Item::smallKey)) return;
        playSE("key-in1");
        useItem(Item::smallKey);
        setFlag(Flag::drawerLock, 1);
        hideTap(tap::lockA);
        showTap(tap::drawerA);
    }
    void gimmick7() {  // into the tin
        showOverlay(ov::tinOpen);
        hideTap(tap::closeA);
        hideTap(tap::tin);
        showTap(tap::tinclose);
        hideTap(tap::ball);
    }
    void gimmick8() {  // out of the tin
        hideOverlay(ov::tinOpen);
        showTap(tap::closeA);
        showTap(tap::tin);
        hideTap(tap::tinclose);
        showTap(tap::ball);
    }
    void gimmick9() {  // the cannonball, or back once it is taken
        if (flag(Flag::cannonball) == 0) {
            if (!takeItem(Item::cannonball)) return;
            hideOverlay(ov::ball);
            setFlag(Flag::cannonball, 1);
        } else if (flag(Flag::cannonball) > 0) {
            gimmick4();
        }
    }
};
ESCAPE_PLACE(place13)
