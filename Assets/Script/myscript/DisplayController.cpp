/*
 * Sizes the main camera to the screen and remembers the size it fitted.
 */
#include "myscript/DisplayController.h"

#include <algorithm>

#include "engine/engine.h"

eng::Size DisplayController::fitted;

void DisplayController::AdjustCamera() {
    eng::Size s = eng::screenSize();
    float w = static_cast<float>(s.w);
    float h = static_cast<float>(s.h);
    // The height that keeps 640 units across: 1080x1920 gives about 1138, a half-height of 569;
    // 1000x1000 gives 640, raised to 960.
    float t = (h / w) * 640.0f;
    eng::Camera& cam = eng::mainCamera();
    cam.orthographicSize = std::max(t, 960.0f) * 0.5f;
    cam.position = {0, 0, -10};
    fitted = s;
}

void DisplayController::FollowScreen() {
    eng::Size s = eng::screenSize();
    if (s.w != fitted.w || s.h != fitted.h) AdjustCamera();
}
