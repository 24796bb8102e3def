// The house rules of the text tables, per language, checked where the tables
// are loaded:
// - punctuation as the language writes it: full-width ，：；？！（） in Japanese
//   and Chinese (the half-width marks are rejected, and these full-width
//   ones in the other languages), no space beside a
//   Japanese character, and in Spanish every ? and ! opened by its ¿ and ¡;
// - the glossary, texts/<code>.glossary: the one term the language uses for
//   each thing of the room ("chest = baúl"), each of which some text must
//   use, and the words no text may use ("avoid coge, coger"), each anywhere
//   in a text in Japanese, Chinese and Korean (which do not part words with
//   spaces) unless inside one of the words after "except", and as a whole
//   word, any case, in English and Spanish ("cog*": any word starting so).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace content {

// One table's texts, in its order: id and text.
using TextList = std::vector<std::pair<std::string, std::string>>;

// Checks one language's texts against its rules and its glossary (in `dir`).
// Each problem is said on stderr, naming the language, the text id and what
// to write instead; returns how many.
int checkTextRules(const std::string& code, const TextList& texts, const std::string& dir);

}  // namespace content
