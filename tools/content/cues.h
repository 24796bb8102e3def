// What the meaningful sounds say, as pictures: the cue table the game's
// SoundCue reads (cue key -> picture, where, how long), and the entry lamps of
// the locks that count their entries.
#pragma once

#include <vector>

#include "art.h"

namespace content {

// Where a cue shows: over the tapped thing (at its own size), over the whole
// view, or round the tapped thing (stretched to it). SoundCue::Layer.
enum class CueLayer { OverThing = 0, WholeView = 1, RoundThing = 2 };

struct CueRow {
    const char* key;     // an SE name, or "wrong" (a lock judged an attempt wrong)
    const char* sprite;  // resource path
    CueLayer layer;
    double seconds;      // shown, then fading, for this long
    double w, h;         // OverThing: the size in world units
};
const std::vector<CueRow>& cueTable();

// A row of lamps in a place's view (view pixels), one per entry the lock judges.
struct LampRow {
    int place, count;
    double cx, cy, pitch;
};
const std::vector<LampRow>& lampRows();
constexpr double kLampSize = 18;

// The cue pictures and the two lamp pictures.
std::vector<Art> cueArt();

}  // namespace content
