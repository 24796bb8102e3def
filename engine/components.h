// Built-in components: sprite displays, UI, colliders, audio channels, animators.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "engine/types.h"

namespace eng {

class AudioBackend;

// ------------------------------------------------------------ sprites
// Draws a sprite in world space, centred on the object's world position and
// rotated with the object. Size in world units; 0 means the sprite's pixels.
class SpriteDisplay : public Component {
public:
    static constexpr const char* kTypeName = "SpriteDisplay";
    const char* typeName() const override { return kTypeName; }

    void setSprite(const Sprite& s);  // an empty sprite clears the display
    void clear() { setSprite(Sprite()); }
    const Sprite& sprite() const { return sprite_; }

    Vec2 size;       // world units; {0,0}: the sprite's own size in pixels
    int order = 0;   // higher draws later (on top)
    float alpha = 1.0f;

private:
    Sprite sprite_;
};

// ------------------------------------------------------------ UI
// Where a UI element sits on the screen: an anchor point given as fractions of
// the screen (0,0 top-left, 1,1 bottom-right) plus an offset and a size in
// canvas units, which scale with the main camera so the UI keeps its size
// relative to the 640x960 design area.
class UIRect : public Component {
public:
    static constexpr const char* kTypeName = "UIRect";
    const char* typeName() const override { return kTypeName; }
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset;      // canvas units, +y down, from the anchor to the rect's centre
    Vec2 size{100, 100};
    int order = 0;
    // In pixels on a screen of that size, with the main camera's pixels per unit.
    RectF rectOn(Size screen, float pixelsPerUnit) const;
    RectF screenRect() const;  // rectOn the running engine's screen (engine.cpp)
};

class UIImage : public Component {
public:
    static constexpr const char* kTypeName = "UIImage";
    const char* typeName() const override { return kTypeName; }
    void setSprite(const Sprite& s);
    const Sprite& sprite() const { return sprite_; }
    Color tint{255, 255, 255, 255};

private:
    Sprite sprite_;
};

// One click binding of a button: a handler of a script on a target object.
struct ClickBinding {
    SceneObject target;
    std::string script;  // class name of the script on target
    std::string call;    // handler name
    Arg arg;
};

class UIButton : public Component {
public:
    static constexpr const char* kTypeName = "UIButton";
    const char* typeName() const override { return kTypeName; }

    void setInteractable(bool v);
    bool interactable() const { return interactable_; }
    void setEnabled(bool v);  // a disabled button stays drawn but ignores taps
    bool enabled() const { return enabled_; }
    // Shown with its parents, interactable and enabled.
    bool clickable() const;
    // Runs the bindings in order (the UI path: nothing when not clickable).
    bool click();

    // Does something when clicked (a button without bindings only keeps
    // taps off what lies under it, and shows no pressed look).
    bool acts() const { return !onClick.empty(); }

    std::vector<ClickBinding> onClick;
    // Key actions that click this button ("back"): of the clickable buttons
    // that answer one, the one drawn on top takes it.
    std::vector<std::string> keys;

private:
    bool interactable_ = true;
    bool enabled_ = true;
};

// ------------------------------------------------------------ physics
// An axis-aligned box in world units around the object's world position.
class BoxCollider : public Component {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    const char* typeName() const override { return kTypeName; }
    Vec2 size{100, 100};
    Vec2 offset;
    bool overlaps(Vec2 world) const;
};

// The collider of a shown object that overlaps the world point. Of several,
// the one created last (drawn nearest the viewer in our scenes) wins.
BoxCollider* overlapPoint(Vec2 world);

// ------------------------------------------------------------ audio
// Plays on one voice of the device it is made with (the engine's: see
// audioDevice() in engine.h), which must outlive it.
class AudioChannel : public Component {
public:
    static constexpr const char* kTypeName = "AudioChannel";
    const char* typeName() const override { return kTypeName; }
    explicit AudioChannel(AudioBackend& device);
    ~AudioChannel() override;
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    void setClip(const SoundClip& c);  // clearing the clip stops the channel
    const SoundClip& clip() const { return clip_; }
    void play();                  // from the beginning
    void stop();
    void pause();
    [[nodiscard]] bool isPlaying() const;
    void setLoop(bool v);
    bool loop() const { return loop_; }
    void setVolume(float v);      // clamped to 0..1
    float volume() const { return volume_; }
    void setMute(bool v);
    bool mute() const { return mute_; }

private:
    void applyVolume();
    AudioBackend& device_;
    int voice_ = -1;
    SoundClip clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool mute_ = false;
};

// ------------------------------------------------------------ animation
class Animator : public Component {
public:
    static constexpr const char* kTypeName = "Animator";
    const char* typeName() const override { return kTypeName; }
    void setBool(const std::string& name, bool v) { params_[name] = v; }
    bool getBool(const std::string& name) const {
        auto it = params_.find(name);
        return it != params_.end() && it->second;
    }

private:
    std::map<std::string, bool> params_;
};

}  // namespace eng
