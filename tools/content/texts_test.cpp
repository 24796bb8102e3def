// Line breaking and fitting of the pictures' texts, on the shipped tables in
// every language: a number stays with its word, no line starts with a closing
// mark or a small kana, Korean breaks only at spaces, Latin letters and digits
// are drawn in the Latin face, a short text wraps at its asked size, and no
// wrapped text ends in a line of one or two letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "texts.h"

using namespace content;

namespace {

class Texts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(loadTexts() + checkFonts(), 0); }
    void TearDown() override { setLanguage("en"); }
    Canvas c{8, 8};
};

// Every text of the current language's table, as drawn (its "\n" kept).
std::vector<std::pair<std::string, std::string>> allTexts() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& id : textIds()) out.push_back({id, tr(id)});
    return out;
}

std::string firstChar(const std::string& s) { return letterOf(s, 0); }
std::string lastChar(const std::string& s) {
    std::string last;
    for (size_t k = 0; !letterOf(s, k).empty(); ++k) last = letterOf(s, k);
    return last;
}
bool isDigitChar(const std::string& ch) { return ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9'; }
// a letter of a word, in any script: not a space, not ASCII or CJK punctuation
bool isLetterChar(const std::string& ch) {
    if (ch.empty() || ch == " ") return false;
    if (ch.size() == 1) return std::isalnum(static_cast<unsigned char>(ch[0])) != 0;
    static const std::vector<std::string> marks = {"、", "。", "，", "：", "；", "？", "！", "（", "）", "「", "」", "…", "・", "—"};
    for (const std::string& m : marks)
        if (ch == m) return false;
    return true;
}

const char* const kCodes[] = {"en", "ja", "zh", "ko", "es"};

}  // namespace

// "right 3" and "右1" never split: at any width, no line ends in a number
// whose word starts the next line, nor starts with a number whose word ends
// the line before.
TEST_F(Texts, ANumberStaysWithItsWordAtAnyWidth) {
    for (const char* code : kCodes) {
        setLanguage(code);
        for (const auto& [id, text] : allTexts())
            for (double w = 90; w <= 520; w += 13)
                for (bool keepWords : {true, false}) {
                    const std::vector<std::string> lines = c.breakLines(text, w, 27, false, keepWords);
                    for (size_t i = 1; i < lines.size(); ++i) {
                        const std::string end = lastChar(lines[i - 1]), start = firstChar(lines[i]);
                        // a particle before a number ends its phrase: "ヒントを|6回"
                        const bool particle = std::string(code) == "ja" && end >= "ぁ" && end <= "ゟ";
                        EXPECT_FALSE((isDigitChar(end) && isLetterChar(start)) || (isLetterChar(end) && isDigitChar(start) && !particle))
                            << code << " " << id << " at " << w << ": '" << lines[i - 1] << "' | '" << lines[i] << "'";
                    }
                }
    }
}

TEST_F(Texts, NoLineStartsWithAClosingMarkOrASmallKana) {
    const std::vector<std::string> never = {"、", "。", "，", "．", "！", "？", "」", "』", "）", "ー", "：", "；",
                                            "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ァ", "ィ", "ゥ",
                                            "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "!",  "?",  ",",  ".",  ")"};
    for (const char* code : {"ja", "zh"}) {
        setLanguage(code);
        for (const auto& [id, text] : allTexts())
            for (double w = 60; w <= 520; w += 11)
                for (bool keepWords : {true, false}) {
                    const std::vector<std::string> lines = c.breakLines(text, w, 27, false, keepWords);
                    for (size_t i = 1; i < lines.size(); ++i)
                        for (const std::string& m : never)
                            EXPECT_NE(firstChar(lines[i]), m) << code << " " << id << " at " << w << ": '" << lines[i] << "'";
                }
    }
}

// Words kept whole: Korean breaks at spaces only, a Japanese word (kanji with
// its kana ending, a katakana word) is not cut; Chinese may break anywhere.
TEST_F(Texts, WordsAreKeptWholeWhereTheLanguageSpellsThem) {
    setLanguage("ko");
    for (const auto& [id, text] : allTexts())
        for (double w = 100; w <= 400; w += 50) {
            // each line is the text's next piece: a break with no space at it,
            // between two letters, is inside a word
            const std::vector<std::string> lines = c.breakLines(text, w, 27, false, true);
            size_t at = 0;
            for (size_t i = 0; i < lines.size(); ++i) {
                at = text.find(lines[i], at);
                ASSERT_NE(at, std::string::npos) << id;
                if (i > 0 && at > 0 && text[at - 1] != ' ' && text[at - 1] != '\n') {
                    EXPECT_FALSE(isLetterChar(lastChar(lines[i - 1])) && isLetterChar(firstChar(lines[i])))
                        << id << " at " << w << ": '" << lines[i - 1] << "' | '" << lines[i] << "'";
                }
                at += lines[i].size();
            }
        }
    struct Case {
        const char* code;
        const char* text;
        std::vector<std::string> lines;  // at a width of one character
    } cases[] = {
        {"ja", "回し方", {"回し方"}},
        {"ja", "ダイヤル", {"ダイヤル"}},
        {"ja", "三角形のピース", {"三角形の", "ピース"}},
        {"ja", "ヒントを6回使って脱出", {"ヒントを", "6回使って", "脱出"}},
        // Chinese: the words of zh.words, the rest between any two characters
        {"zh", "先从西墙找起", {"先", "从", "西墙", "找", "起"}},
        {"zh", "左2、右1", {"左2、", "右1"}},
    };
    for (const Case& k : cases) {
        setLanguage(k.code);
        EXPECT_EQ(c.breakLines(k.text, 10, 27, false, true), k.lines) << k.code << " " << k.text;
    }
    // without the words rule, Unicode's own breaks
    setLanguage("ja");
    EXPECT_GT(c.breakLines("ダイヤル", 10, 27, false, false).size(), 1u);
}

TEST_F(Texts, LatinLettersAndDigitsAreRunsOfTheLatinFace) {
    struct Case {
        const char* code;
        std::string text;
        std::vector<std::pair<size_t, size_t>> latin;
    } cases[] = {
        {"ja", "OWLのカード3枚", {{0, 3}, {15, 16}}},
        {"ko", "OK를 누르면", {{0, 2}}},
        {"zh", "点 OK 返回", {{4, 6}}},
        {"en", "OK 3", {}},  // already drawn in it
        {"es", "Ñ 3", {}},
    };
    for (const Case& k : cases) {
        setLanguage(k.code);
        EXPECT_EQ(textRuns(k.text, true).latin, k.latin) << k.code << " " << k.text;
    }
}

// A short text wraps at its asked size before it shrinks, and a wrapped one
// does not end in a line of one or two letters.
TEST_F(Texts, WrappedAtTheAskedSizeWithoutAShortLastLine) {
    const R hintBox{8, 6, 504, 218};
    double size = 0;
    setLanguage("en");
    // one line at 22 units would do; two at 27 come first
    std::vector<std::string> lines = sayLines(c, "Look under the little table.", {0, 0, 340, 80}, 27, false, size);
    EXPECT_EQ(size, 27);
    EXPECT_EQ(lines.size(), 2u);
    // where plain breaking leaves "up." alone, a word more goes down with it
    const std::string upText = "Lift the striped cap from the drawer and pick it up.";
    int widows = 0;
    for (double w = 150; w <= 500; w += 5) {
        if (c.breakLines(upText, w, 27, false, true).back() != "up.") continue;
        ++widows;
        lines = sayLines(c, upText, {0, 0, w, 400}, 27, false, size);
        EXPECT_GT(visibleChars(lines.back()), 2u) << w << ": '" << lines.back() << "'";
    }
    EXPECT_GT(widows, 0) << "no width leaves the last word alone: the case shows nothing";
    for (const char* code : kCodes) {
        setLanguage(code);
        for (const auto& [id, text] : allTexts()) {
            if (id.rfind("hint.", 0) != 0) continue;
            lines = sayLines(c, text, hintBox, 27, false, size);
            EXPECT_GE(size, kReadableSize) << code << " " << id;
            if (lines.size() > 1) {
                EXPECT_GT(visibleChars(lines.back()), 2u) << code << " " << id << ": '" << lines.back() << "'";
            }
        }
    }
}
