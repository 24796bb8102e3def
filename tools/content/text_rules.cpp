/*
 * Checks one language's texts for punctuation and vocabulary, printing each problem to stderr and
 * returning the count. checkTextRules picks the language's row of flags and runs the punctuation
 * checks on every text. Only then does it load the glossary, which it uses both ways: no text may
 * hold an avoided word, and some text must hold each term. The wholeWords flag decides whether
 * words are cut out and compared, or simply searched for as substrings. All work is on UTF-8
 * bytes, which holds because an ASCII byte never occurs inside a longer character.
 */
#include "text_rules.h"

#include <cstdio>
#include <fstream>

namespace content {

namespace {

// One language's switches. The rows of kRules fill these fields by position, so a new field or a
// changed order must be carried through every row.
struct Rules {
    const char* code;
    bool fullWidth;      // ，：；？！（） for , : ; ? ! ( ) (and the half-width ones where not)
    bool noSpaces;       // no space beside a character of the language
    bool openedMarks;    // ¿...? and ¡...!
    bool wholeWords;     // the glossary's words are whole words, in any case
};

const Rules kRules[] = {
    {"en", false, false, false, true}, {"ja", true, true, false, false}, {"zh", true, false, false, false},
    {"ko", false, false, false, false}, {"es", false, false, true, true},
};

// Gives null for a code that has no row; checkTextRules then counts one problem and checks nothing
// else for that language.
const Rules* rulesFor(const std::string& code) {
    for (const Rules& r : kRules)
        if (code == r.code) return &r;
    return nullptr;
}

// Strips '\r' as well, so a glossary with CRLF line ends reads the same as one with LF.
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Splits at commas and drops blank pieces: "a, ,b" gives "a" and "b", and an empty string gives an
// empty list.
std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= s.size()) {
        size_t end = s.find(',', at);
        if (end == std::string::npos) end = s.size();
        if (std::string w = trim(s.substr(at, end - at)); !w.empty()) out.push_back(w);
        // After the last piece end is s.size(), so this steps past the size and ends the loop.
        at = end + 1;
    }
    return out;
}

// Lower case for the Latin-script languages: ASCII, and the capitals of
// Latin-1 (Á É Í Ñ Ó Ú Ü ...), which is all Spanish has.
std::string folded(const std::string& s) {
    std::string out = s;
    for (size_t i = 0; i < out.size(); ++i) {
        auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
        // These capitals are C3 80 to C3 9E, each 0x20 below its small letter: É (C3 89) becomes é
        // (C3 A9). 97 is left out because it is the sign ×, which would turn into ÷. The second
        // byte is then skipped, and the length never changes.
        if (c == 0xC3 && i + 1 < out.size()) {
            auto n = static_cast<unsigned char>(out[i + 1]);
            if (n >= 0x80 && n <= 0x9E && n != 0x97) out[i + 1] = static_cast<char>(n + 0x20);
            ++i;
        }
    }
    return out;
}

// The words of a Latin-script text: runs of letters and digits; ¿ ¡ « » and
// the rest of Latin-1's marks (UTF-8 lead byte C2) part words like spaces.
std::vector<std::string> wordsOf(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the character's length, so a letter such as é is added whole:
        // "¿Qué?" yields the one word "Qué".
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        const bool letter = c < 0x80 ? ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
                                     : c != 0xC2;
        if (letter) cur += s.substr(i, n);
        else if (!cur.empty()) out.push_back(std::move(cur)), cur.clear();
        i += n;
    }
    // A word that runs to the end of the text has no mark after it to push it.
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// The star has its meaning only in wordAvoided; findAvoided searches for the word literally. An
// exception is likewise a whole word in the first, and in the second a longer string that contains
// the avoided word.
struct Avoided {
    std::string word;  // "cog*": any word starting with "cog"
    std::vector<std::string> except;
};

struct Glossary {
    std::vector<std::pair<std::string, std::string>> terms;  // thing, term
    std::vector<Avoided> avoided;
};

// Returns false only when the file cannot be opened. A malformed line is reported, added to the
// caller's count and passed over, so the rest of the glossary still applies.
bool loadGlossary(const std::string& file, Glossary& g, int& problems) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "content: texts: cannot read the glossary %s\n", file.c_str());
        ++problems;
        return false;
    }
    int no = 0;
    for (std::string line; std::getline(in, line);) {
        ++no;
        const std::string s = trim(line);
        if (s.empty() || s[0] == '#') continue;
        // Tested before the '=' split, so a line starting this way is never read as a term. A bare
        // "avoid" has lost its trailing space to trim and is reported below as malformed.
        if (s.rfind("avoid ", 0) == 0) {
            std::string rest = s.substr(6), except;
            if (size_t at = rest.find(" except "); at != std::string::npos) {
                except = rest.substr(at + 8);
                rest = rest.substr(0, at);
            }
            const std::vector<std::string> words = splitList(rest), but = splitList(except);
            if (words.empty()) {
                std::fprintf(stderr, "content: texts: %s:%d: 'avoid' names no word\n", file.c_str(), no);
                ++problems;
            }
            // Every word on the line shares the line's whole list of exceptions.
            for (const std::string& w : words) g.avoided.push_back({w, but});
            continue;
        }
        const size_t eq = s.find('=');
        const std::string thing = eq == std::string::npos ? "" : trim(s.substr(0, eq));
        const std::string term = eq == std::string::npos ? "" : trim(s.substr(eq + 1));
        if (thing.empty() || term.empty()) {
            std::fprintf(stderr, "content: texts: %s:%d: not 'thing = term' or 'avoid word, ... [except word, ...]'\n",
                         file.c_str(), no);
            ++problems;
            continue;
        }
        g.terms.emplace_back(thing, term);
    }
    return true;
}

// Where in `text` the avoided word stands on its own (not inside one of its
// exceptions); npos when nowhere.
size_t findAvoided(const std::string& text, const Avoided& a) {
    // For each hit, every exception is laid over the text so that its own copy of the word falls
    // on the hit. With word "cat" and exception "concat", k is 3; a hit at byte 3 compares the
    // text from byte 0. The test at >= k keeps the unsigned at - k from wrapping. A covered hit
    // doesn't end the search, as a later one may stand alone.
    for (size_t at = text.find(a.word); at != std::string::npos; at = text.find(a.word, at + 1)) {
        bool inside = false;
        for (const std::string& e : a.except)
            for (size_t k = e.find(a.word); k != std::string::npos && !inside; k = e.find(a.word, k + 1))
                inside = at >= k && text.compare(at - k, e.size(), e) == 0;
        if (!inside) return at;
    }
    return std::string::npos;
}

// Exceptions are tried first, so they also win over a starred word. "cog*" compares three bytes:
// "cog" and "Cogs" match, while "co" is too short to equal "cog".
bool wordAvoided(const std::string& word, const Avoided& a) {
    const std::string w = folded(word), avoid = folded(a.word);
    for (const std::string& e : a.except)
        if (w == folded(e)) return false;
    if (!avoid.empty() && avoid.back() == '*') return w.compare(0, avoid.size() - 1, avoid, 0, avoid.size() - 1) == 0;
    return w == avoid;
}

// Each mark is reported at most once per text, however often it occurs there.
int checkPunctuation(const Rules& r, const std::string& code, const std::string& id, const std::string& text) {
    int problems = 0;
    auto say = [&](const std::string& what) {
        std::fprintf(stderr, "content: texts: %s.txt: '%s' %s\n", code.c_str(), id.c_str(), what.c_str());
        ++problems;
    };
    // and the other way round: Korean, Spanish and English set the half-width marks
    static const std::pair<char, const char*> kWide[] = {{',', "，"}, {':', "："}, {';', "；"}, {'?', "？"},
                                                        {'!', "！"}, {'(', "（"}, {')', "）"}};
    for (const auto& [half, full] : kWide) {
        if (r.fullWidth && text.find(half) != std::string::npos)
            say(std::string("has the half-width '") + half + "': write '" + full + "'");
        if (!r.fullWidth && text.find(full) != std::string::npos)
            say(std::string("has the full-width '") + full + "': write '" + half + "'");
    }
    if (r.noSpaces)
        for (size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1)) {
            // Any byte from 0x80 up counts as part of a Japanese character, so a space between two
            // ASCII characters passes.
            const bool before = i > 0 && static_cast<unsigned char>(text[i - 1]) >= 0x80;
            const bool after = i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80;
            if (before || after) {
                say("has a space in a sentence (at byte " + std::to_string(i) + "): Japanese sets words without them");
                break;
            }
        }
    if (r.openedMarks) {
        static const std::pair<const char*, char> kMarks[] = {{"¿", '?'}, {"¡", '!'}};
        for (const auto& [open, close] : kMarks) {
            // A closing mark with nothing open is noted at once and depth reset, so a later opener
            // can't cancel it out: "?¿" is wrong although its counts balance. The two kinds are
            // counted apart.
            int depth = 0;
            bool wrong = false;
            for (size_t i = 0; i < text.size(); ++i) {
                // The opener is two bytes long; the extra ++i steps over the second.
                if (text.compare(i, 2, open) == 0) ++depth, ++i;
                else if (text[i] == close && --depth < 0) wrong = true, depth = 0;
            }
            if (wrong || depth != 0) say(std::string("has a '") + close + "' without its '" + open + "' (or the other way round)");
        }
    }
    return problems;
}

}  // namespace

int checkTextRules(const std::string& code, const TextList& texts, const std::string& dir) {
    const Rules* r = rulesFor(code);
    if (!r) {
        std::fprintf(stderr, "content: texts: no rules for the language '%s'\n", code.c_str());
        return 1;
    }
    int problems = 0;
    for (const auto& [id, text] : texts) problems += checkPunctuation(*r, code, id, text);

    Glossary g;
    const std::string file = dir + "/" + code + ".glossary";
    // Without a glossary the punctuation problems found so far still count, plus the one for the
    // unreadable file.
    if (!loadGlossary(file, g, problems)) return problems;
    for (const auto& [id, text] : texts)
        for (const Avoided& a : g.avoided) {
            // Holds the last offending word, so a text gives at most one problem per avoided
            // entry.
            std::string found;
            if (r->wholeWords) {
                for (const std::string& w : wordsOf(text))
                    if (wordAvoided(w, a)) found = w;
            } else if (findAvoided(text, a) != std::string::npos) {
                found = a.word;
            }
            if (!found.empty()) {
                std::fprintf(stderr, "content: texts: %s.txt: '%s' says '%s', which %s.glossary avoids\n", code.c_str(),
                             id.c_str(), found.c_str(), code.c_str());
                ++problems;
            }
        }
    // A term no text uses is a glossary that drifted from its table.
    for (const auto& [thing, term] : g.terms) {
        // Terms are sought as substrings even in whole-word languages, so a term of several words
        // can be found and "chests" counts as using "chest".
        bool used = false;
        for (const auto& [id, text] : texts)
            used = used || (r->wholeWords ? folded(text).find(folded(term)) : text.find(term)) != std::string::npos;
        if (!used) {
            std::fprintf(stderr, "content: texts: %s.glossary: no text says '%s' (the %s)\n", code.c_str(), term.c_str(),
                         thing.c_str());
            ++problems;
        }
    }
    return problems;
}

}  // namespace content
