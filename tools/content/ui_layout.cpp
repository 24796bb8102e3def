/*
 * Gathers the screen's controls into one list and renders it as a Markdown table. markdown() walks
 * table() in order and lets the file-local helpers format each row's name and position. The list
 * holds pointers to the header's constants, so a changed position or size reaches the printed text
 * by itself, while a new control must also be added here.
 */
#include "ui_layout.h"

#include <cstdio>

namespace content::ui {

const std::vector<const Control*>& table() {
    static const std::vector<const Control*> rows = {
        &backdrop, &placeBackground, &entryLamp, &soundCueView, &soundCueThing, &soundCueNotice,
        &itemBox, &itemBoxItem, &moveBtnLeft, &moveBtnCenter, &moveBtnRight, &helpButton, &hintButton, &soundButton,
        &saveNotice,
        &itemDialogShade, &itemDialog, &itemDialogImage, &itemDialogClose, &itemCombine, &soundCueDialog,
        &hintPanel, &hintPanelImage, &hintNudge, &hintAnswer, &hintAnswerButton, &hintClose,
        &clearCanvas, &clearText, &clearHints, &clearAnswers, &clearOutside, &clearClose,
        &doorOpenImg, &doorOpenText, &doorOpenClose,
        &title, &startButton, &restartButton, &titleSoundButton, &languageButton, &titleSaveNotice,
        &restartConfirm, &restartConfirmPanel, &restartConfirmYes, &restartConfirmNo, &restartConfirmClose,
    };
    return rows;
}

namespace {

// %g drops trailing zeros: 350.0 prints as 350, 2.5 stays 2.5.
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

std::string where(const Control& c) {
    // Placed rows hold 0, 0 as a filler, so no coordinates are printed.
    if (c.anchor == Anchor::Placed) return "-";
    std::string x = num(c.x);
    // The sign is written apart from the size of the step: x -280 with pitch 80 gives "-280 + 80
    // i".
    if (c.count > 1) x += (c.pitch < 0 ? " - " : " + ") + num(c.pitch < 0 ? -c.pitch : c.pitch) + " i";
    const std::string at = "(" + x + ", " + num(c.y) + ")";
    switch (c.anchor) {
        case Anchor::Top: return at + " from the top";
        case Anchor::World: return "world " + at;
        default: return at;
    }
}

std::string object(const Control& c) {
    // Backticks keep the "<i>" in a name from being read as an HTML tag.
    std::string o = "`" + std::string(c.object) + "`";
    if (c.count > 1) o += ", i = 0.." + std::to_string(c.count - 1);
    return o;
}

}  // namespace

std::string markdown() {
    std::string md = "| object | scene | at | size | order | what |\n|---|---|---|---|---|---|\n";
    for (const Control* c : table()) {
        // A width of 0 marks a control sized where it is shown.
        const std::string size = c->w > 0 ? num(c->w) + " x " + num(c->h) : "-";
        // Notes go in unescaped, so a "|" in one would split its cell.
        md += "| " + object(*c) + " | " + (c->scene == In::Game ? "game" : "title") + " | " + where(*c) + " | " + size +
              " | " + std::to_string(c->order) + " | " + c->note + " |\n";
    }
    return md;
}

}  // namespace content::ui
