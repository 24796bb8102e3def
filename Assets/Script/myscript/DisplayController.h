#pragma once

// Fits the main camera so the whole 640x960 design area is always visible.
class DisplayController {
public:
    static void AdjustCamera();
};
