// The west wall: the window, the red box on its stool, the toy cannon, the
// wall panel and the basket.
#include "places/Place.h"

class place4 : public Place {
    ESCAPE_SCRIPT_CLASS(place4)
    place4() : Place({.no = 4, .overlays = Overlays::Each, .overlayCount = 7}) {
        tap(0, [this] { gimmick1(); });
        tap(1, [this] { gimmick2(); });
        tap(2, [this] { gimmick3(); });
        tap(3, [this] { gimmick4(); });
        tap(4, [this] { gimmick5(); });
        tap(5, [this] { gimmick6(); });
    }

private:
    void visibility() override {
        for (int i = 0; i <= 4; ++i) showTap(i);
        hideTap(5);
        for (int k : {0, 1, 2}) hideOverlay(k);
        showOverlay(3);
        for (int k : {4, 5, 6}) hideOverlay(k);
        if (flag(31) > 0) showOverlay(0);  // the striped cap on the red box
        if (flag(31) == 2) {               // the red box open: tap area 5 takes over from 1
            hideTap(1);
            showTap(5);
            showOverlay(1);
        } else {
            showTap(1);
            hideTap(5);
        }
        if (flag(33) == 0 && flag(31) == 2) showOverlay(2);  // the red cap still inside
        if (flag(37) > 0) hideOverlay(3);                    // the star piece taken
        if (flag(34) > 0) showOverlay(6);                    // the panel's lamp lit
        if (flag(25) > 0) {                                  // the panel open
            showOverlay(4);
            hideOverlay(6);
        }
        if (flag(8) > 0) showOverlay(5);  // the panel's chest open
    }

    void gimmick1() { moveTo(29); }
    void gimmick2() { moveTo(30); }
    void gimmick3() {
        if (flag(34) < 2) moveTo(34);
    }
    void gimmick4() { moveTo(35); }
    void gimmick5() {
        if (flag(25) == 0) moveTo(37);
    }
    void gimmick6() { moveTo(32); }
};
ESCAPE_PLACE(place4)
