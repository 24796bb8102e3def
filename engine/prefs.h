// Preference store: integers and strings by key, persisted as one JSON object.
//
// save() is atomic and durable: the contents go to a temporary file beside the
// save file, which is flushed to disk and renamed over the old one, and the
// folder is flushed, so a crash at any moment leaves the old or the new
// contents, never a mix. A missing file is a fresh start; an unreadable,
// malformed or oversized file gives one warning, is kept beside as
// "<file>.corrupt" and the store starts empty. A key whose value is of the
// wrong kind (in the file, or asked for as the other kind) reads as the
// default; in the file it gives one warning naming it, and the other keys stay.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace eng {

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
    void deleteAll();  // wipes everything and persists at once
    bool save();       // false (with a warning) when the file could not be written

    const std::string& path() const { return path_; }
    using Value = std::variant<int, std::string>;
    const std::map<std::string, Value>& values() const { return values_; }

    static constexpr size_t kMaxFileBytes = 1 << 20;  // larger files count as corrupt

private:
    void load();
    std::string path_;
    std::map<std::string, Value> values_;
};

PreferenceStore& prefs();
void setPrefs(PreferenceStore* p);

}  // namespace eng
