#pragma once

// What every code lock shares, on top of the place skeleton: the answer that
// comes with the scene (`btnAns`), the input the player builds (`inputNums`),
// the answer check and the solve.
//
// The check counts the positions of btnAns at which the input holds the same
// value; the code is right only at exactly the lock's required count. Scene
// data whose input is shorter than the answer or than the required count
// would make a gimmick index past the input: such a lock is unsolvable, says
// so once in the log, and --validate reports it.
//
// The solve: own flag, "correct2", the place's extra steps, then a one-second
// routine that nothing cancels (it still acts after the player has left).

#include <functional>
#include <string>
#include <vector>

#include "places/Place.h"

struct LockRow {
    int ansLen;        // default length of btnAns
    int inputLen;      // default length of inputNums; 0: the lock has none (place16)
    int required;      // the match count that solves
    int lo, hi;        // the values an input position can take
};

class CodeLock : public Place {
public:
    CodeLock(PlaceRow row, LockRow lock);

    std::vector<int> btnAns;     // scene data
    std::vector<int> inputNums;  // its length comes with the scene; its values are reset before use

    const LockRow& lockRow() const { return lock_; }

    // Positions k < answer.size() with input[k] == answer[k]; -1 when the
    // input is shorter than the answer (nothing is read past either).
    static int countMatches(const std::vector<int>& input, const std::vector<int>& answer);

    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;

protected:
    virtual void bindLock(eng::Bindings&) {}                          // fields after btnAns, inputNums
    virtual void validateLock(std::vector<std::string>&) const {}     // what only this lock needs

    // The check of btnAns against inputNums at the lock's required count.
    bool answerRight() { return codeRight(inputNums, btnAns, lock_.required, "inputNums", "btnAns"); }
    // The same check for any pair (place10's panels, place16's slots). Short
    // input: false, and one warning per input name.
    bool codeRight(const std::vector<int>& input, const std::vector<int>& answer, int required,
                   const std::string& inputName, const std::string& answerName);

    // Every entry of the input to 0.
    void clearInput() {
        clear(inputNums);
        showEntries();
    }
    // A judged attempt was wrong: the input is cleared, and the player is
    // shown so (the red flash; there is no sound for it).
    void wrongCode();
    static void clear(std::vector<int>& v) { v.assign(v.size(), 0); }
    // Reads and writes that never pass the end: a missing entry reads 0 and
    // takes no write.
    static int at(const std::vector<int>& v, int k);
    static void put(std::vector<int>& v, int k, int value);
    int input(int k) const { return at(inputNums, k); }
    void setInput(int k, int value) {
        put(inputNums, k, value);
        showEntries();
    }

    // Solved: own flag `ownFlag`, play "correct2", `extra`, then the routine
    // `routine` that after one second runs `then`.
    void solve(int ownFlag, const std::function<void()>& extra, const std::string& routine,
               std::function<void()> then);
    // The usual case: own flag 1, and one second later the move to `target`.
    void solveAndMove(int target, const std::function<void()>& extra = {});

    // The --validate checks of one answer and its input (input may be null).
    void validateCode(std::vector<std::string>& problems, const std::vector<int>& answer,
                      const std::string& answerName, const std::vector<int>* input,
                      const std::string& inputName, int required, int lo, int hi) const;

private:
    void bindOwn(eng::Bindings& b) final;
    // The entry lamps of a counting lock, if it has them: one lit per entry
    // the input holds (inputNums takes only values from 1, so 0 is no entry).
    void showEntries() const;

    LockRow lock_;
    std::vector<std::string> warned_;  // input names already reported short
};
