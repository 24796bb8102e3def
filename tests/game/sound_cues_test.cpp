// What the meaningful sounds say, shown (SoundCue): each kind of cue shows
// with the sound off, over the thing or the view, fades by itself and changes
// nothing the game keeps; and the entry lamps of the four locks that count.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/engine.h"
#include "places/EntryLamps.h"
#include "shipped_game.h"
#include "sound/SoundCue.h"

namespace {

using shipped::Game;
using shipped::Save;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

SoundCue& cues() { return *eng::findFirst<SoundCue>(); }
eng::SceneObject display(int d) { return cues().displays[static_cast<size_t>(d)]; }
// A display's strength and picture, a SpriteDisplay's (over the room) or a UIImage's (in the dialog).
float alphaOf(int d) {
    if (const auto* sd = display(d).get<eng::SpriteDisplay>()) return sd->alpha;
    return display(d).get<eng::UIImage>()->tint.a / 255.0f;
}
bool hasPicture(int d) {
    if (const auto* sd = display(d).get<eng::SpriteDisplay>()) return static_cast<bool>(sd->sprite());
    return static_cast<bool>(display(d).get<eng::UIImage>()->sprite());
}

void mute() { SoundController::Instance()->SetMute(true); }

// A world-space box: a display's picture, a collider, a control.
struct Box {
    float l, r, b, t;
    bool overlaps(const Box& o) const { return l < o.r && o.l < r && b < o.t && o.b < t; }
    Box grown(float by) const { return {l - by, r + by, b - by, t + by}; }
};
Box boxOf(const eng::SceneObject& d) {
    const auto* sd = d.get<eng::SpriteDisplay>();
    const eng::Vec2 p = d.worldPosition();
    return {p.x - sd->size.x / 2, p.x + sd->size.x / 2, p.y - sd->size.y / 2, p.y + sd->size.y / 2};
}
Box colliderOf(const eng::SceneObject& t) {
    const auto* c = t.get<eng::BoxCollider>();
    const eng::Vec2 p = t.worldPosition();
    const float x = p.x + c->offset.x, y = p.y + c->offset.y;
    return {x - c->size.x / 2, x + c->size.x / 2, y - c->size.y / 2, y + c->size.y / 2};
}
// The shown controls a caption must leave free, in world units.
std::vector<std::pair<std::string, Box>> controls() {
    std::vector<std::pair<std::string, Box>> out;
    for (const eng::SceneObject& k : cues().keepClear) {
        if (!k.shownInTree()) continue;
        const eng::RectF px = k.get<eng::UIRect>()->screenRect();
        const eng::Vec3 a = eng::mainCamera().screenToWorld({px.x, px.y, 0}, eng::screenSize());
        const eng::Vec3 b = eng::mainCamera().screenToWorld({px.x + px.w, px.y + px.h, 0}, eng::screenSize());
        out.push_back({k.name(), {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)}});
    }
    return out;
}

struct CueCase {
    const char* name;
    Save save;
    std::function<void(Game&)> act;  // what the player does; the cue shows in its last frame
    const char* key;                 // the cue expected
    int display;                     // 0 over or round the thing, 1 the whole view, 2 the item dialog
    const char* at;                  // the tap area it shows over ("" for the view)
};

void keys(Game& g, const std::string& prefix, const Ints& seq) {
    for (size_t i = 0; i < seq.size(); ++i) {
        if (i) g.wait(0.1);
        g.tap(prefix + std::to_string(seq[i]));
    }
}

const std::vector<CueCase>& cueCases() {
    static const std::vector<CueCase> cases = {
        {"locked door", {PlaceNo::exitDoor, {}, {}}, [](Game& g) { g.tap("p0_door"); }, "donotopen1", 0, "p0_door"},
        {"key in the door", {PlaceNo::exitDoor, {}, {Item::doorKey}}, [](Game& g) { g.select(0); g.closeDialog(); g.tap("p0_door"); },
         "key-in1", 0, "p0_door"},
        {"key turned in the chest", {PlaceNo::chestSide, {}, {Item::chestKey}}, [](Game& g) { g.select(0); g.closeDialog(); g.tap("p20_keyhole"); },
         "shoulder-touch1", 0, "p20_keyhole"},
        {"key cap fitted", {PlaceNo::cabinet, {}, {Item::redCap}}, [](Game& g) { g.select(0); g.closeDialog(); g.tap("p10_key1"); },
         "go-piece1", 0, "p10_key1"},
        {"a key pressed", {PlaceNo::cabinet, {{Flag::cabinet, 1}}, {}}, [](Game& g) { g.tap("p10_key3"); }, "switch1", 0, "p10_key3"},
        {"cannon fired", {PlaceNo::cannon, {{Flag::cannon, 1}}, {Item::cannonball}}, [](Game& g) { g.select(0); g.closeDialog(); g.tap("p34_muzzle"); },
         "cannon2", 0, "p34_muzzle"},
        {"right code", {PlaceNo::cannon, {}, {}}, [](Game& g) { keys(g, "p34_key", g.ints("btnAns")); }, "correct2", 1, ""},
        {"wrong code", {PlaceNo::cannon, {}, {}}, [](Game& g) { keys(g, "p34_key", {1, 2, 3, 4}); }, "wrong", 1, ""},
        // the panel board judges its first three panels; a wrong order stays lit, and flashes red
        {"wrong panels", {PlaceNo::cabinet, {{Flag::cabinet, 3}}, {}},
         [](Game& g) {
             for (const char* t : {"p10_panel1", "p10_panel2"}) {
                 g.tap(t);
                 g.wait(0.25);
             }
             g.tap("p10_panel3");
         },
         "wrong", 1, ""},
        // the locked things that have no sound of their own, tapped as they are
        {"wall hatch shut", {PlaceNo::north, {}, {}}, [](Game& g) { g.tap("p1_hatch"); }, "locked", 0, "p1_hatch"},
        {"drawer lock without its key", {PlaceNo::drawers, {}, {}}, [](Game& g) { g.tap("p13_lockA"); }, "needskey", 0, "p13_lockA"},
        {"chest lid without its key", {PlaceNo::chestFront, {}, {}}, [](Game& g) { g.tap("p19_keyhole"); }, "needskey", 0, "p19_keyhole"},
        {"chest side without its key", {PlaceNo::chestSide, {}, {}}, [](Game& g) { g.tap("p20_keyhole"); }, "needskey", 0, "p20_keyhole"},
        // a wrong item says so, over what the lock says itself
        {"chest lid with the gear", {PlaceNo::chestFront, {}, {Item::gear}}, [](Game& g) { g.select(0); g.tap("p19_keyhole"); }, "nofit", 0,
         "p19_keyhole"},
        {"exit door with the small key", {PlaceNo::exitDoor, {}, {Item::smallKey}}, [](Game& g) { g.select(0); g.closeDialog(); g.tap("p0_door"); },
         "nofit", 0, "p0_door"},
        {"compartment shut", {PlaceNo::chestSide, {{Flag::chestSideKey, 1}}, {}}, [](Game& g) { g.tap("p20_hatch"); }, "locked", 0, "p20_hatch"},
        // COMBINE with a pair that makes nothing (no pair of this game does)
        {"combine makes nothing", {PlaceNo::north, {}, {Item::redCap, Item::gear}},
         [](Game& g) {
             g.select(0);
             g.select(0);
             g.select(1);
             g.click("ItemCombine");
         },
         "nothing", 2, ""},
    };
    return cases;
}

class Cues : public testing::TestWithParam<CueCase> {};

TEST_P(Cues, ShowWithTheSoundOffFadeAndChangeNothingKept) {
    const CueCase& c = GetParam();
    Game g(c.save);
    mute();
    c.act(g);

    const SoundCue::Shown& s = cues().shown(c.display);
    ASSERT_EQ(s.key, c.key);
    EXPECT_TRUE(display(c.display).shownInTree());
    EXPECT_FLOAT_EQ(alphaOf(c.display), 1.0f);
    EXPECT_TRUE(hasPicture(c.display));
    EXPECT_TRUE(SoundController::Instance()->volume.Mute);
    if (*c.at) {  // over what was tapped or right beside it, clear of the controls
        const Box cue = boxOf(display(0)), thing = colliderOf(eng::find(c.at));
        EXPECT_TRUE(cue.overlaps(thing.grown(8))) << "the caption strays from " << c.at;
        for (const auto& [name, box] : controls()) EXPECT_FALSE(cue.overlaps(box)) << "the caption covers " << name;
    }

    // Fading: weaker, with frames asked for, then gone.
    const float total = s.left;
    g.wait(total * 0.8);
    EXPECT_GT(cues().shown(c.display).alpha, 0.0f);
    EXPECT_LT(cues().shown(c.display).alpha, 1.0f);
    EXPECT_NEAR(alphaOf(c.display), cues().shown(c.display).alpha, 0.01);  // drawn as weak as it says
    EXPECT_TRUE(eng::engine().wantsFrameNow());
    g.wait(total * 0.2 + 0.05);
    EXPECT_EQ(cues().shown(c.display).key, "");
    EXPECT_FALSE(display(c.display).shownInTree());

    // The same play without any cue keeps the same game.
    const Ints flags = g.flags(0, Flag::kCount), boxes = g.boxes();
    const int at = g.gc().currentPlace;
    Save bare = c.save;
    bare.fields = {{"SoundCue", {{"keys", Strings{}}}}};
    Game h(bare);
    mute();
    c.act(h);
    h.wait(total + 0.05);
    EXPECT_EQ(h.flags(0, Flag::kCount), flags);
    EXPECT_EQ(h.boxes(), boxes);
    EXPECT_EQ(h.gc().currentPlace, at);
    for (int d = 0; d < SoundCue::kDisplays; ++d) EXPECT_EQ(cues().shown(d).key, "") << "display " << d;
}

INSTANTIATE_TEST_SUITE_P(Kinds, Cues, testing::ValuesIn(cueCases()),
                         [](const testing::TestParamInfo<CueCase>& i) {
                             std::string n;
                             for (const char* p = i.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST(Cues, ARingFitsThePressedKeyAndOutlastsItsPressedLook) {
    Game g({PlaceNo::redBoxKeypad, {{Flag::redBox, 1}}, {}});
    g.tap("p31_key1");
    const auto* box = eng::find("p31_key1").get<eng::BoxCollider>();
    const auto* ring = display(0).get<eng::SpriteDisplay>();
    EXPECT_GT(ring->size.x, box->size.x);
    EXPECT_GT(ring->size.y, box->size.y);
    g.wait(0.15);  // the key is up again (0.1 s), the ring still fading
    EXPECT_EQ(g.overlaysShownInTree(), (Ints{0, 1, 2}));
    EXPECT_EQ(cues().shown(0).key, "switch1");
}

// A caption over any tap area of any place, shown or not, stays in the view
// and off every control shown there (the hint control above the hatch).
TEST(Cues, ACaptionOverAnyThingLeavesTheControlsFree) {
    Game g({PlaceNo::north, {}, {}});
    for (int n = 0; n < static_cast<int>(g.gc().places.size()); ++n) {
        g.gc().MovePlace(n);
        g.frames(1);
        for (const eng::SceneObject& t : g.place().tapAreas) {
            SoundCue::Show("nofit", t);  // the widest caption over a thing
            const Box cue = boxOf(display(0));
            EXPECT_TRUE(cue.l >= -320 && cue.r <= 320 && cue.b >= -280 && cue.t <= 480) << t.name() << " leaves the view";
            for (const auto& [name, box] : controls())
                EXPECT_FALSE(cue.overlaps(box)) << "over " << t.name() << " in place " << n << " it covers " << name;
        }
    }
}

// ---------------------------------------------------------------- entry lamps

struct LockCase {
    const char* name;
    Save save;
    std::function<std::string(int)> tapOf;  // the tap area that enters a value
    int entries;
};

const std::vector<LockCase>& lockCases() {
    static const std::vector<LockCase> cases = {
        {"place10", {PlaceNo::cabinet, {{Flag::cabinet, 1}}, {}}, [](int v) { return "p10_key" + std::to_string(v); }, 6},
        {"place31", {PlaceNo::redBoxKeypad, {{Flag::redBox, 1}}, {}}, [](int v) { return "p31_key" + std::to_string(v); }, 7},
        {"place34", {PlaceNo::cannon, {}, {}}, [](int v) { return "p34_key" + std::to_string(v); }, 4},
        {"place11", {PlaceNo::cabinetKnob, {}, {}}, [](int v) { return std::string(v == 1 ? "p11_left" : "p11_right"); }, 13},
    };
    return cases;
}

class Lamps : public testing::TestWithParam<LockCase> {
protected:
    static int lit(Game& g) { return EntryLamps::under(g.place().placeObjects)->lit(); }
    // The answer turned by one: every position differs, still a sequence the lock takes.
    static Ints wrong(const Ints& ans) {
        Ints w(ans.begin() + 1, ans.end());
        w.push_back(ans.front());
        return w;
    }
    void enter(Game& g, const Ints& seq, bool checkEach) {
        const LockCase& c = GetParam();
        for (size_t i = 0; i < seq.size(); ++i) {
            g.tap(c.tapOf(seq[i]));
            if (checkEach && i + 1 < seq.size()) {
                EXPECT_EQ(lit(g), static_cast<int>(i) + 1) << "entry " << i;
            }
            g.wait(0.1);
        }
    }
};

TEST_P(Lamps, EachEntryLightsOneAndAWrongJudgementClearsThem) {
    const LockCase& c = GetParam();
    Game g(c.save);
    ASSERT_EQ(EntryLamps::under(g.place().placeObjects)->lamps.size(), static_cast<size_t>(c.entries));
    EXPECT_EQ(lit(g), 0);
    const Ints ans = g.ints("btnAns");
    enter(g, wrong(ans), true);
    EXPECT_EQ(lit(g), 0);
    EXPECT_EQ(g.ints("inputNums"), Ints(static_cast<size_t>(c.entries), 0));
    EXPECT_EQ(cues().shown(1).key, "wrong");
    // The right code keeps them all lit with the green flash, until the move.
    enter(g, ans, true);
    EXPECT_EQ(lit(g), c.entries);
    EXPECT_EQ(cues().shown(1).key, "correct2");
}

TEST_P(Lamps, LeavingThePlaceClearsThem) {
    const LockCase& c = GetParam();
    Game g(c.save);
    const Ints ans = g.ints("btnAns");
    enter(g, Ints(ans.begin(), ans.begin() + 2), false);
    EXPECT_EQ(lit(g), 2);
    const int here = g.gc().currentPlace;
    g.click("MoveBtnCenter");
    g.gc().MovePlace(here);
    g.frames(1);
    EXPECT_EQ(lit(g), 0);
}

INSTANTIATE_TEST_SUITE_P(Locks, Lamps, testing::ValuesIn(lockCases()),
                         [](const testing::TestParamInfo<LockCase>& i) { return std::string(i.param.name); });

}  // namespace
