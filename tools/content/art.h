// Pictures outside the places: screen controls, item pictures, the title.
#pragma once

#include <string>
#include <vector>

#include "desc.h"
#include "ui_layout.h"

namespace content {

// One picture: drawn in w x h units and written at `scale` pixels per unit.
struct Art {
    std::string path;  // resource path, without ".png"
    double w, h, scale;
    Draw draw;
    // The controls the screen shows over it, in its drawing units: no text
    // of it may meet one (texts.h, setControls).
    std::vector<R> controls = {};
};

std::vector<Art> screenArt();

}  // namespace content
