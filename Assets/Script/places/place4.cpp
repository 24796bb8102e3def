// The west wall: the window, the red box on its stool, the toy cannon, the
// wall panel and the basket.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p4;

class place4 : public Place {
    ESCAPE_SCRIPT_CLASS(place4)
    place4() : Place({.no = PlaceNo::west, .overlays = Overlays::Each, .overlayCount = 8}) {
        tap(tap::window, [this] { gimmick1(); });
        tap(tap::box, [this] { gimmick2(); });
        tap(tap::cannon, [this] { gimmick3(); });
        tap(tap::panel, [this] { gimmick4(); });
        tap(tap::basket, [this] { gimmick5(); });
        tap(tap::boxopen, [this] { gimmick6(); });
    }

private:
    void visibility() override {
        for (int i = tap::window; i <= tap::basket; ++i) showTap(i);
        hideTap(tap::boxopen);
        for (int k : {ov::capOnBox, ov::boxOpen, ov::capInBox}) hideOverlay(k);
        showOverlay(ov::starPiece);
        for (int k : {ov::panelOpen, ov::panelChestOpen, ov::panelLamp, ov::muzzle}) hideOverlay(k);
        if (flag(Flag::cannon) >= 1) showOverlay(ov::muzzle);   // the cannon's muzzle out (and still out once fired)
        if (flag(Flag::redBox) > 0) showOverlay(ov::capOnBox);  // the striped cap on the red box
        if (flag(Flag::redBox) == 2) {                          // the red box open: boxopen takes over from box
            hideTap(tap::box);
            showTap(tap::boxopen);
            showOverlay(ov::boxOpen);
        } else {
            showTap(tap::box);
            hideTap(tap::boxopen);
        }
        if (flag(Flag::redCap) == 0 && flag(Flag::redBox) == 2) showOverlay(ov::capInBox);  // the red cap still inside
        if (flag(Flag::starPiece) > 0) hideOverlay(ov::starPiece);                          // the star piece taken
        if (flag(Flag::cannon) > 0) showOverlay(ov::panelLamp);                             // the panel's lamp lit
        if (flag(Flag::safe) > 0) {                                                         // the panel open
            showOverlay(ov::panelOpen);
            hideOverlay(ov::panelLamp);
        }
        if (flag(Flag::letterLock) > 0) showOverlay(ov::panelChestOpen);  // the panel's chest open
    }

    void gimmick1() { moveTo(PlaceNo::window); }
    void gimmick2() { moveTo(PlaceNo::redBox); }
    void gimmick3() {
        if (flag(Flag::cannon) < 2) moveTo(PlaceNo::cannon);
    }
    void gimmick4() { moveTo(PlaceNo::wallPanel); }
    void gimmick5() {
        if (flag(Flag::safe) == 0) moveTo(PlaceNo::basket);
    }
    void gimmick6() { moveTo(PlaceNo::redBoxOpen); }
};
ESCAPE_PLACE(place4)
