// The save's versions: each older shape is migrated as it is read, a newer
// version's keys are kept for it, and the tidy-up of a start is done once.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/prefs.h"
#include "hints/HintController.h"
#include "save/SaveData.h"
#include "shipped_game.h"

namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

// A store holding exactly the keys of `save`, in memory.
std::unique_ptr<eng::PreferenceStore> storeOf(const json& save) {
    auto p = std::make_unique<eng::PreferenceStore>();
    for (const auto& [key, value] : save.items()) {
        // Only integers and strings can go into a save here: any other kind of JSON value makes
        // get<std::string> throw, so a case with a bool or an array fails at once.
        if (value.is_number_integer())
            p->setInt(key, value.get<int>());
        else
            p->setString(key, value.get<std::string>());
    }
    return p;
}

// The way back from storeOf. The whole store becomes one JSON object, so a single comparison
// catches a missing key, a leftover key and a value that changed kind, as the string "2" does not
// equal the number 2.
json contents(const eng::PreferenceStore& p) {
    json out = json::object();
    for (const auto& [key, value] : p.values()) {
        if (const int* i = std::get_if<int>(&value))
            out[key] = *i;
        else
            out[key] = std::get<std::string>(value);
    }
    return out;
}

// Reading the log also empties it, so each call returns just the warnings since the last read.
// Keep the result if more than one check needs it.
Strings warnings() {
    Strings out;
    // rfind with position 0 matches at the start of the line alone, so a line that merely mentions
    // a warning further in is not taken.
    for (const std::string& l : fixture::log())
        if (l.rfind("warning: ", 0) == 0) out.push_back(l);
    return out;
}

TEST(SaveVersion, EachOlderShapeIsMigratedAndANewerOneKept) {
    // Thirty-two "0," entries, then "1," at index 32, then the extra "2,". The case below expects
    // index 32 to become open-door:1 and the extra entry to vanish without a warning.
    const std::string v1Table33 = [] {
        std::string s;
        for (int i = 0; i < 33; ++i) s += i == 32 ? "1," : "0,";
        return s + "2,";  // a 34th entry, beyond the table of that time
    }();
    // In a version 1 text the position names the hint and the number is its value. "2,0,1," has 2
    // at position 0 (star-piece) and 1 at position 2 (square-piece); the 0 is left out and the
    // result is ordered by id, giving "square-piece:1,star-piece:2,". If nothing was seen, the key
    // itself goes.
    struct Case {
        const char* shape;
        // `after` is the complete store, not just the keys of interest, so a key that tidy should
        // remove is tested by leaving it out.
        json save, after;
        Strings warned;  // each in one warning, and no other
    } cases[] = {
        {"version 1 (no version): the hints seen by position become by id",
         {{"currentPlace", 4}, {"hintsSeen", "2,0,1,"}, {"soundMute", 1}},
         {{"currentPlace", 4}, {"hintsSeen", "square-piece:1,star-piece:2,"}, {"soundMute", 1}, {"saveVersion", 2}},
         {}},
        {"version 1, nothing seen", {{"hintsSeen", "0,0,0,"}}, {{"saveVersion", 2}}, {}},
        {"version 1, an entry beyond its table", {{"hintsSeen", v1Table33}},
         {{"hintsSeen", "open-door:1,"}, {"saveVersion", 2}}, {}},
        {"version 1, hints seen it would not have read", {{"hintsSeen", "1,7,"}, {"boxitem0", 3}},
         {{"boxitem0", 3}, {"saveVersion", 2}}, {"saved \"hintsSeen\" is not the game's (1,7,)"}},
        {"version 1 without hints", {{"placeFlag", "1,0,"}, {"language", "ja"}},
         {{"placeFlag", "1,0,"}, {"language", "ja"}, {"saveVersion", 2}}, {}},
        {"version 2", {{"hintsSeen", "gear:1,star-piece:2,"}, {"saveVersion", 2}},
         {{"hintsSeen", "gear:1,star-piece:2,"}, {"saveVersion", 2}}, {}},
        {"a version below 1: read as 1", {{"hintsSeen", "1,"}, {"saveVersion", -3}},
         {{"hintsSeen", "star-piece:1,"}, {"saveVersion", 2}}, {"\"saveVersion\" -3 is no version the game writes"}},
        {"a version of the wrong kind: read as 1", {{"hintsSeen", "gear:1,"}, {"saveVersion", "2"}},
         {{"saveVersion", 2}}, {"\"saveVersion\" holds a string", "saved \"hintsSeen\" is not the game's"}},
        {"a newer version: its keys are kept, its version too",
         {{"saveVersion", 3}, {"hintsSeen", "gear:1,a-later-hint:2,"}, {"trophies", "7,8,"}, {"boxitem0", 2}},
         {{"saveVersion", 3}, {"hintsSeen", "gear:1,a-later-hint:2,"}, {"trophies", "7,8,"}, {"boxitem0", 2}},
         {"the save comes from a newer version of the game (save version 3, this build's 2); its 1 key(s)"}},
        {"a newer version is no excuse for values the game never writes",
         {{"saveVersion", 9}, {"language", "xx"}, {"hintsSeen", "2,1,"}},
         {{"saveVersion", 9}},
         {"newer version", "\"language\" is no language", "saved \"hintsSeen\" is not the game's"}},
        {"a key of the current version the game does not use", {{"saveVersion", 2}, {"trophies", "7,"}},
         {{"saveVersion", 2}}, {"the save held 1 key(s) the game does not use (\"trophies\")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        auto p = storeOf(c.save);
        // Drops what was logged before this point, so that the warnings counted below come from
        // tidy alone.
        fixture::log();
        SaveData::tidy(*p);
        const Strings warned = warnings();
        // A count of exactly 1 also fails when the same warning is given twice. The size check
        // that follows catches warnings that no text in the case accounts for.
        for (const std::string& w : c.warned)
            EXPECT_EQ(std::count_if(warned.begin(), warned.end(),
                                    [&](const std::string& l) { return l.find(w) != std::string::npos; }),
                      1)
                << w;
        EXPECT_EQ(warned.size(), c.warned.size()) << testing::PrintToString(warned);
        EXPECT_EQ(contents(*p), c.after);
        // Once is enough: a second start's tidy-up changes nothing and says nothing.
        SaveData::tidy(*p);
        // The first run's warnings were already taken out of the log above, so anything found here
        // was said by the second run.
        EXPECT_EQ(warnings(), Strings{});
        EXPECT_EQ(contents(*p), c.after);
    }
}

// Good texts must survive a round trip: what readHintsSeen accepts, hintsSeenText writes back
// character for character. The empty text counts as good and stands for no hints seen.
TEST(SaveVersion, HintsSeenTextsTheGameWrites) {
    SaveData::HintsSeen seen;
    for (const char* good : {"", "gear:1,", "a.b_c-9:2,gear:1,"}) {
        EXPECT_TRUE(SaveData::readHintsSeen(good, seen)) << good;
        // An exact match needs the ids listed in the order the writer uses, which is why "a.b_c-9"
        // stands before "gear".
        EXPECT_EQ(SaveData::hintsSeenText(seen), good);
    }
    // The letter itself is allowed in an id, so the length of 65 is the one reason left to refuse
    // this text.
    const std::string longId(65, 'a');
    // The rules broken here: an entry ends with a comma and has a colon, its value is 1 or 2 and
    // nothing else (0 is refused, as unseen hints are not written), and an id is not empty, too
    // long, repeated or split by a space. A stray comma makes an empty entry, which is refused
    // too.
    for (const std::string& bad : {std::string("gear:1"), std::string("gear:0,"), std::string("gear:3,"),
                                   std::string("gear:11,"), std::string(":1,"), std::string("ge ar:1,"),
                                   std::string("gear:1,gear:2,"), std::string(","), std::string("gear,"),
                                   longId + ":1,", std::string("gear:1,,")})
        EXPECT_FALSE(SaveData::readHintsSeen(bad, seen)) << bad;
}

// The shipped game on a newer version's save: that version's keys survive
// play, give way only when the file would outgrow what a start accepts, and
// go with a new game.
TEST(SaveVersion, ANewerVersionsKeysSurvivePlayWithinTheSizeLimit) {
    const std::string file = fixture::tempDir() + "/save.json";
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game below opens it.
        std::ofstream(file) << json{{"saveVersion", 3}, {"currentPlace", 1}, {"trophies", "7,8,"}}.dump();
        fixture::log();
        fixture::Game g(fixture::Scenes{{"gameScene", shipped::sceneText()}}, eng::Size{540, 960}, file);
        g.load("gameScene");
        g.frame();
        g.click("HintButton");
        g.click("HintClose");
        g.click("MoveBtnLeft");
        const eng::PreferenceStore after = g.saved();
        EXPECT_EQ(after.getString("trophies"), "7,8,");
        EXPECT_EQ(after.getInt(SaveData::kVersion), 3);
        // The hint opened during play is recorded by id, in this build's own form, although the
        // save keeps version 3.
        EXPECT_EQ(after.getString(SaveData::kHintsSeen), "star-piece:1,");
        EXPECT_EQ(after.getInt(SaveData::kCurrentPlace), 4);
        // One warning for the whole session: the notice about the newer version. Opening a hint
        // and moving must add none.
        const Strings warned = warnings();
        ASSERT_EQ(warned.size(), 1u) << testing::PrintToString(warned);
        EXPECT_NE(warned[0].find("newer version"), std::string::npos);
        SaveData::wipe();
        // Fetched again because `after` was taken before the wipe.
        const eng::PreferenceStore wiped = g.saved();
        EXPECT_FALSE(wiped.hasKey("trophies")) << "a new game: the newer version's progress goes too";
        EXPECT_EQ(wiped.getInt(SaveData::kVersion), 3);
    }
    {
        SCOPED_TRACE("a newer version's keys that fill the file");
        // Exactly as large as a start accepts, written compactly: the store's own
        // layout of the same keys, with the place the game saves, is larger.
        json save = {{"saveVersion", 3}, {"currentPlace", 1}, {"big", ""}, {"small", "s"}};
        // "big" is already present with an empty text, so its name and quotes are part of the
        // measured size. The rest takes 55 bytes, and each 'b' adds exactly one, so the text gets
        // kMaxFileBytes - 55 of them.
        save["big"] = std::string(eng::PreferenceStore::kMaxFileBytes - save.dump().size(), 'b');
        ASSERT_EQ(save.dump().size(), eng::PreferenceStore::kMaxFileBytes);
        std::ofstream(file) << save.dump();
        fixture::log();
        fixture::Game g(fixture::Scenes{{"gameScene", shipped::sceneText()}}, eng::Size{540, 960}, file);
        g.load("gameScene");
        g.frame();
        g.click("MoveBtnLeft");
        EXPECT_FALSE(g.engine().prefs().losingProgress());
        const eng::PreferenceStore after = g.saved();
        EXPECT_EQ(after.getInt(SaveData::kCurrentPlace), 4);
        // Dropping "big" frees enough room, so "small" has to stay. Throwing out all the unknown
        // keys together would fail the next check.
        EXPECT_FALSE(after.hasKey("big"));
        EXPECT_EQ(after.getString("small"), "s");
        const Strings warned = warnings();
        // An assertion that stops the test, since warned[1] is read next and would be out of range
        // with fewer warnings.
        ASSERT_EQ(warned.size(), 2u) << testing::PrintToString(warned);
        EXPECT_NE(warned[1].find("kept for another version of the game are dropped (\"big\")"), std::string::npos)
            << warned[1];
    }
}

}  // namespace
