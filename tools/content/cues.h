// What the meaningful sounds say, as pictures: the cue table the game's
// SoundCue reads (cue key -> picture, where, how long), and the entry lamps of
// the locks that count their entries.
#pragma once

#include <vector>

#include "art.h"

namespace content {

// Where a cue shows: over the tapped thing (at its own size), over the whole
// view, round the tapped thing (stretched to it), or in the item dialog (over
// its picture, above the COMBINE control). SoundCue::Layer.
enum class CueLayer { OverThing = 0, WholeView = 1, RoundThing = 2, InDialog = 3 };

struct CueRow {
    const char* key;     // an SE name, or a silent moment: "wrong" (a lock judged an attempt
                         // wrong), "locked" (a locked thing with no sound tapped), "nothing"
                         // (a combine that made nothing)
    const char* sprite;  // resource path
    CueLayer layer;
    double seconds;      // shown, then fading, for this long
    double w, h;         // OverThing: the size in world units; InDialog: in canvas units
};
const std::vector<CueRow>& cueTable();

// The words each cue picture shows, by picture: the id of their text in the
// text tables (texts/<code>.txt, "cue.*"), the one place for them.
struct CueWord {
    const char* sprite;
    const char* text;  // text id
};
const std::vector<CueWord>& cueWords();

// Where the dialog's cue sits (canvas units from the screen's centre, +y down):
// under the item's picture, above COMBINE.
constexpr double kDialogCueY = 36;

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
