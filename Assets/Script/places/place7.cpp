// Inside the hole: the chest key (item 10) to take, and two cupboards that
// both open the close-up place9; which one was tapped is told to it through
// Flag::cupboard (0 left, 1 right).
#include "GimmickDialog/DialogShowText.h"
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p7;

class place7 : public Place {
    ESCAPE_SCRIPT_CLASS(place7)
    place7() : Place({.no = PlaceNo::hole, .ownFlag = OwnFlag::Cached, .overlays = Overlays::One}) {
        tap(tap::key, [this] { gimmick1(); });
        tap(tap::left, [this] { gimmick2(); });
        tap(tap::right, [this] { gimmick3(); });
    }

    // Bound by the scene; the place never uses it.
    eng::Ref<DialogShowText> dlgShowText;

    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE {
        Place::validate(problems);
        if (!dlgShowText) problems.push_back("place7: dlgShowText is not set");
    }

private:
    void bindOwn(eng::Bindings& b) override { b.field("dlgShowText", dlgShowText); }
    void visibility() override {
        hideOverlay(ov::key);
        hideTap(tap::key);
        if (placeFlagNo == 0) {
            showOverlay(ov::key);
            showTap(tap::key);
        }
    }
    void gimmick1() {
        if (placeFlagNo != 0 || !takeItem(Item::chestKey)) return;
        setOwnFlag(1);
        hideOverlay(ov::key);
        hideTap(tap::key);
    }
    void gimmick2() {
        setFlag(Flag::cupboard, 0);
        moveTo(PlaceNo::cupboard);
    }
    void gimmick3() {
        setFlag(Flag::cupboard, 1);
        moveTo(PlaceNo::cupboard);
    }
};
ESCAPE_PLACE(place7)
