/*
 * Shows a short, fading picture on one of three scene displays in answer to a cue key. Show finds
 * the key in the table and hands its index to start, which fills the display chosen by the entry's
 * layer and records the cue in shown_ and total_ under the same slot number. From then on onUpdate
 * counts the slot down, fades it and clears it. The table is a set of parallel lists, so one index
 * must mean the same entry in all of them. An empty key in shown_ marks a slot as idle.
 */
#include "sound/SoundCue.h"

#include <algorithm>

#include "engine/components.h"
#include "engine/engine.h"

ESCAPE_SCRIPT(SoundCue)

namespace {

// The room view in world units (x -320..320, y -280..480).
constexpr float kViewL = -320, kViewR = 320, kViewB = -280, kViewT = 480;
constexpr float kRingMargin = 10;  // a ring stands a little outside what was pressed
constexpr float kHold = 0.4f;      // share of a cue's time at full strength, then it fades

}  // namespace

void SoundCue::bind(eng::Bindings& b) {
    b.field("keys", keys);
    b.field("sprites", sprites);
    b.field("layers", layers);
    b.field("seconds", seconds);
    b.field("widths", widths);
    b.field("heights", heights);
    b.field("displays", displays);
}

// onUpdate passes over idle slots, so a display the scene left visible would stay up until a cue
// had used it and run out.
void SoundCue::onCreate() {
    for (const eng::SceneObject& d : displays) d.setShown(false);
}

void SoundCue::validate(std::vector<std::string>& problems) const {
    const size_t n = keys.size();
    if (sprites.size() != n || layers.size() != n || seconds.size() != n || widths.size() != n || heights.size() != n)
        problems.push_back("SoundCue: keys, sprites, layers, seconds, widths and heights differ in length; "
                           "the table comes from tools/content: regenerate");
    // The length test comes first because the indexing after it relies on there being three
    // displays.
    if (displays.size() < kDisplays || !displays[0].get<eng::SpriteDisplay>() || !displays[1].get<eng::SpriteDisplay>() ||
        !displays[2].get<eng::UIImage>())
        problems.push_back("SoundCue: needs three displays: the thing's and the view's with a SpriteDisplay, the "
                           "item dialog's with a UIImage");
    for (const eng::SceneObject& d : displays)
        for (const auto& c : d.components())
            if (std::string(c->typeName()) == "UIButton" || std::string(c->typeName()) == "BoxCollider")
                problems.push_back("SoundCue: display '" + d.name() + "' takes taps; a cue must let them through");
}

// With a duplicated key the first entry wins; a key that is not in the table leaves a cue already
// showing alone.
void SoundCue::Show(const std::string& key, eng::SceneObject at) {
    SoundCue* c = eng::findFirst<SoundCue>();
    if (!c) return;
    for (size_t i = 0; i < c->keys.size(); ++i)
        if (c->keys[i] == key) {
            c->start(i, at);
            return;
        }
}

void SoundCue::setPicture(const eng::SceneObject& d, const eng::Sprite& s) {
    if (auto* sd = d.get<eng::SpriteDisplay>()) sd->setSprite(s);
    if (auto* im = d.get<eng::UIImage>()) im->setSprite(s);
}

// The sprite takes the strength as a float, the UI image as a byte in its tint: 0.5 gives 127.5,
// and the added 0.5 rounds it to 128. Clamping first keeps the cast within a byte's range.
void SoundCue::setAlpha(const eng::SceneObject& d, float a) {
    if (auto* sd = d.get<eng::SpriteDisplay>()) sd->alpha = a;
    if (auto* im = d.get<eng::UIImage>()) im->tint.a = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f);
}

void SoundCue::start(size_t i, eng::SceneObject at) {
    const int layer = i < layers.size() ? layers[i] : OverThing;
    // OverThing and RoundThing share slot 0, so a new cue of either kind replaces the one still
    // showing there. The view and the dialog have their own slots and can fade alongside it.
    const int slot = layer == WholeView ? 1 : layer == InDialog ? 2 : 0;
    if (static_cast<int>(displays.size()) <= slot) return;
    const eng::SceneObject d = displays[static_cast<size_t>(slot)];
    if (!d.get<eng::SpriteDisplay>() && !d.get<eng::UIImage>()) return;
    setPicture(d, i < sprites.size() ? sprites[i] : eng::Sprite());

    if (auto* sd = d.get<eng::SpriteDisplay>(); sd && layer != WholeView) {
        // Centred on the thing, kept inside the view.
        eng::Vec2 centre{0, (kViewB + kViewT) / 2};
        eng::Vec2 thing{0, 0};
        if (const auto* box = at.get<eng::BoxCollider>()) {
            const eng::Vec2 p = at.worldPosition();
            centre = {p.x + box->offset.x, p.y + box->offset.y};
            thing = box->size;
        }
        eng::Vec2 size{i < widths.size() ? widths[i] : 0, i < heights.size() ? heights[i] : 0};
        // A ring takes its size from the tapped box: 60 x 40 becomes 80 x 60. Without a box
        // thing.x stays 0 and the table's size holds.
        if (layer == RoundThing && thing.x > 0) size = {thing.x + 2 * kRingMargin, thing.y + 2 * kRingMargin};
        sd->size = size;
        // Half sizes are capped at half the view, 320 by 380, because std::clamp needs its low
        // bound not to pass its high one. A picture 100 wide on a thing at x = 300 is moved to 320
        // - 50 = 270.
        const float hx = std::min(size.x / 2, (kViewR - kViewL) / 2), hy = std::min(size.y / 2, (kViewT - kViewB) / 2);
        d.setLocalPosition({std::clamp(centre.x, kViewL + hx, kViewR - hx), std::clamp(centre.y, kViewB + hy, kViewT - hy)});
    }
    Shown& s = shown_[slot];
    s.key = keys[i];
    // A missing or zero time still gives the cue 1/60 s, which keeps the total above zero.
    total_[slot] = std::max(i < seconds.size() ? seconds[i] : 0.0f, 1.0f / 60);
    s.left = total_[slot];
    s.alpha = 1.0f;
    setAlpha(d, 1.0f);
    d.setShown(true);
    // Shown from a delayed routine the frame's onUpdate has already run: ask
    // for the next frame here too, or the windowed loop could sleep on it.
    eng::engine().requestFrames();
}

// For a total of 2 s the fade takes the last 1.2 s: with 1.5 s left the result is 1, with 0.6 s
// left it is 0.5.
float SoundCue::alphaFor(float left, float total) {
    const float fade = total * (1 - kHold);
    return left >= fade ? 1.0f : std::clamp(left / fade, 0.0f, 1.0f);
}

void SoundCue::onUpdate() {
    const float dt = static_cast<float>(eng::frameDuration());
    bool fading = false;
    for (int slot = 0; slot < kDisplays; ++slot) {
        Shown& s = shown_[slot];
        if (s.key.empty() || static_cast<int>(displays.size()) <= slot) continue;
        const eng::SceneObject d = displays[static_cast<size_t>(slot)];
        s.left -= dt;
        if (s.left <= 0) {
            // Resetting the slot empties its key, which takes it out of this loop until the next
            // start; it also stops asking for frames.
            s = Shown();
            d.setShown(false);
            setPicture(d, eng::Sprite());
            continue;
        }
        s.alpha = alphaFor(s.left, total_[slot]);
        setAlpha(d, s.alpha);
        fading = true;
    }
    // The windowed main loop sleeps when idle; a fading cue needs frames.
    if (fading) eng::engine().requestFrames();
}
