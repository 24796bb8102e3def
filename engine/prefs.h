// Preference store: integers and strings by key, persisted as one JSON object.
//
// save() asks for the contents to be made durable; commit() makes them so, once
// for all the saves asked for since the last commit. The engine commits at the
// end of every frame, after its scripts, routines and clicks, so one player
// action that writes several keys reaches the disk whole or not at all; a frame
// that changes nothing writes nothing. A commit is atomic and durable: the
// contents go to a temporary file beside the save file, which is flushed to
// disk and renamed over the old one, and the folder (and any folder it had to
// make) is flushed, so a crash at any moment leaves the old or the new
// contents, never a mix. deleteAll() removes the file at once, which needs no
// free space.
//
// A missing file is a fresh start; a malformed or oversized file gives one
// warning, is kept beside as "<file>.corrupt" and the store starts empty. A
// file that cannot be read (no permission, an I/O error) is left untouched:
// one warning, and the store keeps to memory. Only a regular file at the path
// is ever read, moved aside or replaced: anything else there (a folder, a link,
// a device) gives one warning and the store keeps to memory until the path is
// free again (looked at by every commit, as a failed write is retried by the
// next). Temporary files of saves cut short (`<file>.tmp.<pid>` of no live
// process) are removed when the store loads. A key whose value
// is of the wrong kind (in the file, or asked for as the other kind) reads as
// the default with one warning naming it; the other keys stay. A key written
// twice in the file keeps its last value, with one warning.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

// The system calls a save goes through; tests stand in a full or failing disk.
struct PrefsSystemCalls {
    ssize_t (*read)(int fd, void* buf, size_t n);
    ssize_t (*write)(int fd, const void* buf, size_t n);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};
PrefsSystemCalls& prefsSystemCalls();

class PreferenceStore {
public:
    // An empty path keeps everything in memory (nothing is written).
    explicit PreferenceStore(std::string path = "");

    [[nodiscard]] int getInt(const std::string& key, int def = 0) const;
    [[nodiscard]] std::string getString(const std::string& key, const std::string& def = "") const;
    [[nodiscard]] bool hasKey(const std::string& key) const;
    void setInt(const std::string& key, int v);
    void setString(const std::string& key, const std::string& v);
    void deleteKey(const std::string& key);
    // Drops every key `keep` refuses, with one warning naming them; true when any went.
    bool dropKeysExcept(const std::function<bool(const std::string&)>& keep, const std::string& who);
    bool deleteAll();  // wipes everything and removes the file at once; false (with a warning) when it stays
    void save();       // the contents are to be made durable at the next commit
    // Writes the contents when a save was asked for and they differ from the
    // file's; false (with a warning) when they could not be written. When the
    // file would be larger than a start accepts, the spare keys go first,
    // largest first, with one warning.
    bool commit();
    // Keys the store may let go of to keep the file within kMaxFileBytes (the
    // keys the game keeps for another version of itself); none by default.
    void setSpareKeys(std::function<bool(const std::string&)> spare) { spare_ = std::move(spare); }
    // Logs `message` as a warning the first time `topic` is named for this store.
    void warnOnce(const std::string& topic, const std::string& message) const;
    // Outside a running game (tools, tests): save and commit at once.
    bool saveNow() {
        save();
        return commit();
    }

    const std::string& path() const { return path_; }
    // False once the file could not be read (for good), while something other
    // than a regular file stands at the path, and while another copy of the
    // game holds the save: the store keeps to memory then.
    bool saving() const { return !path_.empty() && !refused_ && !blocked_ && !heldElsewhere_; }
    // Progress is being lost: the store keeps to memory, or its last commit
    // failed. A store without a path (tests, tools) is not losing anything.
    bool losingProgress() const {
        return !path_.empty() && (refused_ || blocked_ || heldElsewhere_ || commitFailed_ || copyFailing_);
    }
    // Another copy of the game holds this save (a backend that learns so while
    // running, as the browser's does from its locks): nothing is written from
    // now on, not even a wipe.
    void setHeldElsewhere() { heldElsewhere_ = true; }
    bool heldElsewhere() const { return heldElsewhere_; }
    // Where the file is only a working copy (the browser build keeps the save
    // in the page's storage), that copy failing loses progress too.
    void setCopyFailing(bool failing) { copyFailing_ = failing; }
    using Value = std::variant<int, std::string>;
    const std::map<std::string, Value>& values() const { return values_; }

    static constexpr size_t kMaxFileBytes = 1 << 20;  // larger files count as corrupt

    // What a save file's bytes hold: its keys, the keys left out for holding
    // something other than an int32 or a string (with what they held), or the
    // problem that makes the whole file unusable.
    struct Parsed {
        std::map<std::string, Value> values;
        std::vector<std::pair<std::string, std::string>> oddKeys;
        std::vector<std::string> repeatedKeys;  // keys the file holds more than once
        std::string problem;  // "" when usable
    };
    static Parsed parse(const std::string& bytes);

private:
    void load();
    void removeStaleTemporaries();
    bool refuse(const std::string& what);  // one warning, then memory only for good
    bool block(const std::string& what);   // one warning, then memory only while the path is not a file
    bool unblocked();                      // the path is usable again (said once); false while it is not
    bool shedSpareKeys(std::string& content);
    void wrongKind(const std::string& key, const char* held, const char* asked) const;
    std::string path_;
    bool refused_ = false;
    bool blocked_ = false;
    bool heldElsewhere_ = false;
    bool knowsFile_ = false;  // the file at the path was read or written by this store
    bool saveAsked_ = false;
    bool commitFailed_ = false;
    bool copyFailing_ = false;
    std::map<std::string, Value> values_;
    std::map<std::string, Value> onDisk_;  // what the file holds, as far as this store knows
    mutable std::set<std::string> warnedKinds_;
    mutable std::set<std::string> warnedOnce_;
    std::function<bool(const std::string&)> spare_;
};

// What a second copy of the game says, and shows, before it ends.
inline constexpr const char* kAlreadyOpen = "The game is already open";

// One copy of the game per save: an advisory lock (flock) on "<save>.lock"
// beside the save file, held for as long as this object lives. The kernel lets
// go of it when the process ends, however it ends, so a killed copy never
// blocks the next. The lock file itself stays (removing it would race with a
// copy that has just opened it).
class SaveLock {
public:
    enum class State {
        Held,       // this copy may play on the save
        Elsewhere,  // another live copy holds it: say kAlreadyOpen, write nothing
        Unlocked,   // no lock could be had (a read-only folder, a file system
                    // without locks): one warning, and play goes on
    };
    explicit SaveLock(const std::string& savePath);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    State state() const { return state_; }
    const std::string& why() const { return why_; }  // for Unlocked

private:
    int fd_ = -1;
    State state_ = State::Unlocked;
    std::string why_;
};

PreferenceStore& prefs();
void setPrefs(PreferenceStore* p);

}  // namespace eng
