// The wall panel: closed until the safe's code is solved (Flag::safe); then open,
// with the way to the chest (place 15) and a note that opens close up in the
// place itself. The open note is not saved.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p35;

class place35 : public Place {
    ESCAPE_SCRIPT_CLASS(place35)
    place35() : Place({.no = PlaceNo::wallPanel, .overlays = Overlays::Each, .overlayCount = 2}) {
        tap(tap::chest, [this] { gimmick1(); });
        tap(tap::note, [this] { gimmick2(); });
        tap(tap::noteopen, [this] { gimmick3(); });
    }

private:
    std::string backgroundName() const override { return flag(Flag::safe) > 0 ? "place35a" : "place35"; }
    void extraSprites(std::vector<std::string>& s) const override { s.push_back("place35a"); }
    void visibility() override {
        hideTap(tap::chest);
        hideTap(tap::note);
        hideTap(tap::noteopen);
        hideOverlay(ov::chestOpen);
        hideOverlay(ov::noteOpen);
        if (flag(Flag::safe) > 0) {
            showTap(tap::chest);
            showTap(tap::note);
        }
        if (flag(Flag::letterLock) > 0 && flag(Flag::safe) > 0) showOverlay(ov::chestOpen);
    }
    void gimmick1() { moveTo(PlaceNo::panelChest); }
    void gimmick2() {  // open the note
        hideTap(tap::chest);
        hideTap(tap::note);
        showTap(tap::noteopen);
        showOverlay(ov::noteOpen);
    }
    void gimmick3() {  // close it
        showTap(tap::chest);
        showTap(tap::note);
        hideTap(tap::noteopen);
        hideOverlay(ov::noteOpen);
    }
};
ESCAPE_PLACE(place35)
