// The game's part of the automation `state`, read from whatever game scripts
// are loaded; fields of scripts that are absent keep their empty values.
#include <algorithm>
#include <cmath>

#include "inspect/inspect.h"
#include "engine/language.h"
#include "engine/engine.h"
#include "engine/components.h"
#include "gamescene/FlagController.h"
#include "gamescene/GamesceneController.h"
#include "gamescene/ItemController.h"
#include "gamescene/MoveBtnController.h"
#include "hints/HintController.h"
#include "places/EntryLamps.h"
#include "places/Place.h"
#include "sound/SoundController.h"
#include "sound/SoundCue.h"

namespace inspect {

namespace {

using nlohmann::json;

const Place* currentPlaceScript() {
    GamesceneController* g = GamesceneController::Find();
    if (!g || g->currentPlace < 0 || g->currentPlace >= static_cast<int>(g->places.size())) return nullptr;
    return g->places[g->currentPlace].get<Place>();
}

// Integer fields and integer lists of a script, by their bound names.
void addNumbers(const eng::Script& s, json& out) {
    for (const eng::FieldBinding& f : s.fields()) {
        if (f.kind == eng::FieldKind::Int) out[f.name] = *static_cast<const int*>(f.ptr);
        if (f.kind == eng::FieldKind::IntList) out[f.name] = *static_cast<const std::vector<int>*>(f.ptr);
        if (f.kind == eng::FieldKind::Bool) out[f.name] = *static_cast<const bool*>(f.ptr);
    }
}

// As the buttons' rects: [x, y, w, h] in window pixels.
json rectJson(const eng::RectF& r) { return {r.x, r.y, r.w, r.h}; }

json placeState(const Place& p) {
    json out = json::object();
    addNumbers(p, out);
    json taps = json::array();
    for (size_t i = 0; i < p.tapAreas.size(); ++i)
        taps.push_back({{"index", i},
                        {"name", p.tapAreas[i].name()},
                        {"shown", p.tapAreas[i].shownInTree()},
                        {"rect", rectJson(tapAreaScreenRect(p.tapAreas[i]))}});
    out["tapAreas"] = taps;
    json overlays = json::array();
    for (size_t i = 0; i < p.bgDiffs.size(); ++i) {
        const eng::SceneObject& o = p.bgDiffs[i];
        auto* d = o.get<eng::SpriteDisplay>();
        json sprite = d && d->sprite() ? json(d->sprite().path()) : json(nullptr);
        overlays.push_back(
            {{"index", i}, {"shown", o.shownInTree()}, {"sprite", sprite}, {"rotation", o.rotation()}});
    }
    out["overlays"] = overlays;
    auto* bg = p.background.get<eng::SpriteDisplay>();
    out["background"] = bg && bg->sprite() ? json(bg->sprite().path()) : json(nullptr);
    out["class"] = p.typeName();
    // A counting lock's entry lamps: how many are lit, of how many.
    if (const EntryLamps* l = EntryLamps::under(p.placeObjects))
        out["lamps"] = {{"lit", l->lit()}, {"count", l->lamps.size()}};
    return out;
}

// The hint panel: whether it is up, the entry it shows (while closed, the one
// it would show now; -1 none), whether the answer is shown, and how many
// entries had their nudge read and their answer shown.
json hintState() {
    const HintController* h = HintController::Find();
    if (!h) return nullptr;
    const int entry = h->isOpen ? h->entry : h->current();
    const auto& entries = h->table().entries();
    const bool known = entry >= 0 && entry < static_cast<int>(entries.size());
    return {{"shown", h->isOpen},
            {"entry", entry},
            {"id", known ? json(entries[static_cast<size_t>(entry)].id) : json(nullptr)},
            {"answerShown", h->answerShown},
            {"nudges", h->nudgeCount()},
            {"answers", h->answerCount()}};
}

}  // namespace

void addGameState(json& st) {
    GamesceneController* g = GamesceneController::Find();
    st["currentPlace"] = g ? json(g->currentPlace) : json(nullptr);
    st["isDialogMode"] = g ? g->isDialogMode : false;
    FlagController* f = eng::findFirst<FlagController>();
    st["flags"] = f ? json(f->flagNo) : json::array();

    ItemController* inv = ItemController::Find();
    json boxes = json::array();
    if (inv)
        for (const auto& b : inv->itemboxes) boxes.push_back(b ? b->i_box.itemNo : -1);
    st["boxes"] = boxes;
    st["selectedItemNo"] = inv ? inv->selectedItemNo : -1;
    st["combineItemNo"] = inv ? inv->combineItemNo : -1;
    st["isItemGet"] = inv ? inv->isItemGet : false;

    MoveBtnController* m = MoveBtnController::Find();
    st["moveTargets"] = m ? json{m->leftMovePlaceNo, m->centerMovePlaceNo, m->rightMovePlaceNo} : json{-1, -1, -1};

    const Place* p = currentPlaceScript();
    st["place"] = p ? placeState(*p) : json(nullptr);
    st["hint"] = hintState();
    st["se"] = SoundController::takePlayed();
    SoundController* sound = eng::findFirst<SoundController>() ? SoundController::Instance() : nullptr;
    st["soundMute"] = sound && sound->volume.Mute;
    st["language"] = eng::language();
    // The music channel: which clip is on it and whether it plays (no lookup
    // through Instance, which would warn in scenes without the controller).
    const SoundController* sc = eng::findFirst<SoundController>();
    const eng::AudioChannel* bgm = sc ? sc->BGMsource : nullptr;
    // The cues showing: [over the thing, over the view, in the item dialog, the notice line], each null or
    // {key, alpha, left}.
    json cues = json::array();
    if (const SoundCue* c = eng::findFirst<SoundCue>())
        for (int d = 0; d < SoundCue::kDisplays; ++d) {
            const SoundCue::Shown& sh = c->shown(d);
            cues.push_back(sh.key.empty() ? json(nullptr)
                                          : json{{"key", sh.key}, {"alpha", sh.alpha}, {"left", sh.left}});
        }
    st["cues"] = cues;
    st["bgm"] = {{"clip", bgm && bgm->clip() ? json(bgm->clip().name()) : json(nullptr)},
                 {"playing", bgm ? bgm->isPlaying() : false}};
}

eng::RectF tapAreaScreenRect(const eng::SceneObject& tapArea) {
    const auto* col = tapArea.get<eng::BoxCollider>();
    if (!col) return {};
    eng::Vec2 c = tapArea.worldPosition();
    c.x += col->offset.x;
    c.y += col->offset.y;
    const eng::Size screen = eng::screenSize();
    const eng::Vec2 a = eng::mainCamera().worldToScreen({c.x - col->size.x / 2, c.y + col->size.y / 2}, screen);
    const eng::Vec2 b = eng::mainCamera().worldToScreen({c.x + col->size.x / 2, c.y - col->size.y / 2}, screen);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

eng::SceneObject currentTapArea(int index, std::string& why) {
    const Place* p = currentPlaceScript();
    if (!p) {
        why = "no current place";
        return {};
    }
    if (index < 0 || index >= static_cast<int>(p->tapAreas.size()) || !p->tapAreas[index]) {
        why = "the current place has no tap area " + std::to_string(index);
        return {};
    }
    return p->tapAreas[index];
}

}  // namespace inspect
