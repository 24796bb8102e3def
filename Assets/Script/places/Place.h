#pragma once

// The skeleton every place script shares. A place states its row of the
// places table in its constructor (own flag, overlay form and count, the old
// move-field names of place0), its tap table, and only what differs: its
// visibility rules, its background or overlay choice, and its gimmicks.
//
// Protocol, sent by the scene controller as named messages:
//   "InitialSetup"  hide the contents; turn the move targets into place
//                   numbers (their index in the hub's list), once a scene
//   "StartPlace"    in this order: read the own flag if it is read first
//                   (CachedFirst), load the background, load the overlays,
//                   beforeShow, show the contents, hand the move numbers to the
//                   move buttons, read the own flag (Cached), warn of an
//                   own-flag value the place does not know, visibility
//   "EndPlace"      hide, clear and unload sprites, onEnd, release unused resources
//   "doGimmick"     a completed tap on an object: dispatch by tap-area name;
//                   then, if the tap did nothing, what the thing answers
//                   (TapAnswers; a picture-only spot "<name>.cue" only answers)

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "sound/SEName.h"

class ItemController;

// Watches what the places consult and change. Tools that study the game (the
// dead-end proof) install one; the game itself never does.
class PlaceObserver {
public:
    virtual ~PlaceObserver() = default;
    virtual void flagRead(int i) = 0;
    virtual void flagWritten(int i, int v) = 0;
    virtual void inventoryConsulted() = 0;
};

enum class OwnFlag {
    None,         // no placeFlagNo
    Cached,       // read into placeFlagNo once the move targets are handed over
    CachedFirst,  // read before anything else, so the sprite names can follow it (place9)
    FieldOnly,    // the field exists but is never filled (place40, place41)
};

enum class Overlays {
    None,  // no bgDiffsImg
    One,   // one sprite "diff0" on overlay 0
    Each,  // sprite k on overlay k
    Pool,  // loaded only; the place puts them where it wants
};

struct PlaceRow {
    int no;
    OwnFlag ownFlag = OwnFlag::None;
    Overlays overlays = Overlays::None;
    int overlayCount = 0;          // Each and Pool: the length of bgDiffsImg
    bool oldMoveNames = false;     // place0 names its targets leftMovePlace, ...
};

class Place : public eng::Script {
public:
    explicit Place(PlaceRow row);

    // Common fields, in their declared order.
    int placeNo = -1;
    eng::SceneObject placeObjects;
    eng::Sprite roombg;
    eng::SceneObject background;
    std::vector<eng::Sprite> bgDiffsImg;  // One: a single element
    std::vector<eng::SceneObject> tapAreas;
    std::vector<eng::SceneObject> bgDiffs;
    eng::SceneObject leftMovePlaceNo, centerMovePlaceNo, rightMovePlaceNo;
    int placeFlagNo = 0;

    void InitialSetup();
    void StartPlace();
    void EndPlace();
    void doGimmick(eng::SceneObject _obj);

    const PlaceRow& row() const { return row_; }
    // The highest value of the own flag this place knows: the registry's
    // (save/Flags.h) for a place that reads it, 0 for one that does not.
    int ownFlagMax() const;
    // The tap-area index a tapped object's name selects (the last match), or -1.
    int tapIndexOf(eng::SceneObject _obj) const;

    // Every sprite this place can load ("roomBG/place9/place9a", ...), the
    // background first: --validate checks they exist and reads their pixels.
    std::vector<std::string> spritePaths() const;

    void bind(eng::Bindings& b) final;

    static PlaceObserver* observer;  // none in the game
    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;

protected:
    // ---- what a place states about itself (defaults follow the table)
    virtual void bindOwn(eng::Bindings&) {}             // place-specific fields
    virtual std::string backgroundName() const;          // "place<N>"; "" loads nothing
    virtual std::string overlayName(int k) const;        // "place<N>diff<k>"; "" loads nothing
    virtual bool overlaysWanted() const { return true; }  // place15: only when Flag::letterLock > 0
    virtual void beforeShow() {}                          // sprites loaded, contents not yet shown (place2, place16)
    virtual void visibility() {}                          // last: the place's own rules
    virtual void onEnd() {}                               // EndPlace: sprites unloaded, resources not yet released
    virtual void extraSprites(std::vector<std::string>&) const {}  // variants, for validation

    // Tap table: tap area (by its name, pN::tap::<name>) -> gimmick; a range
    // passes the index on.
    void tap(int index, std::function<void()> gimmick);
    void tapRange(int first, int last, std::function<void(int)> gimmick);

    // ---- shared services, each looked up at the moment of use
    int flag(int i) const;                 // 0 when there is no flag store
    void setOwnFlag(int v);                // placeFlagNo = v, then saved
    void setFlag(int i, int v);
    void moveTo(int place);
    // Written playSE("name") (the macro below), so the name is listed for --validate.
    void playNamedSE(const std::string& name);
    bool takeItem(int item);               // itemGet; true when a box was free
    bool selectedIs(int item) const;
    int selectedItem() const;              // selectedItemNo, -1 without an inventory
    void useItem(int item);
    ItemController* inventory() const;
    void startDelay(const std::string& name, float seconds, std::function<void()> action);

    void show(eng::SceneObject o) const { o.setShown(true); }
    void hide(eng::SceneObject o) const { o.setShown(false); }
    void showTap(int i) const { setListShown(tapAreas, i, true, "tap area"); }
    void hideTap(int i) const { setListShown(tapAreas, i, false, "tap area"); }
    void showOverlay(int i) const { setListShown(bgDiffs, i, true, "overlay"); }
    void hideOverlay(int i) const { setListShown(bgDiffs, i, false, "overlay"); }
    eng::SpriteDisplay* overlay(int i) const;  // nullptr (with a warning) when missing
    eng::SceneObject tapArea(int i) const;
    // The path of a sprite of this place: "roomBG/place<N>/<name>".
    std::string spritePath(const std::string& name) const;

private:
    struct TapEntry {
        int first, last;
        std::function<void(int)> gimmick;
    };
    void setListShown(const std::vector<eng::SceneObject>& list, int i, bool shown, const char* what) const;
    eng::Sprite loadNamed(const std::string& name) const;
    void loadBackground();
    void loadOverlays();
    void resolveMoveTargets();
    void handMoveTargets() const;
    void validatePlaceList(std::vector<std::string>& problems) const;
    void warnOfUnknownOwnFlag();
    bool hasOwnFlag() const { return row_.ownFlag != OwnFlag::None; }

    PlaceRow row_;
    std::array<std::optional<int>, 3> moveNumbers_;  // left, center, right (see MoveBtnController::MoveTarget)
    std::set<int> warnedOwnFlags_;  // own-flag values already said to be unknown
    std::vector<TapEntry> taps_;
    eng::SceneObject tapped_;  // the last tap area tapped: where a sound's cue shows
    // What the tap under way did, for its answer: a gimmick that asked for an
    // item and did not use the one selected says "That does not fit."; one
    // that did nothing at all lets the answer table speak (TapAnswers).
    struct TapDone {
        bool askedForItem = false, usedItem = false, acted = false;
    };
    mutable TapDone tapDone_;
    void answerTap(eng::SceneObject tapped, int row, int selected);
};

// A place plays a sound effect by a literal name: playSE("switch1").
#define playSE(lit) playNamedSE(SE_NAME(lit))

// Registers a place script class; use in the place's .cpp after the class.
#define ESCAPE_PLACE(Class) ESCAPE_SCRIPT(Class)
