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
//   "hintsSeen"     text: per hint opened, its id, ":", 1 its nudge read or 2 its
//                   answer shown too, and ","  ("star-piece:2,gear:1,"); the hint
//                   counts of the clear screen (a new game clears it)
//   "saveVersion"   integer: the shape of the save (below)
//
// Versions. 1 is the shape before "saveVersion" existed (a save without it):
// "hintsSeen" held a digit per hint entry, by position in the table of that
// time. 2 keeps "hintsSeen" per hint id, so a hint added anywhere in the table
// shifts nobody's counts. A save of an older version is migrated as it is
// read, one step per version; the steps are in SaveData.cpp. A key keeps its
// meaning in every version: a version that needs another meaning adds a key.
// A save of a newer version is read as this build reads its own keys, and the
// keys it does not know are kept for the newer build (said once; they give way
// first should the file outgrow what a start accepts). A new game drops them
// with the progress: they may well be progress of that newer game.

#include <map>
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
inline constexpr const char* kVersion = "saveVersion";
inline constexpr int kCurrentVersion = 2;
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

// A new game: the progress keys go (and a newer version's keys with them), the
// sound setting, the language and the version stay; saved with the frame, like
// every other step.
void wipe();

// The language the player chose, "" when none was (or the saved value is no
// language the game speaks: one warning, and the system's applies). The
// engine asks it before the first scene.
std::string language();
// The player's choice, saved with the frame.
void setLanguage(const std::string& code);

// Makes the save as loaded this build's, so that no later save can fail for
// data the game would not write: an older shape migrated and the version
// stamped; the keys the game does not read dropped (a newer version's kept),
// each with one warning; and a value of the game's own keys that the game
// never writes (the wrong kind, longer than it ever writes, a language it does
// not speak, hints seen it cannot read) dropped with the one warning the game
// gives for it, so it reads as its default. Run by every scene that starts;
// once done, it finds nothing to do.
void tidy();
void tidy(eng::PreferenceStore& store);

// The hints seen: per hint id, 1 its nudge read, 2 its answer shown too. Ids
// the table does not have (a newer build's hints) are kept as they are.
using HintsSeen = std::map<std::string, int>;
// The saved hints seen; none when none are saved or the text is no form the
// game writes (one warning).
HintsSeen hintsSeen();
// Saved with the frame.
void setHintsSeen(const HintsSeen& seen);
// An id the saved text can hold: 1 to 64 letters, digits, ".", "_" or "-".
bool isHintId(const std::string& id);
// The saved text form, and back; false when `text` is no form the game writes.
std::string hintsSeenText(const HintsSeen& seen);
bool readHintsSeen(const std::string& text, HintsSeen& out);

// A whole saved game in the store, as the game itself would write it (tools
// and tests set up a state with it).
void write(eng::PreferenceStore& store, int place, const std::vector<int>& flags, const std::vector<int>& boxes);

}  // namespace SaveData
