// Preference store: integers and strings by key, persisted as one JSON object.
//
// save() is atomic and durable: the contents go to a temporary file beside the
// save file, which is flushed to disk and renamed over the old one, and the
// folder (and any folder it had to make) is flushed, so a crash at any moment
// leaves the old or the new contents, never a mix. deleteAll() removes the
// file, which needs no free space. A missing file is a fresh start; an
// unreadable, malformed or oversized file gives one warning, is kept beside as
// "<file>.corrupt" and the store starts empty. Only a regular file at the path
// is ever read, moved aside or replaced: anything else there (a folder, a link,
// a device) gives one warning and the store keeps to memory. A key whose value
// is of the wrong kind (in the file, or asked for as the other kind) reads as
// the default with one warning naming it; the other keys stay.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

// The system calls a save goes through; tests stand in a full or failing disk.
struct PrefsSystemCalls {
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
    bool deleteAll();  // wipes everything and removes the file at once; false (with a warning) when it stays
    bool save();       // false (with a warning) when the file could not be written

    const std::string& path() const { return path_; }
    // False once something other than a regular file was found at the path.
    bool saving() const { return !path_.empty() && !refused_; }
    using Value = std::variant<int, std::string>;
    const std::map<std::string, Value>& values() const { return values_; }

    static constexpr size_t kMaxFileBytes = 1 << 20;  // larger files count as corrupt

    // What a save file's bytes hold: its keys, the keys left out for holding
    // something other than an int32 or a string (with what they held), or the
    // problem that makes the whole file unusable.
    struct Parsed {
        std::map<std::string, Value> values;
        std::vector<std::pair<std::string, std::string>> oddKeys;
        std::string problem;  // "" when usable
    };
    static Parsed parse(const std::string& bytes);

private:
    void load();
    bool refuse(const std::string& what);  // one warning, then memory only
    void wrongKind(const std::string& key, const char* held, const char* asked) const;
    std::string path_;
    bool refused_ = false;
    std::map<std::string, Value> values_;
    mutable std::set<std::string> warnedKinds_;
};

PreferenceStore& prefs();
void setPrefs(PreferenceStore* p);

}  // namespace eng
