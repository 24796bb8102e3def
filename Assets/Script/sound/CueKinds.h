#pragma once

// The kinds of cue, by where their picture shows: the game's SoundCue and the
// content tool that writes its table both read them here. The scene file names
// a row's kind by its word, never by a number.

#include <cstring>

namespace cue {

enum class Layer {
    OverThing,   // over the tapped thing, at the picture's own size, clear of the controls
    WholeView,   // over the whole view (a lock's verdict)
    RoundThing,  // round the tapped thing, stretched to it (a press)
    InDialog,    // in the item dialog, above COMBINE
    Notice,      // a line at the top of the view: something changed elsewhere
};

struct LayerName {
    Layer layer;
    const char* word;
};
inline constexpr LayerName kLayerNames[] = {
    {Layer::OverThing, "overThing"}, {Layer::WholeView, "wholeView"}, {Layer::RoundThing, "roundThing"},
    {Layer::InDialog, "inDialog"},   {Layer::Notice, "notice"},
};

inline const char* wordOf(Layer l) {
    for (const LayerName& n : kLayerNames)
        if (n.layer == l) return n.word;
    return "";
}

// False when the word names no kind.
inline bool layerOf(const char* word, Layer& out) {
    for (const LayerName& n : kLayerNames)
        if (std::strcmp(n.word, word) == 0) {
            out = n.layer;
            return true;
        }
    return false;
}

}  // namespace cue
