/*
 * Runs the life of one place. InitialSetup hides it and turns its move targets into list indices;
 * StartPlace loads its sprites, shows it and hands those indices to the move buttons; EndPlace
 * hides it and unloads the sprites. In between, doGimmick runs the gimmick registered for a tapped
 * area, and the services that gimmick calls leave marks in tapDone_, from which answerTap decides
 * whether the tap still needs an answer. Flag and inventory access goes through these services so
 * that the static observer, when set, hears of it.
 */
#include "places/Place.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "gamescene/FlagController.h"
#include "gamescene/GamesceneController.h"
#include "gamescene/ItemBoxController.h"
#include "gamescene/ItemController.h"
#include "gamescene/MoveBtnController.h"
#include "places/TapAnswers.h"
#include "save/Flags.h"
#include "sound/SoundController.h"
#include "sound/SoundCue.h"

Place::Place(PlaceRow row) : placeNo(row.no), row_(row) {
    // A row with Overlays::One may leave the count out, as PickUpView does; the resize below and
    // validate rely on it being 1.
    if (row_.overlays == Overlays::One) row_.overlayCount = 1;
    // This size drives the loops in loadOverlays, EndPlace and spritePaths, and it is what makes
    // bgDiffsImg[0] valid for Overlays::One.
    if (row_.overlays != Overlays::None) bgDiffsImg.resize(static_cast<size_t>(row_.overlayCount));
}

void Place::bind(eng::Bindings& b) {
    b.field("placeNo", placeNo);
    b.field("placeObjects", placeObjects);
    b.field("background", background);
    b.field("tapAreas", tapAreas);
    if (row_.overlays != Overlays::None) b.field("bgDiffs", bgDiffs);
    // The row picks the field name the scene uses; either spelling fills the same member.
    b.field(row_.oldMoveNames ? "leftMovePlace" : "leftMovePlaceNo", leftMovePlaceNo);
    b.field(row_.oldMoveNames ? "centerMovePlace" : "centerMovePlaceNo", centerMovePlaceNo);
    b.field(row_.oldMoveNames ? "rightMovePlace" : "rightMovePlaceNo", rightMovePlaceNo);
    if (hasOwnFlag()) b.watch("placeFlagNo", placeFlagNo);
    bindOwn(b);
    b.on("InitialSetup", [this] { InitialSetup(); });
    b.on("StartPlace", [this] { StartPlace(); });
    b.on("EndPlace", [this] { EndPlace(); });
    b.onObject("doGimmick", [this](eng::SceneObject o) { doGimmick(o); });
}

// ---------------------------------------------------------------- protocol

void Place::InitialSetup() {
    hide(placeObjects);
    resolveMoveTargets();
}

void Place::StartPlace() {
    // CachedFirst has the flag in placeFlagNo before the sprites are loaded and beforeShow runs,
    // so those steps may depend on it. Cached reads it only after the place is shown; until then
    // placeFlagNo keeps its earlier value. Both reads come before visibility(), which chooses by
    // placeFlagNo.
    if (row_.ownFlag == OwnFlag::CachedFirst) placeFlagNo = flag(placeNo);
    loadBackground();
    loadOverlays();
    beforeShow();
    show(placeObjects);
    handMoveTargets();
    if (row_.ownFlag == OwnFlag::Cached) placeFlagNo = flag(placeNo);
    warnOfUnknownOwnFlag();
    visibility();
}

// A value no script of the game writes (an edited or foreign save) may leave
// the place showing nothing to do: the place goes on by its rules, and the log
// says why, once a game scene for each value.
void Place::warnOfUnknownOwnFlag() {
    const FlagController* f = FlagController::Instance();
    if (!f || placeNo < 0 || placeNo >= static_cast<int>(f->flagNo.size())) return;
    const int v = f->flagNo[placeNo];  // not through flag(): the place's rules do not read it here
    if (v >= 0 && v <= ownFlagMax()) return;
    if (!warnedOwnFlags_.insert(v).second) return;
    eng::logWarning("place" + std::to_string(placeNo) + ": its own flag " + std::to_string(placeNo) + " holds " +
                    std::to_string(v) + ", a value the place does not know; it plays on by its rules");
}

// The highest own flag value that passes without a warning. It is 0 for a place that does not read
// its flag in StartPlace or has no own flag in the registry. With a max of 2, the values 0 to 2
// are silent and 3 is logged; with 0, even 1 is logged.
int Place::ownFlagMax() const {
    const bool reads = row_.ownFlag == OwnFlag::Cached || row_.ownFlag == OwnFlag::CachedFirst;
    const Flag::Def* own = Flag::at(row_.no);
    return reads && own && Flag::isOwn(own->index) ? own->max : 0;
}

void Place::EndPlace() {
    hide(placeObjects);
    // The display is emptied before its sprite is unloaded, so it is not left holding a picture
    // that is gone. The overlays below keep the same order.
    if (auto* d = background.get<eng::SpriteDisplay>()) d->clear();
    eng::resources().unloadSprite(roombg);
    roombg = {};
    switch (row_.overlays) {
        case Overlays::None: break;
        case Overlays::Each:
            for (int k = 0; k < static_cast<int>(bgDiffsImg.size()); ++k) {
                // The number of sprites comes from the row and the number of displays from the
                // scene, so a sprite without a display is still unloaded.
                if (k < static_cast<int>(bgDiffs.size()))
                    if (auto* d = bgDiffs[k].get<eng::SpriteDisplay>()) d->clear();
                eng::resources().unloadSprite(bgDiffsImg[k]);
                bgDiffsImg[k] = {};
            }
            break;
        case Overlays::Pool:
            // In a pool, display k need not hold sprite k, so all displays are emptied before the
            // first sprite goes.
            for (const eng::SceneObject& o : bgDiffs)
                if (auto* d = o.get<eng::SpriteDisplay>()) d->clear();
            for (eng::Sprite& s : bgDiffsImg) {
                eng::resources().unloadSprite(s);
                s = {};
            }
            break;
        case Overlays::One:
            // This has to give the same answer as it did in loadOverlays, so that load and unload
            // pair up.
            if (overlaysWanted()) {
                if (auto* d = overlay(0)) d->clear();
                eng::resources().unloadSprite(bgDiffsImg[0]);
                bgDiffsImg[0] = {};
            }
            break;
    }
    // Runs before releaseUnused, so that whatever a place lets go of here can be released in the
    // same sweep.
    onEnd();
    eng::resources().releaseUnused();
}

// Matches by name, not by object, and returns -1 when no area fits. Unset entries are skipped. If
// a name occurs twice the last one wins: with areas named a, b, a, a tap on a gives 2.
int Place::tapIndexOf(eng::SceneObject _obj) const {
    int index = -1;
    const std::string& name = _obj.name();
    for (int i = 0; i < static_cast<int>(tapAreas.size()); ++i)
        if (tapAreas[i] && tapAreas[i].name() == name) index = i;
    return index;
}

namespace {

// The thing a picture-only spot ("p25_wheels.cue") answers for, or "" when
// the name is no spot's.
std::string spotOf(const std::string& name) {
    const std::string suffix = TapAnswers::kSpotSuffix;
    // The length test comes first so that the subtraction cannot wrap, and it also turns down a
    // name that is nothing but the suffix. With the suffix ".cue", "p25_wheels.cue" has 14
    // characters, the comparison starts at 10, and "p25_wheels" is returned.
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return "";
    return name.substr(0, name.size() - suffix.size());
}

}  // namespace

void Place::doGimmick(eng::SceneObject _obj) {
    // A spot only answers; a tap area runs its gimmick, then answers if that did nothing.
    const std::string spot = spotOf(_obj.name());
    int index = spot.empty() ? tapIndexOf(_obj) : -1;
    if (index < 0 && spot.empty()) return;
    // Kept after the tap as well: a sound played later from a routine is shown over the last thing
    // tapped.
    tapped_ = _obj;

    // The answer is chosen by the state tapped in, and read past the observer:
    // it changes nothing, so what a visit depends on stays what the rules read.
    int row = -1, selected = -1;
    if (TapAnswers* answers = eng::findFirst<TapAnswers>()) {
        const FlagController* f = FlagController::Instance();
        std::vector<int> held;
        if (const ItemController* inv = ItemController::Find()) {
            // Taken before the gimmick runs, so answerTap judges by what was selected at the tap,
            // whatever the gimmick does to the selection.
            selected = inv->selectedItemNo;
            for (const auto& b : inv->itemboxes)
                if (b && b->i_box.isPossess && b->i_box.itemNo >= 0) held.push_back(b->i_box.itemNo);
        }
        // The situation only borrows: flags points into the controller's list and items at the
        // local held, so it must not outlive this block.
        hints::Situation s;
        s.place = placeNo;
        s.flags = f ? &f->flagNo : nullptr;
        s.items = &held;
        row = answers->answerFor(placeNo, spot.empty() ? _obj.name() : spot, s);
    }
    // Reset right before the gimmick, so that marks left by an earlier tap or by a routine in
    // between do not count for this one.
    tapDone_ = {};
    if (index >= 0)
        for (const TapEntry& t : taps_)
            if (index >= t.first && index <= t.last) {
                // The first registered entry that covers the index wins, and only that one runs.
                // If a range 0 to 3 is registered before a single 2, a tap on area 2 goes to the
                // range.
                t.gimmick(index);
                break;
            }
    answerTap(_obj, row, selected);
}

void Place::answerTap(eng::SceneObject tapped, int row, int selected) {
    // An item was selected, the gimmick asked about the selection, and useItem was not called.
    // This is tested before acted, so it shows even if the gimmick made a sound. With item 3
    // selected and a gimmick that asks selectedIs(5), the player sees "nofit".
    if (selected >= 0 && tapDone_.askedForItem && !tapDone_.usedItem) {
        SoundCue::Show("nofit", tapped);  // over whatever the thing said itself
        return;
    }
    if (tapDone_.acted || row < 0) return;
    if (TapAnswers* answers = eng::findFirst<TapAnswers>()) answers->answer(row, tapped);
}

void Place::tap(int index, std::function<void()> gimmick) {
    // A single area is stored as a range of one, so doGimmick searches one kind of entry; the
    // wrapper drops the index.
    taps_.push_back({index, index, [g = std::move(gimmick)](int) { g(); }});
}

void Place::tapRange(int first, int last, std::function<void(int)> gimmick) {
    // Both ends belong to the range, and the gimmick gets the tap area's own index, not its
    // offset: tapRange(4, 7, g) tapped at 5 calls g(5).
    taps_.push_back({first, last, std::move(gimmick)});
}

// ---------------------------------------------------------------- steps

std::string Place::spritePath(const std::string& name) const {
    // Built from the row's number, not from placeNo, which the scene fills. For number 7, overlay
    // 0 gives "roomBG/place7/place7diff0".
    return "roomBG/place" + std::to_string(row_.no) + "/" + name;
}

std::string Place::backgroundName() const { return "place" + std::to_string(row_.no); }

std::string Place::overlayName(int k) const { return "place" + std::to_string(row_.no) + "diff" + std::to_string(k); }

// An empty name loads nothing and leaves the display empty (place9 with a
// flag value the game never writes).
eng::Sprite Place::loadNamed(const std::string& name) const {
    return name.empty() ? eng::Sprite() : eng::resources().loadSprite(spritePath(name));
}

void Place::loadBackground() {
    roombg = loadNamed(backgroundName());
    if (auto* d = background.get<eng::SpriteDisplay>()) d->setSprite(roombg);
}

void Place::loadOverlays() {
    switch (row_.overlays) {
        case Overlays::None: return;
        case Overlays::One:
            if (!overlaysWanted()) return;
            bgDiffsImg[0] = loadNamed(overlayName(0));
            if (auto* d = overlay(0)) d->setSprite(bgDiffsImg[0]);
            return;
        case Overlays::Each:
        case Overlays::Pool:
            for (int k = 0; k < static_cast<int>(bgDiffsImg.size()); ++k) {
                bgDiffsImg[k] = loadNamed(overlayName(k));
                // A pool's pictures are only loaded here; none is put on a display.
                if (row_.overlays == Overlays::Each)
                    if (auto* d = overlay(k)) d->setSprite(bgDiffsImg[k]);
            }
            return;
    }
}

// A move goes by number: the target's index in the hub's list (the first, if
// it is listed twice), or -1 for an object that is none of the places. The
// list and the targets are scene data, so this is done once, at set-up.
void Place::resolveMoveTargets() {
    const GamesceneController* g = GamesceneController::Find();
    // Left, center, right: handMoveTargets reads moveNumbers_ in this same order.
    const eng::SceneObject targets[] = {leftMovePlaceNo, centerMovePlaceNo, rightMovePlaceNo};
    for (size_t k = 0; k < moveNumbers_.size(); ++k) {
        // Empty means that no target is set, which is kept apart from -1. With places A, B, C and
        // the targets C, unset, X, the result is 2, empty, -1. Without a hub, each target that is
        // set gives -1.
        moveNumbers_[k].reset();
        if (!targets[k]) continue;
        moveNumbers_[k] = -1;
        if (!g) continue;
        auto at = std::find(g->places.begin(), g->places.end(), targets[k]);
        if (at != g->places.end()) moveNumbers_[k] = static_cast<int>(at - g->places.begin());
    }
}

void Place::handMoveTargets() const {
    MoveBtnController* m = MoveBtnController::Find();
    if (!m) return;
    // Empty numbers are handed over too, so the buttons are told about each side even where this
    // place has no move.
    m->SetLeftMovePlaceNo(moveNumbers_[0]);
    m->SetCenterMovePlaceNo(moveNumbers_[1]);
    m->SetRightMovePlaceNo(moveNumbers_[2]);
}

// ---------------------------------------------------------------- services

PlaceObserver* Place::observer = nullptr;

// Reads 0 when there is no FlagController or the index is outside its list. The observer is told
// even of such a read.
int Place::flag(int i) const {
    if (observer) observer->flagRead(i);
    FlagController* f = FlagController::Instance();
    if (!f || i < 0 || i >= static_cast<int>(f->flagNo.size())) return 0;
    return f->flagNo[i];
}

void Place::setOwnFlag(int v) {
    // The cached value and the saved flag change together. A plain setFlag(placeNo, v) would leave
    // placeFlagNo, which gimmicks test, at its old value for the rest of the visit.
    placeFlagNo = v;
    setFlag(placeNo, placeFlagNo);
}

// A write that changes what a view on another wall shows says so (the
// notices of TapAnswers).
void Place::setFlag(int i, int v) {
    if (observer) observer->flagWritten(i, v);
    tapDone_.acted = true;
    if (FlagController* f = FlagController::Instance()) {
        TapAnswers* answers = eng::findFirst<TapAnswers>();
        // flagWritten is given the flags from before and after the write, so the copy has to be
        // taken ahead of saveFlag. Without a TapAnswers no copy is made.
        const std::vector<int> before = answers ? f->flagNo : std::vector<int>();
        f->saveFlag(i, v);
        if (answers) answers->flagWritten(before, f->flagNo);
    }
}

void Place::moveTo(int place) {
    tapDone_.acted = true;
    if (GamesceneController* g = GamesceneController::Find()) g->MovePlace(place);
}

// The sound, and what it says shown over what was tapped (with the sound off too).
void Place::playNamedSE(const std::string& name) {
    tapDone_.acted = true;
    if (SoundController* s = SoundController::Instance()) s->PlaySE(name);
    SoundCue::Show(name, tapped_);
}

ItemController* Place::inventory() const {
    if (observer) observer->inventoryConsulted();
    return ItemController::Find();
}

bool Place::takeItem(int item) {
    // Marked before the outcome is known: a take that fails also counts as acted, so answerTap
    // adds no answer of its own.
    tapDone_.acted = true;
    ItemController* inv = inventory();
    return inv && inv->itemGet(item);
}

bool Place::selectedIs(int item) const {
    // Asking leaves its mark even when the result is false; that is what lets answerTap show
    // "nofit" for a wrong item.
    tapDone_.askedForItem = true;
    ItemController* inv = inventory();
    return inv && inv->selectedItemNo == item;
}

int Place::selectedItem() const {
    tapDone_.askedForItem = true;
    ItemController* inv = inventory();
    // -1 stands for a missing inventory; answerTap treats any value below 0 as nothing selected.
    return inv ? inv->selectedItemNo : -1;
}

void Place::useItem(int item) {
    // usedItem keeps answerTap from showing "nofit", and acted keeps it from giving the ordinary
    // answer.
    tapDone_.acted = tapDone_.usedItem = true;
    if (ItemController* inv = inventory()) inv->itemUse(item);
}

void Place::startDelay(const std::string& name, float seconds, std::function<void()> action) {
    // Starting a delay does not set acted, so a gimmick that does only this still gets the tap's
    // answer.
    startRoutine(name, seconds, std::move(action));
}

void Place::setListShown(const std::vector<eng::SceneObject>& list, int i, bool shown, const char* what) const {
    // A bad index or an unset entry is logged and changes nothing; `what` names the kind of object
    // in the message.
    if (i < 0 || i >= static_cast<int>(list.size()) || !list[i]) {
        eng::logWarning(std::string(typeName()) + ": no " + what + " " + std::to_string(i));
        return;
    }
    list[i].setShown(shown);
}

eng::SpriteDisplay* Place::overlay(int i) const {
    // Gives nullptr, with a warning, for a bad index or an object without a SpriteDisplay, so
    // callers test the result.
    auto* d = i >= 0 && i < static_cast<int>(bgDiffs.size()) ? bgDiffs[i].get<eng::SpriteDisplay>() : nullptr;
    if (!d) eng::logWarning(std::string(typeName()) + ": no overlay " + std::to_string(i));
    return d;
}

eng::SceneObject Place::tapArea(int i) const {
    // Unlike overlay, a bad index gives an unset object without a warning.
    return i >= 0 && i < static_cast<int>(tapAreas.size()) ? tapAreas[i] : eng::SceneObject();
}

// ---------------------------------------------------------------- validation

std::vector<std::string> Place::spritePaths() const {
    std::vector<std::string> names = {backgroundName()};
    // Counts the slots made in the constructor, so the list is complete even if the place was
    // never started. Empty names are dropped below because loadNamed loads nothing for them.
    for (int k = 0; k < static_cast<int>(bgDiffsImg.size()); ++k) names.push_back(overlayName(k));
    extraSprites(names);
    std::vector<std::string> paths;
    for (const std::string& n : names)
        if (!n.empty()) paths.push_back(spritePath(n));
    return paths;
}

void Place::validate(std::vector<std::string>& problems) const {
    std::string me = typeName();
    // Collects a problem and goes on, so one run reports all the faults it finds.
    auto need = [&](bool ok, const std::string& what) {
        if (!ok) problems.push_back(me + ": " + what);
    };
    need(placeNo == row_.no, "placeNo is " + std::to_string(placeNo) + ", not " + std::to_string(row_.no));
    need(static_cast<bool>(placeObjects), "placeObjects is not set");
    need(background.get<eng::SpriteDisplay>() != nullptr, "background has no SpriteDisplay");
    for (const std::string& s : spritePaths()) need(eng::resources().spriteExists(s),
                                                   "missing sprite " + s + ": no " + s + ".png under Resources; draw it in tools/content and regenerate");
    // A pool is left out because its displays are not matched one to one with its pictures.
    if (row_.overlays == Overlays::Each || row_.overlays == Overlays::One)
        need(static_cast<int>(bgDiffs.size()) >= row_.overlayCount,
             "needs " + std::to_string(row_.overlayCount) + " overlays, has " + std::to_string(bgDiffs.size()) +
                 "; give the place that many overlays in its description in tools/content and regenerate");
    for (size_t i = 0; i < bgDiffs.size(); ++i)
        need(bgDiffs[i].get<eng::SpriteDisplay>() != nullptr, "overlay " + std::to_string(i) + " has no SpriteDisplay");
    // With tap(0) and tapRange(1, 4) registered this ends at 4, so five areas are needed. With no
    // gimmicks it stays -1 and even an empty list passes.
    int maxTap = -1;
    for (const TapEntry& t : taps_) maxTap = std::max(maxTap, t.last);
    need(static_cast<int>(tapAreas.size()) > maxTap,
         "needs tap areas 0.." + std::to_string(maxTap) + ", has " + std::to_string(tapAreas.size()) +
             "; its gimmicks index them: add them to its description in tools/content and regenerate");
    for (size_t i = 0; i < tapAreas.size(); ++i)
        need(tapAreas[i].get<eng::BoxCollider>() != nullptr, "tap area " + std::to_string(i) + " has no collider");
    // An unset target is allowed: the place simply has no move on that side.
    for (const eng::SceneObject& t : {leftMovePlaceNo, centerMovePlaceNo, rightMovePlaceNo})
        need(!t || t.get<Place>() != nullptr,
             "move target '" + t.name() + "' has no script: point the move at a place object");
    validatePlaceList(problems);
}

// The hub moves by index into its list, so places[i] must be place i. The
// first place of the list speaks for the whole of it, so each fault is said
// once a scene.
void Place::validatePlaceList(std::vector<std::string>& problems) const {
    const GamesceneController* g = GamesceneController::Find();
    if (!g) return;
    const std::vector<eng::SceneObject>& places = g->places;
    auto first = std::find_if(places.begin(), places.end(),
                              [](const eng::SceneObject& o) { return o.get<Place>() != nullptr; });
    if (first == places.end() || first->get<Place>() != this) return;
    for (size_t i = 0; i < places.size(); ++i) {
        // The script's fixed row number is compared, not the scene's placeNo, which validate
        // checks separately. A place with row number 5 at places[3] is reported.
        const Place* p = places[i].get<Place>();
        if (!p)
            problems.push_back("GamesceneController: places[" + std::to_string(i) + "]: '" + places[i].name() +
                               "' has no script: write Assets/Script/places/" + places[i].name() +
                               ".cpp and regenerate the content, which adds the script to the scene");
        else if (p->row().no != static_cast<int>(i))
            problems.push_back("GamesceneController: places[" + std::to_string(i) + "] holds " + p->typeName());
    }
}
