/*
 * Shows a picture for a cue key on one of four scene displays and fades it out on the frame clock.
 * Show finds the key's row and hands its index to start, which picks the display from the row's
 * layer, sets the picture and, for some layers, its size and place, then fills shown_ and total_
 * for that slot. onUpdate counts the slot down, dims it and hides it at the end. The slot number
 * indexes displays, shown_ and total_ alike, so a new cue replaces the one on its own display
 * while the other displays run on.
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
constexpr float kGap = 6;          // between a caption moved aside and its thing

struct Box {
    float l, r, b, t;
    // Strict comparisons: boxes that only touch do not overlap, so a caption ending at x 100 is
    // clear of a control starting there.
    bool overlaps(const Box& o) const { return l < o.r && o.l < r && b < o.t && o.b < t; }
};
Box boxAt(eng::Vec2 c, eng::Vec2 size) { return {c.x - size.x / 2, c.x + size.x / 2, c.y - size.y / 2, c.y + size.y / 2}; }

}  // namespace

void SoundCue::bind(eng::Bindings& b) {
    b.field("keys", keys);
    b.field("sprites", sprites);
    b.field("layers", layers);
    b.field("seconds", seconds);
    b.field("widths", widths);
    b.field("heights", heights);
    b.field("displays", displays);
    b.field("keepClear", keepClear);
}

void SoundCue::onCreate() {
    for (const eng::SceneObject& d : displays) d.setShown(false);
}

void SoundCue::validate(std::vector<std::string>& problems) const {
    const size_t n = keys.size();
    if (sprites.size() != n || layers.size() != n || seconds.size() != n || widths.size() != n || heights.size() != n)
        problems.push_back("SoundCue: keys, sprites, layers, seconds, widths and heights differ in length; "
                           "the table comes from tools/content: regenerate");
    // Runs over layers, not keys, as the lists may differ in length; hence the guard on keys[i].
    for (size_t i = 0; i < layers.size(); ++i) {
        cue::Layer l;
        if (!cue::layerOf(layers[i].c_str(), l))
            problems.push_back("SoundCue: cue '" + (i < keys.size() ? keys[i] : std::string()) + "' shows on '" +
                               layers[i] + "', which is no kind of cue");
    }
    // The size test comes first, so the indexing after it stays in range. The component kinds
    // follow the slot order of displayOf.
    if (displays.size() < kDisplays || !displays[0].get<eng::SpriteDisplay>() || !displays[1].get<eng::SpriteDisplay>() ||
        !displays[2].get<eng::UIImage>() || !displays[3].get<eng::SpriteDisplay>())
        problems.push_back("SoundCue: needs four displays: the thing's and the view's with a SpriteDisplay, the "
                           "item dialog's with a UIImage, the notice's with a SpriteDisplay");
    for (const eng::SceneObject& k : keepClear)
        if (!k.get<eng::UIRect>()) problems.push_back("SoundCue: keepClear '" + k.name() + "' is no control with a UIRect");
    for (const eng::SceneObject& d : displays)
        for (const auto& c : d.components())
            if (std::string(c->typeName()) == "UIButton" || std::string(c->typeName()) == "BoxCollider")
                problems.push_back("SoundCue: display '" + d.name() + "' takes taps; a cue must let them through");
}

// The first row with the key wins; a later duplicate is never reached. An unknown key changes
// nothing, not even the count of starts.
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

void SoundCue::setAlpha(const eng::SceneObject& d, float a) {
    if (auto* sd = d.get<eng::SpriteDisplay>()) sd->alpha = a;
    // The tint's alpha is a byte: the clamp keeps the cast in range and 0.5 rounds to nearest, so
    // 0.5 gives 128.
    if (auto* im = d.get<eng::UIImage>()) im->tint.a = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f);
}

cue::Layer SoundCue::layerAt(size_t i) const {
    cue::Layer l = cue::Layer::OverThing;
    if (i < layers.size()) cue::layerOf(layers[i].c_str(), l);  // an unknown word (--validate says so): over the thing
    return l;
}

// A caption and a ring share display 0, so either one replaces the other.
int SoundCue::displayOf(cue::Layer l) {
    switch (l) {
        case cue::Layer::WholeView: return 1;
        case cue::Layer::InDialog: return 2;
        case cue::Layer::Notice: return 3;
        case cue::Layer::OverThing:
        case cue::Layer::RoundThing: break;
    }
    return 0;
}

// Over the thing if that covers no control; else below it, above it, or the
// same in the middle of the view: the first of these that covers none.
eng::Vec2 SoundCue::clearOfControls(eng::Vec2 centre, eng::Vec2 size, eng::Vec2 thingCentre, eng::Vec2 thing) const {
    std::vector<Box> controls;
    const eng::Size screen = eng::screenSize();
    for (const eng::SceneObject& k : keepClear) {
        const auto* r = k.get<eng::UIRect>();
        // A hidden control blocks nothing, so a caption may take its place.
        if (!r || !k.shownInTree()) continue;
        const eng::RectF px = r->screenRect();
        const eng::Vec3 a = eng::mainCamera().screenToWorld({px.x, px.y, 0}, screen);
        const eng::Vec3 b = eng::mainCamera().screenToWorld({px.x + px.w, px.y + px.h, 0}, screen);
        // The corners are sorted because screen and world axes may run in opposite directions, and
        // overlaps needs l <= r and b <= t.
        controls.push_back({std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)});
    }
    // Half sizes are capped at half the view so that the clamp's lower bound never passes its
    // upper one. A picture 800 wide gets hx 320 and is held at x 0.
    const float hx = std::min(size.x / 2, (kViewR - kViewL) / 2), hy = std::min(size.y / 2, (kViewT - kViewB) / 2);
    auto inView = [&](eng::Vec2 c) {
        return eng::Vec2{std::clamp(c.x, kViewL + hx, kViewR - hx), std::clamp(c.y, kViewB + hy, kViewT - hy)};
    };
    // Centre heights that leave kGap between the edges. For a thing at y 100, 80 high, and a
    // caption 40 high, below is 34 and above is 166.
    const float below = thingCentre.y - thing.y / 2 - kGap - size.y / 2, above = thingCentre.y + thing.y / 2 + kGap + size.y / 2;
    const float middle = (kViewL + kViewR) / 2;
    const eng::Vec2 tries[] = {{centre.x, centre.y}, {centre.x, below}, {centre.x, above},
                               {middle, centre.y},   {middle, below},   {middle, above}};
    for (const eng::Vec2& t : tries) {
        // Clamped before the test, so the place checked is exactly the place returned.
        const eng::Vec2 c = inView(t);
        const Box me = boxAt(c, size);
        if (std::none_of(controls.begin(), controls.end(), [&](const Box& k) { return k.overlaps(me); })) return c;
    }
    // All six places meet a control: staying in the view then counts for more than keeping clear.
    return inView(centre);
}

void SoundCue::start(size_t i, eng::SceneObject at) {
    const cue::Layer layer = layerAt(i);
    const int slot = displayOf(layer);
    if (static_cast<int>(displays.size()) <= slot) return;
    const eng::SceneObject d = displays[static_cast<size_t>(slot)];
    if (!d.get<eng::SpriteDisplay>() && !d.get<eng::UIImage>()) return;
    setPicture(d, i < sprites.size() ? sprites[i] : eng::Sprite());
    // Counted only after the early returns, so a cue without a usable display does not add to it.
    ++starts_;

    // A notice takes its size from the table but keeps the position the scene gave it. The whole
    // view's display and the dialog's image keep both size and position.
    if (auto* sd = d.get<eng::SpriteDisplay>(); sd && layer == cue::Layer::Notice) {
        sd->size = {i < widths.size() ? widths[i] : 0, i < heights.size() ? heights[i] : 0};
    } else if (sd && layer != cue::Layer::WholeView) {
        // Centred on the thing, kept inside the view.
        eng::Vec2 centre{0, (kViewB + kViewT) / 2};
        eng::Vec2 thing{0, 0};
        // Without a BoxCollider the cue stays at the view's centre, (0, 100), with a thing of size
        // zero.
        if (const auto* box = at.get<eng::BoxCollider>()) {
            const eng::Vec2 p = at.worldPosition();
            centre = {p.x + box->offset.x, p.y + box->offset.y};
            thing = box->size;
        }
        eng::Vec2 size{i < widths.size() ? widths[i] : 0, i < heights.size() ? heights[i] : 0};
        // A thing 100 by 60 gets a ring 120 by 80. With no thing to surround, the row is placed
        // like a caption, at the table's size.
        if (layer == cue::Layer::RoundThing && thing.x > 0) {
            // round the thing itself, which no control covers
            size = {thing.x + 2 * kRingMargin, thing.y + 2 * kRingMargin};
            sd->size = size;
            const float hx = std::min(size.x / 2, (kViewR - kViewL) / 2), hy = std::min(size.y / 2, (kViewT - kViewB) / 2);
            // Near the view's edge the ring is pushed inward, so it may sit off the thing's
            // centre.
            d.setLocalPosition({std::clamp(centre.x, kViewL + hx, kViewR - hx), std::clamp(centre.y, kViewB + hy, kViewT - hy)});
        } else {
            sd->size = size;
            d.setLocalPosition(clearOfControls(centre, size, centre, thing));
        }
    }
    Shown& s = shown_[slot];
    // A non-empty key marks the slot as running; onUpdate skips a slot whose key is empty.
    s.key = keys[i];
    // The floor of a sixtieth of a second keeps the divisor in alphaFor above zero when the row
    // has no time or a zero one.
    total_[slot] = std::max(i < seconds.size() ? seconds[i] : 0.0f, 1.0f / 60);
    s.left = total_[slot];
    s.alpha = 1.0f;
    // The cue replaced here may have left the display half faded.
    setAlpha(d, 1.0f);
    d.setShown(true);
    // Shown from a delayed routine the frame's onUpdate has already run: ask
    // for the next frame here too, or the windowed loop could sleep on it.
    eng::engine().requestFrames();
}

// For a total of 1 second, fade is 0.6: with 0.8 left the alpha is 1, with 0.3 left it is 0.5.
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
            // Clearing the entry frees the slot and makes shown() report an empty key.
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
