/*
 * Carries out the state changes and queries of the built-in components. Setters that alter the
 * picture return early on an equal value and otherwise call world().touch(), so the engine sees a
 * change and redraws. The UI part turns anchors into pixel rectangles and a click into calls on
 * scripts; the audio part holds one device voice per channel and forwards to it.
 */
#include "engine/components.h"

#include <algorithm>

#include "engine/backend.h"
#include "engine/log.h"

namespace eng {

void SpriteDisplay::setSprite(const Sprite& s) {
    if (s == sprite_) return;
    sprite_ = s;
    world().touch();
}

void UIImage::setSprite(const Sprite& s) {
    if (s == sprite_) return;
    sprite_ = s;
    world().touch();
}

void UIButton::setInteractable(bool v) {
    if (v == interactable_) return;
    interactable_ = v;
    world().touch();
}

void UIButton::setEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    world().touch();
}

bool UIButton::clickable() const { return enabled_ && interactable_ && owner().shownInTree(); }

// Returns true once the button proves clickable, even if a binding was skipped because its script
// was not found.
bool UIButton::click() {
    if (!clickable()) return false;
    // Copy: a binding may load a scene or change this button's bindings.
    auto bindings = onClick;
    for (const ClickBinding& b : bindings) {
        Script* target = nullptr;
        for (const auto& c : b.target.components())
            if (b.script == c->typeName()) {
                target = dynamic_cast<Script*>(c.get());
                break;
            }
        if (!target) {
            logWarning("ui: click on '" + owner().name() + "': no script " + b.script + " on its target");
            continue;
        }
        target->receive(b.call, b.arg);
    }
    return true;
}

// The offset scales but the anchor does not: on a 1280x1920 screen at scale 2, anchor 0.5,0.5 with
// offset 10,0 and size 100,100 centres at 660,960 and gives {560, 860, 200, 200}.
RectF UIRect::rectOn(Size s, float scale) const {
    const float w = size.x * scale, h = size.y * scale;
    const float cx = anchor.x * float(s.w) + offset.x * scale;
    const float cy = anchor.y * float(s.h) + offset.y * scale;
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

bool BoxCollider::overlaps(Vec2 w) const {
    Vec2 c = owner().worldPosition();
    float cx = c.x + offset.x, cy = c.y + offset.y;
    return w.x >= cx - size.x / 2 && w.x <= cx + size.x / 2 && w.y >= cy - size.y / 2 && w.y <= cy + size.y / 2;
}

BoxCollider* overlapPoint(Vec2 w) {
    BoxCollider* hit = nullptr;
    for (const SceneObject& o : world().all()) {
        if (!o.shownInTree()) continue;
        for (const auto& c : o.components())
            if (auto* box = dynamic_cast<BoxCollider*>(c.get()))
                if (box->overlaps(w)) hit = box;
    }
    return hit;
}

// ---------------------------------------------------------------- audio

AudioChannel::AudioChannel(AudioBackend& device) : device_(device), voice_(device.createVoice()) {}

AudioChannel::~AudioChannel() {
    if (voice_ >= 0) device_.destroyVoice(voice_);
}

void AudioChannel::setClip(const SoundClip& c) {
    // Setting the same clip again leaves it playing; a different one stops the voice first.
    if (c == clip_) return;
    device_.stop(voice_);
    clip_ = c;
}

void AudioChannel::play() {
    if (!clip_) return;
    applyVolume();
    device_.play(voice_, clip_, loop_);
}

void AudioChannel::stop() { device_.stop(voice_); }
void AudioChannel::pause() { device_.pause(voice_); }
bool AudioChannel::isPlaying() const { return clip_ && device_.isPlaying(voice_); }

void AudioChannel::setLoop(bool v) {
    loop_ = v;
    device_.setLoop(voice_, v);
}

void AudioChannel::setVolume(float v) {
    // std::clamp would let NaN through, and NaN equals nothing, so the early return below would
    // not catch it.
    if (v != v) v = 0;  // NaN
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == volume_) return;
    volume_ = v;
    applyVolume();
}

void AudioChannel::setMute(bool v) {
    if (v == mute_) return;
    mute_ = v;
    applyVolume();
}

// Mute sends 0 but leaves volume_ alone, so unmuting brings back the earlier level.
void AudioChannel::applyVolume() { device_.setVolume(voice_, mute_ ? 0.0f : volume_); }

}  // namespace eng
