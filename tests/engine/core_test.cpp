// Engine core: object handles, the hierarchy, destruction and scene loads,
// script hooks, named messages, delayed routines, the UI click path, the
// camera and point queries. All on the headless backend's frame clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/silent_audio.h"
#include "engine/log.h"
#include "engine/script.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

// Builds engines over temporary asset directories, fills their worlds with small recording
// scripts, buttons and colliders, steps them by this fixed time and compares what was recorded.
// CoreTest holds the engine that most of the work goes through, and UiClickTest adds a set of
// buttons to it; the camera, redraw, commit, log and audio tests further down set up what they
// need themselves. The step is passed in rather than measured, so time can be counted exactly in
// frames: 0.5 s is 30 of them. CtHooks instances share one event list, which has to be emptied
// between checks.
constexpr double kFrame = 1.0 / 60.0;

// What the test scripts did, in order.
std::vector<std::string>& events() {
    // A static local, so every CtHooks instance in a test writes to one list and the order between
    // different objects shows. It outlives the engines, which is why the fixture clears it before
    // and after each test.
    static std::vector<std::string> e;
    return e;
}

// Records its hooks as "create:tag", "start:tag", "update:tag".
class CtHooks : public eng::Script {
    ESCAPE_SCRIPT_CLASS(CtHooks)
    std::string tag;
    eng::SceneObject peer;  // when set, onCreate also records whether it is built
    void bind(eng::Bindings& b) override {
        b.field("tag", tag);
        b.field("peer", peer);
    }
    void onCreate() override {
        std::string e = "create:" + tag;
        // Three outcomes: no suffix when peer does not resolve, ">unbuilt" when the object exists
        // but its CtHooks does not yet, and ">" with the peer's name when both are there.
        // HookOrder relies on this to tell a half-built scene from a complete one.
        if (peer) e += peer.get<CtHooks>() ? ">" + peer.name() : ">unbuilt";
        events().push_back(e);
    }
    void onStart() override { events().push_back("start:" + tag); }
    void onUpdate() override { events().push_back("update:" + tag); }
};
ESCAPE_SCRIPT(CtHooks)

// Acts on another object from its onUpdate.
class CtActor : public eng::Script {
    ESCAPE_SCRIPT_CLASS(CtActor)
    enum class Act { None, Hide, Destroy } act = Act::None;
    eng::SceneObject victim;
    // A one-shot: the act is reset after it is carried out, so a test sets it between two frames
    // and it takes effect in the next one only. Hiding works at once, while destruction is only
    // asked for here and happens at the end of the frame.
    void onUpdate() override {
        if (act == Act::Hide) victim.setShown(false);
        if (act == Act::Destroy) eng::world().destroy(victim);
        act = Act::None;
    }
};
ESCAPE_SCRIPT(CtActor)

// Reports in its onUpdate whether another object is still there.
class CtWatcher : public eng::Script {
    ESCAPE_SCRIPT_CLASS(CtWatcher)
    eng::SceneObject watched;
    // One entry per frame in which this script was updated, so the length tells how often it ran
    // as well as what it saw.
    std::vector<bool> sawValid;
    void onUpdate() override { sawValid.push_back(watched.valid()); }
};
ESCAPE_SCRIPT(CtWatcher)

// Two listeners that share some message names, with different argument kinds.
class CtEarA : public eng::Script {
    ESCAPE_SCRIPT_CLASS(CtEarA)
    std::vector<std::string> got;
    // "Ping" and "Num" have the same argument kind in both listeners, "Mixed" is an int here and a
    // string in CtEarB, and "Ratio" and "Who" are handled here alone. The message tests count
    // deliveries and warnings from this overlap, so a changed kind or name changes their expected
    // numbers.
    void bind(eng::Bindings& b) override {
        b.on("Ping", [this] { got.push_back("A Ping"); });
        b.onInt("Num", [this](int v) { got.push_back("A Num " + std::to_string(v)); });
        b.onFloat("Ratio", [this](float v) { got.push_back("A Ratio " + std::to_string(v)); });
        b.onInt("Mixed", [this](int v) { got.push_back("A Mixed " + std::to_string(v)); });
        b.onObject("Who", [this](eng::SceneObject o) { got.push_back("A Who " + o.name()); });
    }
};
ESCAPE_SCRIPT(CtEarA)

class CtEarB : public eng::Script {
    ESCAPE_SCRIPT_CLASS(CtEarB)
    std::vector<std::string> got;
    void bind(eng::Bindings& b) override {
        b.on("Ping", [this] { got.push_back("B Ping"); });
        b.onInt("Num", [this](int v) { got.push_back("B Num " + std::to_string(v)); });
        b.onString("Mixed", [this](const std::string& v) { got.push_back("B Mixed " + v); });
    }
};
ESCAPE_SCRIPT(CtEarB)

// A script with nothing of its own: owner of routines in the timing tests.
class CtPlain : public eng::Script {
    ESCAPE_SCRIPT_CLASS(CtPlain)
};
ESCAPE_SCRIPT(CtPlain)

// Counts clicks per argument.
class CtCounter : public eng::Script {
    ESCAPE_SCRIPT_CLASS(CtCounter)
    std::vector<int> hits;
    // The buttons of UiClickTest name this class and "Hit" as their target. Each button passes a
    // different number, so the list tells which button was clicked, how often and in what order.
    void bind(eng::Bindings& b) override {
        b.onInt("Hit", [this](int n) { hits.push_back(n); });
    }
};
ESCAPE_SCRIPT(CtCounter)

class CoreTest : public testing::Test {
protected:
    // Some tests call TearDown and then this again by hand to get a fresh engine halfway through,
    // so it must set up everything from nothing and not rely on being run once per test.
    void SetUp() override {
        eng::setLogQuiet(true);
        std::string tmpl = (fs::temp_directory_path() / "core_test.XXXXXX").string();
        // mkdtemp replaces the X's in place, so it gets the string's own writable buffer, and tmpl
        // holds the real path afterwards. The assertion ends only this function when it fails.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::create_directories(dir_ + "/Scenes");
        fs::create_directories(dir_ + "/Resources");
        eng::EngineConfig cfg;
        cfg.assets = dir_;
        cfg.ads = false;
        engine_ = std::make_unique<eng::Engine>(cfg, eng::makeHeadlessBackend({540, 960}));
        events().clear();
        // Drops whatever building the engine logged, so a test that counts warnings starts from
        // zero.
        eng::takeCapturedLog();
    }
    void TearDown() override {
        // The engine goes first: it may still use the directory removed below, and anything a
        // script records while it shuts down is cleared by the next line. Until SetUp runs again
        // engine_ is null, so e() must not be used.
        engine_.reset();
        events().clear();
        eng::takeCapturedLog();
        std::error_code ec;
        // With an error code the removal does not throw, so a failed cleanup does not fail the
        // test.
        fs::remove_all(dir_, ec);
    }

    eng::Engine& e() { return *engine_; }
    void frames(int n) {
        // The empty list means no pointer input in these frames.
        for (int i = 0; i < n; ++i) e().runFrame(kFrame, {});
    }
    // Loads at once, unlike eng::loadScene, which waits for the end of a frame. A failed assertion
    // here returns from this helper but not from the test that called it.
    void loadScene(const std::string& name, const std::string& text) {
        testfiles::write(dir_ + "/Scenes/" + name + ".json", text);
        std::string error;
        ASSERT_TRUE(e().loadSceneNow(name, error)) << error;
    }
    std::vector<std::string> takeEvents() {
        std::vector<std::string> out;
        // Swapping with an empty list both hands over the events and clears the shared list, so
        // each check sees only what happened since the one before.
        out.swap(events());
        return out;
    }

    std::string dir_;
    std::unique_ptr<eng::Engine> engine_;
};

using Strings = std::vector<std::string>;

// ---- handles and the hierarchy

TEST_F(CoreTest, DestroyedObjectEqualsNone) {
    eng::SceneObject none;
    eng::SceneObject a = e().world().create("A");
    a.add<CtPlain>();
    eng::SceneObject copy = a;
    EXPECT_TRUE(a);
    EXPECT_NE(a, none);
    EXPECT_EQ(a, copy);

    e().world().destroy(a);
    EXPECT_TRUE(a) << "destruction waits for the end of the frame";
    // Carries out the pending destruction without running a frame, so no script hook or routine
    // gets in between.
    e().world().flushDestroyed();
    EXPECT_FALSE(a);
    // Equality goes by whether a handle resolves, not by its stored numbers: a dead handle equals
    // an empty one, and so does a copy made while the object was alive.
    EXPECT_EQ(a, none);
    EXPECT_EQ(copy, none);
    // Reads through a dead handle give empty values instead of failing: no name, no component, not
    // shown, no children.
    EXPECT_EQ(a.name(), "");
    EXPECT_EQ(a.get<CtPlain>(), nullptr);
    EXPECT_FALSE(eng::Ref<CtPlain>(a));
    EXPECT_FALSE(a.shownInTree());
    EXPECT_TRUE(a.children().empty());
    a.setShown(true);  // harmless on none
    a.setLocalPosition({1, 2});
    EXPECT_FALSE(a);
}

// A handle is an index and a generation. Both objects here get the same index, so only the
// generation keeps the old handle from reaching the new object; if just the index were compared,
// the setShown(false) below would hide Fresh.
TEST_F(CoreTest, StaleHandleIsNotTheObjectInItsReusedSlot) {
    eng::SceneObject old = e().world().create("Old");
    e().world().destroy(old);
    e().world().flushDestroyed();
    eng::SceneObject fresh = e().world().create("Fresh");
    ASSERT_EQ(fresh.index(), old.index()) << "the slot should be reused for this test to mean anything";
    EXPECT_NE(fresh.generation(), old.generation());
    EXPECT_TRUE(fresh);
    EXPECT_NE(old, fresh);
    EXPECT_EQ(old, eng::SceneObject());
    EXPECT_EQ(old.name(), "");
    old.setShown(false);  // must not reach the new object
    EXPECT_TRUE(fresh.shownSelf());
    EXPECT_EQ(e().world().find("Old"), eng::SceneObject());
    EXPECT_EQ(e().world().find("Fresh"), fresh);
}

TEST_F(CoreTest, HandleFromAnEarlierEngineNeverResolves) {
    eng::SceneObject old = e().world().create("Old");
    // Replaces the whole engine while the handle lives on in the test. The first object of the new
    // world gets the same index as the first of the old one, so a match of index alone would
    // wrongly bring the old handle back to life.
    TearDown();
    SetUp();
    eng::SceneObject fresh = e().world().create("Fresh");
    EXPECT_EQ(fresh.index(), old.index());
    EXPECT_FALSE(old);
    EXPECT_NE(old, fresh);
    EXPECT_EQ(old.name(), "");
}

TEST_F(CoreTest, DestroyingAParentTakesItsChildren) {
    eng::SceneObject root = e().world().create("Root");
    eng::SceneObject mid = e().world().create("Mid", root);
    eng::SceneObject leaf = e().world().create("Leaf", mid);
    eng::SceneObject other = e().world().create("Other", root);
    EXPECT_EQ(root.children(), (std::vector<eng::SceneObject>{mid, other}));

    // Destroying a childless sibling first shows that the parent's child list loses just that
    // entry and keeps the rest.
    e().world().destroy(other);
    e().world().flushDestroyed();
    EXPECT_EQ(root.children(), (std::vector<eng::SceneObject>{mid}));

    e().world().destroy(mid);
    e().world().flushDestroyed();
    // Leaf was never destroyed directly; it went with Mid, its parent. Root, one level above, is
    // untouched.
    EXPECT_FALSE(leaf);
    EXPECT_TRUE(root.children().empty());
    EXPECT_EQ(e().world().all(), (std::vector<eng::SceneObject>{root}));
}

TEST_F(CoreTest, ShownWithAllParents) {
    struct Case {
        bool grand, parent, self;
    };
    eng::SceneObject g = e().world().create("G");
    eng::SceneObject p = e().world().create("P", g);
    eng::SceneObject c = e().world().create("C", p);
    // Counts through all eight combinations, one bit per level. For example 5 is binary 101:
    // grandparent and child on, parent off, so the child's own flag reads true while it is not
    // shown in the tree.
    for (int bits = 0; bits < 8; ++bits) {
        Case k{(bits & 4) != 0, (bits & 2) != 0, (bits & 1) != 0};
        SCOPED_TRACE(testing::Message() << "grand " << k.grand << " parent " << k.parent << " self " << k.self);
        g.setShown(k.grand);
        p.setShown(k.parent);
        c.setShown(k.self);
        EXPECT_EQ(c.shownSelf(), k.self);
        EXPECT_EQ(c.shownInTree(), k.grand && k.parent && k.self);
        // The child's flag must have no influence upwards, so it is left out of this expectation.
        EXPECT_EQ(p.shownInTree(), k.grand && k.parent);
    }
}

TEST_F(CoreTest, WorldPositionAddsUpParents) {
    eng::SceneObject g = e().world().create("G");
    eng::SceneObject c = e().world().create("C", g);
    g.setLocalPosition({100, -50});
    c.setLocalPosition({-10, 20});
    // The offsets add along the chain: 100 - 10 = 90 and -50 + 20 = -30. The local position stays
    // as it was set.
    EXPECT_FLOAT_EQ(c.worldPosition().x, 90);
    EXPECT_FLOAT_EQ(c.worldPosition().y, -30);
    EXPECT_FLOAT_EQ(c.localPosition().x, -10);
}

TEST_F(CoreTest, DestroyDuringAFrameWaitsForItsEnd) {
    eng::SceneObject actor = e().world().create("Actor");
    eng::SceneObject victim = e().world().create("Victim");
    eng::SceneObject watcher = e().world().create("Watcher");
    auto* act = actor.add<CtActor>();
    act->victim = victim;
    auto* w = watcher.add<CtWatcher>();
    w->watched = victim;
    // A frame with nothing to do gives the first true in sawValid; the frame in which the actor
    // destroys the victim gives the second.
    frames(1);
    act->act = CtActor::Act::Destroy;
    frames(1);
    // The watcher runs after the actor in the same frame and still sees it.
    EXPECT_EQ(w->sawValid, (std::vector<bool>{true, true}));
    EXPECT_FALSE(victim);
    EXPECT_EQ(e().world().all(), (std::vector<eng::SceneObject>{actor, watcher}));
}

// ---- scene loads

const char* kSceneOne = R"({ "objects": [
  { "id": "keeper", "name": "Keeper", "components": [ { "type": "CtHooks", "fields": { "tag": "keeper" } } ] },
  { "id": "kid", "name": "KeeperChild", "parent": "keeper" },
  { "id": "other", "name": "Other", "components": [ { "type": "CtHooks", "fields": { "tag": "other" } } ] },
  { "id": "otherKid", "name": "OtherChild", "parent": "other" }
] })";

const char* kSceneTwo = R"({ "objects": [
  { "id": "n", "name": "Newcomer", "components": [ { "type": "CtHooks", "fields": { "tag": "new" } } ] }
] })";

TEST_F(CoreTest, KeptObjectsSurviveASceneLoadAndTheRestGo) {
    loadScene("one", kSceneOne);
    testfiles::write(dir_ + "/Scenes/two.json", kSceneTwo);
    eng::SceneObject keeper = eng::find("Keeper"), kid = eng::find("KeeperChild"), other = eng::find("Other"),
                    otherKid = eng::find("OtherChild");
    // Only the parent is marked. KeeperChild has to survive because of it, while Other and its
    // child have no such protection.
    eng::keepAcrossLoads(keeper);
    // Lets both scripts start before the load, so that a second "start:keeper" after it would
    // stand out.
    frames(1);

    int keptFired = 0, goneFired = 0;
    keeper.get<CtHooks>()->startRoutine("kept", 0.5f, [&] { ++keptFired; });
    other.get<CtHooks>()->startRoutine("gone", 0.5f, [&] { ++goneFired; });
    // Throws away the create, start and first update events, leaving only the load frame to be
    // checked.
    takeEvents();

    eng::loadScene("two");
    EXPECT_TRUE(other) << "a load waits for the end of the frame";
    e().runFrame(kFrame, {});
    EXPECT_EQ(e().sceneName(), "two");
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(kid) << "children of a kept object are kept too";
    EXPECT_EQ(kid.parent(), keeper);
    EXPECT_FALSE(other);
    EXPECT_FALSE(otherKid);
    eng::SceneObject newcomer = eng::find("Newcomer");
    EXPECT_TRUE(newcomer);
    EXPECT_EQ(e().world().all(), (std::vector<eng::SceneObject>{keeper, kid, newcomer}));
    // Old scene's scripts ran in the load frame; then only the new one is created.
    EXPECT_EQ(takeEvents(), (Strings{"update:keeper", "update:other", "create:new"}));

    // The load frame already counted as one, so the kept routine, due 30 frames after its start,
    // acts on the 29th of these. The other one would have come due at the same moment had its
    // script survived.
    frames(30);
    EXPECT_EQ(keptFired, 1);
    EXPECT_EQ(goneFired, 0) << "a routine of a destroyed script must end without acting";
    Strings ev = takeEvents();
    ASSERT_FALSE(ev.empty());
    // The kept script is not started again; the new one starts once.
    EXPECT_EQ(ev[0], "start:new");
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "start:keeper"), 0);
}

TEST_F(CoreTest, LoadingASceneAgainRebuildsIt) {
    loadScene("one", kSceneOne);
    eng::SceneObject firstOther = eng::find("Other");
    // The scene being loaded is the one already running. The load must still replace every object:
    // the old handle dies, the same name finds a new object, and the count stays at 4 instead of
    // growing to 8.
    eng::loadScene("one");
    frames(1);
    EXPECT_FALSE(firstOther);
    EXPECT_TRUE(eng::find("Other"));
    EXPECT_EQ(e().world().all().size(), 4u);
}

// ---- hooks

const char* kHookScene = R"({ "objects": [
  { "id": "a", "name": "A", "components": [
      { "type": "CtHooks", "fields": { "tag": "a1", "peer": "d" } },
      { "type": "CtHooks", "fields": { "tag": "a2" } } ] },
  { "id": "b", "name": "B", "components": [ { "type": "CtHooks", "fields": { "tag": "b1" } } ] },
  { "id": "c", "name": "C", "active": false,
    "components": [ { "type": "CtHooks", "fields": { "tag": "c1" } } ] },
  { "id": "d", "name": "D", "parent": "c", "components": [ { "type": "CtHooks", "fields": { "tag": "d1" } } ] }
] })";

TEST_F(CoreTest, HookOrder) {
    // The peer of a1 is D, the last object in the file. If onCreate ran while objects were still
    // being built, a1 could not have recorded ">D".
    loadScene("hooks", kHookScene);
    // onCreate of every script in file order, hidden ones too, once the whole
    // scene is built and bound (a1 already sees D, listed after it, complete).
    EXPECT_EQ(takeEvents(), (Strings{"create:a1>D", "create:a2", "create:b1", "create:c1", "create:d1"}));

    // All starts come before the first update, not start and update script by script. C is
    // inactive and D sits below it, so c1 and d1 were created but do not start yet.
    frames(1);
    EXPECT_EQ(takeEvents(),
              (Strings{"start:a1", "start:a2", "start:b1", "update:a1", "update:a2", "update:b1"}));
    frames(1);
    EXPECT_EQ(takeEvents(), (Strings{"update:a1", "update:a2", "update:b1"}));

    // Shown later: started on its first shown frame, before its first update.
    eng::find("C").setShown(true);
    frames(1);
    // Showing C also makes its child D shown, so both start in this frame, ahead of the updates of
    // scripts that have long been running. Updates keep the order of the scene file.
    EXPECT_EQ(takeEvents(), (Strings{"start:c1", "start:d1", "update:a1", "update:a2", "update:b1", "update:c1",
                                     "update:d1"}));
    eng::find("C").setShown(false);
    frames(1);
    EXPECT_EQ(takeEvents(), (Strings{"update:a1", "update:a2", "update:b1"}));
}

TEST_F(CoreTest, ScriptHiddenEarlierInTheFrameGetsNoUpdate) {
    eng::SceneObject actor = e().world().create("Actor");
    eng::SceneObject later = e().world().create("Later");
    auto* act = actor.add<CtActor>();
    act->victim = later;
    later.add<CtHooks>()->tag = "later";
    // Gets the start and first update of the later script out of the way, so an empty list after
    // the next frame can only mean that its update was skipped.
    frames(1);
    takeEvents();
    act->act = CtActor::Act::Hide;
    // The actor was created first and so runs first. Whether a script is shown must be looked up
    // right before its own update; a list fixed at the start of the frame would still let the
    // later one run.
    frames(1);
    EXPECT_EQ(takeEvents(), Strings{}) << "hidden by a script that ran before it in the same frame";
}

// ---- named messages

TEST_F(CoreTest, MessagesReachEveryScriptThatHandlesThem) {
    eng::SceneObject o = e().world().create("Ears");
    auto* a = o.add<CtEarA>();
    // Sits between the two listeners and handles nothing, to show that such a script neither stops
    // the delivery nor counts in the result.
    o.add<CtPlain>();
    auto* b = o.add<CtEarB>();
    eng::SceneObject who = e().world().create("Who");

    struct Case {
        const char* message;
        eng::Arg arg;
        int delivered;
        Strings got;  // A's then B's, as recorded right after the send
    };
    // The third value is the number of scripts that took the message, which is what send returns.
    // Expected floats go through the same std::to_string as the handler, so 3 sent to "Ratio" must
    // arrive as 3.0f and read "3.000000".
    const std::vector<Case> cases = {
        {"Ping", {}, 2, {"A Ping", "B Ping"}},
        {"Num", 7, 2, {"A Num 7", "B Num 7"}},
        {"Ratio", 0.5f, 1, {"A Ratio " + std::to_string(0.5f)}},
        {"Ratio", 3, 1, {"A Ratio " + std::to_string(3.0f)}},  // an int is a fine float
        {"Who", who, 1, {"A Who Who"}},
        {"Nobody", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        a->got.clear();
        b->got.clear();
        EXPECT_EQ(eng::send(o, c.message, c.arg), c.delivered);
        Strings got = a->got;
        got.insert(got.end(), b->got.begin(), b->got.end());
        EXPECT_EQ(got, c.got) << "delivery must be synchronous";
        // No case here may warn, not even "Nobody": a message that no script knows gives 0 and
        // stays silent, unlike a known one with the wrong argument.
        EXPECT_TRUE(eng::takeCapturedLog().empty());
    }
}

TEST_F(CoreTest, WrongArgumentKindIsIgnoredWithAWarning) {
    eng::SceneObject o = e().world().create("Ears");
    auto* a = o.add<CtEarA>();
    auto* b = o.add<CtEarB>();
    struct Case {
        const char* what;
        const char* message;
        eng::Arg arg;
        int delivered;
        Strings got;
        int warnings;
    };
    // Each script that knows the name but not the kind gives one warning of its own. "Num" with
    // 1.5f is refused by both, so 0 deliveries and 2 warnings; "Mixed" with 4 is taken by A and
    // refused by B, so 1 and 1. An int passes for a float, but a float does not pass for an int.
    const std::vector<Case> cases = {
        {"int where none is taken", "Ping", 1, 0, {}, 2},
        {"string for an int", "Num", std::string("7"), 0, {}, 2},
        {"none for an int", "Num", {}, 0, {}, 2},
        {"float for an int", "Num", 1.5f, 0, {}, 2},
        {"each script takes its own kind: int", "Mixed", 4, 1, {"A Mixed 4"}, 1},
        {"each script takes its own kind: string", "Mixed", std::string("x"), 1, {"B Mixed x"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a->got.clear();
        b->got.clear();
        EXPECT_EQ(eng::send(o, c.message, c.arg), c.delivered);
        Strings got = a->got;
        got.insert(got.end(), b->got.begin(), b->got.end());
        EXPECT_EQ(got, c.got);
        // The log is quiet in these tests but is still captured. Taking it also empties it, so
        // each case counts its own warnings only.
        Strings log = eng::takeCapturedLog();
        ASSERT_EQ(static_cast<int>(log.size()), c.warnings) << testing::PrintToString(log);
        for (const std::string& line : log) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix check.
            EXPECT_EQ(line.rfind("warning: ", 0), 0u) << line;
            EXPECT_TRUE(testfiles::contains(line, c.message)) << line;
        }
    }
}

TEST_F(CoreTest, MessagesToNoneOrTheDestroyedGoNowhere) {
    EXPECT_EQ(eng::send(eng::SceneObject(), "Ping"), 0);
    eng::SceneObject o = e().world().create("Ears");
    o.add<CtEarA>();
    e().world().destroy(o);
    e().world().flushDestroyed();
    // The handle still holds its old numbers but no longer resolves, so the result is the same 0
    // as for an empty handle.
    EXPECT_EQ(eng::send(o, "Ping"), 0);
}

// ---- delayed routines

TEST_F(CoreTest, RoutineActsExactlyWhenDue) {
    struct Case {
        float seconds;
        int startAfterFrames;  // frames run before the routine starts
        int dueFrames;         // frames after the start on which it acts
    };
    // Due frames are the seconds times 60, with at least one frame of waiting even for a delay of
    // 0. Values such as 0.1f and 1.0f / 3.0f are slightly larger than the exact fractions, so a
    // strict comparison against summed frame times could make them act one frame late.
    const std::vector<Case> cases = {
        {1.0f, 0, 60}, {1.0f, 7, 60}, {0.5f, 0, 30}, {0.1f, 13, 6}, {2.5f, 1, 150},
        {1.0f / 3.0f, 5, 20}, {10.0f, 1, 600}, {0.0f, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s started after " << c.startAfterFrames << " frames");
        eng::SceneObject o = e().world().create("Timer");
        auto* s = o.add<CtPlain>();
        // Shifts the start away from the beginning of the clock. The engine is also shared by all
        // the cases, so its clock runs on from one to the next and rounding is tried at different
        // times.
        frames(c.startAfterFrames);
        int fired = 0;
        s->startRoutine("r", c.seconds, [&] { ++fired; });
        // Stops one frame short of the due frame, so that acting too early and acting too late are
        // told apart.
        frames(c.dueFrames - 1);
        EXPECT_EQ(fired, 0) << "one frame early";
        frames(1);
        EXPECT_EQ(fired, 1);
        frames(90);
        EXPECT_EQ(fired, 1) << "a routine acts once";
        // The routine's closure refers to this case's local counter, so its owner is removed
        // before the counter goes out of scope.
        e().world().destroy(o);
        e().world().flushDestroyed();
    }
}

TEST_F(CoreTest, RoutinesDueInOneFrameRunInStartOrder) {
    eng::SceneObject first = e().world().create("First");
    eng::SceneObject second = e().world().create("Second");
    auto* s1 = first.add<CtPlain>();
    auto* s2 = second.add<CtPlain>();
    Strings order;
    // Not the order of the objects, nor of the due times: the order of starting.
    s2->startRoutine("a", 1.0f, [&] { order.push_back("a"); });
    s1->startRoutine("b", 1.0f, [&] { order.push_back("b"); });
    // This is 59.5 frames, so it cannot act on frame 59 and comes due on frame 60 together with a
    // and b. It has the earliest due time of the four, yet must run third.
    s1->startRoutine("c", 59.5f / 60.0f, [&] { order.push_back("c"); });
    frames(30);
    // Started after 30 frames and due 30 later, which is frame 60 again: 30 + 29 frames show
    // nothing, and one more brings all four.
    s2->startRoutine("d", 0.5f, [&] { order.push_back("d"); });
    frames(29);
    EXPECT_EQ(order, Strings{});
    frames(1);
    EXPECT_EQ(order, (Strings{"a", "b", "c", "d"}));
}

TEST_F(CoreTest, EachStartIsItsOwnRoutine) {
    auto* s = e().world().create("Timer").add<CtPlain>();
    std::vector<int> firedAt;
    int frame = 0;
    s->startRoutine("same", 1.0f, [&] { firedAt.push_back(frame); });
    // The loop variable is the one the closures refer to, so they record the number of the frame
    // that is running when they act.
    for (frame = 1; frame <= 30; ++frame) e().runFrame(kFrame, {});
    s->startRoutine("same", 1.0f, [&] { firedAt.push_back(frame); });
    // Same name, same start and same delay as the line above; the minus sign is what tells the two
    // apart. Both start after frame 30 and act on frame 90, so neither the name nor the timing may
    // make one replace the other.
    s->startRoutine("same", 1.0f, [&] { firedAt.push_back(-frame); });
    for (frame = 31; frame <= 120; ++frame) e().runFrame(kFrame, {});
    EXPECT_EQ(firedAt, (std::vector<int>{60, 90, -90}));
}

TEST_F(CoreTest, RoutineOfADestroyedScriptNeverActs) {
    eng::SceneObject o = e().world().create("Timer");
    int fired = 0;
    o.add<CtPlain>()->startRoutine("r", 0.5f, [&] { ++fired; });
    frames(10);
    e().world().destroy(o);
    // Destruction is carried out at the end of the first of these frames, before the routine is
    // due. The remaining frames go well past the 30 it was waiting for.
    frames(60);
    EXPECT_EQ(fired, 0);
}

TEST_F(CoreTest, RoutineStartedByARoutineWaitsItsOwnTime) {
    auto* s = e().world().create("Timer").add<CtPlain>();
    int frame = 0;
    std::vector<int> firedAt;
    s->startRoutine("outer", 0.5f, [&] {
        firedAt.push_back(frame);
        // Started from inside a running routine, on frame 30, so its half second counts from there
        // and ends on frame 60. The start must not disturb the routines being worked through at
        // that moment.
        s->startRoutine("inner", 0.5f, [&] { firedAt.push_back(frame); });
    });
    for (frame = 1; frame <= 90; ++frame) e().runFrame(kFrame, {});
    EXPECT_EQ(firedAt, (std::vector<int>{30, 60}));
}

// ---- UI clicks

class UiClickTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The counter comes before the buttons because button() puts its owner into their click
        // targets. The pointer belongs to the world and is valid only until the engine goes; a
        // repeated SetUp sets it anew.
        counter_ = e().world().create("Counter").add<CtCounter>();
        // On 540x960 the default camera maps one canvas unit to one pixel.
        a_ = button("A", {0.5f, 0.5f}, 1);       // 220..320 x 430..530
        // The anchor is a fraction of the screen measured from the top left: 0.25 of 960 is 240,
        // and a height of 100 around it gives 190 to 290.
        b_ = button("B", {0.5f, 0.25f}, 2);      // 220..320 x 190..290
        shade_ = e().world().create("Shade");
        hiddenKid_ = button("HiddenKid", {0.5f, 0.75f}, 3, shade_);  // 220..320 x 670..770
        // Hides the child through its parent only; the child's own flag stays on, so showing the
        // parent is enough to make it clickable.
        shade_.setShown(false);
    }
    eng::SceneObject button(const std::string& name, eng::Vec2 anchor, int arg, eng::SceneObject parent = {}) {
        eng::SceneObject o = e().world().create(name, parent);
        auto* r = o.add<eng::UIRect>();
        r->anchor = anchor;
        r->size = {100, 100};
        auto* b = o.add<eng::UIButton>();
        // The target is given as an object, a script class and a message name, not as a pointer to
        // a function. The names must match CtCounter and its binding, or no hit is recorded.
        b->onClick.push_back({counter_->owner(), "CtCounter", "Hit", arg});
        return o;
    }
    void press(eng::Vec2 p) { e().runFrame(kFrame, {{eng::PointerEvent::Down, p.x, p.y}}); }
    void release(eng::Vec2 p) { e().runFrame(kFrame, {{eng::PointerEvent::Up, p.x, p.y}}); }
    // Both events fall into a single frame, press before release, as with a touch shorter than a
    // frame. press and release spend one frame each instead.
    void tap(eng::Vec2 down, eng::Vec2 up) {
        e().runFrame(kFrame, {{eng::PointerEvent::Down, down.x, down.y}, {eng::PointerEvent::Up, up.x, up.y}});
    }

    CtCounter* counter_ = nullptr;
    eng::SceneObject a_, b_, shade_, hiddenKid_;
    // The centres of the three buttons and a point that lies on none of them, in screen pixels.
    const eng::Vec2 onA_{270, 480}, onB_{270, 240}, onHiddenKid_{270, 720}, nowhere_{40, 40};
};

TEST_F(UiClickTest, PressAndReleaseOnTheSameClickableButtonClicks) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        eng::Vec2 down, up;
        std::vector<int> hits;
    };
    // The second case presses one pixel inside one corner and releases one pixel inside the
    // opposite one: what counts is the same button, not the same point. Cases with an empty setup
    // use the buttons as SetUp made them.
    const std::vector<Case> cases = {
        {"tap on A", {}, onA_, onA_, {1}},
        {"tap near A's corner", {}, {221, 431}, {319, 529}, {1}},
        {"not interactable", [this] { a_.get<eng::UIButton>()->setInteractable(false); }, onA_, onA_,
         {}},
        {"disabled", [this] { a_.get<eng::UIButton>()->setEnabled(false); }, onA_, onA_, {}},
        {"hidden", [this] { a_.setShown(false); }, onA_, onA_, {}},
        {"hidden parent", {}, onHiddenKid_, onHiddenKid_, {}},
        {"parent shown again", [this] { shade_.setShown(true); }, onHiddenKid_, onHiddenKid_, {3}},
        {"press on A, release on B", {}, onA_, onB_, {}},
        {"press on B, release on A", {}, onB_, onA_, {}},
        {"press on A, release outside", {}, onA_, nowhere_, {}},
        {"press outside, release on A", {}, nowhere_, onA_, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets new buttons and a new counter, since the setups switch things off for
        // good. The setup closures hold the fixture and not the buttons, so they act on the new a_
        // and shade_.
        TearDown();
        SetUp();
        if (c.setup) c.setup();
        tap(c.down, c.up);
        EXPECT_EQ(counter_->hits, c.hits);
    }
}

TEST_F(UiClickTest, PressAndReleaseInSeparateFrames) {
    press(onA_);
    EXPECT_TRUE(counter_->hits.empty()) << "a click happens on release";
    // The pressed button has to be remembered through frames that bring no pointer input.
    frames(3);
    release(onA_);
    EXPECT_EQ(counter_->hits, (std::vector<int>{1}));
}

TEST_F(UiClickTest, ButtonHiddenWhilePressedDoesNotClick) {
    press(onA_);
    a_.setShown(false);
    frames(1);
    a_.setShown(true);
    // By now A is shown again and could take a click. The release on B must not click, and it ends
    // the press, so the release on A that follows has nothing to belong to.
    release(onB_);
    release(onA_);
    EXPECT_TRUE(counter_->hits.empty());
    // A release without a press on the button is no click either.
    press(nowhere_);
    a_.setShown(false);
    release(onA_);
    EXPECT_TRUE(counter_->hits.empty());
}

TEST_F(UiClickTest, TopmostButtonTakesTheTap) {
    eng::SceneObject over = button("Over", {0.5f, 0.5f}, 9);
    over.get<eng::UIRect>()->order = 5;
    // Created last but with a negative order, so it must lose: the order decides between
    // overlapping buttons, and only the one on top gets the click.
    eng::SceneObject under = button("Under", {0.5f, 0.5f}, 8);
    under.get<eng::UIRect>()->order = -1;
    tap(onA_, onA_);
    EXPECT_EQ(counter_->hits, (std::vector<int>{9}));
}

TEST_F(UiClickTest, QueuedClickFollowsTheSameRules) {
    a_.get<eng::UIButton>()->setEnabled(false);
    // Queued clicks have no pointer position and wait for the next frame. They are held to the
    // same conditions: A is disabled and HiddenKid's parent is hidden, so only B's 2 arrives.
    e().queueClick(a_);
    e().queueClick(b_);
    e().queueClick(hiddenKid_);
    frames(1);
    EXPECT_EQ(counter_->hits, (std::vector<int>{2}));
}

// ---- camera and point queries

TEST(CameraTest, ScreenAndWorldRoundTrip) {
    struct Case {
        eng::Size screen;
        float size;
        eng::Vec3 position;
    };
    // The size is half the height of the view in world units, so the scale is the screen height
    // over twice the size: 1 pixel per unit at 540x960 with 480, 2 at 1080x1920, and 0.45 at
    // 960x540 with 600.
    const std::vector<Case> cases = {
        {{540, 960}, 480, {0, 0, -10}},
        {{1080, 1920}, 480, {0, 0, -10}},
        {{320, 480}, 240, {100, -50, -10}},
        {{960, 540}, 600, {-3.5f, 7.25f, -10}},
    };
    // Some of these lie outside the view, for instance x = -700 when only 270 units fit on either
    // side. The conversion must carry on past the edges and not clamp to them.
    const std::vector<eng::Vec2> points = {{0, 0}, {13.5f, -400}, {-700, 250.25f}, {320, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.w << "x" << c.screen.h << " size " << c.size);
        eng::Camera cam;
        cam.orthographicSize = c.size;
        cam.position = c.position;
        for (const eng::Vec2& p : points) {
            eng::Vec2 s = cam.worldToScreen(p, c.screen);
            eng::Vec3 back = cam.screenToWorld({s.x, s.y, 0}, c.screen);
            EXPECT_NEAR(back.x, p.x, 1e-3);
            EXPECT_NEAR(back.y, p.y, 1e-3);
        }
        // The screen centre is the camera; the top edge is half the size above it.
        eng::Vec3 centre = cam.screenToWorld({c.screen.w / 2.0f, c.screen.h / 2.0f, 0}, c.screen);
        EXPECT_NEAR(centre.x, c.position.x, 1e-3);
        EXPECT_NEAR(centre.y, c.position.y, 1e-3);
        // Screen y grows downwards from 0 at the top while world y grows upwards, so row 0 gives
        // the larger world y.
        eng::Vec3 top = cam.screenToWorld({c.screen.w / 2.0f, 0, 0}, c.screen);
        EXPECT_NEAR(top.y, c.position.y + c.size, 1e-3);
        eng::Vec3 bottom = cam.screenToWorld({c.screen.w / 2.0f, float(c.screen.h), 0}, c.screen);
        EXPECT_NEAR(bottom.y, c.position.y - c.size, 1e-3);
    }
}

TEST(CameraTest, DefaultCameraOnAPhoneScreen) {
    eng::Camera cam;
    eng::Vec2 s = cam.worldToScreen({0, 200}, {540, 960});
    EXPECT_FLOAT_EQ(s.x, 270);
    // 960 / 2 - 200 = 280: the point is 200 units above the centre, and so 200 pixels nearer the
    // top. The corner checked below comes out at half the width to the left and half the height
    // up.
    EXPECT_FLOAT_EQ(s.y, 280);
    eng::Vec3 w = cam.screenToWorld({0, 0, 0}, {540, 960});
    EXPECT_FLOAT_EQ(w.x, -270);
    EXPECT_FLOAT_EQ(w.y, 480);
}

TEST_F(CoreTest, OverlapPointSeesOnlyShownObjects) {
    // Position belongs to the object and offset to the box on it. "Shifted" stands at (-300, 0)
    // with offset (0, 100), so its box covers y from 75 to 125 and misses the object's own
    // position.
    auto collider = [&](const std::string& name, eng::Vec2 at, eng::Vec2 size, eng::Vec2 offset = {},
                        eng::SceneObject parent = {}) {
        eng::SceneObject o = e().world().create(name, parent);
        o.setLocalPosition(at);
        auto* b = o.add<eng::BoxCollider>();
        b->size = size;
        b->offset = offset;
        return o;
    };
    eng::SceneObject back = collider("Back", {0, 0}, {200, 200});
    eng::SceneObject front = collider("Front", {0, 0}, {100, 100});
    eng::SceneObject hidden = collider("Hidden", {300, 0}, {100, 100});
    hidden.setShown(false);
    eng::SceneObject shade = e().world().create("Shade");
    shade.setLocalPosition({0, 300});
    // Its own position is (0, 0); the parent puts it at (0, 300), so a hit there needs the world
    // position.
    collider("UnderHidden", {0, 0}, {100, 100}, {}, shade);
    shade.setShown(false);
    collider("Shifted", {-300, 0}, {50, 50}, {0, 100});
    // Created after Back and Front and covering (10, 10), so it would win there if its own hidden
    // flag were ignored.
    collider("Child", {10, 10}, {20, 20}, {}, back).setShown(false);

    struct Case {
        eng::Vec2 p;
        const char* hit;  // "" for none
    };
    auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "(" << c.p.x << ", " << c.p.y << ")");
            eng::BoxCollider* b = eng::overlapPoint(c.p);
            // overlapPoint gives null when nothing is hit, which is turned into an empty string
            // here to match the empty names in the table.
            EXPECT_EQ(b ? b->owner().name() : std::string(), c.hit);
        }
    };
    check({{{0, 0}, "Front"},  // of overlapping ones, the one created last
           {{80, 80}, "Back"},
           {{10, 10}, "Front"},
           {{300, 0}, ""},
           {{0, 300}, ""},
           {{-300, 100}, "Shifted"},
           {{-300, 0}, ""},
           {{500, 500}, ""}});
    // Turns the visibility of three objects around and asks again, so a result remembered from the
    // first round would show. Child stays hidden, and (10, 10) now falls through to Back.
    front.setShown(false);
    hidden.setShown(true);
    shade.setShown(true);
    check({{{0, 0}, "Back"}, {{300, 0}, "Hidden"}, {{0, 300}, "UnderHidden"}, {{10, 10}, "Back"}});
}

}  // namespace

// A redraw follows every change of what is drawn, not only changes of the
// objects: a banner that loads or a camera that moves after the first frame
// must show without waiting for some other change.
TEST(RedrawTest, EveryDrawnInputMarksTheFrame) {
    eng::setLogQuiet(true);
    std::string dir = (fs::temp_directory_path() / "redraw_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    fs::create_directories(dir + "/Scenes");
    testfiles::write(dir + "/Scenes/s.json", R"({"objects": [{"id": "a", "name": "a"}]})");
    eng::EngineConfig cfg;
    cfg.assets = dir;
    eng::Engine e(cfg, eng::makeHeadlessBackend({540, 960}));  // with the house banner
    std::string error;
    ASSERT_TRUE(e.loadSceneNow("s", error)) << error;
    EXPECT_TRUE(e.needsRedraw()) << "nothing drawn yet";
    // Rendering is what settles a pending redraw; running a frame does not draw by itself here.
    e.render();
    EXPECT_FALSE(e.needsRedraw());

    // The changes run in order on one engine and build on each other: the last one destroys the
    // banner that the first one created, so the rows cannot be reordered freely.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"banner created and loaded",
         [&] { e.ads().loadAd(e.ads().createBanner("unit", eng::BannerSize::Standard, eng::BannerPosition::Bottom), {}); }},
        {"camera size", [&] { e.camera().orthographicSize = 600; }},
        {"camera position", [&] { e.camera().position.x = 5; }},
        {"an object hidden", [&] { eng::find("a").setShown(false); }},
        {"banner destroyed", [&] { e.ads().destroyBanner(1); }},
    };
    for (const auto& c : changes) {
        e.runFrame(kFrame, {});
        EXPECT_FALSE(e.needsRedraw()) << "a frame that changes nothing: " << c.what;
        c.change();
        // No frame is run between the change and this check, so the engine has to notice the
        // change from the present state of banner, camera and objects.
        EXPECT_TRUE(e.needsRedraw()) << c.what;
        e.render();
        EXPECT_FALSE(e.needsRedraw()) << c.what;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// The windowed loop presents a change that is not one of the objects: a banner
// that loads after the first frame (the title requests its ad a frame late).
class LateBanner : public eng::Script {
    ESCAPE_SCRIPT_CLASS(LateBanner)
    void onStart() override {
        // 0.05 s is three frames of a sixtieth, enough for a first picture to be presented while
        // there is no banner yet.
        startRoutine("load", 0.05, [] {
            eng::ads().loadAd(eng::ads().createBanner("unit", eng::BannerSize::Standard, eng::BannerPosition::Bottom),
                              {});
        });
    }
};
ESCAPE_SCRIPT(LateBanner)

class CountingBackend : public eng::Backend {
public:
    const char* name() const override { return "counting"; }
    eng::Size screenSize() const override { return {540, 960}; }
    double now() const override { return clock_; }
    eng::BackendEvents poll(double timeout) override {
        // Time moves only by the waits the loop asks for, so the test takes no real time and runs
        // the same way on each machine.
        if (timeout > 0) clock_ += timeout;
        eng::BackendEvents ev;
        // Asks to quit from the sixth poll on, which keeps the loop finite even if the banner
        // never shows.
        ev.quit = ++polls_ > 5;
        return ev;
    }
    // Draws nothing and notes whether the banner was showing at this present. The list therefore
    // also counts the presents.
    void present(const eng::Framebuffer&) override { bannerAtPresent.push_back(eng::ads().showsBanner()); }
    eng::AudioBackend& audio() override { return *audio_; }
    // Makes the engine treat this as a windowed backend although there is no window.
    bool headless() const override { return false; }
    std::vector<bool> bannerAtPresent;

private:
    std::unique_ptr<eng::AudioBackend> audio_ = eng::makeSilentAudio();
    double clock_ = 0;
    int polls_ = 0;
};

TEST(RedrawTest, WindowedLoopPresentsABannerThatLoadsLater) {
    eng::setLogQuiet(true);
    std::string dir = (fs::temp_directory_path() / "redraw_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    fs::create_directories(dir + "/Scenes");
    testfiles::write(dir + "/Scenes/s.json",
              R"({"objects": [{"id": "a", "name": "a", "components": [{"type": "LateBanner"}]}]})");
    eng::EngineConfig cfg;
    cfg.assets = dir;
    auto backend = std::make_unique<CountingBackend>();
    // Taken before ownership moves to the engine; it stays usable as long as the engine lives,
    // which is to the end of the test.
    CountingBackend* b = backend.get();
    eng::Engine e(cfg, std::move(backend));
    std::string error;
    ASSERT_TRUE(e.loadSceneNow("s", error)) << error;
    // What waits for the first frame (the window's icon) runs once, right after it is presented.
    std::vector<size_t> presentsBeforeLaterWork;
    // Records how many pictures had been presented when the work ran. The expected list with the
    // single value 1 covers both points: one run, and after exactly one present.
    e.afterFirstFrame([&] { presentsBeforeLaterWork.push_back(b->bannerAtPresent.size()); });
    EXPECT_EQ(e.runLoop(), 0);
    EXPECT_EQ(presentsBeforeLaterWork, std::vector<size_t>{1});
    // Asserted because front() and back() below are undefined on an empty list.
    ASSERT_FALSE(b->bannerAtPresent.empty());
    EXPECT_FALSE(b->bannerAtPresent.front());
    EXPECT_TRUE(b->bannerAtPresent.back()) << "the loaded banner never reached the window";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Every frame ends with the commit and then the after-commit hook, which finds
// the frame's saves already in the file (the web build copies it from there).
// It runs for a frame that saved nothing too, and for a commit outside a frame.
TEST(CommitTest, AfterCommitHookSeesEachFramesSaveInTheFile) {
    eng::setLogQuiet(true);
    std::string dir = (fs::temp_directory_path() / "commit_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    fs::create_directories(dir + "/Scenes");
    testfiles::write(dir + "/Scenes/s.json", R"({"objects": [{"id": "a", "name": "a"}]})");
    eng::EngineConfig cfg;
    cfg.assets = dir;
    cfg.prefsFile = dir + "/save.json";
    cfg.ads = false;
    eng::Engine e(cfg, eng::makeHeadlessBackend({540, 960}));
    std::string error;
    ASSERT_TRUE(e.loadSceneNow("s", error)) << error;
    std::vector<int> seen;  // "step" as the file held it at each hook, -1: no file
    // Opens a new store on the file each time, so it reads what was written and not the values the
    // engine holds in memory.
    e.setAfterCommit([&] { seen.push_back(eng::PreferenceStore(cfg.prefsFile).getInt("step", -1)); });

    // The file carries over from row to row: the frame that saves nothing still finds the 1 of the
    // row before. The last row asks for two saves but expects a single hook call, which sees the
    // later value, 3.
    const struct {
        const char* what;
        std::vector<int> saves;  // values of "step" saved, in order, before the commit
        bool inFrame;
        std::vector<int> want;
    } cases[] = {
        {"a frame that saves", {1}, true, {1}},
        {"a frame that saves nothing", {}, true, {1}},
        {"a commit outside a frame", {2}, false, {2}},
        {"two saves asked before one frame", {99, 3}, true, {3}},
    };
    for (const auto& c : cases) {
        seen.clear();
        for (int step : c.saves) {
            e.prefs().setInt("step", step);
            // Does not set off the hook by itself; the frame or commitSaves below does, which is
            // why two saves can end in one entry.
            e.prefs().save();
        }
        if (c.inFrame)
            e.runFrame(kFrame, {});
        else
            e.commitSaves();
        EXPECT_EQ(seen, c.want) << c.what;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// A log sink gets each line whole, as stderr would show it, and nothing while
// quiet; capture goes on either way.
TEST(LogSinkTest, TakesWholeLinesAsStderrWouldShowThem) {
    // Static, so the sink can use it without capturing anything.
    static std::vector<std::string> got;
    got.clear();
    eng::takeCapturedLog();
    eng::setLogSink([](const std::string& text) { got.push_back(text); });
    eng::setLogQuiet(false);
    eng::logLine("a line");
    eng::logWarning("a warning");
    // From here the sink must get nothing while capture goes on, so "kept quiet" turns up in the
    // second list only.
    eng::setLogQuiet(true);
    eng::logLine("kept quiet");
    // Removes the sink so that lines logged by later tests do not end up in this list.
    eng::setLogSink(nullptr);
    EXPECT_EQ(got, (std::vector<std::string>{"a line", "warning: a warning"}));
    EXPECT_EQ(eng::takeCapturedLog(), (std::vector<std::string>{"a line", "warning: a warning", "kept quiet"}));
}

namespace {

// A device that writes down what it is asked.
class RecordingAudio : public eng::AudioBackend {
public:
    std::vector<std::string> calls;
    int createVoice() override {
        calls.push_back("create");
        // A fixed number that shows up in the recorded calls, proving that the channel passes on
        // the voice it was given.
        return 7;
    }
    void destroyVoice(int v) override { calls.push_back("destroy " + std::to_string(v)); }
    void play(int v, const eng::SoundClip& c, bool loop) override {
        calls.push_back("play " + std::to_string(v) + " " + c.name() + (loop ? " looping" : ""));
        // One flag for the whole device, whatever the voice number, which is enough for a single
        // channel. Pausing leaves it as it is.
        playing_ = true;
    }
    void stop(int v) override {
        calls.push_back("stop " + std::to_string(v));
        playing_ = false;
    }
    void pause(int v) override { calls.push_back("pause " + std::to_string(v)); }
    bool isPlaying(int) const override { return playing_; }
    void setLoop(int v, bool loop) override { calls.push_back("loop " + std::to_string(v) + (loop ? " on" : " off")); }
    void setVolume(int v, float volume) override {
        // Written in whole percent, so 0.5 reads "50" and the text does not depend on how floats
        // are printed.
        calls.push_back("volume " + std::to_string(v) + " " + std::to_string(int(volume * 100)));
    }

private:
    bool playing_ = false;
};

// A channel plays on the device it was made with, whichever engine runs.
TEST(AudioChannelTest, EveryCallGoesToTheDeviceItWasMadeWith) {
    eng::EngineConfig cfg;
    cfg.ads = false;
    eng::Engine e(cfg, eng::makeHeadlessBackend({540, 960}));
    // Declared after the engine and so destroyed before it. The channel must be gone by then,
    // which is why the block below destroys its object and flushes instead of leaving that to the
    // engine.
    RecordingAudio device;
    auto d = std::make_shared<eng::SoundClipData>();
    d->name = "chime";
    d->seconds = 1;
    {
        eng::SceneObject o = e.world().create("speaker");
        auto* ch = o.add<eng::AudioChannel>(device);
        ch->setClip(eng::SoundClip(d));
        ch->setLoop(true);
        ch->setVolume(0.5f);
        ch->play();
        EXPECT_TRUE(ch->isPlaying());
        ch->setMute(true);
        ch->pause();
        ch->stop();
        EXPECT_FALSE(ch->isPlaying());
        e.world().destroy(o);
        e.world().flushDestroyed();
    }
    // The volume reaches the device before the clip starts, and muting is sent as volume 0 while
    // the voice keeps playing. The last entry shows that the channel gives its voice back when its
    // object is destroyed.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"create", "stop 7", "loop 7 on", "volume 7 50", "volume 7 50",
                                                      "play 7 chime looping", "volume 7 0", "pause 7", "stop 7",
                                                      "destroy 7"}));
    EXPECT_LT(e.backend().audio().nextDeadline(0), 0) << "the engine's own device was never asked to play";
}

}  // namespace
