// The screen's controls and displays: where each sits, how big it is and in
// which order it is drawn, one row each. The pictures are drawn at these
// sizes (art.cpp, hints.cpp, cues.cpp), the scene files place their objects
// by them (scenes.cpp), the places keep their tap areas clear of them
// (main.cpp), and `content ASSETS --layout` prints the table into
// tools/content/README.md.
#pragma once

#include <string>
#include <vector>

#include "desc.h"

namespace content::ui {

enum class Anchor {
    Centre,  // offset in canvas units from the screen's centre, +y down (anchor [0.5, 0.5])
    Top,     // offset from the middle of the screen's top edge, +y down (anchor [0.5, 0])
    World,   // a world sprite: position in world units, +y up
    Placed,  // a world sprite placed where its note says
};

enum class In { Game, Title };

struct Control {
    const char* object;  // the scene object; in a row of them, "<i>" is its index
    In scene;
    Anchor anchor;
    double x, y;  // its centre (the row's first)
    double w, h;  // 0 x 0: sized where it is shown (the note says by what)
    int order;    // the draw order: a later one is drawn over, and takes the tap
    const char* note;
    int count = 1;     // a row of `count` of them
    double pitch = 0;  // across, from one to the next
    constexpr double xAt(int i) const { return x + pitch * i; }
};

// `c` with its top edge at `top` (or its bottom edge at `bottom`).
constexpr Control withTop(Control c, double top) {
    c.y = top + c.h / 2;
    return c;
}
constexpr Control withBottom(Control c, double bottom) {
    c.y = bottom - c.h / 2;
    return c;
}

// Its rectangle on a picture of the screen whose centre is at (cx, cy) and
// whose top edge is at `top` (the design area's top), in the picture's units.
inline R rectOn(const Control& c, double cx, double cy, double top, int i = 0) {
    const double y = c.anchor == Anchor::Top ? top + c.y : cy + c.y;
    return {cx + c.xAt(i) - c.w / 2, y - c.h / 2, c.w, c.h};
}

// ---- behind and in the view (world sprites)
inline constexpr Control backdrop{"Backdrop", In::Game, Anchor::World, 0, 0, 800, 1400, -10,
                                  "the view's frame and the shelf behind the boxes"};
inline constexpr Control placeBackground{"place<N>.bg", In::Game, Anchor::World, 0, kViewCenterY, kViewW, kViewH, 0,
                                         "the room view, a place's `background`: x -320..320, y -280..480; its "
                                         "overlays are drawn over it at the orders its table gives (1 to 3)"};
inline constexpr Control entryLamp{"p<N>_lamp<k>", In::Game, Anchor::Placed, 0, 0, 18, 18, 4,
                                   "the entry lamps of a lock that counts, where its `LampRow` puts them"};
// What the meaningful sounds say (cues.cpp): pictures only, over the places'
// overlays and under every control, so they never take a tap.
inline constexpr Control soundCueView{"SoundCueView", In::Game, Anchor::World, 0, kViewCenterY, kViewW, kViewH, 7,
                                      "a cue over the whole view"};
inline constexpr Control soundCueThing{"SoundCueThing", In::Game, Anchor::Placed, 0, 0, 0, 0, 8,
                                       "a cue over the thing tapped, placed and sized by `SoundCue`"};
// at the top of the view, under the help and hint controls' row and between
// them and the sound control
inline constexpr Control soundCueNotice{"SoundCueNotice", In::Game, Anchor::World, 0, 312, 440, 84, 9,
                                        "a change on another wall, named"};

// ---- the game's controls
// Every control is at least kMinTarget on its short side (desc.h): the boxes
// touch, their frames are drawn inset so they still read as eight boxes.
inline constexpr Control itemBox{"ItemBox<i>", In::Game, Anchor::Centre, -kMinTarget * 7 / 2.0, 350, kMinTarget,
                                 kMinTarget, 10, "the item boxes, touching (the frame is drawn 72 x 72 inside)", 8,
                                 kMinTarget};
inline constexpr Control itemBoxItem{"ItemBox<i>Item", In::Game, Anchor::Centre, itemBox.x, itemBox.y,
                                     itemBox.w - 22, itemBox.h - 22, 11, "a box's item", itemBox.count, itemBox.pitch};
inline constexpr Control moveBtnLeft{"MoveBtnLeft", In::Game, Anchor::Centre, -280, -100, kMinTarget, 120, 12,
                                     "only over the places with a move that way"};
inline constexpr Control moveBtnRight{"MoveBtnRight", In::Game, Anchor::Centre, -moveBtnLeft.x, moveBtnLeft.y,
                                      moveBtnLeft.w, moveBtnLeft.h, 12, "only over the places with a move that way"};
inline constexpr Control moveBtnCenter{"MoveBtnCenter", In::Game, Anchor::Centre, 0, 236, 128, kMinTarget, 12,
                                       "back, over the close-ups"};
// In the view's top-left corner (the sound control has the right); no tap area goes there.
inline constexpr Control helpButton{"HelpButton", In::Game, Anchor::Centre, -280, -440, kMinTarget, kMinTarget, 12,
                                    "the view's top-left corner: the locked door and how to play"};
// Below the help control: the top bar beside the sound control is where the
// not-saving notice shows.
inline constexpr Control hintButton{"HintButton", In::Game, Anchor::Centre, helpButton.x,
                                    helpButton.y + helpButton.h / 2 + 4 + kMinTarget / 2, kMinTarget, kMinTarget, 12,
                                    "the bulb, below the help button"};
// The sound on/off control: from the top of the screen, so on a phone-shaped
// screen it sits in the bar above the view; on others it covers the view's
// top-right corner, where no tap area may lie.
inline constexpr Control soundButton{"SoundButton", In::Game, Anchor::Top, 280, 44, kMinTarget, kMinTarget, 14,
                                     "in the bar above the view on a 9:16 screen, over the view's top-right corner "
                                     "(view x 560..640, y 4..84) on a 2:3 or wider one"};
// The notice that progress is not being saved: in the same bar, between the
// help and sound controls, its top a little under the screen's; a picture
// only, so taps go through it.
inline constexpr Control saveNotice =
    withTop({"SaveNoticeImage", In::Game, Anchor::Top, 0, 0, 460, 100, 14, "progress is not being saved (a picture only)"}, 4);

// ---- the item dialog (hidden until an item is got or a box is tapped twice)
inline constexpr Control itemDialog{"ItemDialog", In::Game, Anchor::Centre, 0, -100, 520, 560, 20,
                                    "the item dialog's panel; the boxes stay outside it (they pick the combine item)"};
// the dialog's shade: everything above the item boxes, on any screen shape
inline constexpr Control itemDialogShade =
    withBottom({"ItemDialogShade", In::Game, Anchor::Centre, 0, 0, 1600, 1600, 19,
                "no picture: keeps presses above the boxes off the controls there"},
               itemBox.y - itemBox.h / 2 - 4);
inline constexpr Control itemDialogImage{"ItemDialogImage", In::Game, Anchor::Centre, 0, -150, 300, 300, 21,
                                         "the item, big"};
inline constexpr Control itemDialogClose{"ItemDialogClose", In::Game, Anchor::Centre, 215, -335, kMinTarget,
                                         kMinTarget, 22, "the back key's"};
inline constexpr Control itemCombine{"ItemCombine", In::Game, Anchor::Centre, 0, 110, 260, kMinTarget, 22, "COMBINE"};
// under the item's picture, above COMBINE; a picture only, over everything in the dialog
inline constexpr Control soundCueDialog{"SoundCueDialog", In::Game, Anchor::Centre, 0, 36, 0, 0, 23,
                                        "a cue in the dialog, the size of the largest such cue"};

// ---- the hint control's panel: over everything but the clear screen and the
// door-open overlay; the shade covers any screen shape and keeps every tap
// off the game
inline constexpr Control hintPanel{"HintPanel", In::Game, Anchor::Centre, 0, 0, 4000, 4000, 30,
                                   "the shade: its button has no binding, and keeps every tap off the game"};
inline constexpr Control hintPanelImage{"HintPanelImage", In::Game, Anchor::Centre, 0, -110, 580, 640, 31,
                                        "the panel"};
inline constexpr Control hintNudge{"HintNudge", In::Game, Anchor::Centre, 0, -245, 520, 230, 32, "where to look"};
// The answer's well: the SHOW ANSWER control sits in it until pressed.
inline constexpr Control hintAnswer{"HintAnswer", In::Game, Anchor::Centre, 0, 55, hintNudge.w, hintNudge.h, 32,
                                    "the answer, in its well"};
inline constexpr Control hintAnswerButton{"HintAnswerButton", In::Game, Anchor::Centre, 0, hintAnswer.y, 340, 84, 32,
                                          "SHOW ANSWER, in the well until pressed"};
inline constexpr Control hintClose{"HintClose", In::Game, Anchor::Centre, 240, -380, kMinTarget, kMinTarget, 32,
                                   "the back key's"};

// ---- the clear screen (place1 shows it) and its two ways out, side by side
inline constexpr Control clearCanvas{"ClearCanvas", In::Game, Anchor::Centre, 0, 0, 640, 960, 40,
                                     "its button has no binding: keeps taps off the game"};
inline constexpr Control clearText{"ClearText", In::Game, Anchor::Centre, 0, -250, 560, 200, 41, "the words"};
// the count lines, under its text and above the door
inline constexpr Control clearHints{"ClearHints", In::Game, Anchor::Centre, 0, -120, 560, 52, 41, "hints used"};
inline constexpr Control clearAnswers{"ClearAnswers", In::Game, Anchor::Centre, 0, -74, clearHints.w, 40, 41,
                                      "answers shown"};
inline constexpr Control clearOutside{"ClearOutside", In::Game, Anchor::Centre, -140, 320, 300, 84, 42,
                                      "out of the door"};
inline constexpr Control clearClose{"ClearClose", In::Game, Anchor::Centre, 160, clearOutside.y, 240, clearOutside.h,
                                    42, "to the title; the back key's"};

// ---- the door-open overlay, over everything but the banner (it opens over the clear screen)
inline constexpr Control doorOpenImg{"DoorOpenImg", In::Game, Anchor::Centre, 0, 0, 640, 960, 50,
                                     "the door, shut (help) or open (the end); its button keeps taps off the game"};
// its words: a title and a line or two under it
inline constexpr Control doorOpenText{"DoorOpenText", In::Game, Anchor::Centre, 0, -345, 560, 150, 51, "the words"};
inline constexpr Control doorOpenClose{"DoorOpenClose", In::Game, Anchor::Centre, 0, 330, 280, kMinTarget, 52,
                                       "the back key's"};

// ---- the title
inline constexpr Control title{"Title", In::Title, Anchor::Centre, 0, 0, 800, 1400, 0,
                               "the picture (covers wide and tall screens)"};
inline constexpr Control startButton{"StartButton", In::Title, Anchor::Centre, 0, 210, 340, 96, 2, "START"};
inline constexpr Control restartButton{"RestartButton", In::Title, Anchor::Centre, 0, 320, 340, 84, 2, "NEW GAME"};
inline constexpr Control titleSoundButton{"SoundButton", In::Title, soundButton.anchor, soundButton.x, soundButton.y,
                                          soundButton.w, soundButton.h, 3, "as in the game"};
// The language control, in the top bar at the left (the sound control has the right).
inline constexpr Control languageButton{"LanguageButton", In::Title, Anchor::Top, -220, 44, 200, kMinTarget, 3,
                                        "the next language at each press"};
// the bar's left holds the language control: the notice goes under it
inline constexpr Control titleSaveNotice =
    withTop({"SaveNoticeImage", In::Title, Anchor::Top, 0, 0, saveNotice.w, saveNotice.h, 3, "under the language control"},
            languageButton.y + languageButton.h / 2 + 4);
// "Start over?", over everything; its shade keeps taps off the title's buttons.
inline constexpr Control restartConfirm{"RestartConfirm", In::Title, Anchor::Centre, 0, 0, 800, 1400, 10,
                                        "the shade (its button has no binding)"};
inline constexpr Control restartConfirmPanel{"RestartConfirmPanel", In::Title, Anchor::Centre, 0, 40, 540, 440, 11,
                                             "the question"};
inline constexpr Control restartConfirmYes{"RestartConfirmYes", In::Title, Anchor::Centre, 0, 70, 360, 84, 12,
                                           "START OVER"};
inline constexpr Control restartConfirmNo{"RestartConfirmNo", In::Title, Anchor::Centre, 0, 170, restartConfirmYes.w,
                                          restartConfirmYes.h, 12, "KEEP PLAYING"};
inline constexpr Control restartConfirmClose{"RestartConfirmClose", In::Title, Anchor::Centre, 220, -140, kMinTarget,
                                             kMinTarget, 12, "the back key's"};

// Every row, in the order of the table printed into the README.
const std::vector<const Control*>& table();

// The table in markdown, as tools/content/README.md holds it between its markers.
std::string markdown();

}  // namespace content::ui
