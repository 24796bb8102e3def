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
// moments: "wrong" (a lock judged an attempt wrong), "locked" (a locked thing
// tapped that has no sound of its own), "nothing" (a combine made nothing).

#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "engine/types.h"

class SoundCue : public eng::Script {
    ESCAPE_SCRIPT_CLASS(SoundCue)

    // Where a cue's picture goes.
    enum Layer { OverThing = 0, WholeView = 1, RoundThing = 2, InDialog = 3 };
    static constexpr int kDisplays = 3;

    // The table, one entry per index.
    std::vector<std::string> keys;
    std::vector<eng::Sprite> sprites;
    std::vector<int> layers;
    std::vector<float> seconds;
    std::vector<float> widths, heights;  // OverThing: the picture's size in world units
    // The displays: [0] over or round the thing, [1] the whole view (both
    // SpriteDisplays), [2] in the item dialog (a UIImage, drawn over it).
    std::vector<eng::SceneObject> displays;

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

    void bind(eng::Bindings& b) override;
    void onCreate() override;
    void onUpdate() override;

private:
    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;
    void start(size_t entry, eng::SceneObject at);
    static float alphaFor(float left, float total);
    static void setPicture(const eng::SceneObject& d, const eng::Sprite& s);
    static void setAlpha(const eng::SceneObject& d, float a);

    Shown shown_[kDisplays];
    float total_[kDisplays] = {0, 0, 0};
};
