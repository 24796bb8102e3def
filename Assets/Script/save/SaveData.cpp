/*
 * Reads and edits the saved game through the preference store, each value under its own key. The
 * key tests steer the rest: wipe deletes what isProgressKey accepts and dropUnknownKeys keeps what
 * isKey accepts, so a new key has to be added there or the tidy-up drops it. Flags travel as text
 * that flagText builds and listFields splits again.
 */
#include "save/SaveData.h"

#include <variant>

#include "engine/language.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace SaveData {

std::string boxKey(int box) { return kBox + std::to_string(box); }

namespace {
// "boxitem<i>" as the game writes it: a plain decimal index below kMaxBoxes.
bool isBoxKey(const std::string& key) {
    const std::string prefix = kBox;
    // At most two characters may follow the prefix, which keeps std::stoi below from overflowing;
    // the bare prefix has no index and fails.
    if (key.rfind(prefix, 0) != 0 || key.size() == prefix.size() || key.size() > prefix.size() + 2) return false;
    const std::string digits = key.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
    // Each index has one spelling: "boxitem7" passes, "boxitem07" does not.
    if (digits.size() > 1 && digits[0] == '0') return false;
    return std::stoi(digits) < kMaxBoxes;
}
}  // namespace

bool isProgressKey(const std::string& key) {
    return key == kFlags || key == kCurrentPlace || isBoxKey(key) || key == kHintsSeen;
}

bool isKey(const std::string& key) { return isProgressKey(key) || key == kSoundMute || key == kLanguage; }

std::string language() {
    const eng::PreferenceStore& p = eng::prefs();
    const auto& values = p.values();
    auto it = values.find(kLanguage);
    if (it == values.end()) return "";
    if (const std::string* s = std::get_if<std::string>(&it->second); s && eng::isLanguage(*s)) return *s;
    eng::logWarning(std::string("SaveData: \"") + kLanguage + "\" is no language the game speaks; the system's applies");
    return "";
}

void setLanguage(const std::string& code) {
    if (!eng::isLanguage(code)) return;
    eng::PreferenceStore& p = eng::prefs();
    p.setString(kLanguage, code);
    p.save();
}

namespace {
// The engine picks the start's language before any script runs: it asks here.
[[maybe_unused]] const bool kLanguageRead = (eng::setSavedLanguage(&language), true);
}  // namespace

std::string flagText(const std::vector<int>& flags) {
    std::string s;
    s.reserve(flags.size() * 2);
    for (int v : flags) {
        s += std::to_string(v);
        s += ',';
    }
    return s;
}

std::vector<std::string> listFields(const std::string& text) {
    std::vector<std::string> out;
    // "0,1," gives "0" and "1": after the last comma from equals the size, so no empty field
    // follows.
    for (size_t from = 0; from < text.size();) {
        size_t comma = text.find(',', from);
        if (comma == std::string::npos) comma = text.size();
        out.push_back(text.substr(from, comma - from));
        from = comma + 1;
    }
    return out;
}

bool hasProgress() {
    const eng::PreferenceStore& p = eng::prefs();
    if (p.getInt(kCurrentPlace, 0) != 0) return true;
    for (const std::string& entry : listFields(p.getString(kFlags, "")))
        if (!entry.empty() && entry != "0") return true;
    // Item 0 in a box counts, as only negative values mean empty; the type test keeps std::get
    // from throwing.
    for (const auto& [key, value] : p.values())
        if (isBoxKey(key) && std::holds_alternative<int>(value) && std::get<int>(value) >= 0) return true;
    return false;
}

void wipe() {
    eng::PreferenceStore& p = eng::prefs();
    std::vector<std::string> progress;
    // Keys are gathered first, so nothing is deleted from the values while the loop walks them.
    for (const auto& [key, value] : p.values())
        if (isProgressKey(key)) progress.push_back(key);
    for (const std::string& key : progress) p.deleteKey(key);
    p.save();
}

void dropUnknownKeys() {
    eng::PreferenceStore& p = eng::prefs();
    if (p.dropKeysExcept(isKey, "SaveData")) p.save();
}

void write(eng::PreferenceStore& store, int place, const std::vector<int>& flags, const std::vector<int>& boxes) {
    store.setInt(kCurrentPlace, place);
    // Empty flags leave the stored text as it is, and boxes past the end of the list keep their
    // old values.
    if (!flags.empty()) store.setString(kFlags, flagText(flags));
    for (size_t i = 0; i < boxes.size(); ++i) store.setInt(boxKey(static_cast<int>(i)), boxes[i]);
    store.save();
}

}  // namespace SaveData
