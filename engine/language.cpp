/*
 * Turns locale strings into the codes of kLanguages and picks fixed texts by code. The list
 * environmentLocales() returns suits languageForLocales(), which passes each entry to
 * languageForLocale() and stops at the first non-empty code. The current language lives in the
 * resource store; the only state kept here is the saved-choice function pointer, null until
 * setSavedLanguage() is given one.
 */
#include "engine/language.h"

#include <algorithm>
#include <cctype>

#include "engine/resources.h"

namespace eng {

bool isLanguage(std::string_view code) {
    return std::find(kLanguages.begin(), kLanguages.end(), code) != kLanguages.end();
}

std::string nextLanguage(std::string_view code) {
    auto it = std::find(kLanguages.begin(), kLanguages.end(), code);
    // The increment runs only for a code that was found, so an unknown code and the last one both
    // give the first: "es" -> "en".
    if (it == kLanguages.end() || ++it == kLanguages.end()) it = kLanguages.begin();
    return std::string(*it);
}

std::string languageForLocale(std::string_view locale) {
    // "ja_JP.UTF-8@x" -> "ja-jp"; then its parts
    std::string s;
    for (char c : locale) {
        if (c == '.' || c == '@') break;
        s += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::vector<std::string> parts;
    // `<=` lets an empty locale still yield one empty part, so parts.front() below always exists.
    for (size_t at = 0; at <= s.size();) {
        size_t end = s.find('-', at);
        if (end == std::string::npos) end = s.size();
        parts.push_back(s.substr(at, end - at));
        at = end + 1;
    }
    const std::string& lang = parts.front();
    if (lang == "zh") {
        // The first deciding part wins, so "zh-hans-hk" gives "zh" although "hk" alone would
        // refuse it.
        for (size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == "hans") return "zh";
            if (parts[i] == "hant" || parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") return "";
        }
        return "zh";
    }
    return isLanguage(lang) ? lang : "";
}

std::string languageForLocales(const std::vector<std::string>& locales) {
    for (const std::string& l : locales)
        if (std::string code = languageForLocale(l); !code.empty()) return code;
    return "";
}

namespace {
bool isPlainLocale(std::string_view locale) {
    // find() gives npos for a missing mark, the largest value, so min() takes the earlier mark or
    // else the whole name.
    const std::string_view name = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    return name == "C" || name == "POSIX";
}
}  // namespace

std::vector<std::string> environmentLocales(EnvironmentRead read) {
    std::vector<std::string> out;
    auto add = [&out](std::string_view l) {
        if (!l.empty() && !isPlainLocale(l)) out.emplace_back(l);
    };
    if (const char* list = read("LANGUAGE")) {
        const std::string_view all(list);
        // An empty entry, as in "fr::es", reaches add() and is dropped there.
        for (size_t at = 0; at <= all.size();) {
            const size_t end = std::min(all.find(':', at), all.size());
            add(all.substr(at, end - at));
            at = end + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = read(name)) add(v);
    return out;
}

const char* gameName(std::string_view code) {
    if (code == "ja") return "部屋からの脱出";
    if (code == "zh") return "密室逃脱";
    if (code == "ko") return "방 탈출";
    if (code == "es") return "Escapa de la habitación";
    return "Escape";
}

const char* alreadyOpenText(std::string_view code) {
    if (code == "ja") return "ゲームはすでに開いている";
    if (code == "zh") return "游戏已经打开了";
    if (code == "ko") return "게임이 이미 열려 있다";
    if (code == "es") return "El juego ya está abierto";
    return "The game is already open";
}

// Before there are resources this refers to a static string, so the reference stays valid.
const std::string& language() {
    static const std::string english(kDefaultLanguage);
    return hasResources() ? resources().language() : english;
}

// An unknown code, or a call before there are resources, changes nothing.
void setLanguage(std::string_view code) {
    if (isLanguage(code) && hasResources()) resources().setLanguage(std::string(code));
}

namespace {
SavedLanguage& saved() {
    static SavedLanguage s = nullptr;
    return s;
}
}  // namespace

void setSavedLanguage(SavedLanguage read) { saved() = read; }
SavedLanguage savedLanguage() { return saved(); }

}  // namespace eng
