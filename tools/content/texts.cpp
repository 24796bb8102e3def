#include "texts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <fontconfig/fontconfig.h>

#include "answer_words.h"
#include "text_rules.h"

#ifndef CONTENT_TEXTS_DIR
#error "CONTENT_TEXTS_DIR must name the folder of the text tables"
#endif

namespace content {

namespace {

struct Table {
    std::map<std::string, std::string> text;
    std::vector<std::string> order;
    std::vector<std::string> words;  // <code>.words: kept whole on a line
};

std::map<std::string, Table>& tables() {
    static std::map<std::string, Table> t;
    return t;
}

// An index into languages(), so drawing starts in English.
size_t gLanguage = 0;
// Raised by tr on each call, found or not, and not reset here: compare textsAsked before and after
// a drawing to see whether it used texts.
size_t gAsked = 0;
std::string gPicture;
std::vector<std::string> gFitProblems;

// Strips \r as well, so files with Windows line ends parse alike.
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// "\n" is a line break; "\\" a backslash.
std::string unescape(const std::string& s, bool& ok) {
    // A bad escape clears ok but a good one does not set it, so the caller must start it at true.
    // Pairs are read from the left: two backslashes and an n give a backslash and the letter n,
    // not a line break.
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (i + 1 < s.size() && s[i + 1] == 'n') out += '\n';
        else if (i + 1 < s.size() && s[i + 1] == '\\') out += '\\';
        else ok = false;
        ++i;
    }
    return out;
}

// The tables beside the tool's source; CONTENT_TEXTS names another folder
// (the tool's own tests break a copy).
std::string textsDir() {
    const char* other = std::getenv("CONTENT_TEXTS");
    return other && *other ? other : CONTENT_TEXTS_DIR;
}

int loadTable(const Language& l) {
    const std::string file = textsDir() + "/" + l.code + ".txt";
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "content: texts: cannot read %s\n", file.c_str());
        return 1;
    }
    int problems = 0;
    Table& t = tables()[l.code];
    t = {};
    int no = 0;
    for (std::string line; std::getline(in, line);) {
        ++no;
        const std::string s = trim(line);
        if (s.empty() || s[0] == '#') continue;
        const size_t eq = s.find('=');
        bool ok = eq != std::string::npos;
        const std::string id = ok ? trim(s.substr(0, eq)) : "";
        const std::string text = ok ? unescape(trim(s.substr(eq + 1)), ok) : "";
        if (!ok || id.empty() || id.find_first_of(" \t") != std::string::npos) {
            std::fprintf(stderr, "content: texts: %s:%d: not 'id = text'\n", file.c_str(), no);
            ++problems;
            continue;
        }
        if (!t.text.emplace(id, text).second) {
            std::fprintf(stderr, "content: texts: %s:%d: '%s' given twice\n", file.c_str(), no, id.c_str());
            ++problems;
            continue;
        }
        t.order.push_back(id);
    }
    // the words a line never breaks inside, where the language does not say
    // it by itself (Chinese has no spaces and no kana endings)
    std::ifstream words(textsDir() + "/" + l.code + ".words");
    for (std::string line; std::getline(words, line);)
        if (const std::string w = trim(line); !w.empty() && w[0] != '#') t.words.push_back(w);
    return problems;
}

// Takes the first byte of a UTF-8 character: 0x41 gives 1, 0xC3 gives 2, 0xE3 gives 3. Callers
// step by the result, which keeps them on first bytes.
size_t utf8Len(unsigned char c) { return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }

// ---- the characters' kinds, for the no-break rules

struct Cp {
    char32_t c;
    size_t at, len;  // its bytes in the text
};

std::vector<Cp> codePoints(const std::string& s) {
    std::vector<Cp> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = std::min(utf8Len(b), s.size() - i);
        char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
        for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back({c, i, n});
        i += n;
    }
    return out;
}

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == 0x3000; }
bool isDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19); }
bool isLatin(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isHiragana(char32_t c) { return c >= 0x3041 && c <= 0x309F; }
bool isPunct(char32_t c) {
    if (c < 0x80) return !isLatin(c) && !isSpace(c);
    return (c >= 0x2010 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F && c != 0x3005) || c == 0x30FB ||
           (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
           (c >= 0xFF5B && c <= 0xFF65) || c == 0xA1 || c == 0xBF || c == 0xAB || c == 0xBB;
}
// A letter of a word, in any script.
bool isWordChar(char32_t c) { return !isSpace(c) && !isPunct(c); }

// The particles that end a Japanese phrase on their own (the kana after a
// kanji is otherwise its word's ending: 回し方 stays whole).
bool isParticle(char32_t c) {
    static const std::u32string particles = U"のをにはがでともへや";
    return particles.find(c) != std::u32string::npos;
}

// May a line break between code points k-1 and k, beyond what Unicode line
// breaking says? Only where the language's words end: Japanese after kana
// endings (two kana or more, or a particle) before a kanji, katakana or Latin
// word; Chinese anywhere; the spaced languages at spaces.
bool wordEnds(const std::vector<Cp>& cps, size_t k, const Language& l) {
    const char32_t a = cps[k - 1].c, b = cps[k].c;
    if (!isWordChar(a) || !isWordChar(b)) return true;
    if (std::string(l.code) == "zh") return true;
    if (std::string(l.code) == "ja")
        return isHiragana(a) && !isHiragana(b) && ((k >= 2 && isHiragana(cps[k - 2].c)) || isParticle(a));
    return false;
}

}  // namespace

TextRuns textRuns(const std::string& text, bool keepWords) {
    const Language& l = language();
    const std::vector<Cp> cps = codePoints(text);
    const size_t n = cps.size();
    TextRuns r;
    if (std::string(l.font) != kLatinFont)
        for (size_t i = 0; i < n;) {
            if (!isLatin(cps[i].c)) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < n && isLatin(cps[j].c)) ++j;
            r.latin.push_back({cps[i].at, cps[j - 1].at + cps[j - 1].len});
            i = j;
        }
    // glued[k]: no break between code points k-1 and k
    std::vector<bool> glued(n + 1, false);
    if (keepWords) {
        for (size_t k = 1; k < n; ++k) glued[k] = !wordEnds(cps, k, l);
        for (const std::string& w : tables()[l.code].words)
            for (size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1)) {
                size_t k = 0;
                while (k < n && cps[k].at < at) ++k;
                for (size_t e = k + 1; e < n && cps[e].at < at + w.size(); ++e) glued[e] = true;
            }
    }
    // A number keeps the word before it and the word after it, over one
    // space: the whole word in a spaced language, the character next to it in
    // one written without spaces.
    for (size_t i = 0; i < n;) {
        if (!isDigit(cps[i].c)) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && (isDigit(cps[j].c) || ((cps[j].c == '.' || cps[j].c == ',') && j + 1 < n && isDigit(cps[j + 1].c)))) ++j;
        for (size_t k = i + 1; k < j; ++k) glued[k] = true;
        auto reach = [&](size_t from, int dir) {
            // from: the boundary next to the number; walks outwards
            size_t k = from;
            auto cpAt = [&](size_t b) { return dir < 0 ? cps[b - 1].c : cps[b].c; };  // the character beyond boundary b
            auto inside = [&](size_t b) { return dir < 0 ? b >= 1 : b < n; };
            if (!inside(k)) return;
            char32_t c = cpAt(k);
            if (isSpace(c) && c != '\n') {
                glued[k] = true;
                k = dir < 0 ? k - 1 : k + 1;
                if (!inside(k)) return;
                c = cpAt(k);
            }
            if (!isWordChar(c) || isDigit(c)) return;
            // a kana before a number is a particle ("ヒントを6回"), free to end a line
            if (l.wrapsAnywhere && dir < 0 && isHiragana(c)) return;
            glued[k] = true;
            if (l.wrapsAnywhere) return;
            for (k = dir < 0 ? k - 1 : k + 1; inside(k) && isWordChar(cpAt(k)); k = dir < 0 ? k - 1 : k + 1) glued[k] = true;
        };
        reach(i, -1);
        reach(j, 1);
        i = j;
    }
    for (size_t k = 1; k < n; ++k) {
        if (!glued[k]) continue;
        size_t e = k;
        while (e + 1 < n && glued[e + 1]) ++e;
        r.unbroken.push_back({cps[k - 1].at, cps[e].at + cps[e].len});
        k = e;
    }
    return r;
}

size_t visibleChars(const std::string& line) {
    size_t n = 0;
    for (const Cp& c : codePoints(line)) n += isWordChar(c.c) ? 1 : 0;
    return n;
}

namespace {

// getline yields nothing for an empty string, so one empty line is put in; a line break at the
// very end adds no line.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    if (out.empty()) out.push_back("");
    return out;
}

constexpr double kLineGap = 1.33;  // line pitch, in text sizes

bool fits(Canvas& c, const std::vector<std::string>& lines, const R& box, double size, bool bold) {
    for (const std::string& l : lines)
        if (c.textWidth(l, size, bold) > box.w + 0.01) return false;
    const double h = size + size * kLineGap * (static_cast<double>(lines.size()) - 1);
    return h <= box.h + 0.01;
}

// Where each line goes: its centre's y and the x it is set against.
struct Placed {
    std::string text;
    double x, y;
};

std::vector<Placed> place(const std::vector<std::string>& lines, const R& box, double size, int align) {
    const double pitch = size * kLineGap;
    const double top = box.cy() - pitch * (static_cast<double>(lines.size()) - 1) / 2;
    const double x = align < 0 ? box.x : align > 0 ? box.right() : box.cx();
    std::vector<Placed> out;
    for (size_t i = 0; i < lines.size(); ++i) out.push_back({lines[i], x, top + pitch * static_cast<double>(i)});
    return out;
}

// One paragraph wrapped at `width`, no last line of one or two characters
// when it can be helped: the lines are made narrower, a step at a time,
// until the last one has company (never into more lines). `shortLast` says
// whether it could not be helped.
std::vector<std::string> wrapParagraph(Canvas& c, const std::string& text, double width, double size, bool bold,
                                       bool keepWords, bool& shortLast) {
    std::vector<std::string> lines = c.breakLines(text, width, size, bold, keepWords);
    shortLast = false;
    if (lines.size() < 2 || visibleChars(lines.back()) > 2) return lines;
    for (double w = width - size / 2; w > width * 0.5; w -= size / 2) {
        std::vector<std::string> narrower = c.breakLines(text, w, size, bold, keepWords);
        if (narrower.size() != lines.size()) break;
        if (visibleChars(narrower.back()) > 2) return narrower;
    }
    shortLast = true;
    return lines;
}

// The layout say() draws: its lines and size, or none when nothing fits.
struct Fitted {
    std::vector<std::string> lines;
    double size = 0;
    bool shortLast = false;  // it fits only with a last line of one or two letters
};

Fitted fit(Canvas& c, const std::string& text, const R& box, double size, bool bold, bool label = false) {
    const std::vector<std::string> given = split(text);
    const double low = std::min(size, kReadableSize);
    // a button's word: its lines as written, smaller, before it wraps
    if (label)
        for (double s = size; s >= low - 1e-9; s -= 0.5)
            if (fits(c, given, box, s, bold)) return {given, s};
    // Wrapped at the asked size before any shrinking; words kept whole first,
    // then broken where Unicode lets a line break; a short last line only
    // when nothing else fits.
    for (int pass = 0; pass < 3; ++pass)
        for (double s = size; s >= low - 1e-9; s -= 0.5) {
            std::vector<std::string> lines;
            bool anyShort = false;
            for (const std::string& g : given) {
                bool shortLast = false;
                for (std::string& l : wrapParagraph(c, g, box.w, s, bold, pass == 0, shortLast)) lines.push_back(std::move(l));
                anyShort = anyShort || shortLast;
            }
            if ((pass < 2 && anyShort) || !fits(c, lines, box, s, bold)) continue;
            return {lines, s, anyShort};
        }
    return {given, 0};
}

std::vector<R> gControls;

}  // namespace

const std::vector<Language>& languages() {
    static const std::vector<Language> l = {
        {"en", "DejaVu Sans", "en", false},
        {"ja", "IPAGothic", "ja", true},
        {"zh", "WenQuanYi Micro Hei", "zh-cn", true},
        {"ko", "NanumGothic", "ko", false},
        {"es", "DejaVu Sans", "es", false},
    };
    return l;
}

// An unknown code leaves the current language as it was.
void setLanguage(const std::string& code) {
    for (size_t i = 0; i < languages().size(); ++i)
        if (code == languages()[i].code) gLanguage = i;
}

const Language& language() { return languages()[gLanguage]; }

const std::string& tr(const std::string& id) {
    ++gAsked;
    const Table& t = tables()[language().code];
    auto it = t.text.find(id);
    if (it != t.text.end()) return it->second;
    // Shared by all missing ids, so the reference returned for one holds the bracketed id only
    // until the next missing one.
    static std::string missing;
    missing = "[" + id + "]";
    return missing;
}

size_t textsAsked() { return gAsked; }

int loadTexts() {
    int problems = 0;
    // the answers put into each language's words before anything reads or checks the texts
    for (const Language& l : languages()) problems += loadTable(l) + fillAnswers(l.code, tables()[l.code].text);
    const Table& en = tables()["en"];
    for (const Language& l : languages()) {
        const Table& t = tables()[l.code];
        for (const std::string& id : en.order)
            if (!t.text.count(id)) {
                std::fprintf(stderr, "content: texts: '%s' has no %s text\n", id.c_str(), l.code);
                ++problems;
            }
        // "{n}" is where a count goes: a translation keeps it, once
        for (const auto& [id, text] : en.text) {
            auto it = t.text.find(id);
            if (it == t.text.end() || text.find("{n}") == std::string::npos) continue;
            const size_t at = it->second.find("{n}");
            if (at == std::string::npos || it->second.find("{n}", at + 1) != std::string::npos) {
                std::fprintf(stderr, "content: texts: %s.txt: '%s' must hold {n} once, where its count goes\n", l.code,
                             id.c_str());
                ++problems;
            }
        }
        for (const std::string& id : t.order)
            if (!en.text.count(id)) {
                std::fprintf(stderr, "content: texts: %s.txt: '%s' is no text of the game (not in en.txt)\n", l.code,
                             id.c_str());
                ++problems;
            }
        TextList list;
        for (const std::string& id : t.order) list.emplace_back(id, t.text.at(id));
        problems += checkTextRules(l.code, list, textsDir());
    }
    return problems;
}

std::vector<std::string> textIds() { return tables()["en"].order; }

void setPictureName(const std::string& path) {
    gPicture = path;
    gControls.clear();
}

void pictureDone() { gPicture.clear(); }

void noteTextSize(const std::string& text, double size) {
    if (gPicture.empty() || size >= kReadableSize - 1e-9 || text.empty()) return;
    char buf[160];
    std::snprintf(buf, sizeof buf, "' (%s) is drawn at %.1f units, under the readable %.1f (18 px in the 540 x 960 window) in ",
                  language().code, size, kReadableSize);
    gFitProblems.push_back("text '" + text + buf + gPicture);
}

const std::vector<std::string>& fitProblems() { return gFitProblems; }

double fitSize(Canvas& c, const std::string& text, double width, double size, bool bold) {
    for (double s = size; s >= std::min(size, kReadableSize) - 1e-9; s -= 0.5)
        if (c.textWidth(text, s, bold) <= width) return s;
    return 0;
}

void setControls(std::vector<R> controls) { gControls = std::move(controls); }

std::vector<std::string> sayLines(Canvas& c, const std::string& text, const R& box, double size, bool bold, double& drawn) {
    Fitted f = fit(c, text, box, size, bold);
    drawn = f.size;
    return f.lines;
}

double sizeForText(Canvas& c, const std::string& text, const R& box, double size, bool bold, bool label) {
    const Fitted f = fit(c, text, box, size, bold, label);
    return f.size > 0 ? f.size : std::min(size, kReadableSize);
}

double sizeFor(Canvas& c, const std::string& id, const R& box, double size, bool bold, bool label) {
    return sizeForText(c, tr(id), box, size, bold, label);
}

namespace {

void sayFitted(Canvas& c, const std::string& text, const std::string& what, const R& box, double size, Rgb col, bool bold,
               int align, bool label) {
    const std::string at = "text '" + what + "' (" + language().code + ")";
    char buf[200];
    if (size < kReadableSize - 1e-9) {
        std::snprintf(buf, sizeof buf, " is asked at %.1f units, under the readable %.1f (18 px in the 540 x 960 window)",
                      size, kReadableSize);
        gFitProblems.push_back(at + buf + " in " + gPicture);
    }
    Fitted f = fit(c, text, box, size, bold, label);
    if (f.size == 0) {
        std::snprintf(buf, sizeof buf, "%.0f x %.0f at %.1f units or more", box.w, box.h, std::min(size, kReadableSize));
        gFitProblems.push_back(at + " does not fit its box " + buf + " in " + gPicture);
        f.size = std::min(size, kReadableSize);
    } else if (f.shortLast) {
        std::snprintf(buf, sizeof buf, " ends in a line of one or two letters at any size in its box %.0f x %.0f", box.w, box.h);
        gFitProblems.push_back(at + buf + " in " + gPicture);
    }
    for (const Placed& p : place(f.lines, box, f.size, align)) {
        const R ink = c.textInk(p.text, p.x, p.y, f.size, bold, align);
        for (const R& k : gControls)
            if (ink.overlaps(k)) {
                std::snprintf(buf, sizeof buf, " meets a control over its picture (the one at %.0f, %.0f, %.0f x %.0f)", k.x, k.y,
                              k.w, k.h);
                gFitProblems.push_back(at + buf + " in " + gPicture);
                break;
            }
        c.text(p.text, p.x, p.y, f.size, col, bold, align);
    }
}

}  // namespace

void sayText(Canvas& c, const std::string& text, const std::string& what, const R& box, double size, Rgb col, bool bold,
             int align) {
    sayFitted(c, text, what, box, size, col, bold, align, false);
}

void say(Canvas& c, const std::string& id, const R& box, double size, Rgb col, bool bold, int align) {
    sayFitted(c, tr(id), id, box, size, col, bold, align, false);
}

void sayLabel(Canvas& c, const std::string& id, const R& box, double size, Rgb col) {
    sayFitted(c, tr(id), id, box, size, col, true, 0, true);
}

int checkFonts() {
    int problems = 0;
    if (!FcInit()) {
        std::fprintf(stderr, "content: fontconfig does not start\n");
        return 1;
    }
    std::set<std::string> seen;
    for (const Language& l : languages()) {
        // English and Spanish share a font, which is looked up and reported once.
        if (!seen.insert(l.font).second) continue;
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(l.font));
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        FcChar8* family = nullptr;
        bool ok = false;
        // FcFontMatch gives the nearest font even when the named one is absent, so the name itself
        // is compared. A font can carry several family names, and one equal to l.font is enough.
        if (match)
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
                ok = ok || std::string(reinterpret_cast<const char*>(family)) == l.font;
        if (!ok) {
            std::fprintf(stderr, "content: the font '%s' (%s) is not installed: install fonts-dejavu-core, "
                                 "fonts-ipafont-gothic, fonts-wqy-microhei and fonts-nanum\n",
                         l.font, l.code);
            ++problems;
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pat);
    }
    return problems;
}

}  // namespace content

namespace content {
std::string letterOf(const std::string& text, size_t k) {
    size_t i = 0;
    // Counts characters from 0 while i moves by bytes, as the characters differ in length.
    for (size_t n = 0; i < text.size(); ++n) {
        const size_t len = utf8Len(static_cast<unsigned char>(text[i]));
        if (n == k) return text.substr(i, len);
        i += len;
    }
    return "";
}
}  // namespace content
