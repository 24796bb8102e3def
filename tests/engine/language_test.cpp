// The languages: which one a system's locales ask for, the title's order, and
// the resource store reading a language's own copy of a picture with words.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/language.h"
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
