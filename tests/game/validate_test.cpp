// escape --validate on the shipped assets, through the real executable: clean,
// and it catches each kind of fault it checks on a broken copy. Plus the two
// things --validate cannot see: every sound name in the code goes through the
// listed call sites, and every lock's answer has its row in the content docs.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixture.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;


// Splits at newlines. Text that ends in a newline gives no extra empty entry at the end, and empty
// text gives an empty list. Blank lines in between are kept, so index + 1 is the line number in
// the text, which the sound name test prints.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

// Looks for the place's script source in the shipped tree, even when a test works on a copy. The
// answer decides which reports ShippedAssetsAreClean tolerates and whether the safe's test runs at
// all.
bool scripted(int place) {
    return fs::exists(fs::path(ASSETS_DIR) / "Script" / "places" / ("place" + std::to_string(place) + ".cpp"));
}

// The game scene's objects, one a line, as the content tool writes them.
std::vector<json> gameObjects(const std::string& assets) {
    // get copies the objects out, so the result outlives the parsed document it came from. Keys
    // beside "objects" are dropped here. Text that is no JSON, or has no "objects" list, throws
    // and so fails the calling test.
    return json::parse(testfiles::read(fs::path(assets) / "Scenes" / "gameScene.json"))["objects"].get<std::vector<json>>();
}

// The counterpart of gameObjects: it replaces the whole scene file with a document of one key. The
// stream closes on return, so a run of the executable started afterwards reads the complete file.
void writeGameObjects(const std::string& assets, const std::vector<json>& objects) {
    std::ofstream out(fs::path(assets) / "Scenes" / "gameScene.json", std::ios::binary);
    // The inner braces hold a pair that starts with a string, which the JSON library turns into an
    // object with the key "objects" and not into an array.
    out << json{{"objects", objects}}.dump() << "\n";
}

// A copy of the shipped assets with its own scene files (pictures and sounds
// shared through a link).
std::string brokenCopy() {
    std::string dir = fixture::tempDir();
    fs::create_directories(dir + "/Scenes");
    for (const auto& f : fs::directory_iterator(fs::path(ASSETS_DIR) / "Scenes")) fs::copy(f.path(), dir + "/Scenes/");
    // Because this is a link, writing to a picture or sound through the copy would change the
    // shipped one. Only scene files may be altered here; tests that damage resources take
    // brokenResourcesCopy.
    fs::create_directory_symlink(fs::path(ASSETS_DIR) / "Resources", dir + "/Resources");
    return dir;
}

// Hands back a reference into the list, so an edit through it is what writeGameObjects later
// writes. It holds only until the list is resized. When names repeat, the first match wins.
json& objectNamed(std::vector<json>& objects, const std::string& name) {
    for (json& o : objects)
        if (o["name"] == name) return o;
    // A miss fails the test but still returns something to index. A null JSON value becomes an
    // object or array when it is written to, so a chain such as ["components"][0]["fields"] runs
    // on without a crash.
    static json none;
    ADD_FAILURE() << "no object " << name;
    return none;
}

// The object a scene file calls `id` (its name when it has no id of its own).
json& objectWithId(std::vector<json>& objects, const std::string& id) {
    // The fallback argument is evaluated even for an object that has an id, so each object looked
    // at needs a string "name"; without one, get throws.
    for (json& o : objects)
        if (o.value("id", o["name"].get<std::string>()) == id) return o;
    static json none;
    ADD_FAILURE() << "no object with the id " << id;
    return none;
}

// Gives the first component of that type, by reference into the object, so that a case can
// overwrite a field such as "size" in place.
json& componentOf(json& object, const std::string& type) {
    for (json& c : object["components"])
        if (c["type"] == type) return c;
    static json none;
    ADD_FAILURE() << object["name"] << " has no " << type;
    return none;
}

// Whether one line of the report holds every one of `parts`.
bool reported(const std::string& report, const std::vector<std::string>& parts) {
    // The parts may stand in any order but must share a line. Were they looked for in the whole
    // report, a place named in one complaint and a problem named in another would pass as a match.
    for (const std::string& l : lines(report)) {
        bool all = true;
        for (const std::string& p : parts) all = all && l.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

}  // namespace

TEST(Validate, ShippedAssetsAreClean) {
    int status = -1;
    std::string out = fixture::runValidate(ASSETS_DIR, status);
    bool allScripted = true;
    // Places are numbered 0 to 41. One missing script is enough to switch from the strict check
    // below to the tolerant one.
    for (int p = 0; p < 42; ++p) allScripted = allScripted && scripted(p);
    if (allScripted) {
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("scenes valid"), std::string::npos) << out;
        return;
    }
    // While some place scripts are still being written, the only problems
    // allowed are the ones their absence causes; everything else is real.
    const std::regex noScript(R"(places\[\d+\] \('place(\d+)'\) has no place script)");
    // Both patterns capture the number in the place's name as group 1, so the loop below can read
    // m[1] whichever of them matched. In noScript the list index in brackets is matched but not
    // captured.
    const std::regex bareTarget(R"(move target 'place(\d+)' is not a place)");
    for (const std::string& l : lines(out)) {
        // Problem lines are told apart by the colon and space after what they are about.
        if (l.find(": ") == std::string::npos) continue;  // the summary line
        std::smatch m;
        // A match alone does not excuse a line: the place it names must really lack its script.
        // "places[7] ('place7') has no place script" is passed over while place7.cpp is absent and
        // becomes a failure once that file exists.
        if ((std::regex_search(l, m, noScript) || std::regex_search(l, m, bareTarget)) && !scripted(std::stoi(m[1])))
            continue;
        ADD_FAILURE() << l;
    }
}

// Each fault --validate looks for, made once on a copy: the report names the
// place, the thing and what to do.
TEST(Validate, ReportsEachKindOfFaultOnABrokenCopy) {
    struct Case {
        const char* what;
        std::function<void(std::vector<json>&)> breakIt;
        std::vector<std::string> expected;  // substrings of one report line each
    };
    // The pixel figures expected below fit a scale of 540/640 from scene units to the 540x960
    // layout: a tap area 60 high comes to 50.6, reported as 51, and a button 64 wide comes to 54.
    // A change to a size here needs its figure worked out again.
    const std::vector<Case> cases = {
        {"a sound the code plays is not among the clips",
         [](std::vector<json>& o) {
             json& se = objectNamed(o, "SoundController")["components"][0]["fields"]["SE"];
             // The list is rebuilt without the one clip, since the entries are compared by value
             // and not by position. The list holds the path se/go-piece1, while the report's first
             // part gives the bare name the code plays.
             json kept = json::array();
             for (const json& c : se)
                 if (c != "se/go-piece1") kept.push_back(c);
             se = kept;
         },
         {"SoundController: SE has no clip named 'go-piece1', which places/", "add se/go-piece1.wav"}},
        {"a picture the scene names is missing",
         [](std::vector<json>& o) {
             // Only the name in the scene changes. The picture files are shared with the shipped
             // assets, so a missing picture has to be made from this side.
             objectNamed(o, "MainUIManager")["components"][0]["fields"]["doorImgs"][1] = "ui/noSuchPicture";
         },
         {"sprite 'ui/noSuchPicture' is missing", "the scene file names it"}},
        {"a tap area moved onto bare wall",
         [](std::vector<json>& o) { objectNamed(o, "p0_door")["position"] = {-250, 420}; },
         {"place0: tap area 0 'p0_door'", "bare wall or nothing"}},
        {"a tap area under the item boxes",
         [](std::vector<json>& o) { objectNamed(o, "p7_key")["position"] = {0, -330}; },
         {"place7: tap area 0 'p7_key'", "under the control 'ItemBox3'", "move the tap area off it"}},
        {"a tap area thinner than a fingertip",
         [](std::vector<json>& o) { componentOf(objectNamed(o, "p13_closeA"), "BoxCollider")["size"] = {380, 60}; },
         {"place13: tap area 3 'p13_closeA' is 51 px on its short side in the 540x960 layout", "66 px"}},
        {"two tap areas side by side that overlap at their edges",
         [](std::vector<json>& o) { objectNamed(o, "p1_table")["position"] = {-120, 100}; },
         {"place1: tap area 0 'p1_door' and place1: tap area 1 'p1_table' overlap in part"}},
        {"a move button narrower than a fingertip",
         [](std::vector<json>& o) { componentOf(objectNamed(o, "MoveBtnLeft"), "UIRect")["size"] = {64, 120}; },
         {"button 'MoveBtnLeft' is 54 px on its short side in the 540x960 layout"}},
        {"an item box pushed halfway onto its neighbour",
         [](std::vector<json>& o) { componentOf(objectNamed(o, "ItemBox1"), "UIRect")["offset"] = {-240, 350}; },
         {"button 'ItemBox0' and button 'ItemBox1' overlap in part"}},
        {"two places swapped in the hub's list",
         [](std::vector<json>& o) {
             json& places = objectNamed(o, "GamesceneController")["components"][0]["fields"]["places"];
             // Both places stay in the list, so nothing is missing or doubled; only the rule that
             // place n sits at index n is broken. Index 3 now holds place4, and the expected line
             // says so.
             std::swap(places[3], places[4]);
         },
         {"GamesceneController: places[3] holds place4"}},
        {"an entry of the hub's list that is no place",
         [](std::vector<json>& o) {
             objectNamed(o, "GamesceneController")["components"][0]["fields"]["places"][5] = "MoveBtn";
         },
         {"GamesceneController: places[5]: 'MoveBtn' has no script"}},
        {"a back target that is not a place",
         [](std::vector<json>& o) {
             objectNamed(o, "place5")["components"][0]["fields"]["centerMovePlaceNo"] = "MoveBtn";
         },
         {"place5: move target 'MoveBtn' has no script"}},
        {"the game scene has no places list",
         [](std::vector<json>& o) { objectNamed(o, "GamesceneController")["components"][0]["fields"].erase("places"); },
         {"GamesceneController: places is missing or empty"}},
        {"the inventory has no items list",
         [](std::vector<json>& o) { objectNamed(o, "ItemBoxes")["components"][0]["fields"].erase("items"); },
         {"ItemController: items is missing or empty"}},
        {"the inventory has no item boxes",
         [](std::vector<json>& o) {
             // An empty list, where the case before takes the key away altogether. The two must
             // end in the same kind of report.
             objectNamed(o, "ItemBoxes")["components"][0]["fields"]["itemboxes"] = json::array();
         },
         {"ItemController: itemboxes is missing or empty"}},
        {"an item box listed twice",
         [](std::vector<json>& o) {
             // Overwriting entry 3 keeps the list's length, so the repeat is the fault: ItemBox1
             // now stands at 1 and at 3, and the report names both indexes.
             objectNamed(o, "ItemBoxes")["components"][0]["fields"]["itemboxes"][3] = "ItemBox1";
         },
         {"ItemController: itemboxes[3] is 'ItemBox1' again (as itemboxes[1])", "list each box once"}},
        {"a tap area 1e30 wide",
         [](std::vector<json>& o) { componentOf(objectNamed(o, "p0_door"), "BoxCollider")["size"] = {1e30, 1e30}; },
         {"object 'p0_door': BoxCollider.size [1e+30, 1e+30] is far beyond the screen", "give it the size"}},
        {"a tap area's offset 1e30 away",
         [](std::vector<json>& o) { componentOf(objectNamed(o, "p0_door"), "BoxCollider")["offset"] = {0, -1e30}; },
         {"object 'p0_door': BoxCollider.offset [0, -1e+30] is far beyond the screen"}},
        {"an overlay 1e30 high",
         [](std::vector<json>& o) {
             // The width stays ordinary, so the height alone has to trigger the report.
             componentOf(objectNamed(o, "p1_overlay0"), "SpriteDisplay")["size"] = {110, 1e30};
         },
         {"object 'p1_overlay0': SpriteDisplay.size [110, 1e+30] is far beyond the screen"}},
        {"a sprite of negative size",
         [](std::vector<json>& o) {
             componentOf(objectNamed(o, "p1_overlay0"), "SpriteDisplay")["size"] = {-110, 108};
         },
         {"object 'p1_overlay0': SpriteDisplay.size [-110, 108] is negative"}},
        {"an item box 1e30 away on the screen",
         [](std::vector<json>& o) { componentOf(objectNamed(o, "ItemBox0"), "UIRect")["offset"] = {1e30, 0}; },
         {"object 'ItemBox0': UIRect.offset [1e+30, 0] is far beyond the screen"}},
        {"an item box anchored a million screens away",
         [](std::vector<json>& o) { componentOf(objectNamed(o, "ItemBox0"), "UIRect")["anchor"] = {0.5, 1e6}; },
         {"object 'ItemBox0': UIRect.anchor [0.5, 1e+06] is far beyond the screen (over 100 screens)"}},
        {"an object 1e30 away",
         [](std::vector<json>& o) { objectNamed(o, "p0_door")["position"] = {1e30, 0}; },
         {"object 'p0_door': position [1e+30, 0] is far beyond the screen"}},
        {"positions each in reach that add up beyond it",
         [](std::vector<json>& o) {
             // The parent is found by its id, the door by its name. Their positions add up to x
             // 90000 + 90000 = 180000 and y 0 + 120 = 120. Each must stay within the limit for a
             // single position, or the case would test that check and not the one on the sum.
             objectWithId(o, "place0.objects")["position"] = {90000, 0};
             objectNamed(o, "p0_door")["position"] = {90000, 120};
         },
         {"object 'p0_door': world position [180000, 120] (its parents' positions added up) is far beyond"}},
        {"a size no float holds stops the load, named",
         [](std::vector<json>& o) { componentOf(objectNamed(o, "p0_door"), "BoxCollider")["size"] = {1e39, 1}; },
         {"gameScene.json: object 'p0_door': field 'BoxCollider.size'", "float's range"}},
    };
    // Each case starts from a fresh copy, so faults don't pile up and the order of the cases
    // doesn't matter. The checks are EXPECTs, so one failing case does not keep the rest from
    // running.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = brokenCopy();
        std::vector<json> objects = gameObjects(dir);
        c.breakIt(objects);
        writeGameObjects(dir, objects);
        int status = -1;
        std::string out = fixture::runValidate(dir, status);
        EXPECT_EQ(status, 1);
        // Other lines are allowed beside the expected one, since one change to the scene can upset
        // more than one check.
        EXPECT_TRUE(reported(out, c.expected)) << out;
    }
}

// A copy of the shipped assets with resources of its own, to break.
std::string brokenResourcesCopy() {
    std::string dir = fixture::tempDir();
    fs::copy(fs::path(ASSETS_DIR) / "Scenes", dir + "/Scenes", fs::copy_options::recursive);
    // A real copy where brokenCopy makes a link, so files under Resources can be rewritten or
    // replaced without reaching the shipped ones. It costs a full copy of the pictures and sounds
    // per call.
    fs::copy(fs::path(ASSETS_DIR) / "Resources", dir + "/Resources", fs::copy_options::recursive);
    return dir;
}

// The unnamed stream is closed at the end of the statement, so the bytes are on file before
// validation starts. Truncating matters for shortened content: no tail of the old file may remain.
// Binary mode keeps the bytes as they are.
void writeBytes(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
// Overwrites bytes that are already there, lowest first, and does not lengthen the string: at +
// bytes must lie within it, and bytes may be at most 4, the width of v. The value 6 over 2 bytes
// becomes 06 00, and 0x7ffffff0 over 4 becomes f0 ff ff 7f.
void putLe(std::string& b, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = char(v >> (8 * i));
}

// A picture or clip whose header reads but whose body does not fails only
// when first drawn or played: --validate reads each in full and names it,
// without crashing on it.
TEST(Validate, ReportsEachBrokenPictureAndClipOnABrokenCopy) {
    struct Case {
        const char* what;
        const char* file;                         // under Resources
        std::function<void(std::string&)> breakIt;  // the file's bytes
        std::vector<std::string> expected;        // substrings of one report line
    };
    // In a WAV file the four letters are followed by a 4-byte size and then the samples, so + 4 is
    // the claimed size and + 8 the first sample. The lambdas below hold this one by reference and
    // are called while it is in scope.
    auto dataAt = [](const std::string& wav) { return wav.find("data"); };  // the data chunk's header
    // The offsets follow the file formats. A PNG ends in a 12-byte IEND chunk, so cutting 20 bytes
    // also takes 8 from the chunk before it. In a WAV the channel count is a 2-byte field 10 bytes
    // after the start of "fmt ": 4 for the letters, 4 for the chunk size, 2 for the format.
    const std::vector<Case> cases = {
        {"a place's background cut in half", "roomBG/place0/place0.png",
         [](std::string& b) { b.resize(b.size() / 2); },
         {"gameScene: place0: sprite roomBG/place0/place0 is not a readable PNG picture", "draw it"}},
        {"an overlay without its last chunks", "roomBG/place1/place1diff0.png",
         [](std::string& b) { b.resize(b.size() - 20); },
         {"place1: sprite roomBG/place1/place1diff0 is not a readable PNG picture"}},
        {"a place's background that is no PNG at all", "roomBG/place0/place0.png",
         [](std::string& b) { b = "not a picture"; },
         {"place0: sprite roomBG/place0/place0 is not a PNG picture"}},
        {"an item picture the scene names, cut in half", "items/item3.png",
         [](std::string& b) { b.resize(b.size() / 2); },
         {"gameScene: resources: sprite 'items/item3' is not a readable PNG picture", "the scene file names it"}},
        {"the title picture with its pixels zeroed", "title/title.png",
         [](std::string& b) {
             const size_t idat = b.find("IDAT");
             // Starts after the chunk's type and stops before the closing 12-byte IEND chunk. The
             // picture's header and end stay whole, and only decoding the pixels can show the
             // damage.
             for (size_t i = idat + 4; i < b.size() - 12; ++i) b[i] = 0;
         },
         {"title: resources: sprite 'title/title' is not a readable PNG picture"}},
        {"a sound cut in half", "se/switch1.wav", [](std::string& b) { b.resize(b.size() / 2); },
         {"resources: clip 'se/switch1' is cut short: its data chunk claims", "the scene file names it"}},
        {"a sound that is its header alone", "se/switch1.wav",
         [&](std::string& b) { b.resize(dataAt(b) + 8); },
         {"resources: clip 'se/switch1' is cut short", "the file holds 0"}},
        {"a sound whose data chunk is empty", "se/switch1.wav",
         [&](std::string& b) {
             // The cut alone is the case above: a header that claims samples the file lacks.
             // Setting the claimed size to 0 as well makes claim and content agree, so the clip is
             // empty and no longer cut short.
             b.resize(dataAt(b) + 8);
             putLe(b, dataAt(b) + 4, 0, 4);
         },
         {"resources: clip 'se/switch1' is without a single sample"}},
        {"a sound claiming more samples than it holds", "se/decision5.wav",
         [&](std::string& b) { putLe(b, dataAt(b) + 4, 0x7ffffff0u, 4); },
         {"resources: clip 'se/decision5' is cut short: its data chunk claims 2147483632 bytes"}},
        {"a sound cut inside its header", "se/switch1.wav", [](std::string& b) { b.resize(30); },
         {"resources: clip 'se/switch1' is not an 8 or 16 bit PCM WAV file"}},
        {"the music with six channels", "bgm/room1.wav",
         [](std::string& b) { putLe(b, b.find("fmt ") + 10, 6, 2); },
         {"resources: clip 'bgm/room1' is a WAV file of 6 channels; only mono and stereo play"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = brokenResourcesCopy();
        const std::string file = dir + "/Resources/" + c.file;
        std::string bytes = testfiles::read(file);
        // The breakers count back from the end or look for a chunk, and on empty bytes size() - 20
        // would wrap to a huge number. The assertion leaves the whole test, not just this case.
        ASSERT_FALSE(bytes.empty()) << file;
        c.breakIt(bytes);
        writeBytes(file, bytes);
        int status = -1;
        std::string out = fixture::runValidate(dir, status);
        EXPECT_EQ(status, 1) << "1: problems found; anything else is a crash\n" << out;
        EXPECT_TRUE(reported(out, c.expected)) << out;
        fs::remove_all(dir);
    }
}

// --validate knows the sound names the code plays from the call sites written
// playSE("...") or SE_NAME("..."); a name handed to PlaySE any other way would
// go unchecked.
TEST(Validate, EverySoundNameInTheCodeIsListedWhereItIsPlayed) {
    // The match is case-sensitive, so playSE("...") passes the first pattern.
    // PlaySE(SE_NAME("...")) passes it too, because a quote must follow the opening bracket
    // directly.
    const std::regex direct(R"(PlaySE\s*\(\s*")"), named(R"(playNamedSE\s*\()");
    for (const auto& f : fs::recursive_directory_iterator(fs::path(ASSETS_DIR) / "Script")) {
        if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
        const std::string name = f.path().filename().string();
        std::vector<std::string> text = lines(testfiles::read(f.path()));
        for (size_t i = 0; i < text.size(); ++i) {
            if (std::regex_search(text[i], direct))
                ADD_FAILURE() << name << ":" << i + 1 << ": PlaySE(\"...\") without SE_NAME: " << text[i];
            // Place.h and Place.cpp are the two files allowed to mention playNamedSE; anywhere
            // else the name would miss the call sites that --validate reads. They are still held
            // to the first rule.
            if (name != "Place.h" && name != "Place.cpp" && std::regex_search(text[i], named))
                ADD_FAILURE() << name << ":" << i + 1 << ": playNamedSE called directly; write playSE(\"name\"): "
                              << text[i];
        }
    }
}

// Every answer a lock holds in the scene has its row in the content docs'
// table of answers and clues, starting with the same numbers.
TEST(Validate, EveryLockAnswerIsInTheCluesTable) {
    // ASSETS_DIR has to come without a trailing slash: parent_path would then strip just the
    // slash, and the docs would be looked for inside the assets.
    const std::string doc = testfiles::read(fs::path(ASSETS_DIR).parent_path() / "tools" / "content" / "README.md");
    const size_t table = doc.find("## Lock answers and their clues");
    // Must stop the test here, since taking the substring from npos would throw.
    ASSERT_NE(table, std::string::npos);
    std::vector<std::pair<std::string, std::string>> rows;  // lock cell, answer cell
    for (const std::string& l : lines(doc.substr(table))) {
        if (l.rfind("| place", 0) != 0) continue;
        // The line starts with a bar, so a is the second bar and b the third. In a row beginning
        // "| place25 | 5 2 6 |" a is 10 and b is 18, which gives the cells " place25 " and " 5 2 6
        // ", spaces included.
        size_t a = l.find('|', 1), b = l.find('|', a + 1);
        rows.push_back({l.substr(1, a - 1), l.substr(a + 1, b - a - 1)});
    }
    int locks = 0;
    for (const json& o : gameObjects(ASSETS_DIR)) {
        for (const json& c : o["components"]) {
            if (!c.contains("fields")) continue;
            for (const char* field : {"btnAns", "panelAns"}) {
                if (!c["fields"].contains(field)) continue;
                ++locks;
                std::string answer;
                // Joins the numbers with single spaces, so [5, 2, 6] becomes "5 2 6". The table
                // has to write its answers the same way to match.
                for (const json& v : c["fields"][field]) answer += (answer.empty() ? "" : " ") + std::to_string(v.get<int>());
                const std::string place = c["type"];
                bool found = false;
                for (const auto& [lock, ans] : rows) {
                    // Drops the spaces after the bar so that the answer can be compared from the
                    // cell's first character. A cell of nothing but spaces would throw here, so
                    // each row needs an answer.
                    std::string cell = ans.substr(ans.find_first_not_of(' '));
                    // The lookahead keeps place1 from matching a row of place10. The answer need
                    // only begin the cell, which leaves room for remarks after the numbers.
                    if (std::regex_search(lock, std::regex(place + "(?![0-9])")) && cell.rfind(answer, 0) == 0)
                        found = true;
                }
                EXPECT_TRUE(found) << place << "." << field << " = " << answer
                                   << " has no row in the answers and clues table of tools/content/README.md";
            }
        }
    }
    // With no lock found the loops would check nothing and pass, for instance after both fields
    // were renamed.
    EXPECT_GT(locks, 0);
}

// The safe's wheels move in pairs (wheel 0 with wheel 2), so only answers
// with wheel 0 + wheel 2 even can be dialled; place25's own check must say so.
TEST(Validate, AnAnswerTheSafeCannotReachIsReported) {
    // The check under test belongs to the place's own script, so without that script there is
    // nothing to report the answer.
    if (!scripted(25)) GTEST_SKIP() << "place25 has no script yet";
    std::string dir = brokenCopy();
    std::vector<json> objects = gameObjects(dir);
    // Wheel 0 at 5 and wheel 2 at 6 add up to 11, which is odd and so out of reach. The middle
    // number plays no part in the rule.
    objectNamed(objects, "place25")["components"][0]["fields"]["btnAns"] = {5, 2, 6};
    writeGameObjects(dir, objects);
    int status = -1;
    std::string out = fixture::runValidate(dir, status);
    EXPECT_EQ(status, 1);
    // Only the place's prefix is looked for, so the wording of its message may change freely.
    EXPECT_NE(out.find("place25: "), std::string::npos) << out;
}

// Content that never ends, that is no file, or that is far too long: each is
// one line of --validate for each scene that names it (which never hangs or
// aborts on it), and play either stops with it (a scene it cannot load) or
// warns and plays on without the picture or clip. `timeout` turns a run that
// blocks into a failure.
TEST(Validate, BrokenContentIsOneLineAndPlayStopsOrPlaysOn) {
    struct Case {
        const char* what;
        const char* file;  // under the copy
        std::function<void(const std::string& file)> breakIt;
        std::string name, problem;  // what a line names, and what it says of it
        bool playStops;             // play (straight into the game scene) ends saying it; else it plays on
        bool playSays = true;       // and warns of it (a picture it draws, a clip it loads)
    };
    auto fifo = [](const std::string& f) {
        // The name must be free first, as mkfifo fails on a path that exists. The assertion below
        // it returns from this lambda alone, so the case still runs on after a failure.
        fs::remove(f);
        ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
    };
    auto folder = [](const std::string& f) {
        fs::remove(f);
        // Makes missing parent folders too, so the case with the translated picture doesn't depend
        // on its folder being there already. Removing a path that does not exist is no error.
        fs::create_directories(f);
    };
    const std::string listTooLong = "a list of more than 1024 entries";
    // The oversized scene is 16 x 1048576 + 1 = 16777217 bytes, a single byte past the limit its
    // report names.
    const std::vector<Case> cases = {
        {"a scene file that never ends (a link to /dev/zero)", "Scenes/gameScene.json",
         [](const std::string& f) {
             fs::remove(f);
             // The device yields zeros without end, so a reader that waits for the end of the file
             // would not return. The expected words show that it has to be recognised by its kind.
             fs::create_symlink("/dev/zero", f);
         },
         "gameScene.json: cannot read the scene file", "it is a device, not a file", true},
        {"a scene file past the limit", "Scenes/gameScene.json",
         [](const std::string& f) { fs::resize_file(f, (16u << 20) + 1); },  // sparse: no disk
         "gameScene.json: cannot read the scene file", "it is larger than 16 MB", true},
        {"a FIFO where a scene file should be", "Scenes/gameScene.json", fifo,
         "gameScene.json: cannot read the scene file", "it is a FIFO, not a file", true},
        {"a places list of a million entries", "Scenes/gameScene.json",
         [](const std::string& f) {
             // Two steps up from Scenes/gameScene.json lead to the copy's root, which is what
             // gameObjects and writeGameObjects take.
             const std::string assets = fs::path(f).parent_path().parent_path().string();
             std::vector<json> objects = gameObjects(assets);
             // Each entry takes 9 bytes with its quotes and comma, so the list is about 9 MB. That
             // is below the 16 MB limit on scene files, which leaves the limit of 1024 entries to
             // stop it.
             objectNamed(objects, "GamesceneController")["components"][0]["fields"]["places"] =
                 std::vector<std::string>(1000000, "place0");
             writeGameObjects(assets, objects);
         },
         "object 'GamesceneController': field 'GamesceneController.places'", listTooLong, true},
        {"a FIFO where a picture should be", "Resources/roomBG/place0/place0.png", fifo, "roomBG/place0/place0",
         "is a FIFO, not a file", false},
        {"a folder where a picture with words should be", "Resources/title/title.png", folder, "title/title",
         "is a folder, not a file", false, false},  // the title's
        {"a folder where a translated picture should be", "Resources/ja/title/title.png", folder,
         "language ja: the picture 'ja/title/title'", "is a folder, not a file", false, false},
        {"a FIFO where a clip should be", "Resources/se/switch1.wav", fifo, "clip 'se/switch1'",
         "is a FIFO, not a file", false},
        {"a picture whose compressed stream stops before its end", "Resources/items/item3.png",
         [](const std::string& f) {
             // The copy already holds this picture, and copy_file refuses an existing target
             // unless told to overwrite it.
             fs::copy_file(std::string(TESTS_DIR) + "/fuzz/crashes/png/stream-without-its-end-11x3.png", f,
                           fs::copy_options::overwrite_existing);
         },
         "sprite 'items/item3'", "is not a readable PNG picture", false, false},  // drawn once held
    };
    // Name and problem must meet in one line. The same test serves the validation report and the
    // output of play.
    auto says = [](const std::string& l, const Case& c) {
        return l.find(c.name) != std::string::npos && l.find(c.problem) != std::string::npos;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = brokenResourcesCopy();
        c.breakIt(dir + "/" + c.file);
        int status = -1;
        // Only standard output is kept, so the count below covers the report's own lines. timeout
        // ends a run after 60 seconds with status 124, which the check for 1 tells apart from a
        // report.
        const std::string out =
            fixture::runCommand("timeout 60 '" ESCAPE_BIN "' --validate --assets '" + dir + "' 2>/dev/null", status);
        EXPECT_EQ(status, 1) << "1: problems found; 124: a run that blocked; anything else: a crash\n" << out;
        std::set<std::string> scenes;  // what each line is about: the scene, or the languages
        size_t found = 0;
        for (const std::string& l : lines(out))
            if (says(l, c)) {
                ++found;
                // The text before the first colon says what the line is about. Lines headed title
                // and gameScene give two lines and two entries; gameScene twice gives two lines
                // but one entry, and the comparison below fails.
                scenes.insert(l.substr(0, l.find(':')));
            }
        // Needed beside the next check, which would be content with 0 lines for 0 scenes.
        EXPECT_GE(found, 1u) << out.substr(0, 2000);
        EXPECT_EQ(found, scenes.size()) << "once for each scene\n" << out.substr(0, 2000);

        std::ofstream(dir + "/play.txt") << "frames 2\nstate\n";
        // This run overwrites status, so the check of validation's result has to come before it.
        // The save file lies in the copy, which keeps one case's progress from the next. Errors
        // are merged into the output here, so a message counts on either stream.
        const std::string play = fixture::runCommand("timeout 60 '" ESCAPE_BIN "' --headless --assets '" + dir +
                                                         "' --prefs '" + dir + "/save.json' --scene gameScene --script '" +
                                                         dir + "/play.txt' 2>&1",
                                                     status);
        bool said = false;
        for (const std::string& l : lines(play)) said = said || says(l, c);
        // A false playSays leaves the output unchecked; it does not demand silence.
        if (c.playSays) {
            EXPECT_TRUE(said) << play.substr(0, 2000);
        }
        // Play has statuses of its own: 2 when the scene can't be loaded, where validation gives 1
        // for any problem, and 0 when it only goes without a picture or clip.
        if (c.playStops) EXPECT_EQ(status, 2) << "the scene does not load: the run stops, saying why\n" << play;
        else EXPECT_EQ(status, 0) << "the game plays on without it\n" << play.substr(0, 2000);
        // Clears each full copy before the next is made. Removal takes away the link or FIFO
        // itself and neither follows nor opens it, so it cannot block.
        fs::remove_all(dir);
    }
}
