#pragma once

#include "engine/types.h"

// Fits the main camera so the whole 640x960 design area is always visible.
class DisplayController {
public:
    static void AdjustCamera();
    // Fits again when the screen changed size since the last fit (a desktop
    // window being resized); does nothing otherwise.
    static void FollowScreen();

private:
    static eng::Size fitted;
};
