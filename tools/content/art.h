// Pictures outside the places: screen controls, item pictures, the title.
#pragma once

#include <string>
#include <vector>

#include "desc.h"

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

// Layout of the screen controls, in canvas units from the screen centre
// (+y down), shared by the pictures and the scene files.
namespace layout {
// Every control is at least kMinTarget on its short side (desc.h): the boxes
// touch, their frames are drawn inset so they still read as eight boxes.
constexpr double boxY = 350, boxSize = kMinTarget, boxPitch = kMinTarget;
constexpr int boxCount = 8;
inline double boxX(int i) { return -boxPitch * (boxCount - 1) / 2.0 + boxPitch * i; }
constexpr double sideBtnX = 280, sideBtnY = -100, sideBtnW = kMinTarget, sideBtnH = 120;
constexpr double backBtnY = 236, backBtnW = 128, backBtnH = kMinTarget;
constexpr double dialogY = -100, dialogW = 520, dialogH = 560;
constexpr double dialogImgY = -150, dialogImgSize = 300;
constexpr double dialogCloseX = 215, dialogCloseY = -335, dialogCloseSize = kMinTarget;
constexpr double combineY = 110, combineW = 260, combineH = kMinTarget;
// The sound on/off control: from the top of the screen, so on a phone-shaped
// screen it sits in the bar above the view; on others it covers the view's
// top-right corner, where no tap area may lie.
constexpr double soundX = 280, soundTop = 44, soundSize = kMinTarget;
// The notice that progress is not being saved: in the same bar, between the
// help and sound controls, its top a little under the screen's (noticeTop is
// its centre); a picture only, so taps go through it.
constexpr double noticeW = 460, noticeH = 100, noticeTop = noticeH / 2 + 4;
// the door-open overlay's words: a title and a line or two under it
constexpr double openTextY = -345, openTextW = 560, openTextH = 150;
// The title's "start over?" panel and its controls (from the screen centre).
constexpr double confirmY = 40, confirmW = 540, confirmH = 440;
constexpr double confirmYesY = 70, confirmNoY = 170, confirmBtnW = 360, confirmBtnH = 84;
constexpr double confirmCloseX = 220, confirmCloseY = -140, confirmCloseSize = kMinTarget;
// The title's language control, in the top bar at the left (the sound control has the right).
constexpr double languageX = -220, languageTop = 44, languageW = 200, languageH = kMinTarget;
// the item dialog's shade: everything above the item boxes, on any screen shape
constexpr double shadeBottom = boxY - boxSize / 2 - 4, shadeH = 1600;
// the help button, in the view's top-left corner (the sound control has the right) (no tap area goes there)
constexpr double helpX = -280, helpY = -440, helpSize = kMinTarget;
// the clear screen's two ways out, side by side
constexpr double clearBtnY = 320, clearBtnH = 84;
constexpr double clearOutsideX = -140, clearOutsideW = 300, clearCloseX = 160, clearCloseW = 240;
}  // namespace layout

}  // namespace content
