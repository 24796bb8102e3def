// The words of the pictures: one table per language (texts/<code>.txt, an id
// and its text a line), the font each language is drawn in, and text drawn
// fitted into its box. A picture whose drawing asks for a text is drawn once
// per language (Resources/<code>/<path> beside the English one); the others
// are shared.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace content {

struct Language {
    const char* code;  // "en", "ja", "zh", "ko", "es"
    const char* font;  // fontconfig family (a Debian package's)
    bool wrapsAnywhere;  // Japanese and Chinese break between characters, not at spaces
};
// English first: its pictures keep their paths; the others go to "<code>/".
const std::vector<Language>& languages();

// The language the drawing is in now, and its font.
void setLanguage(const std::string& code);
const Language& language();

// The text `id` in the current language (a missing one is a problem of the
// table, found by checkTexts). Counts the asks: a picture that asked is one
// to draw per language.
const std::string& tr(const std::string& id);
size_t textsAsked();

// Loads every table and checks them: every id of the English table in every
// other, no id the English table lacks, no line that does not parse. Each
// problem is said on stderr; returns how many.
int loadTexts();
// The ids in the English table, in its order (tests and the sheet).
std::vector<std::string> textIds();

// The smallest text size anyone should have to read, in layout units: 12 CSS
// px on a 360-px-wide phone, whose 640-unit-wide design area shows at 360/640.
constexpr double kReadableSize = 12.0 * 640.0 / 360.0;

// Draws text `id` into `box` (picture units), each line centred (align 0) or
// set against the box's left (-1) or right (1) edge, the block centred
// vertically: at `size` when it fits, else smaller, down to the readable
// size (or `size` itself when the design already asks for less), else
// wrapped at spaces (anywhere between characters in Japanese and Chinese).
// When nothing fits it is drawn at the floor and the failure is recorded
// (fitProblems). "\n" in a text is a line break the translator asks for.
void say(Canvas& c, const std::string& id, const R& box, double size, Rgb col, bool bold = true, int align = 0);
// The same for a text that is not in the tables (already translated pieces).
void sayText(Canvas& c, const std::string& text, const std::string& what, const R& box, double size, Rgb col,
             bool bold = true, int align = 0);
// The largest size at which `text` fits on one line of `width`, at most `size`
// and not under the floor; 0 when it does not fit at the floor.
double fitSize(Canvas& c, const std::string& text, double width, double size, bool bold = true);

// The failures of say() so far, each naming the text id, the language and the box.
const std::vector<std::string>& fitProblems();
// The picture being drawn, for the messages.
void setPictureName(const std::string& path);

// The fonts resolve to what they name (their packages are installed), or the
// pictures would change from machine to machine. Returns the problems.
int checkFonts();

}  // namespace content

namespace content {
// The k-th character of `text` (UTF-8), "" past its end: a word spelt out one
// character a window.
std::string letterOf(const std::string& text, size_t k);
}  // namespace content
