/*
 * Puts the locks' answers into the game's texts as words, taken from the answer constants.
 * fillAnswers() keeps a language's "answer." entries, then rewrites its other texts in place:
 * split() takes a placeholder apart, answerItems() turns the lock's numbers into worded items and
 * joined() strings them together. answerWords() and answersTable() also go through answerItems()
 * and read the entries that fillAnswers() kept, so it has to run for a language first. Its
 * problems are printed and counted, and filling goes on after them.
 */
#include "answer_words.h"

#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include "answers.h"
#include "palette.h"
#include "places/SafeWheels.h"

namespace content {

namespace {

using Texts = std::map<std::string, std::string>;

// Each language's words, kept from its filling for answerWords().
std::map<std::string, Texts>& wordsByLanguage() {
    // Created on first use and kept across calls. Indexing it with an unknown language adds an
    // empty table, in which every lookup comes up missing.
    static std::map<std::string, Texts> w;
    return w;
}

const char* const kPieceName[4] = {"round", "triangle", "square", "star"};  // items 0..3
const char* const kSlotName[4] = {"topLeft", "topRight", "bottomLeft", "bottomRight"};

// Looks the words up, collecting what is missing.
struct Words {
    // Both members are references, so a const Words can still add to missing, and the caller's
    // list must outlive it.
    const Texts& texts;
    std::vector<std::string>& missing;

    std::string get(const std::string& id) const {
        auto it = texts.find(id);
        if (it != texts.end()) return it->second;
        missing.push_back("the table has no '" + id + "'");
        return "";
    }
    // The entry `id`, its {field}s each replaced once.
    std::string form(const std::string& id, const std::vector<std::pair<std::string, std::string>>& fields) const {
        std::string out = get(id);
        if (out.empty()) return out;
        for (const auto& [field, value] : fields) {
            const std::string mark = "{" + field + "}";
            const size_t at = out.find(mark);
            // A mark that is absent or comes twice is reported and left as it stands. The search
            // runs on the text as filled so far, so values put in earlier are searched too.
            if (at == std::string::npos || out.find(mark, at + 1) != std::string::npos) {
                missing.push_back("'" + id + "' must say " + mark + " once");
                continue;
            }
            out.replace(at, mark.size(), value);
        }
        return out;
    }
};

std::vector<std::string> answerItems(const std::string& name, const Words& w, bool& known) {
    known = true;
    std::vector<std::string> items;
    auto str = [](int v) { return std::to_string(v); };
    if (name == "place8") {
        for (int v : kAns8) items.push_back(std::string(1, static_cast<char>('A' + v)));
    } else if (name == "place21" || name == "place31") {
        for (int v : name == "place21" ? kAns21 : kAns31) items.push_back(str(v));
    } else if (name == "place25") {
        // Holds a count per button, and buttons with no presses are left out: counts {2, 0, 1}
        // would give button.1 with times.2, then button.3 with times.1.
        const auto presses = safewheels::pressesShowing(kAns25);
        if (!presses)
            w.missing.push_back("no presses of the safe's buttons show its answer");
        else
            for (size_t b = 0; b < presses->size(); ++b)
                if ((*presses)[b] > 0)
                    items.push_back(
                        w.form("answer.safe.item", {{"button", w.get("answer.safe.button." + str(int(b) + 1))},
                                                    {"times", w.get("answer.safe.times." + str((*presses)[b]))}}));
    } else if (name == "place11") {
        // runs of the same way: "left 2"
        for (size_t i = 0; i < kAns11.size();) {
            // {1, 1, 2} gives a run of 2 to the left, then 1 to the right. j passes at least entry
            // i itself, so the outer loop always advances.
            size_t j = i;
            while (j < kAns11.size() && kAns11[j] == kAns11[i]) ++j;
            const std::string way = w.get(kAns11[i] == 1 ? "answer.knob.left" : "answer.knob.right");
            items.push_back(w.form("answer.knob.turn", {{"way", way}, {"count", str(static_cast<int>(j - i))}}));
            i = j;
        }
    } else if (name == "place10") {
        for (int k : kAns10)
            if (k >= 1 && k <= 4) items.push_back(w.get(std::string("answer.keypad.") + kKeyColorName10[k - 1]));
    } else if (name == "panel10") {
        for (int p : kPanel10) {
            // Panels count from 1 along the rows: with 4 columns, say, panel 6 is row 5 / 4 + 1 =
            // 2, column 5 % 4 + 1 = 2. The final row and column are looked up as "last" instead of
            // by number.
            const int row = (p - 1) / kPanelColumns10 + 1, column = (p - 1) % kPanelColumns10 + 1;
            const std::string r = row == kPanelRows10 ? "last" : str(row),
                              c = column == kPanelColumns10 ? "last" : str(column);
            items.push_back(w.form("answer.panel.item", {{"row", w.get("answer.panel.row." + r)},
                                                         {"column", w.get("answer.panel.column." + c)}}));
        }
    } else if (name == "panel10.numbers") {  // the numbers the clue marks the panels with
        for (size_t i = 0; i < kPanel10.size(); ++i) items.push_back(str(static_cast<int>(i) + 1));
    } else if (name == "place16") {
        // k is the slot, and the value less 1 is the piece; both are held within the four entries
        // of the name tables.
        for (size_t k = 0; k < kAns16.size() && k < 4; ++k)
            if (kAns16[k] >= 1 && kAns16[k] <= 4)
                items.push_back(w.form("answer.slot.item",
                                       {{"piece", w.get(std::string("answer.piece.") + kPieceName[kAns16[k] - 1])},
                                        {"slot", w.get(std::string("answer.slot.") + kSlotName[k])}}));
    } else if (name == "place34") {
        for (int k : kAns34)
            if (k >= 1 && k <= 4)
                items.push_back(w.get(std::string("answer.cannon.") + kSymbolName[kKeySymbol34[k - 1]]));
    } else if (name.size() > 7 && name.compare(name.size() - 7, 7, ".length") == 0) {  // how many entries it takes
        known = false;
        // The part before ".length" must equal a lock's whole name; if none matches, known stays
        // false.
        for (const LockAnswer& l : lockAnswers())
            if (name.compare(0, name.size() - 7, l.name) == 0) {
                items.push_back(str(static_cast<int>(l.answer->size())));
                known = true;
            }
    } else {
        known = false;
    }
    return items;
}

std::string joined(const std::vector<std::string>& items, const std::string& sep, const std::string& last) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        // {a, b, c} with ", " and " and " gives "a, b and c"; two items use only the last
        // separator, and one uses neither.
        if (i > 0) out += i + 1 == items.size() ? last : sep;
        out += items[i];
    }
    return out;
}

std::vector<std::string> split(const std::string& s, char by) {
    // Starting with one empty part keeps empty pieces and makes parts[0] exist even for "{}".
    std::vector<std::string> out(1);
    for (char c : s)
        if (c == by)
            out.emplace_back();
        else
            out.back() += c;
    return out;
}

// A sentence starts at the text's start or after ". ", "! ", "? ".
bool startsSentence(const std::string& text, size_t at) {
    size_t i = at;
    while (i > 0 && text[i - 1] == ' ') --i;
    // A mark counts only with a space after it, so a position right behind "3." is no start.
    return i == 0 || (i < at && (text[i - 1] == '.' || text[i - 1] == '!' || text[i - 1] == '?'));
}

// The first letter a capital: ASCII, and Latin-1's small letters (á é ñ ...).
void capitalize(std::string& s) {
    if (s.empty()) return;
    auto c = static_cast<unsigned char>(s[0]);
    if (c >= 'a' && c <= 'z') s[0] = static_cast<char>(c - 'a' + 'A');
    // In UTF-8 these letters are 0xC3 and a second byte, with the capital 0x20 lower: é is C3 A9,
    // É is C3 89. B7 is the division sign, and BF has its capital outside this block.
    if (c == 0xC3 && s.size() > 1) {
        auto n = static_cast<unsigned char>(s[1]);
        if (n >= 0xA0 && n <= 0xBE && n != 0xB7) s[1] = static_cast<char>(n - 0x20);
    }
}

bool isWords(const std::string& id) { return id.rfind("answer.", 0) == 0; }

}  // namespace

int fillAnswers(const std::string& code, std::map<std::string, std::string>& texts) {
    int problems = 0;
    auto bad = [&](const std::string& id, const std::string& what) {
        std::fprintf(stderr, "content: texts: %s.txt: '%s' %s\n", code.c_str(), id.c_str(), what.c_str());
        ++problems;
    };
    // The entries must be stored before a text is filled, because answerItems() looks words up
    // there. Clearing first keeps a second call from mixing in old ones.
    wordsByLanguage()[code].clear();
    for (const auto& [id, text] : texts)
        if (isWords(id)) wordsByLanguage()[code][id] = text;
    std::set<std::string> stated;
    for (auto& [id, text] : texts) {
        if (isWords(id)) continue;
        std::string out;
        for (size_t i = 0; i < text.size();) {
            const size_t open = text.find('{', i), close = text.find('}', i);
            if (open == std::string::npos && close == std::string::npos) {
                out += text.substr(i);
                break;
            }
            // Catches a stray '}', a '}' before the '{' and a '{' that is never closed. The whole
            // text then stays as it was, even if earlier placeholders were already filled.
            if (open == std::string::npos || close < open || text.find('}', open) == std::string::npos) {
                bad(id, "has a '{' or '}' that is not a placeholder's: {lock|separator|last separator}");
                out = text;
                break;
            }
            const size_t end = text.find('}', open);
            out += text.substr(i, open - i);
            if (text.compare(open, end - open + 1, "{n}") == 0) {  // a count line's number, filled per count
                out += "{n}";
                i = end + 1;
                continue;
            }
            // {place8|, | and } splits into the name, ", " and " and ".
            const std::vector<std::string> parts = split(text.substr(open + 1, end - open - 1), '|');
            std::vector<std::string> missing;
            bool known = false;
            const std::vector<std::string> items =
                answerItems(parts[0], Words{wordsByLanguage()[code], missing}, known);
            if (!known) bad(id, "names no lock: {" + parts[0] + "}");
            for (const std::string& m : missing) bad(id, "{" + parts[0] + "}: " + m);
            // A single item needs no separator, so a ".length" placeholder may stand alone.
            if (parts.size() > 3 || (parts.size() == 1 && items.size() > 1))
                bad(id, "{" + parts[0] + "} needs a separator and at most a last one: {" + parts[0] + "|, | and }");
            const std::string sep = parts.size() > 1 ? parts[1] : "", last = parts.size() > 2 ? parts[2] : sep;
            std::string words = joined(items, sep, last);
            // Judged on the output so far, with earlier placeholders already filled in.
            if (startsSentence(out, out.size())) capitalize(words);
            out += words;
            stated.insert(parts[0]);
            i = end + 1;
        }
        text = out;
    }
    // Only the exact name states an answer: a lock's ".length" placeholder does not count for it.
    for (const LockAnswer& l : lockAnswers())
        if (!stated.count(l.name))
            bad(std::string("{") + l.name + "}", "is in no text: the hints must state every answer");
    return problems;
}

std::string answerWords(const std::string& code, const std::string& name, const std::string& sep) {
    std::vector<std::string> missing;
    bool known = false;
    // Messages about missing entries are dropped here; such items come out empty but their
    // separators stay.
    const std::vector<std::string> items = answerItems(name, Words{wordsByLanguage()[code], missing}, known);
    return known ? joined(items, sep, sep) : "";
}

std::string answersTable() {
    std::string out = "| lock | answer (scene data) | in words | clue | where |\n|---|---|---|---|---|\n";
    // The words are English, so fillAnswers("en") must have run; before that, only answers spelled
    // as bare numbers or letters come out.
    for (const LockAnswer& l : lockAnswers()) {
        std::string values;
        for (int v : *l.answer) values += (values.empty() ? "" : " ") + std::to_string(v);
        out += std::string("| ") + l.lock + " | " + values + " | " + answerWords("en", l.name, ", ") + " | " + l.clue +
               " | " + l.where + " |\n";
    }
    return out;
}

}  // namespace content
