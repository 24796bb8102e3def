#include "engine/components.h"

#include <algorithm>

#include "engine/engine.h"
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

bool UIButton::clickable() const { return enabled_ && interactable_ && gameObject().activeInHierarchy(); }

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
            logWarning("ui: click on '" + gameObject().name() + "': no script " + b.script + " on its target");
            continue;
        }
        target->receive(b.call, b.arg);
    }
    return true;
}

bool BoxCollider2D::overlaps(Vec2 w) const {
    Vec2 c = gameObject().worldPosition();
    float cx = c.x + offset.x, cy = c.y + offset.y;
    return w.x >= cx - size.x / 2 && w.x <= cx + size.x / 2 && w.y >= cy - size.y / 2 && w.y <= cy + size.y / 2;
}

BoxCollider2D* overlapPoint(Vec2 w) {
    BoxCollider2D* hit = nullptr;
    for (const GameObject& o : world().all()) {
        if (!o.activeInHierarchy()) continue;
        for (const auto& c : o.components())
            if (auto* box = dynamic_cast<BoxCollider2D*>(c.get()))
                if (box->overlaps(w)) hit = box;
    }
    return hit;
}

// ---------------------------------------------------------------- audio

AudioChannel::AudioChannel() { voice_ = engine().backend().audio().createVoice(); }

AudioChannel::~AudioChannel() {
    if (voice_ >= 0) engine().backend().audio().destroyVoice(voice_);
}

void AudioChannel::setClip(const Clip& c) {
    if (c == clip_) return;
    engine().backend().audio().stop(voice_);
    clip_ = c;
}

void AudioChannel::play() {
    if (!clip_) return;
    applyVolume();
    engine().backend().audio().play(voice_, clip_, loop_);
}

void AudioChannel::stop() { engine().backend().audio().stop(voice_); }
void AudioChannel::pause() { engine().backend().audio().pause(voice_); }
bool AudioChannel::isPlaying() const { return clip_ && engine().backend().audio().isPlaying(voice_); }

void AudioChannel::setLoop(bool v) {
    loop_ = v;
    engine().backend().audio().setLoop(voice_, v);
}

void AudioChannel::setVolume(float v) {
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

void AudioChannel::applyVolume() { engine().backend().audio().setVolume(voice_, mute_ ? 0.0f : volume_); }

}  // namespace eng
