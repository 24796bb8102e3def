// Scene files: every kind of field binds, and every kind of mistake stops the
// load with a message naming the file, the object, the field and the problem,
// leaving nothing of the scene behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/script.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

// The target of references and click bindings: records what it was told.
class StTarget : public eng::Script {
    ESCAPE_SCRIPT_CLASS(StTarget)
    std::vector<std::string> calls;
    // Each operation appends its own name and the argument as text to calls, so one vector
    // comparison proves which operation ran, in what order and with which value. Poke adds "Poke",
    // and TakeInt with -5 adds "TakeInt -5".
    void bind(eng::Bindings& b) override {
        b.on("Poke", [this] { calls.push_back("Poke"); });
        b.onInt("TakeInt", [this](int v) { calls.push_back("TakeInt " + std::to_string(v)); });
        // std::to_string prints a float with six decimals, so 2.5 is recorded as "TakeFloat
        // 2.500000". Expected strings have to be built with std::to_string too, not typed as
        // "2.5".
        b.onFloat("TakeFloat", [this](float v) { calls.push_back("TakeFloat " + std::to_string(v)); });
        b.onString("TakeString", [this](const std::string& v) { calls.push_back("TakeString " + v); });
        b.onObject("TakeObject", [this](eng::SceneObject o) { calls.push_back("TakeObject " + o.name()); });
    }
};
ESCAPE_SCRIPT(StTarget)

// One public field of every kind a scene file can set.
class StFields : public eng::Script {
    ESCAPE_SCRIPT_CLASS(StFields)
    int count = -1;
    // The starting values of count, speed and label differ from what the good scenes set. A field
    // that was never bound therefore shows up as -1 or "default" instead of passing by chance.
    float speed = -1;
    bool flag = false;
    std::string label = "default";
    std::vector<int> nums;
    std::vector<float> weights;
    std::vector<std::string> words;
    eng::SceneObject target;
    std::vector<eng::SceneObject> targets;
    eng::Sprite icon;
    std::vector<eng::Sprite> icons;
    eng::SoundClip sound;
    std::vector<eng::SoundClip> sounds;
    eng::Ref<StTarget> peer;
    std::vector<eng::Ref<StTarget>> peers;
    eng::Ref<eng::AudioChannel> channel;
    int seen = 0;  // state the script keeps itself: never set by a scene

    // The names given here are the ones a scene writes under "fields", and error messages show
    // them after the class name, as in "StFields.count". Renaming one breaks the scene texts and
    // the expected messages below.
    void bind(eng::Bindings& b) override {
        b.field("count", count);
        b.field("speed", speed);
        b.field("flag", flag);
        b.field("label", label);
        b.field("nums", nums);
        b.field("weights", weights);
        b.field("words", words);
        b.field("target", target);
        b.field("targets", targets);
        b.field("icon", icon);
        b.field("icons", icons);
        b.field("sound", sound);
        b.field("sounds", sounds);
        b.field("peer", peer);
        b.field("peers", peers);
        b.field("channel", channel);
        // seen goes through watch, not field, and that difference is under test: a scene that sets
        // "seen" must be refused with "unknown field", exactly like a misspelt name.
        b.watch("seen", seen);
    }
};
ESCAPE_SCRIPT(StFields)

void writeSolidPng(const std::string& path, int w, int h, eng::Color c) {
    eng::Framebuffer fb;
    fb.resize(w, h);
    fb.fill(c);
    // A fatal assertion ends only the function it stands in, and that function must return void.
    // On failure this helper returns and the failure is recorded, while SetUp carries on with its
    // next line.
    ASSERT_TRUE(eng::writePng(path, fb)) << path;
}

// A mono 16-bit PCM WAV of `frames` silent samples.
void writeSilentWav(const std::string& path, int rate, int frames) {
    std::string b;
    auto u32 = [&](uint32_t v) {
        // WAV numbers are little-endian, so the low byte is written first whatever the byte order
        // of the host. A rate of 8000, which is 0x1F40, becomes the bytes 40 1F 00 00.
        for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        b += char(v & 0xff);
        b += char(v >> 8);
    };
    // One channel of 16-bit samples takes two bytes per frame, so 4000 frames give 8000 bytes of
    // sample data.
    uint32_t data = uint32_t(frames) * 2;
    b += "RIFF";
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 for the fmt chunk
    // with its header, 8 for the data chunk's header, then the samples. With 8000 data bytes it is
    // 8036.
    u32(36 + data);
    b += "WAVEfmt ";
    // The fmt chunk's body is 16 bytes long, and the fields must follow in this order: format 1
    // for PCM, one channel, sample rate, bytes per second, bytes per frame, bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(rate));
    // Bytes per second is the rate times the two bytes of a frame, so 8000 Hz gives 16000. It has
    // to agree with the 2 and the 16 written next.
    u32(uint32_t(rate) * 2);
    u16(2);
    u16(16);
    b += "data";
    u32(data);
    // Samples are signed 16-bit values, so zero bytes are silence.
    b.append(data, '\0');
    testfiles::write(path, b);
}

// Objects every bad scene starts with, so a failure must also take down
// objects that were already built (with sprites, sounds and scripts).
const char* kBase = R"(
  { "id": "t", "name": "Target", "components": [ { "type": "StTarget" } ] },
  { "id": "bare", "name": "Bare" },
  { "id": "deco", "name": "Deco", "position": [1, 2],
    "components": [ { "type": "SpriteDisplay", "sprite": "pics/a" },
                    { "type": "AudioChannel", "clip": "snd/c" } ] })";

// The comma after kBase is always written, so extra must hold at least one object. It may hold
// several separated by commas, as the duplicate id case does. Ids "t", "bare" and "deco" are
// already taken by kBase.
std::string withObjects(const std::string& extra) {
    return std::string("{ \"objects\": [") + kBase + ",\n  " + extra + " ] }";
}
// fields is the whole JSON object, braces included, for one StFields on the object with id "f".
// Five levels of nesting lie outside it: the root, "objects", the object, "components" and the
// component. The depth tests rely on that count.
std::string withFields(const std::string& fields) {
    return withObjects(R"({ "id": "f", "name": "Fields", "components": [ { "type": "StFields", "fields": )" +
                       fields + " } ] }");
}
// binding is the inside of the onClick array, without its brackets. Two entries separated by a
// comma make two bindings, which errors number from 0 as onClick[0] and onClick[1].
std::string withBinding(const std::string& binding) {
    return withObjects(
        R"({ "id": "btn", "name": "Btn", "components": [ { "type": "UIRect" }, { "type": "UIButton", "onClick": [ )" +
        binding + " ] } ] }");
}
// component goes straight into the "components" array of the object with id "c", so a caller can
// pass several components separated by commas.
std::string withComponent(const std::string& component) {
    return withObjects(R"({ "id": "c", "name": "Comp", "components": [ )" + component + " ] }");
}

class SceneFileTest : public testing::Test {
protected:
    void SetUp() override {
        eng::setLogQuiet(true);
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
        // dir_ can be copied from it only after the call. Each test thus gets a directory of its
        // own.
        std::string tmpl = (fs::temp_directory_path() / "scene_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::create_directories(dir_ + "/Scenes");
        fs::create_directories(dir_ + "/Resources/pics");
        fs::create_directories(dir_ + "/Resources/snd");
        // The two pictures differ in size as well as colour, so a test can tell from the width
        // alone which file was decoded: 4 for pics/a and 3 for pics/b.
        writeSolidPng(dir_ + "/Resources/pics/a.png", 4, 2, {255, 0, 0, 255});
        writeSolidPng(dir_ + "/Resources/pics/b.png", 3, 5, {0, 0, 255, 255});
        // 4000 frames at 8000 per second last half a second, the length EveryFieldKindBinds
        // expects from the clip.
        writeSilentWav(dir_ + "/Resources/snd/c.wav", 8000, 4000);
        eng::EngineConfig cfg;
        // The engine reads from the temporary directory: a scene name becomes Scenes/<name>.json,
        // and a resource path such as "pics/a" is given relative to Resources, without its
        // extension.
        cfg.assets = dir_;
        cfg.ads = false;
        engine_ = std::make_unique<eng::Engine>(cfg, eng::makeHeadlessBackend({540, 960}));
        // Drops whatever was logged while the engine was being built. Tests that expect an empty
        // log, or exactly one warning, must see only what their own load wrote.
        eng::takeCapturedLog();
    }
    void TearDown() override {
        // The engine goes first, while the asset directory it was given still exists. Only then is
        // the directory removed.
        engine_.reset();
        eng::takeCapturedLog();
        // The overload with an error code reports a failed removal there instead of throwing out
        // of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Serves two purposes: it is where load writes the file, and it is the text error messages
    // must contain to name that file.
    std::string scenePath(const std::string& name) const { return dir_ + "/Scenes/" + name + ".json"; }
    // Writes the text under the name, replacing any earlier file, and loads it at once. The result
    // is the engine's own: true on success, otherwise false with the reason in error.
    // eng::loadScene, by contrast, only queues a load for the end of the frame.
    bool load(const std::string& name, const std::string& text, std::string& error) {
        testfiles::write(scenePath(name), text);
        return engine_->loadSceneNow(name, error);
    }
    // Lists the names in the world's own order, which tests compare with the order in the file and
    // print when objects are left over.
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const eng::SceneObject& o : eng::world().all()) out.push_back(o.name());
        return out;
    }

    std::string dir_;
    // Held by pointer so that SetUp can build the engine after the asset files are written and
    // TearDown can destroy it before they are deleted.
    std::unique_ptr<eng::Engine> engine_;
};

// ---- mistakes

struct BadScene {
    // Names the case in the test's trace, so that a failure inside the shared loop can be told
    // from its neighbours.
    const char* what;
    std::string text;
    const char* object;   // "" when the problem is not in one object
    const char* field;    // "" when the problem is not in one field
    // A piece of the expected message, not the whole of it, so the wording around it may change
    // without breaking the case.
    const char* problem;
};

// An array nested `levels` deep around a 1.
std::string nested(int levels) { return std::string(size_t(levels), '[') + "1" + std::string(size_t(levels), ']'); }

std::vector<BadScene> badScenes() {
    // Each row should hold one mistake, so that the expected message can have only one cause. List
    // positions count from 0: in "nums": [1, "two"] the wrong entry is StFields.nums[1]. For the
    // nested rows only the start of the path is given, which also matches a path that goes deeper.
    return {
        {"script field nested too deep", withFields("{ \"nums\": " + nested(100) + " }"), "f", "StFields.nums[0][0]",
         "nested deeper than"},
        {"click binding nested too deep", withBinding(nested(100)), "btn", "UIButton.onClick[0][0]",
         "nested deeper than"},
        {"position nested too deep", withObjects("{ \"id\": \"p\", \"name\": \"P\", \"position\": " + nested(100) + " }"),
         "p", "position[0]", "nested deeper than"},
        {"invalid JSON", "{ \"objects\": [ { \"name\": \"A\" }, ] }", "", "", "invalid JSON"},
        {"top level not an object", "[1, 2]", "", "", "JSON object"},
        {"unknown top-level key", "{ \"objects\": [], \"extra\": 1 }", "", "extra", "unknown"},
        {"unknown key of an object", withObjects(R"({ "id": "x", "name": "X", "postion": [0, 0] })"), "x",
         "postion", "unknown key"},
        {"unknown component", withComponent(R"({ "type": "NoSuchComponent" })"), "c", "NoSuchComponent",
         "unknown component"},
        {"component without a type", withComponent(R"({ "sprite": "pics/a" })"), "c", "components", "type"},
        {"unknown field of a built-in component", withComponent(R"({ "type": "SpriteDisplay", "colour": 1 })"),
         "c", "SpriteDisplay.colour", "unknown field"},
        {"misspelt onClick", withComponent(R"({ "type": "UIButton", "onclick": [] })"), "c", "UIButton.onclick",
         "unknown field"},
        {"unknown field of a script", withFields(R"({ "cuont": 1 })"), "f", "StFields.cuont", "unknown field"},
        {"field the script keeps to itself", withFields(R"({ "seen": 3 })"), "f", "StFields.seen",
         "unknown field"},
        {"string for an int field", withFields(R"({ "count": "3" })"), "f", "StFields.count", "integer"},
        {"float for an int field", withFields(R"({ "count": 1.5 })"), "f", "StFields.count", "integer"},
        {"boolean for an int field", withFields(R"({ "count": true })"), "f", "StFields.count", "integer"},
        {"int field beyond 32 bits", withFields(R"({ "count": 3000000000 })"), "f", "StFields.count", "32-bit"},
        {"string for a float field", withFields(R"({ "speed": "fast" })"), "f", "StFields.speed", "number"},
        {"number for a bool field", withFields(R"({ "flag": 1 })"), "f", "StFields.flag", "true or false"},
        {"list for a string field", withFields(R"({ "label": ["a"] })"), "f", "StFields.label", "string"},
        {"int for a sprite path", withFields(R"({ "icon": 5 })"), "f", "StFields.icon", "string"},
        {"int for a clip path", withFields(R"({ "sound": 7 })"), "f", "StFields.sound", "string"},
        {"int for a built-in sprite path", withComponent(R"({ "type": "SpriteDisplay", "sprite": 5 })"), "c",
         "SpriteDisplay.sprite", "resource path"},
        {"scalar for an int list", withFields(R"({ "nums": 3 })"), "f", "StFields.nums", "array"},
        {"wrong entry in an int list", withFields(R"({ "nums": [1, "two"] })"), "f", "StFields.nums[1]",
         "integer"},
        {"nested list for a string list", withFields(R"({ "words": [["a"]] })"), "f", "StFields.words[0]",
         "string"},
        {"object for a sprite list", withFields(R"({ "icons": { "a": 1 } })"), "f", "StFields.icons", "array"},
        {"position of three numbers", withObjects(R"({ "id": "x", "name": "X", "position": [1, 2, 3] })"), "x",
         "position", "[x, y]"},
        {"collider size of one number", withComponent(R"({ "type": "BoxCollider", "size": [10] })"), "c",
         "BoxCollider.size", "[w, h]"},
        {"tint of three entries", withComponent(R"({ "type": "UIImage", "tint": [255, 0, 0] })"), "c",
         "UIImage.tint", "[r, g, b, a]"},
        {"tint entry out of range", withComponent(R"({ "type": "UIImage", "tint": [255, 0, 300, 255] })"), "c",
         "UIImage.tint", "0..255"},
        {"dangling object reference", withFields(R"({ "target": "ghost" })"), "f", "StFields.target", "ghost"},
        {"dangling reference in a list", withFields(R"({ "targets": ["t", "ghost"] })"), "f",
         "StFields.targets[1]", "ghost"},
        {"reference to an object without the script", withFields(R"({ "peer": "bare" })"), "f", "StFields.peer",
         "StTarget"},
        {"list entry without the script", withFields(R"({ "peers": ["t", "bare"] })"), "f", "StFields.peers[1]",
         "StTarget"},
        {"reference to an object without the component", withFields(R"({ "channel": "t" })"), "f",
         "StFields.channel", "AudioChannel"},
        {"duplicate id",
         withObjects(R"({ "id": "dup", "name": "One" }, { "id": "dup", "name": "Two" })"), "dup", "id",
         "duplicate"},
        {"parent listed after its child",
         withObjects(R"({ "id": "kid", "name": "Kid", "parent": "mum" }, { "id": "mum", "name": "Mum" })"), "kid",
         "parent", "mum"},
        {"object its own parent", withObjects(R"({ "id": "self", "name": "Self", "parent": "self" })"), "self",
         "parent", "self"},
        {"click target missing", withBinding(R"({ "target": "ghost", "script": "StTarget", "call": "Poke" })"),
         "btn", "UIButton.onClick[0].target", "ghost"},
        {"click target null", withBinding(R"({ "target": null, "script": "StTarget", "call": "Poke" })"), "btn",
         "UIButton.onClick[0].target", "object"},
        {"misspelt key of a binding",
         withBinding(R"({ "target": "t", "script": "StTarget", "call": "TakeInt", "agr": 1 })"), "btn",
         "UIButton.onClick[0].agr", "unknown"},
        {"click with an unknown script",
         withBinding(R"({ "target": "t", "script": "NoSuchScript", "call": "Poke" })"), "btn",
         "UIButton.onClick[0].script", "NoSuchScript"},
        {"click with a script the target lacks",
         withBinding(R"({ "target": "t", "script": "StFields", "call": "Poke" })"), "btn",
         "UIButton.onClick[0].script", "StFields"},
        {"click with an unknown operation",
         withBinding(R"({ "target": "t", "script": "StTarget", "call": "Nope" })"), "btn",
         "UIButton.onClick[0].call", "Nope"},
        {"string argument for an int operation",
         withBinding(R"({ "target": "t", "script": "StTarget", "call": "TakeInt", "arg": "five" })"), "btn",
         "UIButton.onClick[0].arg", "got a string"},
        {"float argument for an int operation",
         withBinding(R"({ "target": "t", "script": "StTarget", "call": "TakeInt", "arg": 2.5 })"), "btn",
         "UIButton.onClick[0].arg", "got a float"},
        {"argument for an operation that takes none",
         withBinding(R"({ "target": "t", "script": "StTarget", "call": "Poke", "arg": 1 })"), "btn",
         "UIButton.onClick[0].arg", "got an integer"},
        {"no argument for a string operation",
         withBinding(R"({ "target": "t", "script": "StTarget", "call": "TakeString" })"), "btn",
         "UIButton.onClick[0].arg", "got no argument"},
        {"object names cannot be click arguments",
         withBinding(R"({ "target": "t", "script": "StTarget", "call": "TakeObject", "arg": "t" })"), "btn",
         "UIButton.onClick[0].arg", "got a string"},
        {"boolean argument",
         withBinding(R"({ "target": "t", "script": "StTarget", "call": "TakeInt", "arg": true })"), "btn",
         "UIButton.onClick[0].arg", "integer, a float or a string"},
        {"second binding bad",
         withBinding(R"({ "target": "t", "script": "StTarget", "call": "Poke" },
                        { "target": "t", "script": "StTarget", "call": "Nope" })"),
         "btn", "UIButton.onClick[1].call", "Nope"},
    };
}

TEST_F(SceneFileTest, BrokenScenesFailWithAFullMessageAndLeaveNothing) {
    // A kept object stands for what lives outside the scene: it must survive
    // every failed load, and be the only thing left.
    eng::SceneObject sentinel = eng::world().create("Sentinel");
    // Without this mark the sentinel would be an ordinary scene object and could be cleared along
    // with the rest. It is set before the first load, since every row is checked against it.
    eng::world().setKept(sentinel, true);
    for (const BadScene& c : badScenes()) {
        SCOPED_TRACE(c.what);
        // A fresh string for each row keeps a message left by the previous one from satisfying the
        // checks below.
        std::string error;
        EXPECT_FALSE(load("bad", c.text, error));
        EXPECT_TRUE(testfiles::contains(error, scenePath("bad"))) << error;
        // An empty string means there is nothing to look for. Searching anyway would demand a
        // literal pair of quotes with nothing between them.
        if (*c.object) {
            // The quotes matter because many ids are a single letter: a bare "f" or "c" would be
            // found in almost any message, while 'f' appears only where the object is named.
            EXPECT_TRUE(testfiles::contains(error, std::string("'") + c.object + "'")) << error;
        }
        if (*c.field) {
            EXPECT_TRUE(testfiles::contains(error, c.field)) << error;
        }
        EXPECT_TRUE(testfiles::contains(error, c.problem)) << error;
        // This check is fatal for two reasons: the next line reads entry 0, and objects left by
        // one failed load would spoil the result of every later row.
        ASSERT_EQ(eng::world().all().size(), 1u) << testing::PrintToString(names());
        EXPECT_EQ(eng::world().all()[0], sentinel);
    }
}

// Copying a deep JSON value recurses once per level: nesting like this used to
// overflow the stack (20,000 levels in a debug build). Refused now, also by
// --validate and by the game, which stops with status 2.
TEST_F(SceneFileTest, DeepNestingIsRefusedNotACrash) {
    // 400,000 brackets on each side of the 1. It is built once and shared by both cases, and it
    // lies so far past the limit that any step recursing once per level before the check would be
    // exposed.
    const std::string deep = nested(400000);
    const struct {
        const char* what;
        std::string text;
        const char* field;
    } cases[] = {
        {"script field", withFields("{ \"nums\": " + deep + " }"), "StFields.nums"},
        {"click binding", withBinding(deep), "UIButton.onClick[0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(load("deep", c.text, error));
        // Only the first 300 characters are printed on failure, because a message about such a
        // scene might be very long. The search itself covers the whole message.
        EXPECT_TRUE(testfiles::contains(error, scenePath("deep"))) << error.substr(0, 300);
        EXPECT_TRUE(testfiles::contains(error, c.field)) << error.substr(0, 300);
        EXPECT_TRUE(testfiles::contains(error, "nested deeper than 64 levels")) << error.substr(0, 300);
        // This test keeps no object of its own, so a refused load must leave the world completely
        // empty.
        EXPECT_TRUE(eng::world().all().empty());
    }
    // Exactly the limit still loads.
    std::string error;
    // Six levels surround the array: the five written by withFields and the "fields" object
    // itself. 58 more make exactly 64, so the depth check passes. The load then stops at a later
    // step, because nums[0] is an array where an integer belongs, and that different message
    // proves the depth was accepted.
    std::string atLimit = withFields("{ \"nums\": " + nested(64 - 6) + " }");
    EXPECT_FALSE(load("limit", atLimit, error));
    EXPECT_TRUE(testfiles::contains(error, "must be a 32-bit integer")) << error;
    // One bracket more makes 6 + 59 = 65 levels, and now the depth check is what refuses the
    // scene.
    EXPECT_FALSE(load("limit", withFields("{ \"nums\": " + nested(64 - 5) + " }"), error));
    EXPECT_TRUE(testfiles::contains(error, "nested deeper than")) << error;
}

// A list past its limit is refused while the file is parsed, named once by
// its object and field; one at the limit loads. (The game's start goes over
// its lists, some once for each entry: their length keeps it quick.)
TEST_F(SceneFileTest, AListPastItsLimitIsRefusedAndNamedOnce) {
    // Builds a list of n ones. The comma comes before each entry but the first, so ints(3) is
    // [1,1,1] and ints(0) is an empty list.
    auto ints = [](long n) {
        std::string l = "[";
        for (long i = 0; i < n; ++i) l += (i ? ",1" : "1");
        return l + "]";
    };
    // Builds a whole scene, without kBase, so that the number of objects is exactly n. They are
    // named o0, o1 and so on and carry no ids.
    auto objects = [](long n) {
        std::string l = "{ \"objects\": [";
        // The parentheses around the choice are needed: + binds tighter than ?:, so without them
        // the number and the closing brace would be joined to the second alternative only.
        for (long i = 0; i < n; ++i) l += (i ? ",{\"name\":\"o" : "{\"name\":\"o") + std::to_string(i) + "\"}";
        return l + "] }";
    };
    const struct {
        const char* what;
        std::string text;
        const char* named;  // "" when it loads
    } cases[] = {
        {"a script's list at the limit", withFields("{ \"nums\": " + ints(eng::kSceneMaxListEntries) + " }"), ""},
        {"a script's list past it", withFields("{ \"nums\": " + ints(200000) + " }"),
         "object 'f': field 'StFields.nums': a list of more than 1024 entries"},
        {"objects at the limit", objects(eng::kSceneMaxObjects), ""},
        {"objects past it", objects(eng::kSceneMaxObjects + 1), "field 'objects': a list of more than 4096 entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const bool loaded = load("long", c.text, error);
        // An empty named starts with the terminating zero, so !*c.named is true for the rows that
        // must load and false for those that must be refused. One comparison covers both kinds.
        EXPECT_EQ(loaded, !*c.named) << error.substr(0, 300);
        if (*c.named) {
            EXPECT_TRUE(testfiles::contains(error, c.named)) << error.substr(0, 300);
        }
        // The rows at the limit succeed and leave their objects in the world. They are destroyed
        // and flushed here so that the next row does not start among thousands of them.
        eng::world().destroySceneObjects();
        eng::world().flushDestroyed();
    }
}

// A scene loaded again from the same text (a restart, the solver's replays)
// is parsed once: each load must still build it afresh and fail it the same
// way, under the name it is loaded by, and a changed text is read anew.
TEST_F(SceneFileTest, TheSameTextLoadedAgainBuildsAndFailsTheSame) {
    auto ints = [](long n) {
        std::string l = "[";
        for (long i = 0; i < n; ++i) l += (i ? ",1" : "1");
        return l + "]";
    };
    // The rows fail at different stages: two while the text is parsed, one on an id that kBase
    // already uses, and one when a script's fields are bound. Reusing a parsed text must not
    // change the outcome of any of them.
    const struct {
        const char* what;
        std::string text;
        const char* problem;
    } broken[] = {
        {"a list past its limit", withFields("{ \"nums\": " + ints(2000) + " }"), "a list of more than 1024 entries"},
        {"nested too deep", withFields("{ \"nums\": " + nested(100) + " }"), "nested deeper than"},
        {"a duplicate id", withObjects(R"({ "id": "t", "name": "Again" })"), "duplicate id 't'"},
        {"a field the script lacks", withFields(R"({ "cuont": 1 })"), "unknown field"},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.what);
        std::string first, second, elsewhere;
        EXPECT_FALSE(load("again", c.text, first));
        // The second load rewrites the same text under the same name, so it may use the result
        // kept from the first.
        EXPECT_FALSE(load("again", c.text, second));
        // The same text under another name. If the finished message were kept along with the
        // parsed text, this error would still name the first file.
        EXPECT_FALSE(load("other", c.text, elsewhere));
        EXPECT_TRUE(testfiles::contains(first, c.problem)) << first.substr(0, 300);
        // The whole messages are compared, not just a part, so the repeat must also give the same
        // file, object and field.
        EXPECT_EQ(second, first);
        EXPECT_TRUE(testfiles::contains(elsewhere, scenePath("other"))) << elsewhere.substr(0, 300);
        EXPECT_TRUE(eng::world().all().empty());
    }
    // A good text twice, then changed, then back: each load builds what its text says.
    auto countAfter = [&](const std::string& text) {
        std::string error;
        EXPECT_TRUE(load("again", text, error)) << error;
        StFields* f = eng::find("Fields").get<StFields>();
        // -100 matches none of the expected counts, so a missing script fails the comparison
        // instead of being read through a null pointer.
        const int count = f ? f->count : -100;
        if (f) f->count = 99;  // a change in play is no part of the next load
        return count;
    };
    // The two texts differ only in the value of count, so the number returned tells which text the
    // scene was built from.
    const std::string one = withFields(R"({ "count": 1 })"), two = withFields(R"({ "count": 2 })");
    EXPECT_EQ(countAfter(one), 1);
    // The call before this one left 99 in the live script. Getting 1 here shows that the script
    // was built anew and that its change did not reach the stored scene.
    EXPECT_EQ(countAfter(one), 1);
    // The file keeps its name and only its text changes, so reuse that went by name alone would
    // still give 1.
    EXPECT_EQ(countAfter(two), 2);
    // Going back to the first text must give 1 again, whether it was remembered or parsed anew.
    EXPECT_EQ(countAfter(one), 1);
}

TEST_F(SceneFileTest, BuildSceneReportsTheLabelItWasGiven) {
    // buildScene takes the text directly, with no file involved, and the first argument is what
    // its messages name in place of a path.
    eng::SceneLoadResult r = eng::buildScene("inline scene", withFields(R"({ "count": "x" })"));
    EXPECT_FALSE(r.ok);
    // rfind with position 0 can match only at the very start, so this means "begins with the label
    // and a colon". Finding the label further along would not do.
    EXPECT_EQ(r.error.rfind("inline scene:", 0), 0u) << r.error;
    // A failed result hands out no objects and no scripts, so the caller holds nothing that
    // belongs to a scene already taken down.
    EXPECT_TRUE(r.objects.empty());
    EXPECT_TRUE(r.scripts.empty());
    EXPECT_TRUE(eng::world().all().empty());
}

TEST_F(SceneFileTest, MissingSceneFileAndUnsafeNamesFail) {
    std::string error;
    // No file of this name was written, and the message still has to give the full path that was
    // looked for.
    EXPECT_FALSE(engine_->loadSceneNow("nosuch", error));
    EXPECT_TRUE(testfiles::contains(error, scenePath("nosuch"))) << error;

    // A scene name is a file name in Scenes/, never a path.
    testfiles::write(dir_ + "/outside.json", withObjects(R"({ "id": "x", "name": "X" })"));
    // outside.json holds a valid scene just above Scenes, so "../outside" would load if the name
    // were simply joined to the directory. Its failure shows that the name itself was refused. The
    // others try a subdirectory, the parent alone, a backslash and an empty name.
    for (const char* name : {"../outside", "sub/scene", "..", "a\\b", ""}) {
        SCOPED_TRACE(name);
        // The same string is used for every name, so it is emptied first. Otherwise the check for
        // a message could pass on the previous one.
        error.clear();
        EXPECT_FALSE(engine_->loadSceneNow(name, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(eng::world().all().empty());
    }
}

TEST_F(SceneFileTest, BrokenSceneRequestedDuringPlayFailsTheRun) {
    std::string error;
    // A working scene has to be in play first, because the test is about replacing it. If this
    // load fails, the remaining steps mean nothing.
    ASSERT_TRUE(load("good", withObjects(R"({ "id": "x", "name": "X" })"), error)) << error;
    testfiles::write(scenePath("bad"), withFields(R"({ "target": "ghost" })"));
    // This only makes the request. There is no result to return, so a failure can be reported only
    // through the engine's failed state.
    eng::loadScene("bad");
    EXPECT_FALSE(engine_->failed()) << "the load waits for the end of the frame";
    // One frame without input is enough: the queued load runs at its end, and the error lands in
    // fatalError.
    engine_->runFrame(1.0 / 60.0, {});
    ASSERT_TRUE(engine_->failed());
    EXPECT_TRUE(testfiles::contains(engine_->fatalError(), scenePath("bad"))) << engine_->fatalError();
    EXPECT_TRUE(testfiles::contains(engine_->fatalError(), "ghost")) << engine_->fatalError();
    // The object of the earlier scene must be gone as well. A failed switch does not bring the old
    // scene back.
    EXPECT_TRUE(eng::world().all().empty()) << testing::PrintToString(names());
}

// Integers that do not fit 32 bits must be refused like any other wrong value,
// not wrapped into a different number.
TEST_F(SceneFileTest, IntegersBeyond32BitsAreRefusedEverywhere) {
    struct Case {
        const char* what;
        std::string text;
        const char* field;
    };
    // The values are chosen so that cutting them to 32 bits would give an innocent number:
    // 4294967297 is 2^32 + 1 and would become 1, and 4294967306 would become 10, inside a tint's
    // 0..255. 18446744073709551615 would become -1, which is the default of count.
    const std::vector<Case> cases = {
        {"unsigned 64-bit field value", withFields(R"({ "count": 18446744073709551615 })"), "StFields.count"},
        {"list entry beyond 64-bit signed", withFields(R"({ "nums": [9223372036854775808] })"), "StFields.nums[0]"},
        {"click argument", withBinding(R"({ "target": "t", "script": "StTarget", "call": "TakeInt", "arg": 3000000000 })"),
         "UIButton.onClick[0].arg"},
        {"draw order", withComponent(R"({ "type": "SpriteDisplay", "order": 4294967297 })"), "SpriteDisplay.order"},
        {"UI order", withComponent(R"({ "type": "UIRect", "order": 4294967297 })"), "UIRect.order"},
        {"tint entry that wraps into range", withComponent(R"({ "type": "UIImage", "tint": [4294967306, 0, 0, 255] })"),
         "UIImage.tint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(load("big", c.text, error));
        EXPECT_TRUE(testfiles::contains(error, c.field)) << error;
        EXPECT_TRUE(eng::world().all().empty());
    }
}

// JSON holds numbers no float can (1e39): every float a scene sets refuses
// them, naming the field, instead of turning them into infinity. Huge but
// float-sized numbers load; --validate is the one to say they are absurd.
TEST_F(SceneFileTest, NumbersBeyondAFloatAreRefusedEverywhere) {
    struct Case {
        const char* what;
        std::string text;
        const char* field;
    };
    // The largest float is about 3.4028e38, so 1e39 is out of reach for a float yet an ordinary
    // double. Negative values and either half of a pair are tried too, so a check of the upper
    // bound or of the first number alone would not pass.
    const std::vector<Case> cases = {
        {"position", withObjects(R"({ "id": "x", "name": "X", "position": [0, 1e39] })"), "position"},
        {"negative position", withObjects(R"({ "id": "x", "name": "X", "position": [-1e39, 0] })"), "position"},
        {"rotation", withObjects(R"({ "id": "x", "name": "X", "rotation": 1e39 })"), "rotation"},
        {"sprite size", withComponent(R"({ "type": "SpriteDisplay", "size": [1e39, 1] })"), "SpriteDisplay.size"},
        {"sprite alpha", withComponent(R"({ "type": "SpriteDisplay", "alpha": -1e39 })"), "SpriteDisplay.alpha"},
        {"UI anchor", withComponent(R"({ "type": "UIRect", "anchor": [0, 1e300] })"), "UIRect.anchor"},
        {"UI offset", withComponent(R"({ "type": "UIRect", "offset": [1e39, 0] })"), "UIRect.offset"},
        {"UI size", withComponent(R"({ "type": "UIRect", "size": [10, 1e39] })"), "UIRect.size"},
        {"collider size", withComponent(R"({ "type": "BoxCollider", "size": [1e39, 1e39] })"), "BoxCollider.size"},
        {"collider offset", withComponent(R"({ "type": "BoxCollider", "offset": [0, -1e39] })"),
         "BoxCollider.offset"},
        {"volume", withComponent(R"({ "type": "AudioChannel", "volume": 1e39 })"), "AudioChannel.volume"},
        {"script float", withFields(R"({ "speed": 1e39 })"), "StFields.speed"},
        {"script float list", withFields(R"({ "weights": [1, 1e39] })"), "StFields.weights[1]"},
        {"click argument", withBinding(R"({ "target": "t", "script": "StTarget", "call": "TakeFloat", "arg": 1e39 })"),
         "UIButton.onClick[0].arg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(load("huge", c.text, error));
        // The closing quote right after the name makes this an exact match: "StFields.weights[1]"
        // must be named with its index, and a longer path would not do.
        EXPECT_TRUE(testfiles::contains(error, std::string("field '") + c.field + "'")) << error;
        EXPECT_TRUE(testfiles::contains(error, "float's range")) << error;
        EXPECT_TRUE(eng::world().all().empty());
    }
    std::string error;
    // 3.4e38 lies just below the largest float and must be accepted with either sign. A collider
    // size may even be negative as far as loading is concerned, since only the range is checked
    // here.
    EXPECT_TRUE(load("largest", withObjects(R"({ "id": "x", "name": "X", "position": [3.4e38, -1e30],
        "components": [ { "type": "BoxCollider", "size": [-3.4e38, 1e30] } ] })"), error))
        << error;
}

// ---- good loads

const char* kEveryKind = R"({ "objects": [
  { "id": "h", "name": "Holder", "position": [10, -20], "rotation": 30,
    "components": [
      { "type": "AudioChannel", "clip": "snd/c", "loop": true, "volume": 0.25, "mute": true },
      { "type": "StFields", "fields": {
          "count": 7, "speed": 2, "flag": true, "label": "hello",
          "nums": [1, -2, 2147483647], "weights": [1, 2.5], "words": ["x", "y z"],
          "target": "later", "targets": ["t", null, "later"],
          "icon": "pics/a", "icons": ["pics/b", null, "pics/a"],
          "sound": "snd/c", "sounds": ["snd/c", null],
          "peer": "t", "peers": ["t2", "t"], "channel": "h" } },
      { "type": "StFields" } ] },
  { "id": "t", "name": "Target", "components": [ { "type": "StTarget" } ] },
  { "id": "btn", "name": "Btn",
    "components": [
      { "type": "UIRect", "anchor": [0.25, 1], "offset": [5, -60], "size": [120, 40], "order": 3 },
      { "type": "UIImage", "sprite": "pics/b", "tint": [10, 20, 30, 40] },
      { "type": "UIButton", "interactable": true, "enabled": true, "onClick": [
          { "target": "t", "script": "StTarget", "call": "Poke" },
          { "target": "t", "script": "StTarget", "call": "TakeInt", "arg": -5 },
          { "target": "t", "script": "StTarget", "call": "TakeFloat", "arg": 2.5 },
          { "target": "t", "script": "StTarget", "call": "TakeFloat", "arg": 3 },
          { "target": "t2", "script": "StTarget", "call": "TakeString", "arg": "go" } ] } ] },
  { "id": "later", "name": "Later", "parent": "t", "active": false, "position": [1, 1],
    "components": [
      { "type": "SpriteDisplay", "sprite": "pics/a", "size": [64, 32], "order": -2, "alpha": 0.5 },
      { "type": "BoxCollider", "size": [30, 40], "offset": [2, 3] },
      { "type": "Animator" } ] },
  { "id": "t2", "name": "Target", "components": [ { "type": "StTarget" } ] },
  { "name": "NoId", "parent": "later" }
] })";

TEST_F(SceneFileTest, EveryFieldKindBinds) {
    std::string error;
    ASSERT_TRUE(load("good", kEveryKind, error)) << error;
    // An empty log shows that no sprite or clip was missing, because a missing sprite would be a
    // warning and not a failed load.
    EXPECT_TRUE(eng::takeCapturedLog().empty());
    // Two objects may share a name; ids tell them apart.
    EXPECT_EQ(names(), (std::vector<std::string>{"Holder", "Target", "Btn", "Later", "Target", "NoId"}));
    const auto& all = eng::world().all();
    // Objects are taken by position because both "Target" objects have the same name, and a lookup
    // by name could not tell t from t2. The indexes follow the order in kEveryKind, so inserting
    // an object there shifts them.
    eng::SceneObject holder = all[0], t = all[1], btn = all[2], later = all[3], t2 = all[4], noId = all[5];

    // Holder carries two StFields, and get has to give the first one, the one with "fields", for
    // the values below to match.
    auto* f = holder.get<StFields>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->count, 7);
    EXPECT_FLOAT_EQ(f->speed, 2.0f);  // an integer literal is a fine float
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->label, "hello");
    // 2147483647 is the largest 32-bit integer, so this is also the accepted edge of the range
    // that other tests exceed.
    EXPECT_EQ(f->nums, (std::vector<int>{1, -2, 2147483647}));
    EXPECT_EQ(f->weights, (std::vector<float>{1.0f, 2.5f}));
    EXPECT_EQ(f->words, (std::vector<std::string>{"x", "y z"}));
    EXPECT_EQ(f->target, later);  // listed after the holder: references may point forward
    // A null in a list keeps its place as an empty object, so the list still has three entries and
    // the later ones do not move up.
    EXPECT_EQ(f->targets, (std::vector<eng::SceneObject>{t, eng::SceneObject(), later}));
    ASSERT_TRUE(f->icon);
    EXPECT_EQ(f->icon.path(), "pics/a");
    EXPECT_EQ(f->icon.image()->w, 4);
    ASSERT_EQ(f->icons.size(), 3u);
    EXPECT_EQ(f->icons[0].path(), "pics/b");
    EXPECT_FALSE(f->icons[1]);
    EXPECT_EQ(f->icons[2], f->icon);  // one decoded image per path
    ASSERT_TRUE(f->sound);
    // The clip's name is the last part of its path: "snd/c" gives "c".
    EXPECT_EQ(f->sound.name(), "c");
    EXPECT_DOUBLE_EQ(f->sound.seconds(), 0.5);
    ASSERT_EQ(f->sounds.size(), 2u);
    EXPECT_EQ(f->sounds[0], f->sound);
    EXPECT_FALSE(f->sounds[1]);
    EXPECT_EQ(f->peer.get(), t.get<StTarget>());
    ASSERT_EQ(f->peers.size(), 2u);
    // The list names t2 before t, and the order is kept. As both are called "Target", this also
    // shows that references go by id and not by name.
    EXPECT_EQ(f->peers[0].get(), t2.get<StTarget>());
    EXPECT_EQ(f->peers[1].get(), t.get<StTarget>());
    // "h" is the object the script itself sits on, so a component reference may point to a sibling
    // on the same object.
    EXPECT_EQ(f->channel.get(), holder.get<eng::AudioChannel>());
    EXPECT_EQ(f->seen, 0);

    // A second instance without "fields" keeps its defaults.
    std::vector<StFields*> both;
    // Goes through every component, because get returns a single one and the second StFields would
    // stay out of reach.
    for (const auto& c : holder.components())
        if (auto* s = dynamic_cast<StFields*>(c.get())) both.push_back(s);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1]->count, -1);
    EXPECT_EQ(both[1]->label, "default");
    EXPECT_FALSE(both[1]->peer);

    // Object settings.
    EXPECT_FLOAT_EQ(holder.localPosition().x, 10);
    EXPECT_FLOAT_EQ(holder.localPosition().y, -20);
    EXPECT_FLOAT_EQ(holder.rotation(), 30);
    EXPECT_EQ(later.parent(), t);
    EXPECT_EQ(noId.parent(), later);
    // "active": false hides only this object's own setting. Its child NoId keeps its own setting
    // on, yet does not count as shown in the tree because its parent is hidden.
    EXPECT_FALSE(later.shownSelf());
    EXPECT_TRUE(noId.shownSelf());
    EXPECT_FALSE(noId.shownInTree());

    // Built-in component settings.
    auto* audio = holder.get<eng::AudioChannel>();
    ASSERT_NE(audio, nullptr);
    // The channel and the script name the same path, so their clips must compare equal.
    EXPECT_EQ(audio->clip(), f->sound);
    EXPECT_TRUE(audio->loop());
    EXPECT_FLOAT_EQ(audio->volume(), 0.25f);
    EXPECT_TRUE(audio->mute());
    auto* sd = later.get<eng::SpriteDisplay>();
    ASSERT_NE(sd, nullptr);
    EXPECT_EQ(sd->sprite(), f->icon);
    EXPECT_FLOAT_EQ(sd->size.x, 64);
    EXPECT_FLOAT_EQ(sd->size.y, 32);
    EXPECT_EQ(sd->order, -2);
    EXPECT_FLOAT_EQ(sd->alpha, 0.5f);
    auto* box = later.get<eng::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->size.y, 40);
    EXPECT_FLOAT_EQ(box->offset.x, 2);
    EXPECT_NE(later.get<eng::Animator>(), nullptr);
    auto* rect = btn.get<eng::UIRect>();
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->anchor.x, 0.25f);
    EXPECT_FLOAT_EQ(rect->offset.y, -60);
    EXPECT_FLOAT_EQ(rect->size.x, 120);
    EXPECT_EQ(rect->order, 3);
    auto* image = btn.get<eng::UIImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite(), f->icons[0]);
    // The four tint values all differ, so swapped colour channels would be noticed: green is the
    // second entry and alpha the fourth.
    EXPECT_EQ(image->tint.g, 20);
    EXPECT_EQ(image->tint.a, 40);

    // Click bindings run in order with their arguments.
    auto* b = btn.get<eng::UIButton>();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->onClick.size(), 5u);
    // click runs all five bindings before it returns, so the records can be read straight away
    // without running a frame.
    EXPECT_TRUE(b->click());
    // The fourth binding writes 3 without a decimal point for a float operation and arrives as
    // 3.0, just as an integer literal does for a float field.
    EXPECT_EQ(t.get<StTarget>()->calls,
              (std::vector<std::string>{"Poke", "TakeInt -5", "TakeFloat " + std::to_string(2.5f),
                                        "TakeFloat " + std::to_string(3.0f)}));
    // Only the last binding names t2, and its call must appear there and not on t, which has the
    // same name and script.
    EXPECT_EQ(t2.get<StTarget>()->calls, (std::vector<std::string>{"TakeString go"}));
}

TEST_F(SceneFileTest, ResultListsObjectsAndScriptsInFileOrder) {
    eng::SceneLoadResult r = eng::buildScene("order", kEveryKind);
    ASSERT_TRUE(r.ok) << r.error;
    // The result lists every object, those without scripts too, in the same order as the world.
    EXPECT_EQ(r.objects, eng::world().all());
    // Two StFields on Holder and one StTarget on each Target make four. Built-in components such
    // as AudioChannel and Animator are not counted as scripts.
    ASSERT_EQ(r.scripts.size(), 4u);
    EXPECT_EQ(r.scripts[0]->owner(), r.objects[0]);
    EXPECT_STREQ(r.scripts[0]->typeName(), "StFields");
    EXPECT_EQ(r.scripts[1]->owner(), r.objects[0]);
    // Both belong to the same object and have the same type, so comparing the pointers is what
    // shows that they are two instances and not one listed twice.
    EXPECT_NE(r.scripts[1], r.scripts[0]);
    EXPECT_EQ(r.scripts[2]->owner(), r.objects[1]);
    // Btn and Later have only built-in components, so the list goes from object 1 straight to
    // object 4.
    EXPECT_EQ(r.scripts[3]->owner(), r.objects[4]);
}

TEST_F(SceneFileTest, NullsLeaveReferencesEmpty) {
    std::string error;
    // null is a valid value for these four kinds of field and means "nothing". The target of a
    // click binding differs: null there is an error.
    ASSERT_TRUE(load("nulls", withFields(R"({ "target": null, "peer": null, "icon": null, "sound": null })"), error))
        << error;
    auto* f = eng::find("Fields").get<StFields>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->target);
    EXPECT_FALSE(f->peer);
    EXPECT_FALSE(f->icon);
    EXPECT_FALSE(f->sound);
}

TEST_F(SceneFileTest, MissingSpriteLoadsWithOneWarning) {
    // Not a scene error: the display stays empty and the path is named once.
    std::string error;
    // Two components of different types ask for the same missing picture, so a warning for each
    // use would give two lines instead of one.
    ASSERT_TRUE(load("missing", withComponent(R"({ "type": "SpriteDisplay", "sprite": "pics/none" },
                                                 { "type": "UIImage", "sprite": "pics/none" })"),
                     error))
        << error;
    auto* sd = eng::find("Comp").get<eng::SpriteDisplay>();
    ASSERT_NE(sd, nullptr);
    EXPECT_FALSE(sd->sprite());
    std::vector<std::string> log = eng::takeCapturedLog();
    // Exactly one line is expected, and the check is fatal because the next line reads entry 0.
    // SetUp emptied the log, so that line can come only from this load.
    ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
    EXPECT_TRUE(testfiles::contains(log[0], "pics/none")) << log[0];
}

}  // namespace
