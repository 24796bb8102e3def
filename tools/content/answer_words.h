// The locks' answers in each language's words. A text of the tables says
// where an answer goes: "{place21|, | and }" is place21's answer (answers.h,
// lockAnswers()), its items joined by ", " and the last two by " and " (the
// last separator may be left out: the same as the first). The items are the
// language's own words from its table's answer.* entries: the knob's turns as
// answer.knob.turn with the direction words, the safe's presses as
// answer.safe.item, the keypad's colours, the panels' rows and columns, the
// slot pieces and the cannon's symbols; digits and the lock letters as they
// are; "{place8.length}" is how many entries the lock takes, in digits. A
// placeholder that starts a sentence starts it with a capital.
// So no hint can state an answer the lock does not take.
#pragma once

#include <map>
#include <string>

namespace content {

// Fills the placeholders of one language's texts in place (the answer.*
// entries are the words, not texts, and stay as they are). Checks that every
// placeholder names a lock and every word it needs is in the table, and that
// every lock's answer is stated by some text. Each problem is said on stderr;
// returns how many.
int fillAnswers(const std::string& code, std::map<std::string, std::string>& texts);

// Lock `name`'s answer in the words of language `code` (filled before), its
// items joined by `sep`; "" when there is no such lock.
std::string answerWords(const std::string& code, const std::string& name, const std::string& sep);

// The README's table of the locks, their answers and their clues (markdown).
std::string answersTable();

}  // namespace content
