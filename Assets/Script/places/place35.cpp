// The wall panel: closed until the safe's code is solved (flag 25); then open,
// with the way to the chest (place 15) and a note that opens close up in the
// place itself. The open note is not saved.
#include "places/Place.h"

class place35 : public Place {
    ESCAPE_SCRIPT_CLASS(place35)
    place35() : Place({.no = 35, .overlays = Overlays::Each, .overlayCount = 2}) {
        tap(0, [this] { gimmick1(); });
        tap(1, [this] { gimmick2(); });
        tap(2, [this] { gimmick3(); });
    }

private:
    std::string backgroundName() const override { return flag(25) > 0 ? "place35a" : "place35"; }
    void extraSprites(std::vector<std::string>& s) const override { s.push_back("place35a"); }
    void visibility() override {
        hideTap(0);
        hideTap(1);
        hideTap(2);
        hideOverlay(0);
        hideOverlay(1);
        if (flag(25) > 0) {
            showTap(0);
            showTap(1);
        }
        if (flag(8) > 0 && flag(25) > 0) showOverlay(0);
    }
    void gimmick1() { moveTo(15); }
    void gimmick2() {  // open the note
        hideTap(0);
        hideTap(1);
        showTap(2);
        showOverlay(1);
    }
    void gimmick3() {  // close it
        showTap(0);
        showTap(1);
        hideTap(2);
        hideOverlay(1);
    }
};
ESCAPE_PLACE(place35)
