// The player's language: the title's control switches the pictures at once and
// saves the choice, which outlives a new game and the next start; a saved value
// the game cannot use is the system's choice with one warning; every language
// has every picture with words (and --validate says which one a copy lacks).
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/language.h"
#include "fixture.h"
#include "shipped_game.h"

namespace {

namespace fs = std::filesystem;

// The file the picture on a title control was read from.
std::string fileShownOn(const std::string& object) {
    // An object without an image, or with an image that has no sprite, gives an empty name, which
    // fails the comparisons below instead of dereferencing null.
    const eng::UIImage* image = eng::find(object).get<eng::UIImage>();
    return image && image->sprite() ? image->sprite().data()->file : "";
}

bool endsWith(const std::string& s, const std::string& end) {
    // The length test must come first: with a shorter s the unsigned subtraction would wrap round
    // and compare() would throw.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

fixture::Game title(const std::string& prefs = "") {
    return fixture::Game(fixture::Scenes{{"title", shipped::sceneText("title")}}, {540, 960}, prefs);
}

TEST(Language, TheTitlesControlSwitchesAtOnceAndIsSaved) {
    const std::string prefs = fixture::tempDir() + "/save.json";
    {
        fixture::Game g = title(prefs);
        ASSERT_TRUE(g.load("title"));
        g.frame();
        EXPECT_EQ(eng::language(), "en") << "headless with nothing chosen: English, whatever the machine's locale";
        EXPECT_TRUE(endsWith(fileShownOn("StartButton"), "/Resources/title/start.png")) << fileShownOn("StartButton");
        // Round every language: each shows its own pictures with words, at once.
        for (const char* code : {"ja", "zh", "ko", "es", "en"}) {
            SCOPED_TRACE(code);
            g.click("LanguageButton");
            EXPECT_EQ(eng::language(), code);
            const std::string dir = std::string(code) == "en" ? "/Resources/" : "/Resources/" + std::string(code) + "/";
            for (const char* control : {"StartButton", "RestartButton", "LanguageButton"}) {
                const std::string shown = fileShownOn(control);
                EXPECT_NE(shown.find(dir + "title/"), std::string::npos) << control << ": " << shown;
            }
            EXPECT_TRUE(endsWith(fileShownOn("SoundButton"), "/Resources/ui/soundOn.png"))
                << "a picture without words is the shared one: " << fileShownOn("SoundButton");
            EXPECT_EQ(g.saved().getString(SaveData::kLanguage), code);
        }
        g.click("LanguageButton");  // Japanese, for the rest
        ASSERT_EQ(eng::language(), "ja");
        // A new game keeps it, as it keeps the sound setting.
        SaveData::wipe();
        SaveData::tidy();
        EXPECT_EQ(g.saved().getString(SaveData::kLanguage), "ja");
    }
    fixture::Game again = title(prefs);
    EXPECT_EQ(eng::language(), "ja") << "the next start is in the language chosen";
    ASSERT_TRUE(again.load("title"));
    EXPECT_NE(fileShownOn("StartButton").find("/Resources/ja/title/start.png"), std::string::npos);
}

// Where a language's pictures come later (the web build), the title waits at
// the scene gate for them; when they cannot come, the page puts the language
// back and the title loads in the one it showed: that choice is never saved.
TEST(Language, AChoiceWhosePicturesNeverCameIsNotSaved) {
    fixture::Game g = title(fixture::tempDir() + "/save.json");
    ASSERT_TRUE(g.load("title"));
    g.frame();
    bool picturesHere = false;
    g.engine().setSceneGate([&](const std::string&) { return picturesHere || eng::language() == "en"; });
    g.click("LanguageButton");
    g.frames(5);
    EXPECT_EQ(eng::language(), "ja");
    EXPECT_TRUE(g.engine().sceneLoadPending()) << "the title waits for its Japanese pictures";
    EXPECT_FALSE(g.saved().hasKey(SaveData::kLanguage)) << "not saved while its pictures are on their way";
    eng::setLanguage("en");  // they cannot come
    g.frames(2);
    EXPECT_FALSE(g.engine().sceneLoadPending());
    EXPECT_TRUE(endsWith(fileShownOn("StartButton"), "/Resources/title/start.png")) << fileShownOn("StartButton");
    EXPECT_FALSE(g.saved().hasKey(SaveData::kLanguage)) << "the choice whose pictures never came is not saved";
    picturesHere = true;  // and once they can come, the control works as ever
    g.click("LanguageButton");
    g.frames(2);
    EXPECT_EQ(eng::language(), "ja");
    EXPECT_EQ(g.saved().getString(SaveData::kLanguage), "ja");
}

TEST(Language, ASavedValueTheGameCannotUseIsTheSystemsChoice) {
    // Each value is raw JSON text, so strings carry their own quotes. They cover an unknown code,
    // a code in the wrong case and values of other types, such as 3 or an array.
    const std::string values[] = {"\"xx\"", "\"JA\"", "\"\"", "3", "null", "[\"ja\"]"};
    for (const std::string& v : values) {
        SCOPED_TRACE(v);
        const std::string prefs = fixture::tempDir() + "/save.json";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the game reads it.
        std::ofstream(prefs) << "{\"language\": " << v << ", \"soundMute\": 1}";
        // Drops earlier messages, so the count below covers this start alone.
        fixture::log();
        fixture::Game g = title(prefs);
        EXPECT_EQ(eng::language(), "en") << "headless, the system's choice is English";
        int warnings = 0;
        // Adds 1 for each line that names the key in quotes; a total of 2 would mean that the same
        // value was complained of twice.
        for (const std::string& l : fixture::log()) warnings += l.find("\"language\"") != std::string::npos;
        EXPECT_EQ(warnings, 1);
        ASSERT_TRUE(g.load("title"));
        // The game runs in English here, so one click leads to Japanese and overwrites the
        // unusable value.
        g.click("LanguageButton");
        EXPECT_EQ(g.saved().getString(SaveData::kLanguage), "ja") << "the control mends it";
        EXPECT_EQ(g.saved().getInt(SaveData::kSoundMute), 1) << "nothing else lost";
    }
}

// Every picture the title, the game scene and the clear screen name that has
// words in one language has them in every language.
TEST(Language, EveryLanguageHasEveryPictureWithWords) {
    const fs::path res = fs::path(ASSETS_DIR) / "Resources";
    std::vector<std::string> withWords;
    for (const auto& f : fs::recursive_directory_iterator(res / "ja"))
        if (f.is_regular_file()) withWords.push_back(fs::relative(f.path(), res / "ja").generic_string());
    ASSERT_GT(withWords.size(), 50u) << "the title, the hints, the cues, the clear screen, the room's notes";
    for (const char* code : {"zh", "ko", "es"})
        for (const std::string& p : withWords) EXPECT_TRUE(fs::exists(res / code / p)) << code << "/" << p;
    for (const std::string& p : withWords) EXPECT_TRUE(fs::exists(res / p)) << "no English " << p;
    for (const char* must : {"title/start.png", "title/language.png", "title/confirmPanel.png", "hints/nudge0.png",
                             "hints/hints2.png", "ui/houseBanner.png", "ui/clearText.png", "ui/notSaving.png", "ui/cueLocked.png",
                             "roomBG/place35/place35diff1.png", "roomBG/place23/place23diff0.png"})
        EXPECT_TRUE(fs::exists(res / "ko" / must)) << must;
}

TEST(Language, ValidateNamesThePictureALanguageLacks) {
    struct Case {
        const char* what;
        // Gets the Resources folder of a private copy and does its damage there.
        std::function<void(const fs::path& res)> breakIt;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a Japanese picture gone", [](const fs::path& r) { fs::remove(r / "ja" / "ui" / "clearText.png"); },
         {"languages: language ja: the picture 'ui/clearText' is missing"}},
        {"every Korean picture gone", [](const fs::path& r) { fs::remove_all(r / "ko"); },
         {"languages: language ko: the picture 'title/start' is missing"}},
        {"a Spanish picture that is no picture",
         [](const fs::path& r) { std::ofstream(r / "es" / "title" / "start.png", std::ios::trunc) << "not a picture"; },
         {"languages: language es: the picture 'es/title/start' is not a PNG picture"}},
        {"a Chinese picture of another size than the English one",
         [](const fs::path& r) { fs::copy_file(r / "zh" / "title" / "restart.png", r / "zh" / "title" / "start.png", fs::copy_options::overwrite_existing); },
         {"languages: language zh: the picture 'zh/title/start' is 680 x 168, its English one 680 x 192"}},
        {"a translation of a picture that is not there in English",
         [](const fs::path& r) {
             // The stray picture goes into all four translations, so that they agree with each
             // other and the absent English one is the sole complaint.
             for (const char* code : {"ja", "zh", "ko", "es"}) fs::copy_file(r / code / "title" / "start.png", r / code / "title" / "stray.png");
         },
         {"languages: the picture 'title/stray' has translations but no English one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new full copy for each case, since the damage of one would otherwise show up in the
        // report of the next.
        const std::string dir = fixture::tempDir();
        fs::copy(fs::path(ASSETS_DIR) / "Scenes", dir + "/Scenes", fs::copy_options::recursive);
        fs::copy(fs::path(ASSETS_DIR) / "Resources", dir + "/Resources", fs::copy_options::recursive);
        c.breakIt(fs::path(dir) / "Resources");
        // Starts at a value the check below refuses, so a status that was never filled in cannot
        // pass.
        int status = -1;
        const std::string out = fixture::runValidate(dir, status);
        EXPECT_EQ(status, 1) << out;
        for (const std::string& e : c.expected) EXPECT_NE(out.find(e), std::string::npos) << out;
        // the languages' fault alone: every line but the count is theirs
        std::istringstream lines(out);
        for (std::string l; std::getline(lines, l);)
            if (l.find(" problem(s)") == std::string::npos) {
                // rfind with position 0 can match only at the start of the line, which makes this
                // a prefix test.
                EXPECT_EQ(l.rfind("languages: ", 0), 0u) << l;
            }
        fs::remove_all(dir);
    }
}

}  // namespace
