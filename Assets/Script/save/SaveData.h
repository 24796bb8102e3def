#pragma once

// The save file's format, owned here alone: its keys, what counts as progress,
// the wipe, and the tidy-up of a save read from disk. Everything else that
// touches the save (the flag store, the inventory, the scene controller, the
// title, the clear screen, the sound control, tools and tests) goes through it.
//
//   "placeFlag"     text: every flag in index order, each followed by ","
//   "currentPlace"  integer: the current place
//   "boxitem<i>"    integer: the item in box i, -1 for none
//   "soundMute"     integer: 1 when the sound is off (the player's, not progress)
//   "language"      text: the language chosen on the title, "en", "ja", "zh", "ko"
//                   or "es" (the player's, not progress; none: the system's)
//   "hintsSeen"     text: per hint entry, in table order, 0 unopened, 1 its nudge
//                   read, 2 its answer shown too, each followed by ","; the hint
//                   counts of the clear screen (a new game clears it)

#include <string>
#include <vector>

namespace eng {
class PreferenceStore;
}

namespace SaveData {

inline constexpr const char* kFlags = "placeFlag";
inline constexpr const char* kCurrentPlace = "currentPlace";
inline constexpr const char* kBox = "boxitem";  // followed by the box index
inline constexpr const char* kSoundMute = "soundMute";
inline constexpr const char* kLanguage = "language";
inline constexpr const char* kHintsSeen = "hintsSeen";
inline constexpr int kMaxBoxes = 64;  // more than any scene's row of boxes

std::string boxKey(int box);
// A key the game reads; progress is every one of them but the sound setting
// and the language.
// (The hints seen go with a game, so a new game clears them, but they alone
// are no game worth asking about before a new one.)
bool isKey(const std::string& key);
bool isProgressKey(const std::string& key);

// The saved text form of the flags.
std::string flagText(const std::vector<int>& flags);

// The fields of a saved list ("0,1,2,"): every text before a ",", and the
// text after the last "," when there is any.
std::vector<std::string> listFields(const std::string& text);

// The saved game holds some progress (a flag, a place or an item).
bool hasProgress();

// A new game: the progress keys go, the sound setting and the language stay;
// saved with the frame, like every other step.
void wipe();

// The language the player chose, "" when none was (or the saved value is no
// language the game speaks: one warning, and the system's applies). The
// engine asks it before the first scene.
std::string language();
// The player's choice, saved with the frame.
void setLanguage(const std::string& code);

// Drops the keys the game does not read, with one warning: run by every scene
// that starts, so the next save can never outgrow what a start accepts.
void dropUnknownKeys();

// A whole saved game in the store, as the game itself would write it (tools
// and tests set up a state with it).
void write(eng::PreferenceStore& store, int place, const std::vector<int>& flags, const std::vector<int>& boxes);

}  // namespace SaveData
