// The exit door, locked until the door key (item 12) is used on it; the view
// then changes to the room one second later, wherever the player is by then.
#include "places/Place.h"
#include "places/PlaceNames.h"
#include "save/Flags.h"

using namespace p0;

class place0 : public Place {
    ESCAPE_SCRIPT_CLASS(place0)
    place0() : Place({.no = PlaceNo::exitDoor, .ownFlag = OwnFlag::Cached, .oldMoveNames = true}) { tap(tap::door, [this] { gimmick1(); }); }

private:
    void gimmick1() {
        if (placeFlagNo != 0) return;
        // The only lock that answers a wrong item.
        if (!selectedIs(Item::doorKey)) {
            playSE("donotopen1");
            return;
        }
        playSE("key-in1");
        useItem(Item::doorKey);
        setOwnFlag(1);
        StartDelay(1);
    }
    void StartDelay(float _val) { startDelay("StartDelay", _val, [this] { moveTo(PlaceNo::north); }); }
};
ESCAPE_PLACE(place0)
