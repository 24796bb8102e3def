#pragma once

// The rules of the hint table, apart from the engine so that the dead-end
// proof judges hints by the very code the game shows them with.
//
// An entry has a condition ("when") and a "done when", both on the saved
// state only: the flags, the items held, the current place. The hint shown is
// the first entry whose condition holds and whose "done when" does not.
//
// A condition is text, in the names of save/Flags.h:
//   starPiece>=1   a flag compared with a number (=, !=, <, <=, >, >=)
//   has smallKey   an item is held
//   at sideTable   the current place is that one
//   cleared        the clear screen is up (the last step's "done when")
//   always         true
// joined with & (and), | (or), ! (not) and parentheses; & binds before |.
// A name the registry does not know is a fault of the condition.

#include <memory>
#include <string>
#include <vector>

namespace hints {

// What a condition may look at.
struct Situation {
    int place = -1;
    const std::vector<int>* flags = nullptr;
    const std::vector<int>* items = nullptr;  // the items held, any order
    bool cleared = false;
};

class Condition {
public:
    // A condition that never holds when `text` does not parse (error says why).
    static Condition parse(const std::string& text, std::string& error);
    bool holds(const Situation& s) const;
    const std::string& text() const { return text_; }

    struct Node;

private:
    std::string text_;
    std::shared_ptr<const Node> root_;
};

struct Entry {
    std::string id;
    Condition when, done;
};

class Table {
public:
    // From the parallel lists of the scene; every entry that does not parse
    // is a problem (and never shown).
    static Table make(const std::vector<std::string>& ids, const std::vector<std::string>& when,
                      const std::vector<std::string>& done, std::vector<std::string>& problems);
    // The entry shown in this situation, or -1 when none applies.
    int shown(const Situation& s) const;
    const std::vector<Entry>& entries() const { return entries_; }
    int size() const { return static_cast<int>(entries_.size()); }

private:
    std::vector<Entry> entries_;
};

}  // namespace hints
