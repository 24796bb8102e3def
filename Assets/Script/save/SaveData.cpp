#include "save/SaveData.h"

#include <iterator>
#include <variant>

#include "engine/language.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "save/Flags.h"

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

bool isKey(const std::string& key) {
    return isProgressKey(key) || key == kSoundMute || key == kLanguage || key == kVersion;
}

namespace {
void warnBadLanguage(const eng::PreferenceStore& p) {
    p.warnOnce(kLanguage, std::string("SaveData: \"") + kLanguage +
                              "\" is no language the game speaks; the system's applies");
}
}  // namespace

std::string language() {
    const eng::PreferenceStore& p = eng::prefs();
    const auto& values = p.values();
    auto it = values.find(kLanguage);
    if (it == values.end()) return "";
    const std::string* s = std::get_if<std::string>(&it->second);
    if (!s) return p.getString(kLanguage);  // the store's one warning: it holds the wrong kind
    if (eng::isLanguage(*s)) return *s;
    warnBadLanguage(p);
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
    for (const auto& [key, value] : p.values())
        if (isProgressKey(key) || !isKey(key)) progress.push_back(key);
    for (const std::string& key : progress) p.deleteKey(key);
    p.save();
}

// ---- the hints seen

namespace {
constexpr size_t kMaxHintsSeen = 1024;  // entries: far more hints than any table has
constexpr size_t kMaxHintId = 64;
}  // namespace

bool isHintId(const std::string& id) {
    return !id.empty() && id.size() <= kMaxHintId &&
           id.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") == std::string::npos;
}

namespace {
void warnBadHintsSeen(const eng::PreferenceStore& p, const std::string& text) {
    std::string shown;
    for (char c : text.substr(0, 40)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    p.warnOnce(kHintsSeen, std::string("SaveData: saved \"") + kHintsSeen + "\" is not the game's (" + shown +
                               (text.size() > 40 ? "..." : "") + "); the hints count from none");
}
}  // namespace

std::string hintsSeenText(const HintsSeen& seen) {
    std::string s;
    for (const auto& [id, level] : seen) s += id + ":" + std::to_string(level) + ",";
    return s;
}

bool readHintsSeen(const std::string& text, HintsSeen& out) {
    out.clear();
    if (text.empty()) return true;
    if (text.back() != ',' || text.size() > kMaxHintsSeen * (kMaxHintId + 3)) return false;
    for (const std::string& field : listFields(text)) {
        const size_t colon = field.find(':');
        if (colon == std::string::npos || field.size() != colon + 2) return false;
        const std::string id = field.substr(0, colon);
        const char level = field[colon + 1];
        if (!isHintId(id) || (level != '1' && level != '2') || !out.emplace(id, level - '0').second) return false;
    }
    return out.size() <= kMaxHintsSeen;
}

HintsSeen hintsSeen() {
    const eng::PreferenceStore& p = eng::prefs();
    const auto& values = p.values();
    auto it = values.find(kHintsSeen);
    HintsSeen seen;
    if (it == values.end()) return seen;
    const std::string* text = std::get_if<std::string>(&it->second);
    if (!text) return seen;  // the store says so as it is read: tidy() asks
    if (!readHintsSeen(*text, seen)) warnBadHintsSeen(p, *text);
    return seen;
}

void setHintsSeen(const HintsSeen& seen) {
    eng::PreferenceStore& p = eng::prefs();
    p.setString(kHintsSeen, hintsSeenText(seen));
    p.save();
}

// ---- versions

namespace {

// The hint table as saves of version 1 counted it, by position. Frozen: this
// is what those saves mean, whatever the table becomes.
const char* const kVersion1Hints[] = {
    "star-piece",  "triangle-piece", "square-piece", "round-piece",   "slot-board",   "striped-cap",
    "red-box-cap", "red-box-code",   "red-cap",      "cabinet-cap",   "cabinet-code", "gear",
    "gear-socket", "battery",        "battery-board", "panel-code",   "knob",         "small-key",
    "drawer-lock", "cannonball",     "cannon-code",  "fire-cannon",   "chest-key",    "chest-lock",
    "digit-lock",  "lever-handle",   "switch-handle", "switch-over",  "safe-code",    "letter-lock",
    "door-key",    "unlock-door",    "open-door",
};

// 1 -> 2: "hintsSeen" from a digit per position ("2,0,1,") to per id. A text
// version 1 would not have read (a digit other than 0 to 2, no closing ",")
// counted as nothing seen there, and does here; entries beyond its table were
// let go, and are.
void hintsSeenById(eng::PreferenceStore& p) {
    const auto& values = p.values();
    auto it = values.find(kHintsSeen);
    if (it == values.end()) return;
    const std::string* text = std::get_if<std::string>(&it->second);
    if (!text) return;  // the wrong kind: said and dropped with the other keys
    HintsSeen seen;
    bool odd = !text->empty() && text->back() != ',';
    size_t i = 0;
    for (const std::string& v : listFields(*text)) {
        if (v != "0" && v != "1" && v != "2") {
            odd = true;
            break;
        }
        if (i < std::size(kVersion1Hints) && v != "0") seen[kVersion1Hints[i]] = v[0] - '0';
        ++i;
    }
    if (odd) {
        warnBadHintsSeen(p, *text);
        p.deleteKey(kHintsSeen);
    } else if (seen.empty()) {
        p.deleteKey(kHintsSeen);
    } else {
        p.setString(kHintsSeen, hintsSeenText(seen));
    }
}

// Step k takes a save of version k + 1 to version k + 2.
void (*const kMigrations[])(eng::PreferenceStore&) = {hintsSeenById};
static_assert(std::size(kMigrations) == kCurrentVersion - 1, "one migration step per version");

// The longest "placeFlag" the game writes is Flag::kCount of "-2147483648,"; twice that is
// still no text of the game's.
constexpr size_t kMaxFlagText = 2 * Flag::kCount * 12;

// Drops `key` when it holds the other kind, after the store's one warning about it.
void dropWrongKind(eng::PreferenceStore& p, const std::string& key, bool isInt) {
    auto it = p.values().find(key);
    if (it == p.values().end() || std::holds_alternative<int>(it->second) == isInt) return;
    if (isInt)
        (void)p.getInt(key);
    else
        (void)p.getString(key);
    p.deleteKey(key);
}

// The values of the game's own keys that the game never writes.
void dropUnusableValues(eng::PreferenceStore& p) {
    std::vector<std::string> ints = {kCurrentPlace, kSoundMute, kVersion};
    for (const auto& [key, value] : p.values())
        if (isBoxKey(key)) ints.push_back(key);
    for (const std::string& key : ints) dropWrongKind(p, key, true);
    for (const char* key : {kFlags, kHintsSeen, kLanguage}) dropWrongKind(p, key, false);

    auto text = [&](const char* key) -> const std::string* {
        auto it = p.values().find(key);
        return it == p.values().end() ? nullptr : std::get_if<std::string>(&it->second);
    };
    if (const std::string* flags = text(kFlags); flags && flags->size() > kMaxFlagText) {
        p.warnOnce(kFlags, std::string("SaveData: saved \"") + kFlags + "\" is " + std::to_string(flags->size()) +
                               " bytes long, more than the game ever writes; the flags start at 0");
        p.deleteKey(kFlags);
    }
    HintsSeen seen;
    if (const std::string* hints = text(kHintsSeen); hints && !readHintsSeen(*hints, seen)) {
        warnBadHintsSeen(p, *hints);
        p.deleteKey(kHintsSeen);
    }
    if (const std::string* lang = text(kLanguage); lang && !eng::isLanguage(*lang)) {
        warnBadLanguage(p);
        p.deleteKey(kLanguage);
    }
}

}  // namespace

void tidy() { tidy(eng::prefs()); }

void tidy(eng::PreferenceStore& p) {
    int version = 1;  // no version: the shape from before there were versions
    if (p.hasKey(kVersion)) {
        version = p.getInt(kVersion, 1);
        if (version < 1) {
            p.warnOnce(kVersion, std::string("SaveData: \"") + kVersion + "\" " + std::to_string(version) +
                                     " is no version the game writes; the save is read as version 1");
            version = 1;
        }
    }
    for (; version < kCurrentVersion; ++version) kMigrations[version - 1](p);

    bool dropped = false;
    if (version > kCurrentVersion) {
        // A newer build's save: what this build does not know is that build's
        // own, and stays as long as the file has room for it.
        p.setSpareKeys([](const std::string& key) { return !isKey(key); });
        size_t kept = 0;
        for (const auto& [key, value] : p.values()) kept += !isKey(key);
        p.warnOnce("newer version", "SaveData: the save comes from a newer version of the game (save version " +
                                        std::to_string(version) + ", this build's " + std::to_string(kCurrentVersion) +
                                        "); its " + std::to_string(kept) + " key(s) this build does not use are kept");
    } else {
        dropped = p.dropKeysExcept(isKey, "SaveData");
        p.setInt(kVersion, kCurrentVersion);
    }
    dropUnusableValues(p);
    if (dropped) p.save();
}

void write(eng::PreferenceStore& store, int place, const std::vector<int>& flags, const std::vector<int>& boxes) {
    store.setInt(kVersion, kCurrentVersion);
    store.setInt(kCurrentPlace, place);
    if (!flags.empty()) store.setString(kFlags, flagText(flags));
    for (size_t i = 0; i < boxes.size(); ++i) store.setInt(boxKey(static_cast<int>(i)), boxes[i]);
    store.save();
}

}  // namespace SaveData
