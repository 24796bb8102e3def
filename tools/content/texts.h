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
    const char* tag;   // the language Pango shapes for (Chinese: simplified forms)
    bool wrapsAnywhere;  // Japanese and Chinese break between characters, not at spaces
};
// Latin letters and digits are drawn in this face in every language, so a
// clue's O is never read as a zero.
inline constexpr const char* kLatinFont = "DejaVu Sans";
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

// How a text is tagged for its layout, as byte ranges [first, second):
// the runs of Latin letters and digits (drawn in kLatinFont), and the
// ranges no line breaks inside: a number and the word it counts or directs
// ("right 3", "derecha 3", "右1", "6回"), and with `keepWords` the words of
// the language kept whole (Korean breaks at spaces only; Japanese after a
// run of kana endings and at punctuation, not inside a kanji or katakana
// word; Chinese between any two characters).
struct TextRuns {
    std::vector<std::pair<size_t, size_t>> latin, unbroken;
};
TextRuns textRuns(const std::string& text, bool keepWords);
// The letters and digits in `line`, in any script (a last line needs more
// than two: its punctuation does not count).
size_t visibleChars(const std::string& line);

// The smallest text size anyone should have to read, in layout units: 12 CSS
// px on a 360-px-wide phone, whose 640-unit-wide design area shows at 360/640.
constexpr double kReadableSize = 12.0 * 640.0 / 360.0;

// Draws text `id` into `box` (picture units), each line centred (align 0) or
// set against the box's left (-1) or right (1) edge, the block centred
// vertically: wrapped at `size` when it fits so, else smaller, down to the
// readable size. Lines break where the language lets them (Canvas::breakLines,
// words kept whole when they can be), and a paragraph of more than one line
// never ends in a line of one or two characters when that can be helped.
// Failures are recorded (fitProblems): a size asked under the readable one,
// a text that does not fit at it (drawn at the floor), a line that meets one
// of the controls over the picture (setControls). "\n" in a text is a line
// break the translator asks for.
void say(Canvas& c, const std::string& id, const R& box, double size, Rgb col, bool bold = true, int align = 0);
// The lines say() draws `text` in, and the size (0 when it does not fit).
std::vector<std::string> sayLines(Canvas& c, const std::string& text, const R& box, double size, bool bold, double& drawn);
// A button's word, bold and centred: like say(), but kept on its lines as
// written while it fits at the readable size, wrapped only when it does not.
void sayLabel(Canvas& c, const std::string& id, const R& box, double size, Rgb col);
// The same for a text that is not in the tables (already translated pieces).
void sayText(Canvas& c, const std::string& text, const std::string& what, const R& box, double size, Rgb col,
             bool bold = true, int align = 0);
// The largest size at which `text` fits on one line of `width`, at most `size`
// and not under the floor; 0 when it does not fit at the floor.
double fitSize(Canvas& c, const std::string& text, double width, double size, bool bold = true);

// The size say() would draw text `id` at in `box` (the asked size, or the
// smaller one it needs): one size for a pair of buttons is the smaller of theirs.
// `label`: as sayLabel draws it.
double sizeFor(Canvas& c, const std::string& id, const R& box, double size, bool bold = true, bool label = false);
double sizeForText(Canvas& c, const std::string& text, const R& box, double size, bool bold = true, bool label = false);
// The controls drawn over the picture being drawn (in its drawing units): a
// text that meets one is a failure of say(). setPictureName clears them.
void setControls(std::vector<R> controls);

// Every text drawn into a game's picture, a table's or a digit, a lock's
// letter or a numeral, is at least kReadableSize: Canvas::text tells each
// size here while a picture is being drawn (setPictureName), and one under it
// is a failure. The contact sheet's and the previews' own labels are not.
void noteTextSize(const std::string& text, double size);

// The failures of say() so far, each naming the text id, the language and the box.
const std::vector<std::string>& fitProblems();
// The picture being drawn, for the messages; pictureDone: none is.
void setPictureName(const std::string& path);
void pictureDone();

// The fonts resolve to what they name (their packages are installed), or the
// pictures would change from machine to machine. Returns the problems.
int checkFonts();

}  // namespace content

namespace content {
// The k-th character of `text` (UTF-8), "" past its end: a word spelt out one
// character a window.
std::string letterOf(const std::string& text, size_t k);
}  // namespace content
