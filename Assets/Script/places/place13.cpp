// The drawers: three drawers that open and close inside the view. Drawer A
// is locked until the small key (item 8) is used on it (flag 46); it holds the
// cannonball (item 9, flag 47) and a tin to look into. Drawer B holds the
// round piece (item 0, own flag). Nothing here is saved but the flags: every
// visit starts with the drawers shut.
#include "places/Place.h"

class place13 : public Place {
    ESCAPE_SCRIPT_CLASS(place13)
    place13() : Place({.no = 13, .ownFlag = OwnFlag::Cached, .overlays = Overlays::Each, .overlayCount = 6}) {
        tap(0, [this] { gimmick1(); });
        tap(1, [this] { gimmick2(); });
        tap(2, [this] { gimmick3(); });
        tapRange(3, 5, [this](int) { gimmick4(); });
        tap(6, [this] { gimmick5(); });
        tap(7, [this] { gimmick6(); });
        tap(8, [this] { gimmick7(); });
        tap(9, [this] { gimmick8(); });
        tap(10, [this] { gimmick9(); });
    }

private:
    // Overlays: 0..2 drawers A..C pulled out, 3 the piece in B, 4 the tin's
    // close-up in A, 5 the cannonball in A. Tap areas: 0..2 open A..C, 3..5
    // close them, 6 the piece, 7 A's lock, 8 the tin, 9 its close-up, 10 the
    // ball (once taken, a way back). 8..10 keep their state between visits.
    void visibility() override {
        for (int k = 0; k < static_cast<int>(bgDiffsImg.size()); ++k) hideOverlay(k);
        hideTap(0);
        showTap(1);
        showTap(2);
        for (int i : {3, 4, 5, 6}) hideTap(i);
        showTap(7);
        if (flag(46) > 0) {
            showTap(0);
            hideTap(7);
        }
    }

    void gimmick1() {  // open A
        if (flag(46) <= 0) return;
        showOverlay(0);
        for (int k : {1, 2, 4}) hideOverlay(k);
        for (int i : {0, 1, 2}) hideTap(i);
        showTap(3);
        if (flag(47) == 0) {
            showOverlay(5);
            showTap(10);
        } else if (flag(47) > 0) {
            hideOverlay(5);
        }
    }
    void gimmick2() {  // open B
        hideOverlay(0);
        showOverlay(1);
        hideOverlay(2);
        if (flag(46) > 0) showTap(0);
        hideTap(1);
        hideTap(2);
        if (placeFlagNo == 1) {
            hideOverlay(3);
            showTap(4);
            hideTap(6);
        } else if (placeFlagNo == 0) {
            showOverlay(3);
            hideTap(4);
            showTap(6);
        }
    }
    void gimmick3() {  // open C
        hideOverlay(0);
        hideOverlay(1);
        showOverlay(2);
        if (flag(46) > 0) showTap(0);
        showTap(1);
        hideTap(2);
        showTap(5);
    }
    void gimmick4() {  // shut the open drawer
        for (int k : {0, 1, 2}) hideOverlay(k);
        if (flag(46) > 0) showTap(0);
        showTap(1);
        showTap(2);
    }
    void gimmick5() {  // the round piece
        if (placeFlagNo != 0) return;
        if (!takeItem(0)) return;
        hideOverlay(3);
        showTap(4);
        hideTap(6);
        setOwnFlag(1);
    }
    void gimmick6() {  // A's lock
        if (flag(46) != 0 || !selectedIs(8)) return;
        playSE("key-in1");
        useItem(8);
        setFlag(46, 1);
        hideTap(7);
        showTap(0);
    }
    void gimmick7() {  // into the tin
        showOverlay(4);
        hideTap(3);
        hideTap(8);
        showTap(9);
        hideTap(10);
    }
    void gimmick8() {  // out of the tin
        hideOverlay(4);
        showTap(3);
        showTap(8);
        hideTap(9);
        showTap(10);
    }
    void gimmick9() {  // the cannonball, or back once it is taken
        if (flag(47) == 0) {
            if (!takeItem(9)) return;
            hideOverlay(5);
            setFlag(47, 1);
        } else if (flag(47) > 0) {
            gimmick4();
        }
    }
};
ESCAPE_PLACE(place13)
