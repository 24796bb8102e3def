#pragma once

// What the meaningful sounds say, shown too: "Locked." over a locked thing, a
// ring round a pressed key, a green or red flash on a judged code, "Nothing
// happens." in the item dialog after a combine that made nothing. Phone
// players often play with the sound off, so a cue shows whatever the mute
// setting, never takes a tap (a picture only, no button or collider), and
// fades by itself on the frame clock.
//
// The table (cue key -> picture, where it shows, how long) comes with the
// scene from the content tool; a key is an SE name, or one of the silent
// moments: "wrong" (a lock judged an attempt wrong), "nothing" (a combine made
// nothing), what a thing that cannot work yet answers ("locked", "nopower",
// ...: TapAnswers), and the notices of a change on another wall ("north", ...).
// A caption over a thing keeps clear of the controls (keepClear): it moves
// beside the thing rather than cover the hint control or a move button.

#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "engine/types.h"
#include "sound/CueKinds.h"

class SoundCue : public eng::Script {
    ESCAPE_SCRIPT_CLASS(SoundCue)

    static constexpr int kDisplays = 4;

    // The table, one entry per index.
    std::vector<std::string> keys;
    std::vector<eng::Sprite> sprites;
    std::vector<std::string> layers;  // cue::kLayerNames' words
    std::vector<float> seconds;
    std::vector<float> widths, heights;  // OverThing, Notice: the picture's size in world units
    // The displays: [0] over or round the thing, [1] the whole view (both
    // SpriteDisplays), [2] in the item dialog (a UIImage, drawn over it),
    // [3] the notice line (a SpriteDisplay where the scene puts it).
    std::vector<eng::SceneObject> displays;
    // The controls a caption over a thing must not cover (their UIRects).
    std::vector<eng::SceneObject> keepClear;

    // Shows the cue of `key`, if the table has one, over the thing `at` (a
    // tap area; none: the view's centre). Nothing happens without a SoundCue.
    static void Show(const std::string& key, eng::SceneObject at = {});

    // What a display shows, for the automation `state`.
    struct Shown {
        std::string key;
        float left = 0;  // seconds until it is gone
        float alpha = 0;
    };
    const Shown& shown(int display) const { return shown_[display < 0 || display >= kDisplays ? 0 : display]; }
    // How many cues have been shown since the scene began (tools tell a tap
    // that answered from a silent one by it).
    int starts() const { return starts_; }
    // The display a layer's cue shows on.
    static int displayOf(cue::Layer l);

    void bind(eng::Bindings& b) override;
    void onCreate() override;
    void onUpdate() override;

private:
    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;
    void start(size_t entry, eng::SceneObject at);
    cue::Layer layerAt(size_t entry) const;
    eng::Vec2 clearOfControls(eng::Vec2 centre, eng::Vec2 size, eng::Vec2 thingCentre, eng::Vec2 thing) const;
    static float alphaFor(float left, float total);
    static void setPicture(const eng::SceneObject& d, const eng::Sprite& s);
    static void setAlpha(const eng::SceneObject& d, float a);

    Shown shown_[kDisplays];
    float total_[kDisplays] = {0, 0, 0, 0};
    int starts_ = 0;
};
