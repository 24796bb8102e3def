// The north wall, the hub: the exit door, the side table, the cabinet, the
// wall hatch and, once the cannon has fired, the hole. It only reads flags.
// The door leads to its close-up until the door key is used there; then a tap
// on it ends the game: the door opens, and a second later the clear screen.
#include "places/Place.h"

class place1 : public Place {
    ESCAPE_SCRIPT_CLASS(place1)
    place1() : Place({.no = 1, .overlays = Overlays::Each, .overlayCount = 7}) {
        tap(0, [this] { gimmick1(); });
        tap(1, [this] { gimmick2(); });
        tap(2, [this] { gimmick3(); });
        tap(3, [this] { gimmick4(); });
        tap(4, [this] { gimmick5(); });
    }

    eng::SceneObject clearCanvas;  // the game-clear screen

    void validate(std::vector<std::string>& problems) const override {
        Place::validate(problems);
        if (!clearCanvas) problems.push_back("place1: clearCanvas is not set");
    }

private:
    void bindOwn(eng::Bindings& b) override { b.field("clearCanvas", clearCanvas); }

    void visibility() override {
        hide(clearCanvas);
        for (int k = 0; k <= 6; ++k) hideOverlay(k);
        for (int i = 0; i <= 3; ++i) showTap(i);
        hideTap(4);
        if (flag(28) > 0) showOverlay(0);  // the gear turned: the hatch opens
        if (flag(39) > 0) {                 // the battery taken from it
            hideOverlay(0);
            showOverlay(1);
        }
        if (flag(34) == 2) {  // the cannon fired: the hole and the key in it
            showTap(4);
            showOverlay(2);
            showOverlay(3);
        }
        if (flag(7) > 0) hideOverlay(3);   // the key taken
        if (flag(10) > 2) showOverlay(4);  // the cabinet's board lit
        if (flag(10) == 4) {               // the cabinet's knob out
            hideOverlay(4);
            showOverlay(5);
        }
    }

    void gimmick1() {  // the exit door
        if (flag(0) == 0) {
            moveTo(0);
        } else if (flag(0) > 0) {
            for (const eng::SceneObject& t : tapAreas)
                if (t) hide(t);
            showOverlay(6);
            startDelay("StartDelay", 1.0f, [this] { StartDelay(); });
        }
    }
    void gimmick2() { moveTo(5); }
    void gimmick3() {  // the cabinet: what is open decides where it leads
        if (flag(11) == 1) moveTo(38);
        else if (flag(10) == 4 && flag(11) == 0) moveTo(11);
        else if (flag(10) == 2 && flag(38) == 0) moveTo(38);
        else moveTo(10);
    }
    void gimmick4() {  // the wall hatch
        if (flag(39) == 0 && flag(28) > 0) moveTo(39);
        else if (flag(39) > 0) moveTo(40);
    }
    void gimmick5() {
        if (flag(34) == 2) moveTo(7);
    }

    void StartDelay() {
        show(clearCanvas);
        playSE("soundlogo36");
    }
};
ESCAPE_PLACE(place1)
