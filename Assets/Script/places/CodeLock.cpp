/*
 * Holds what code locks share: comparing an input with its answer, reacting to right and wrong
 * codes, and checking the scene's lists against the lock's row. codeRight judges an input by the
 * number of matching positions; wrongCode clears the input, while solve sets the flag, plays the
 * sound and leaves the rest to a delayed step. `lock_` supplies the lengths and limits that the
 * constructor and validate go by.
 */
#include "places/CodeLock.h"

#include <algorithm>

#include "engine/log.h"
#include "places/EntryLamps.h"
#include "sound/SoundCue.h"

// Negative lengths become 0, because a cast to size_t would turn them into huge ones.
CodeLock::CodeLock(PlaceRow row, LockRow lock)
    : Place(row), btnAns(static_cast<size_t>(std::max(0, lock.ansLen)), 0),
      inputNums(static_cast<size_t>(std::max(0, lock.inputLen)), 0), lock_(lock) {}

void CodeLock::bindOwn(eng::Bindings& b) {
    b.field("btnAns", btnAns);
    if (lock_.inputLen > 0) b.field("inputNums", inputNums);
    bindLock(b);
}

int CodeLock::countMatches(const std::vector<int>& input, const std::vector<int>& answer) {
    // -1 sets an input that is too short apart from one with no match, which gives 0.
    if (input.size() < answer.size()) return -1;
    int count = 0;
    for (size_t k = 0; k < answer.size(); ++k)
        if (input[k] == answer[k]) ++count;
    return count;
}

bool CodeLock::codeRight(const std::vector<int>& input, const std::vector<int>& answer, int required,
                         const std::string& inputName, const std::string& answerName) {
    if (input.size() < answer.size() || static_cast<int>(input.size()) < required) {
        // Warns once per input name, so repeated tries do not fill the log.
        if (std::find(warned_.begin(), warned_.end(), inputName) == warned_.end()) {
            warned_.push_back(inputName);
            eng::logWarning(std::string(typeName()) + ": " + inputName + " has " + std::to_string(input.size()) +
                            " entries, fewer than " + answerName + " (" + std::to_string(answer.size()) +
                            ") or the " + std::to_string(required) + " the lock judges: it cannot be solved");
        }
        return false;
    }
    // Position counts: input 3, 1, 4 against answer 3, 1, 5 gives 2 matches, not enough when 3 are
    // required. Input entries beyond the answer's length are ignored.
    return countMatches(input, answer) == required;
}

void CodeLock::wrongCode() {
    clearInput();
    SoundCue::Show("wrong");
}

void CodeLock::showEntries() const {
    EntryLamps* lamps = EntryLamps::under(placeObjects);
    if (!lamps) return;
    // Passes on how many entries are set, not which: 4, 0, 7 gives 2. An entry of 0 counts as not
    // yet made.
    lamps->light(static_cast<int>(std::count_if(inputNums.begin(), inputNums.end(), [](int v) { return v != 0; })));
}

// Outside the list it reads 0, the same value as an empty entry; put() ignores such an index.
int CodeLock::at(const std::vector<int>& v, int k) {
    return k >= 0 && k < static_cast<int>(v.size()) ? v[static_cast<size_t>(k)] : 0;
}

void CodeLock::put(std::vector<int>& v, int k, int value) {
    if (k >= 0 && k < static_cast<int>(v.size())) v[static_cast<size_t>(k)] = value;
}

// The flag, the sound and `extra` come at once, and only `then` waits for the delay. `extra` may
// be empty.
void CodeLock::solve(int ownFlag, const std::function<void()>& extra, const std::string& routine,
                     std::function<void()> then) {
    setOwnFlag(ownFlag);
    playSE("correct2");
    if (extra) extra();
    startDelay(routine, 1.0f, std::move(then));
}

void CodeLock::solveAndMove(int target, const std::function<void()>& extra) {
    // `target` is captured by value, as the step runs after this call has returned.
    solve(1, extra, "StartDelay", [this, target] { moveTo(target); });
}

void CodeLock::validateCode(std::vector<std::string>& problems, const std::vector<int>& answer,
                            const std::string& answerName, const std::vector<int>* input,
                            const std::string& inputName, int required, int lo, int hi) const {
    std::string me = std::string(typeName()) + ": ";
    // Must be equal, since codeRight wants exactly `required` matches: a shorter answer could not
    // reach that number, and a longer one would be refused when fully matched.
    if (static_cast<int>(answer.size()) != required)
        problems.push_back(me + answerName + " has " + std::to_string(answer.size()) + " entries, the lock judges " +
                           std::to_string(required));
    if (input && (input->size() < answer.size() || static_cast<int>(input->size()) < required))
        problems.push_back(me + inputName + " has " + std::to_string(input->size()) + " entries, needs at least " +
                           std::to_string(std::max(static_cast<int>(answer.size()), required)));
    for (size_t k = 0; k < answer.size(); ++k)
        if (answer[k] < lo || answer[k] > hi)
            problems.push_back(me + answerName + "[" + std::to_string(k) + "] is " + std::to_string(answer[k]) +
                               ", outside " + std::to_string(lo) + ".." + std::to_string(hi));
}

void CodeLock::validate(std::vector<std::string>& problems) const {
    Place::validate(problems);
    // A lock without an input list passes null, which skips the input's length check but still
    // checks the answer.
    validateCode(problems, btnAns, "btnAns", lock_.inputLen > 0 ? &inputNums : nullptr, "inputNums",
                 lock_.required, lock_.lo, lock_.hi);
    validateLock(problems);
    if (const EntryLamps* lamps = EntryLamps::under(placeObjects))
        if (static_cast<int>(lamps->lamps.size()) != lock_.required)
            problems.push_back(std::string(typeName()) + ": " + std::to_string(lamps->lamps.size()) +
                               " entry lamps for the " + std::to_string(lock_.required) +
                               " entries the lock judges; draw that many in tools/content and regenerate");
}
