/*
 * Turns condition texts into expression trees and tests them against a game situation to choose a
 * hint. Table::make parses two conditions per entry through Condition::parse, which runs a
 * recursive descent parser and keeps the finished tree. Table::shown then walks the entries in
 * order and evaluates those trees. Faults are returned as text, and a condition with a fault has
 * no tree and never holds.
 */
#include "hints/HintRules.h"

#include <algorithm>
#include <cctype>

#include "save/Flags.h"

namespace hints {

// One test or operator of a condition. Not uses only `left`, And and Or use both children, and the
// other kinds leave them null. holds() follows the children without a null check, which works
// because the parser hands out a tree only when the whole text parsed without a fault.
struct Condition::Node {
    enum Kind { Always, Flag, Has, At, Cleared, Not, And, Or } kind = Always;
    enum Op { Eq, Ne, Lt, Le, Gt, Ge } op = Eq;
    int a = 0, b = 0;  // Flag: index and value; Has, At: the number
    std::shared_ptr<const Node> left, right;

    bool holds(const Situation& s) const {
        switch (kind) {
            case Always: return true;
            case Flag: {
                // A missing flag list or an index past its end reads as 0, so a test for "=0"
                // holds there and one for ">0" does not.
                const int v = s.flags && a < static_cast<int>(s.flags->size()) ? (*s.flags)[static_cast<size_t>(a)] : 0;
                switch (op) {
                    case Eq: return v == b;
                    case Ne: return v != b;
                    case Lt: return v < b;
                    case Le: return v <= b;
                    case Gt: return v > b;
                    case Ge: return v >= b;
                }
                return false;
            }
            case Has: return s.items && std::find(s.items->begin(), s.items->end(), a) != s.items->end();
            case At: return s.place == a;
            case Cleared: return s.cleared;
            case Not: return !left->holds(s);
            case And: return left->holds(s) && right->holds(s);
            case Or: return left->holds(s) || right->holds(s);
        }
        return false;
    }
};

namespace {

using NodeP = std::shared_ptr<const Condition::Node>;
using Node = Condition::Node;

// Recursive descent over the text; the first fault ends it.
class Parser {
public:
    explicit Parser(const std::string& t) : t_(t) {}

    // The whole text has to be used up. "always always" stops after the first word and reports an
    // unexpected 'a' at column 8. Any fault drops the partly built tree, which may have null
    // children.
    NodeP all(std::string& error) {
        NodeP n = expr();
        skip();
        if (error_.empty() && at_ < t_.size()) fail("unexpected '" + t_.substr(at_, 1) + "'");
        error = error_;
        return error_.empty() ? n : nullptr;
    }

private:
    void skip() {
        while (at_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[at_]))) ++at_;
    }
    bool eat(const char* word) {
        skip();
        const std::string w = word;
        // at_ never passes the end of the text, so compare gets a valid position; at the very end
        // it finds no match.
        if (t_.compare(at_, w.size(), w) != 0) return false;
        at_ += w.size();
        return true;
    }
    void fail(const std::string& why) {
        // Only the first fault is kept, because the callers still unwinding may add others that
        // merely follow from it.
        if (error_.empty()) error_ = why + " at column " + std::to_string(at_ + 1);
    }
    // A small non-negative number: a flag's value.
    int number() {
        skip();
        size_t start = at_;
        while (at_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[at_])) && at_ - start < 6) ++at_;
        if (at_ == start) {
            fail("a number expected");
            return 0;
        }
        // At most 6 digits were taken, so the value fits an int. A seventh digit stays unread and
        // becomes a fault: "1234567" gives 123456, then an unexpected '7'.
        return std::stoi(t_.substr(start, at_ - start));
    }
    static NodeP join(Node::Kind k, NodeP l, NodeP r) {
        auto n = std::make_shared<Node>();
        n->kind = k;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }
    // The loosest level: each side of '|' is a whole term, so "cleared | always & cleared" groups
    // as "cleared | (always & cleared)". Repeated operators group from the left.
    NodeP expr() {
        NodeP n = term();
        while (error_.empty() && eat("|")) n = join(Node::Or, n, term());
        return n;
    }
    NodeP term() {
        NodeP n = factor();
        while (error_.empty() && eat("&")) n = join(Node::And, n, factor());
        return n;
    }
    NodeP factor() {
        if (!error_.empty()) return nullptr;
        // Counts the factor calls in progress, which bounds the recursion on deeply nested text.
        // The deepest text accepted has 31 nested '!' or '(' around one atom. Returning without
        // lowering the count does no harm, as the fault ends the parse.
        if (++depth_ > 32) {
            fail("nested too deeply");
            return nullptr;
        }
        NodeP n;
        if (eat("!")) {
            // '!' takes just the next factor, so "!cleared & always" means "(!cleared) & always";
            // parentheses are needed to negate more.
            n = join(Node::Not, factor(), nullptr);
        } else if (eat("(")) {
            n = expr();
            if (!eat(")")) fail("')' expected");
        } else {
            n = atom();
        }
        --depth_;
        return n;
    }
    // A name: a letter, then letters, digits and underscores.
    std::string word() {
        // Gives an empty string, with nothing read past the spaces, when the next character is not
        // a letter. Callers use that to tell a missing name from an unknown one.
        skip();
        size_t start = at_;
        if (at_ < t_.size() && std::isalpha(static_cast<unsigned char>(t_[at_])))
            while (at_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[at_])) || t_[at_] == '_')) ++at_;
        return t_.substr(start, at_ - start);
    }
    // The number `find` gives the next name, or a fault naming it as `what`.
    template <typename Find>
    int named(Find find, const char* what) {
        skip();
        const size_t start = at_;
        const std::string name = word();
        const int n = name.empty() ? -1 : find(name);
        if (n < 0) {
            // Moves back so that the reported column is where the name starts: an unknown name in
            // "has foo" is reported at column 5, not 8.
            at_ = start;
            fail(name.empty() ? std::string(what) + " name expected" : std::string("unknown ") + what + " '" + name + "'");
        }
        return n;
    }
    // Reads one test. The words always, cleared, has and at are matched before flag names, so a
    // flag with one of those names could not be tested.
    NodeP atom() {
        auto n = std::make_shared<Node>();
        skip();
        const size_t start = at_;
        const std::string w = word();
        if (w == "always") {
            n->kind = Node::Always;
        } else if (w == "cleared") {
            n->kind = Node::Cleared;
        } else if (w == "has") {
            n->kind = Node::Has;
            n->a = named([](const std::string& s) { return Item::find(s); }, "item");
        } else if (w == "at") {
            n->kind = Node::At;
            n->a = named([](const std::string& s) { return PlaceNo::find(s); }, "place");
        } else if (!w.empty()) {
            n->kind = Node::Flag;
            // Steps back over the word so that named() reads it again, looks it up as a flag and
            // can report a fault at its start.
            at_ = start;
            n->a = named(
                [](const std::string& s) {
                    const Flag::Def* d = Flag::find(s);
                    return d ? d->index : -1;
                },
                "flag");
            if (!error_.empty()) return n;
            // Two-character operators before their one-character starts.
            if (eat("!=")) n->op = Node::Ne;
            else if (eat("<=")) n->op = Node::Le;
            else if (eat(">=")) n->op = Node::Ge;
            else if (eat("=")) n->op = Node::Eq;
            else if (eat("<")) n->op = Node::Lt;
            else if (eat(">")) n->op = Node::Gt;
            else fail("a comparison (= != < <= > >=) expected");
            n->b = number();
        } else {
            fail(at_ < t_.size() ? "unknown word" : "a condition expected");
        }
        return n;
    }

    // A reference, not a copy: the text has to outlive the parser, as it does in Condition::parse,
    // where the parser is a temporary.
    const std::string& t_;
    size_t at_ = 0;
    int depth_ = 0;
    std::string error_;
};

}  // namespace

Condition Condition::parse(const std::string& text, std::string& error) {
    Condition c;
    c.text_ = text;
    c.root_ = Parser(text).all(error);
    return c;
}

// A condition whose text had a fault has no root and counts as not holding.
bool Condition::holds(const Situation& s) const { return root_ && root_->holds(s); }

Table Table::make(const std::vector<std::string>& ids, const std::vector<std::string>& when,
                  const std::vector<std::string>& done, std::vector<std::string>& problems) {
    Table t;
    if (when.size() != ids.size() || done.size() != ids.size())
        problems.push_back("the hint table's lists differ in length: " + std::to_string(ids.size()) + " ids, " +
                           std::to_string(when.size()) + " conditions, " + std::to_string(done.size()) +
                           " \"done when\"s; only the entries all three give are used");
    // Lists of 5, 4 and 5 items give 4 entries, so no index below runs past the shortest list.
    const size_t n = std::min({ids.size(), when.size(), done.size()});
    for (size_t i = 0; i < n; ++i) {
        Entry e;
        e.id = ids[i];
        std::string error;
        e.when = Condition::parse(when[i], error);
        if (!error.empty()) problems.push_back("hint " + std::to_string(i) + " '" + e.id + "': its condition '" + when[i] + "': " + error);
        error.clear();
        e.done = Condition::parse(done[i], error);
        if (!error.empty()) problems.push_back("hint " + std::to_string(i) + " '" + e.id + "': its \"done when\" '" + done[i] + "': " + error);
        // An entry with a fault is still added, so that later entries keep the index their
        // pictures are named by. With a bad `when` it is never shown; with a bad `done` it never
        // counts as done and shows whenever its `when` holds.
        t.entries_.push_back(std::move(e));
    }
    return t;
}

// The first entry that applies and is not done wins, so the table's order is its priority. If
// entry 0 is done and entries 1 and 2 both apply, the result is 1.
int Table::shown(const Situation& s) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].when.holds(s) && !entries_[i].done.holds(s)) return static_cast<int>(i);
    return -1;
}

}  // namespace hints
