// The languages: which one a system's locales ask for, the title's order, and
// the resource store reading a language's own copy of a picture with words.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/language.h"
#include "engine/prefs.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/resources.h"

namespace fs = std::filesystem;

namespace {

// Writes no expectation against real system settings: locale strings go in as literals, and the
// language codes that come back are compared with fixed ones. The mapping and order tests call
// plain functions and share no state. The store test writes small PNGs of different widths under a
// temporary folder, so the width of a loaded sprite tells which file it came from. There the order
// of calls matters, since each load follows the language set last.
TEST(Language, LocalesMapToTheGamesCodes) {
    struct Case {
        const char* locale;
        const char* code;  // "" for one the game does not speak
    };
    // For Chinese the script outranks the region: "zh-Hans-HK" is spoken though "zh-HK" is not,
    // and "zh-Hant-CN" is not though "zh-CN" is. "jap" and "e" show that the language part has to
    // match whole, not by its beginning.
    const Case cases[] = {
        {"en", "en"},         {"en-US", "en"},         {"EN-gb", "en"},           {"ja", "ja"},
        {"ja-JP", "ja"},      {"ja_JP.UTF-8", "ja"},   {"zh", "zh"},              {"zh-CN", "zh"},
        {"zh-Hans", "zh"},    {"zh-Hans-HK", "zh"},    {"zh_SG", "zh"},           {"zh-TW", ""},
        {"zh-Hant", ""},      {"zh-HK", ""},           {"zh-Hant-CN", ""},        {"ko", "ko"},
        {"ko-KR", "ko"},      {"es", "es"},            {"es-419", "es"},          {"es_MX", "es"},
        {"fr-FR", ""},        {"", ""},                {"C", ""},                 {"-", ""},
        {"jap", ""},          {"e", ""},               {"de_DE@euro", ""},        {"ko_KR.eucKR@x", "ko"},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::languageForLocale(c.locale), c.code) << "'" << c.locale << "'";
}

TEST(Language, TheFirstSpokenPreferenceWins) {
    // "zh-TW" is passed over, not taken for "zh", and "ko-KR" wins because it stands before
    // "ja-JP".
    EXPECT_EQ(eng::languageForLocales({"fr-FR", "zh-TW", "ko-KR", "ja-JP"}), "ko");
    EXPECT_EQ(eng::languageForLocales({"es-419", "en-US"}), "es");
    EXPECT_EQ(eng::languageForLocales({"fr", "de"}), "") << "none spoken: the caller falls back to English";
    EXPECT_EQ(eng::languageForLocales({}), "");
}

// A process's environment, as the SDL backend reads it, and the language each gives.
TEST(Language, TheEnvironmentIsReadAsGettextReadsIt) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* code;  // "" for none: the system's list, then English
    };
    const Case cases[] = {
        {{}, ""},
        {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, "ja"},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "es"},
        {{{"LC_ALL", "ko_KR.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, "ko"},
        {{{"LANGUAGE", "fr:es"}}, "es"},
        {{{"LANGUAGE", "fr:es"}, {"LANG", "ja_JP.UTF-8"}}, "es"},
        {{{"LANGUAGE", "zh_CN:ja"}, {"LC_ALL", "ko_KR.UTF-8"}}, "zh"},
        {{{"LANGUAGE", "en:ja"}, {"LANG", "ja_JP.UTF-8"}}, "en"},
        {{{"LANGUAGE", "zh_TW:ko"}}, "ko"},
        {{{"LANGUAGE", "::ja::"}}, "ja"},
        {{{"LANGUAGE", ""}, {"LANG", "ko_KR.UTF-8"}}, "ko"},
        {{{"LC_ALL", ""}, {"LANG", "es_MX.UTF-8"}}, "es"},
        // C and POSIX name no language: the next one is read
        {{{"LC_ALL", "C"}, {"LANG", "ja_JP.UTF-8"}}, "ja"},
        {{{"LC_ALL", "C.UTF-8"}, {"LC_MESSAGES", "POSIX"}, {"LANG", "zh_CN.UTF-8"}}, "zh"},
        {{{"LANG", "C"}, {"LANGUAGE", "ja"}}, "ja"},
        {{{"LC_ALL", "POSIX"}}, ""},
        {{{"LANG", "C.UTF-8"}}, ""},
        // one the game does not speak gives way to the next
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "ko_KR.UTF-8"}}, "ko"},
        {{{"LANG", "de_DE@euro"}}, ""},
    };
    for (const Case& c : cases) {
        static const std::map<std::string, std::string>* env = nullptr;
        env = &c.env;
        const std::vector<std::string> locales = eng::environmentLocales([](const char* name) -> const char* {
            auto it = env->find(name);
            return it == env->end() ? nullptr : it->second.c_str();
        });
        std::string said;
        for (const auto& [k, v] : c.env) said += k + "=" + v + " ";
        EXPECT_EQ(eng::languageForLocales(locales), c.code) << said;
    }
}

TEST(Language, TheEnvironmentListsWhatItNamesInOrder) {
    static const std::map<std::string, std::string> env = {
        {"LANGUAGE", "fr:es_ES"}, {"LC_ALL", "C"}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "ko_KR.UTF-8"}};
    const auto got = eng::environmentLocales([](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(got, (std::vector<std::string>{"fr", "es_ES", "ja_JP.UTF-8", "ko_KR.UTF-8"}));
}

// A headless backend that reports the system's locales as a window's would.
class LocaleBackend : public eng::Backend {
public:
    explicit LocaleBackend(std::vector<std::string> locales)
        : inner_(eng::makeHeadlessBackend({540, 960})), locales_(std::move(locales)) {}
    const char* name() const override { return "locales"; }
    eng::Size screenSize() const override { return inner_->screenSize(); }
    double now() const override { return inner_->now(); }
    eng::BackendEvents poll(double timeout) override { return inner_->poll(timeout); }
    void present(const eng::Framebuffer& fb) override { inner_->present(fb); }
    eng::AudioBackend& audio() override { return inner_->audio(); }
    bool headless() const override { return false; }
    std::vector<std::string> preferredLocales() const override { return locales_; }

private:
    std::unique_ptr<eng::Backend> inner_;
    std::vector<std::string> locales_;
};

// What the engine starts in: --lang, else the choice made on the title, else
// the system's first spoken locale, else English.
TEST(Language, AChoiceMadeOnTheTitleWinsOverTheSystem) {
    struct Case {
        const char* asked;  // --lang
        const char* saved;  // the title's choice
        std::vector<std::string> locales;
        const char* code;
    };
    const Case cases[] = {
        {"", "", {}, "en"},
        {"", "", {"fr_FR.UTF-8", "ja_JP.UTF-8"}, "ja"},
        {"", "ko", {"ja_JP.UTF-8"}, "ko"},
        {"", "en", {"zh_CN.UTF-8"}, "en"},
        {"", "xx", {"es_MX.UTF-8"}, "es"},  // a saved value that is no language is no choice
        {"zh", "ko", {"ja_JP.UTF-8"}, "zh"},
    };
    eng::setLogQuiet(true);
    const eng::SavedLanguage before = eng::savedLanguage();
    static std::string saved;
    eng::setSavedLanguage([] { return saved; });
    for (const Case& c : cases) {
        saved = c.saved;
        eng::EngineConfig cfg;
        cfg.assets = ::testing::TempDir() + "/no_assets";
        cfg.ads = false;
        cfg.language = c.asked;
        eng::Engine e(cfg, std::make_unique<LocaleBackend>(c.locales));
        EXPECT_EQ(eng::language(), c.code) << "asked '" << c.asked << "', saved '" << c.saved << "'";
    }
    eng::setSavedLanguage(before);
}

// The menu entry says the game's name (and what it is) in every language the
// game speaks, the same name the window shows.
TEST(Language, TheMenuEntryNamesTheGameInEveryLanguage) {
    std::ifstream in(std::string(TESTS_DIR) + "/../packaging/escape.desktop.in");
    ASSERT_TRUE(in) << "no packaging/escape.desktop.in";
    std::map<std::string, std::string> keys;
    for (std::string line; std::getline(in, line);)
        if (size_t eq = line.find('='); eq != std::string::npos && line[0] != '#') keys[line.substr(0, eq)] = line.substr(eq + 1);
    EXPECT_EQ(keys["Name"], eng::gameName("en"));
    for (std::string_view code : eng::kLanguages) {
        if (code == "en") continue;
        // Simplified Chinese as the desktop's locales name it
        const std::vector<std::string> tags =
            code == "zh" ? std::vector<std::string>{"zh_CN", "zh_SG"} : std::vector<std::string>{std::string(code)};
        for (const std::string& tag : tags) {
            EXPECT_EQ(keys["Name[" + tag + "]"], eng::gameName(code)) << tag;
            for (const char* key : {"GenericName", "Comment", "Keywords"}) {
                const std::string local = keys[std::string(key) + "[" + tag + "]"];
                EXPECT_FALSE(local.empty()) << key << "[" << tag << "]";
                EXPECT_NE(local, keys[key]) << key << "[" << tag << "] is the English one";
            }
        }
        EXPECT_STRNE(eng::gameName(code), eng::gameName("en")) << code;
        // and what a second copy on a held save says, before any picture is loaded
        EXPECT_STRNE(eng::alreadyOpenText(code), eng::alreadyOpenText("en")) << code;
    }
    EXPECT_STREQ(eng::alreadyOpenText("en"), eng::kAlreadyOpen);
}

TEST(Language, TheControlGoesRoundEveryLanguage) {
    std::string at = "en";
    std::vector<std::string> seen;
    // Each step starts from the last answer, so five steps from "en" must end on "en" again.
    for (size_t i = 0; i < eng::kLanguages.size(); ++i) seen.push_back(at = eng::nextLanguage(at));
    EXPECT_EQ(seen, (std::vector<std::string>{"ja", "zh", "ko", "es", "en"}));
    EXPECT_EQ(eng::nextLanguage("xx"), "en") << "an unknown one starts the round again";
}

// A picture with words read from the language's own copy, one without from the
// shared one, and the two languages' copies held apart.
TEST(Language, TheStoreReadsTheLanguagesOwnCopy) {
    const std::string res = ::testing::TempDir() + "/language_store";
    // A folder left by a run that stopped early could hold other copies and change which file is
    // found.
    fs::remove_all(res);
    fs::create_directories(res + "/ja/ui");
    fs::create_directories(res + "/ui");
    auto png = [](const std::string& file, int w) {
        eng::Framebuffer fb;
        fb.resize(w, 2);
        fb.fill({1, 2, 3, 255});
        ASSERT_TRUE(eng::writePng(file, fb)) << file;
    };
    png(res + "/ui/words.png", 4);
    png(res + "/ja/ui/words.png", 6);
    png(res + "/ui/plain.png", 3);

    eng::ResourceStore store(res);
    eng::Sprite en = store.loadSprite("ui/words");
    store.setLanguage("ja");
    eng::Sprite ja = store.loadSprite("ui/words");
    eng::Sprite plain = store.loadSprite("ui/plain");
    ASSERT_TRUE(en && ja && plain);
    EXPECT_EQ(en.data()->w, 4);
    EXPECT_EQ(ja.data()->w, 6) << "Japanese has its own copy";
    EXPECT_EQ(ja.path(), "ui/words") << "the path stays the one the scene names";
    EXPECT_EQ(plain.data()->w, 3) << "a picture without a copy is the shared one";
    store.setLanguage("ko");
    EXPECT_EQ(store.loadSprite("ui/words").data()->w, 4) << "a language without a copy reads the English one";
    store.setLanguage("en");
    // The sprite in `en` was loaded before both switches, so this load must match it and not the 6
    // wide copy read under the same path.
    EXPECT_EQ(store.loadSprite("ui/words"), en) << "English is still the one held";
    fs::remove_all(res);
}

}  // namespace
