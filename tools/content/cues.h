// What the meaningful sounds say, as pictures: the cue table the game's
// SoundCue reads (cue key -> picture, where, how long), and the entry lamps of
// the locks that count their entries.
#pragma once

#include <string>
#include <vector>

#include "art.h"
#include "desc.h"
#include "sound/CueKinds.h"

namespace content {

// Where a cue shows (the game's own kinds, written into the scene by word).
using CueLayer = cue::Layer;

struct CueRow {
    const char* key;     // an SE name, or a silent moment: "wrong" (a lock judged an attempt
                         // wrong), "nothing" (a combine that made nothing), "nofit" (a wrong
                         // item), a thing's answer (answerTable) or a notice (noticeTable)
    const char* sprite;  // resource path
    CueLayer layer;
    double seconds;      // shown, then fading, for this long
    double w, h;         // OverThing, Notice: the size in world units; InDialog: in canvas units
};
const std::vector<CueRow>& cueTable();

// What a thing answers when a tap on it cannot work yet, or no longer
// (TapAnswers): in place `place`, a tap on `spot` while `when` holds (a hint
// rule's condition on the state tapped in) shows cue `cue`. The first row
// that holds answers. Before, during and after each puzzle: a row for each
// state in which the thing does nothing; while it works, it answers with its
// own sound's cue. The scene lays a picture-only spot "<spot>.cue" under the
// tap areas for each spot, so a tap on a thing whose tap area is hidden (or
// that has none: cueSpots) still reaches the table.
struct TapAnswer {
    int place;
    std::string spot;  // a tap area's name, or one of cueSpots()
    std::string when;
    const char* cue;
};
const std::vector<TapAnswer>& answerTable();

// Things drawn in a view that have no tap area of their own, by view rectangle.
struct CueSpot {
    int place;
    const char* name;
    R r;
};
const std::vector<CueSpot>& cueSpots();

// A change that shows on another wall: a flag written that makes `when` hold
// shows cue `cue`, the notice naming the wall ("north", "east", "south",
// "west": the walls of places 1 to 4). Which changes need one follows from the
// flags each view reads; a test checks the table against them.
struct Notice {
    const char* when;
    const char* cue;
};
const std::vector<Notice>& noticeTable();

// The answer and notice tables against the places: each spot a tap area of
// its place or one of cueSpots() inside its view, each condition one the hint
// rules read, each cue one of cueTable(). Prints each problem; their count.
int checkAnswers(const std::vector<Place>& places);

// The words each cue picture shows, by picture: the id of their text in the
// text tables (texts/<code>.txt, "cue.*"), the one place for them.
struct CueWord {
    const char* sprite;
    const char* text;  // text id
};
const std::vector<CueWord>& cueWords();

// A row of lamps in a place's view (view pixels), one per entry the lock judges.
struct LampRow {
    int place, count;
    double cx, cy, pitch;
};
const std::vector<LampRow>& lampRows();

// The cue pictures and the two lamp pictures; where they show, and the
// notice's and the lamps' sizes: ui_layout.h.
std::vector<Art> cueArt();

}  // namespace content
