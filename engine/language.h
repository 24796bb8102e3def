// The languages the game speaks, and which one a player's system asks for.
//
// A picture with words exists once per language: the English one at its own
// path, the others at "<code>/<path>" in the resources folder (the resource
// store picks them, language.h's codes name them). The chosen language is the
// game's to save; the engine starts in the one the game says was chosen, else
// in the system's (English when it speaks none of them, and always when
// headless, so tests never depend on the machine's locale).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

inline constexpr std::array<std::string_view, 5> kLanguages = {"en", "ja", "zh", "ko", "es"};
inline constexpr std::string_view kDefaultLanguage = "en";

bool isLanguage(std::string_view code);
// The language after `code` in kLanguages, round to the first (the title's control).
std::string nextLanguage(std::string_view code);

// The game's code for a locale ("ja-JP", "ja_JP.UTF-8", "zh-Hans-CN", "es-419",
// "EN"): "" when the game does not speak it. Chinese in Traditional script
// (zh-Hant, or Taiwan, Hong Kong and Macao with no script given) is not the
// Simplified Chinese the game has.
std::string languageForLocale(std::string_view locale);
// The first of the preferred locales (most preferred first) the game speaks; "" for none.
std::string languageForLocales(const std::vector<std::string>& locales);

// The locales a process's environment asks for, most preferred first, read as
// gettext reads them for messages: every entry of LANGUAGE (a colon-separated
// list, "fr:es"), then LC_ALL, LC_MESSAGES and LANG. `read` is getenv or a
// stand-in. A variable that is unset or empty is passed over, and so is the C
// or POSIX locale ("C", "C.UTF-8", "POSIX"): it is what a session has when
// nobody chose a language (services, containers, scripts that want plain
// bytes), not a choice of one. Unlike gettext, LANGUAGE counts under the C
// locale too: the game draws its own pictures and has no character set to
// fall back to. languageForLocales() then takes the first the game speaks, so
// one it does not speak gives way to the next.
using EnvironmentRead = const char* (*)(const char* name);
std::vector<std::string> environmentLocales(EnvironmentRead read);

// The game's name in a language, as the window and the desktop's menu show it.
const char* gameName(std::string_view code);
// "The game is already open" in a language: what a second copy started on a
// save another copy holds says before it ends.
const char* alreadyOpenText(std::string_view code);

// The language the pictures are drawn in now, and a change of it (takes effect
// for pictures loaded from then on: the title loads itself again).
const std::string& language();
void setLanguage(std::string_view code);

// Where the game keeps the player's choice: the engine asks it at start-up,
// before the first scene ("" when none was made). The game's save code sets it.
using SavedLanguage = std::string (*)();
void setSavedLanguage(SavedLanguage read);
SavedLanguage savedLanguage();

}  // namespace eng
