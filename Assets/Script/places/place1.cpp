// The north wall, the hub: the exit door, the side table, the cabinet, the
// wall hatch and, once the cannon has fired, the hole. It only reads flags.
// The door leads to its close-up until the door key is used there; then a tap
// on it ends the game: the door opens, and a second later the clear screen.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p1;

class place1 : public Place {
    ESCAPE_SCRIPT_CLASS(place1)
    place1() : Place({.no = PlaceNo::north, .overlays = Overlays::Each, .overlayCount = 11}) {
        tap(tap::door, [this] { gimmick1(); });
        tap(tap::table, [this] { gimmick2(); });
        tap(tap::cabinet, [this] { gimmick3(); });
        tap(tap::hatch, [this] { gimmick4(); });
        tap(tap::hole, [this] { gimmick5(); });
    }

    eng::SceneObject clearCanvas;  // the game-clear screen

    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE {
        Place::validate(problems);
        if (!clearCanvas) problems.push_back("place1: clearCanvas is not set");
    }

private:
    void bindOwn(eng::Bindings& b) override { b.field("clearCanvas", clearCanvas); }

    void visibility() override {
        hide(clearCanvas);
        for (int k = ov::hatchOpen; k <= ov::keyInCabinet; ++k) hideOverlay(k);
        for (int i = tap::door; i <= tap::hatch; ++i) showTap(i);
        hideTap(tap::hole);
        if (flag(Flag::gearSocket) > 0) showOverlay(ov::hatchOpen);  // the gear turned: the hatch opens
        if (flag(Flag::battery) > 0) {                               // the battery taken from it
            hideOverlay(ov::hatchOpen);
            showOverlay(ov::hatchEmpty);
        }
        if (flag(Flag::cannon) == 2) {  // the cannon fired: the hole and the key in it
            showTap(tap::hole);
            showOverlay(ov::hole);
            showOverlay(ov::key);
        }
        if (flag(Flag::chestKey) > 0) hideOverlay(ov::key);  // the key taken
        if (flag(Flag::cabinet) >= 2) showOverlay(ov::cabinetOpen);  // the keypad's code opened its doors
        if (flag(Flag::cabinet) >= 2 && flag(Flag::cabinetInside) == 0) showOverlay(ov::gearInCabinet);  // the gear still inside
        if (flag(Flag::cabinetKnob) == 1) showOverlay(ov::backOpen);  // the knob opened the back
        if (flag(Flag::cabinetKnob) == 1 && flag(Flag::cabinetInside) == 1) showOverlay(ov::keyInCabinet);  // the small key behind it
        if (flag(Flag::cabinet) > 2) showOverlay(ov::boardLit);  // the cabinet's board lit
        if (flag(Flag::cabinet) == 4) {  // the cabinet's knob out
            hideOverlay(ov::boardLit);
            showOverlay(ov::knobOut);
        }
    }

    void gimmick1() {  // the exit door
        if (flag(Flag::exitDoor) == 0) {
            moveTo(PlaceNo::exitDoor);
        } else if (flag(Flag::exitDoor) > 0) {
            for (const eng::SceneObject& t : tapAreas)
                if (t) hide(t);
            showOverlay(ov::doorOpen);
            startDelay("StartDelay", 1.0f, [this] { StartDelay(); });
        }
    }
    void gimmick2() { moveTo(PlaceNo::sideTable); }
    void gimmick3() {  // the cabinet: what is open decides where it leads
        if (flag(Flag::cabinetKnob) == 1) moveTo(PlaceNo::cabinetInside);
        else if (flag(Flag::cabinet) == 4 && flag(Flag::cabinetKnob) == 0) moveTo(PlaceNo::cabinetKnob);
        else if (flag(Flag::cabinet) == 2 && flag(Flag::cabinetInside) == 0) moveTo(PlaceNo::cabinetInside);
        else moveTo(PlaceNo::cabinet);
    }
    void gimmick4() {  // the wall hatch
        if (flag(Flag::battery) == 0 && flag(Flag::gearSocket) > 0) moveTo(PlaceNo::hatch);
        else if (flag(Flag::battery) > 0) moveTo(PlaceNo::hatchDeep);
        // else shut until the gear turns behind the wall (its answer: TapAnswers)
    }
    void gimmick5() {
        if (flag(Flag::cannon) == 2) moveTo(PlaceNo::hole);
    }

    void StartDelay() {
        show(clearCanvas);
        playSE("soundlogo36");
    }
};
ESCAPE_PLACE(place1)
