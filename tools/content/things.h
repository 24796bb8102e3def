// The room's furniture, locks and items, each drawn into a rectangle, so a
// place's table can put the same rectangle under a tap area.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"
#include "texts.h"
#include "palette.h"

namespace content {

// ---- surroundings
void wallView(Canvas& c);                       // wall above, floor below (y 560)
void closeupWall(Canvas& c, Rgb base = pal::wall);  // a close-up: all wall
void closeupWood(Canvas& c);                    // a close-up of wooden furniture

// ---- furniture and fittings
void door(Canvas& c, const R& r, bool exitSign);
void doorOpen(Canvas& c, const R& r);
void sideTable(Canvas& c, const R& r);
void cabinet(Canvas& c, const R& r);
void hatch(Canvas& c, const R& r);              // closed wall hatch
void hatchOpen(Canvas& c, const R& r, int item);  // item -1: empty
void crackedHole(Canvas& c, const R& r);
// The knob's turns scratched on the hatch's back, fitted to r, without their words.
void scratchedArrows(Canvas& c, const R& r);
void desk(Canvas& c, const R& r);
// The four-slot board: slot k (0 top-left, 1 top-right, 2 bottom-left, 3
// bottom-right) of a board drawn in r.
R slotRect(const R& board, int k);
void slotBoard(Canvas& c, const R& r);
void painting(Canvas& c, const R& r);           // sun, moon, star and cloud in a row
void chest(Canvas& c, const R& r);
void safe(Canvas& c, const R& r);      // the safe and its switch box beside it
void safeOpen(Canvas& c, const R& body);  // over the body: open, its door swung out to the left
// The safe's switch box on its cable (the room draws it beside the safe);
// lever 0 draws the whole box with an empty socket, 1 and 2 only the lever
// handle fitted at that position, for an overlay over it.
// The safe's door as its close-up (place25) draws it, in that view's pixels:
// the wheels' window (showing `wheels` when given), the plates of the
// buttons' turns, the handle, and the buttons when asked for.
extern const R kSafeDoor;
// seenAt: the scale it is drawn at (a photo of it is smaller), for what stays readable.
void safeDoor(Canvas& c, const std::vector<int>& wheels, bool buttons, double seenAt = 1);
// A photograph of the safe's door in r: a white print, the wheels at `wheels`.
void safePhoto(Canvas& c, const R& r, const std::vector<int>& wheels);
R safeBody(const R& safe);            // the body in the safe's rectangle, the box at its right
R safeSwitchBoxBeside(const R& safe);
void safeSwitchBox(Canvas& c, const R& box, int lever);
void bookcase(Canvas& c, const R& r);
R bookcaseSocket(const R& bookcase);  // where its gear socket sits
R bookcaseNook(const R& bookcase);    // the nook in its top shelf, where the triangle piece lies
void windowFrame(Canvas& c, const R& r);
void smallBox(Canvas& c, const R& r);
void smallBoxOpen(Canvas& c, const R& r);
void cannon(Canvas& c, const R& r);
R cannonMuzzle(const R& cannon);  // where the muzzle comes out at the barrel's end
void wallPanel(Canvas& c, const R& r);
void wallPanelOpen(Canvas& c, const R& r);
void basket(Canvas& c, const R& r);
void gearSocket(Canvas& c, const R& r);
void switchBox(Canvas& c, const R& r);

// ---- lock parts
// A key of the keypads: face colour, stripes (1..3, 0 none), symbol text.
void keyButton(Canvas& c, const R& r, Rgb face, bool pressed, const std::string& label = "");
// A mark of side about s centred on (x, y), in a colour that reads on `on`.
void keyMark(Canvas& c, KeyMark m, double x, double y, double s, Rgb on);
// The cabinet keypad's key k (0..3): its colour and its mark.
void cabinetKey(Canvas& c, const R& r, int k, bool pressed);
void stripes(Canvas& c, const R& r, int n, Rgb col);
// Text too small to read where it is drawn, as a bar of its ink; textOrMark
// draws the text itself where its size is readable.
void inkMark(Canvas& c, const std::string& text, double cx, double cy, double size, Rgb col);
void textOrMark(Canvas& c, const std::string& text, double cx, double cy, double size, Rgb col);
void wheelWindow(Canvas& c, const R& r, const std::string& label, Rgb face = pal::paper);
void socket(Canvas& c, const R& r);            // an empty round socket
void symbol(Canvas& c, int which, double x, double y, double s, Rgb col);  // 0 moon 1 sun 2 star 3 cloud
void note(Canvas& c, const R& r, double tilt = 0);  // a sheet of paper
void arrow(Canvas& c, double x, double y, double size, int dir, Rgb col);  // 0 up 1 right 2 down 3 left
void turnArrow(Canvas& c, double x, double y, double rad, bool ccw, Rgb col);
void label(Canvas& c, const R& r, const std::string& s, Rgb bg = pal::paper, Rgb fg = pal::ink);

// ---- items 0..12, each fitted into r
void item(Canvas& c, int no, const R& r);
extern const char* const kItemNames[13];

}  // namespace content
