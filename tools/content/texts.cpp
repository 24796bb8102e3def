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
};

std::map<std::string, Table>& tables() {
    static std::map<std::string, Table> t;
    return t;
}

size_t gLanguage = 0;
size_t gAsked = 0;
std::string gPicture;
std::vector<std::string> gFitProblems;

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// "\n" is a line break; "\\" a backslash.
std::string unescape(const std::string& s, bool& ok) {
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
    return problems;
}

// The pieces a line may break between: words (with the space before them),
// and in Japanese and Chinese every character, but that no line starts with
// closing punctuation or ends with an opening one, and runs of Latin letters
// and digits stay whole.
struct Piece {
    std::string text;
    bool spaceBefore;
};

size_t utf8Len(unsigned char c) { return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }

bool isClosing(const std::string& ch) {
    static const std::set<std::string> closing = {"、", "。", "，", "．", "！", "？", "」", "』", "）", "ー", "…", "：", "；",
                                                  "!",  "?",  ",",  ".",  ":",  ";",  ")",  "ぁ", "ぃ", "ぅ", "ぇ", "ぉ",
                                                  "っ", "ゃ", "ゅ", "ょ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ"};
    return closing.count(ch) > 0;
}
bool isOpening(const std::string& ch) { return ch == "「" || ch == "『" || ch == "（" || ch == "("; }

std::vector<Piece> pieces(const std::string& line, bool anywhere) {
    std::vector<Piece> out;
    bool space = false, glue = false;
    for (size_t i = 0; i < line.size();) {
        const size_t n = utf8Len(static_cast<unsigned char>(line[i]));
        const std::string ch = line.substr(i, n);
        i += n;
        if (ch == " ") {
            space = true;
            glue = false;
            continue;
        }
        const bool latin = n == 1;
        const bool prevLatin = !out.empty() && static_cast<unsigned char>(out.back().text.back()) < 0x80;
        const bool join = !out.empty() && !space && (glue || !anywhere || isClosing(ch) || (latin && prevLatin));
        if (join) out.back().text += ch;
        else out.push_back({ch, space && !out.empty()});
        space = false;
        glue = isOpening(ch);
    }
    return out;
}

std::vector<std::string> wrapLine(Canvas& c, const std::string& line, double width, double size, bool bold, bool anywhere) {
    std::vector<std::string> lines;
    std::string cur;
    for (const Piece& p : pieces(line, anywhere)) {
        const std::string longer = cur.empty() ? p.text : cur + (p.spaceBefore ? " " : "") + p.text;
        if (!cur.empty() && c.textWidth(longer, size, bold) > width) {
            lines.push_back(cur);
            cur = p.text;
        } else {
            cur = longer;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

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
        if (c.textWidth(l, size, bold) > box.w) return false;
    const double h = size + size * kLineGap * (static_cast<double>(lines.size()) - 1);
    return h <= box.h + 0.01;
}

void drawLines(Canvas& c, const std::vector<std::string>& lines, const R& box, double size, Rgb col, bool bold, int align) {
    const double pitch = size * kLineGap;
    const double top = box.cy() - pitch * (static_cast<double>(lines.size()) - 1) / 2;
    const double x = align < 0 ? box.x : align > 0 ? box.right() : box.cx();
    for (size_t i = 0; i < lines.size(); ++i) c.text(lines[i], x, top + pitch * static_cast<double>(i), size, col, bold, align);
}

double floorFor(double size) { return std::min(size, kReadableSize); }

}  // namespace

const std::vector<Language>& languages() {
    static const std::vector<Language> l = {
        {"en", "DejaVu Sans", false},
        {"ja", "IPAGothic", true},
        {"zh", "WenQuanYi Micro Hei", true},
        {"ko", "NanumGothic", false},
        {"es", "DejaVu Sans", false},
    };
    return l;
}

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

void setPictureName(const std::string& path) { gPicture = path; }

const std::vector<std::string>& fitProblems() { return gFitProblems; }

double fitSize(Canvas& c, const std::string& text, double width, double size, bool bold) {
    for (double s = size; s >= floorFor(size) - 1e-9; s -= 0.5)
        if (c.textWidth(text, s, bold) <= width) return s;
    return 0;
}

void sayText(Canvas& c, const std::string& text, const std::string& what, const R& box, double size, Rgb col, bool bold,
             int align) {
    const std::vector<std::string> given = split(text);
    const double low = floorFor(size);
    // smaller first, keeping the lines as written
    for (double s = size; s >= low - 1e-9; s -= 0.5)
        if (fits(c, given, box, s, bold)) return drawLines(c, given, box, s, col, bold, align);
    // then wrapped
    for (double s = size; s >= low - 1e-9; s -= 0.5) {
        std::vector<std::string> lines;
        for (const std::string& g : given)
            for (const std::string& l : wrapLine(c, g, box.w, s, bold, language().wrapsAnywhere)) lines.push_back(l);
        if (fits(c, lines, box, s, bold)) return drawLines(c, lines, box, s, col, bold, align);
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.0f x %.0f at %.1f units or more", box.w, box.h, low);
    gFitProblems.push_back("text '" + what + "' (" + language().code + ") does not fit its box " + buf + " in " + gPicture);
    drawLines(c, given, box, low, col, bold, align);
}

void say(Canvas& c, const std::string& id, const R& box, double size, Rgb col, bool bold, int align) {
    sayText(c, tr(id), id, box, size, col, bold, align);
}

int checkFonts() {
    int problems = 0;
    if (!FcInit()) {
        std::fprintf(stderr, "content: fontconfig does not start\n");
        return 1;
    }
    std::set<std::string> seen;
    for (const Language& l : languages()) {
        if (!seen.insert(l.font).second) continue;
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(l.font));
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        FcChar8* family = nullptr;
        bool ok = false;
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
    for (size_t n = 0; i < text.size(); ++n) {
        const size_t len = utf8Len(static_cast<unsigned char>(text[i]));
        if (n == k) return text.substr(i, len);
        i += len;
    }
    return "";
}
}  // namespace content
