// The sound controller (its music channel, its 16 SE channels, the single
// Instance that survives scene loads) and the fading SE channel (fades in and
// out, looping, the end of a clip). The headless backend plays a channel for
// exactly its clip's length on the frame clock, so every end is exact.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/engine.h"
#include "fixture.h"
#include "sound/SEController.h"
#include "sound/SoundController.h"

namespace {

using Scenes = std::vector<std::pair<std::string, std::string>>;

// SE index 5 shares the name "decision5" with index 0 (another path to the
// same file, so a separate clip); index 1 is an empty entry.
const char* kScene = R"({"objects": [
  {"id": "sound", "name": "SoundController", "components": [
    {"type": "SoundController", "fields": {
      "BGM": ["se/soundlogo36", null, "se/cannon2"],
      "SE": ["se/decision5", null, "se/cannon2", "se/switch1", "se/soundlogo36", "se/./decision5"]}}]},
  {"id": "fade", "name": "FadeSE", "components": [{"type": "AudioChannel"}, {"type": "SEController"}]}
]})";

// Has no sound objects, so whatever sound channel or controller is found after loading it was
// carried over from the scene before.
const char* kEmpty = R"({"objects": [{"id": "a", "name": "Nothing"}]})";

// Both controllers arrive in the same load, and their objects have different names, so a test can
// tell which of the two was left.
const char* kTwoCopies = R"({"objects": [
  {"id": "s1", "name": "Sound1", "components": [{"type": "SoundController", "fields": {"SE": ["se/decision5"]}}]},
  {"id": "s2", "name": "Sound2", "components": [{"type": "SoundController", "fields": {"SE": ["se/decision5"]}}]}
]})";

// A fading channel without a SoundController, so the fading code finds no SE list to look a name
// up in.
const char* kFadeOnly = R"({"objects": [
  {"id": "fade", "name": "FadeSE", "components": [{"type": "AudioChannel"}, {"type": "SEController"}]}
]})";

// The reverse of kFadeOnly: an SE list and its channels, but no SEController for the class-wide
// fade calls to find.
const char* kSoundOnly = R"({"objects": [
  {"id": "sound", "name": "SoundController", "components": [
    {"type": "SoundController", "fields": {"SE": ["se/cannon2"]}}]}
]})";

// A fade shorter than 2 s takes bigger steps: one frame of a 1 s ramp moves the volume by 1/60 =
// 0.0167, which still fits.
constexpr float kTol = 0.02f;  // a little more than one 1/60 s frame of a 2 s ramp

// Looks the controller up by object name and not through Instance(), so that tests can compare the
// two answers.
SoundController* sound() { return eng::find("SoundController").get<SoundController>(); }
SEController* fader() { return eng::find("FadeSE").get<SEController>(); }
eng::AudioChannel* fadeChannel() { return fader()->SEsource; }

// A clip that only the headless backend plays: a name and a length.
eng::SoundClip testClip(const std::string& name, double seconds) {
    // Carries a path, a name and a length but no samples. The headless backend ends a clip by its
    // length on the frame clock, so no sound file is needed.
    auto d = std::make_shared<eng::SoundClipData>();
    d->path = "test/" + name;
    d->name = name;
    d->seconds = seconds;
    return eng::SoundClip(d);
}

// Goes through the component lists because one object carries seventeen channels, while get<>
// hands back a single component per object.
int channelsInWorld() {
    int n = 0;
    for (const eng::SceneObject& o : eng::world().all())
        for (const auto& c : o.components())
            if (dynamic_cast<eng::AudioChannel*>(c.get())) ++n;
    return n;
}

// Counts objects and not components: two controllers on the same object would count as one.
int controllersInWorld() {
    int n = 0;
    for (const eng::SceneObject& o : eng::world().all())
        if (o.get<SoundController>()) ++n;
    return n;
}

// Gives the indices in rising order, so a test can compare them with a literal list such as {0, 1,
// 2}. Each of the sixteen channel pointers must already be set.
std::vector<int> playingChannels(const SoundController& s) {
    std::vector<int> out;
    for (int i = 0; i < SoundController::kSEChannels; ++i)
        if (s.SEsource[i]->isPlaying()) out.push_back(i);
    return out;
}

// The list of played names is reached through a static call and does not belong to one game, so it
// is drained before and after each test. Otherwise names from one test would turn up in the
// takePlayed() checks of the next.
class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        SoundController::takePlayed();
        // Called for its side effect: reading the log empties it, so later checks see just what
        // the test itself caused.
        fixture::log();
    }
    void TearDown() override { SoundController::takePlayed(); }
};

// ---------------------------------------------------------------- sound controller

TEST_F(Sound, CreatesSeventeenChannelsAndSurvivesLoads) {
    fixture::Game g(Scenes{{"s", kScene}, {"empty", kEmpty}});
    ASSERT_TRUE(g.load("s"));
    SoundController* s = sound();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->BGMsource, nullptr);
    EXPECT_TRUE(s->BGMsource->loop());
    // Effects must not loop. A channel is free for reuse once its clip has ended, and a looping
    // one would stay taken.
    for (int i = 0; i < SoundController::kSEChannels; ++i) {
        ASSERT_NE(s->SEsource[i], nullptr) << i;
        EXPECT_FALSE(s->SEsource[i]->loop()) << i;
        EXPECT_EQ(s->SEsource[i]->owner(), s->owner());
        // Compares each channel with those before it, which covers every pair once. A shared
        // channel would make one effect cut off another.
        for (int j = 0; j < i; ++j) EXPECT_NE(s->SEsource[i], s->SEsource[j]);
    }
    EXPECT_EQ(channelsInWorld(), 17 + 1);  // + the fading channel's own
    EXPECT_EQ(s->BGM.size(), 3u);
    EXPECT_EQ(s->SE.size(), 6u);
    // A null entry stays in the list as an empty clip and is not dropped, so the entries after it
    // keep their index.
    EXPECT_FALSE(s->SE[1]);
    EXPECT_EQ(s->SE[5].name(), "decision5");

    // Taken before the load: if this handle is still valid afterwards, the very same object was
    // kept, not a new one with the same name.
    eng::SceneObject obj = s->owner();
    g.frame();
    ASSERT_TRUE(g.load("empty"));
    g.frame();
    EXPECT_TRUE(obj.valid());
    EXPECT_FALSE(eng::find("FadeSE").valid());
    // One fewer than before, because the fading channel went away with its scene while the
    // controller's own seventeen stayed.
    EXPECT_EQ(channelsInWorld(), 17);
    // The clip list has to survive along with the channels, or the kept controller would find no
    // name to play.
    sound()->PlaySE("cannon2");
    EXPECT_EQ(playingChannels(*sound()), std::vector<int>{0});
}

TEST_F(Sound, AppliesVolumeAndMuteToAllSeventeenChannelsEveryFrame) {
    fixture::Game g(Scenes{{"s", kScene}});
    ASSERT_TRUE(g.load("s"));
    g.frame();
    SoundController* s = sound();
    // The test sets plain fields, then runs a frame before it looks at the channels, since the
    // controller hands the values on in its frame update.
    s->volume.BGM = 0.5f;
    s->volume.SE = 0.25f;
    s->volume.Mute = true;
    g.frame();
    EXPECT_FLOAT_EQ(s->BGMsource->volume(), 0.5f);
    EXPECT_TRUE(s->BGMsource->mute());
    for (eng::AudioChannel* ch : s->SEsource) {
        EXPECT_FLOAT_EQ(ch->volume(), 0.25f);
        EXPECT_TRUE(ch->mute());
    }
    // The fading channel is not touched.
    EXPECT_FLOAT_EQ(fadeChannel()->volume(), 1.0f);
    EXPECT_FALSE(fadeChannel()->mute());

    // Init() puts back full volume and no mute, and again the channels are checked after a frame.
    s->volume.Init();
    g.frame();
    EXPECT_FLOAT_EQ(s->BGMsource->volume(), 1.0f);
    EXPECT_FALSE(s->SEsource[15]->mute());
}

TEST_F(Sound, SeventeenPlaySEInOneFrameDropTheLast) {
    fixture::Game g(Scenes{{"s", kScene}});
    ASSERT_TRUE(g.load("s"));
    g.frame();
    fixture::log();
    SoundController* s = sound();
    // No frame runs between the calls, so the clock stands still and no channel can end and become
    // free. The first sixteen calls fill channels 0 to 15 and the seventeenth finds none.
    for (int i = 0; i < 17; ++i) s->PlaySE("cannon2");
    std::vector<int> all;
    for (int i = 0; i < 16; ++i) all.push_back(i);
    EXPECT_EQ(playingChannels(*s), all);
    for (eng::AudioChannel* ch : s->SEsource) EXPECT_EQ(ch->clip().name(), "cannon2");
    EXPECT_EQ(SoundController::takePlayed().size(), 16u);  // the 17th never started
    EXPECT_TRUE(fixture::log().empty());                   // dropped silently
    g.frame();
    EXPECT_EQ(playingChannels(*s), all);  // nothing was cut off
}

TEST_F(Sound, EndedChannelIsReusedLowestIndexFirst) {
    fixture::Game g(Scenes{{"s", kScene}});
    ASSERT_TRUE(g.load("s"));
    g.frame();
    SoundController* s = sound();
    s->PlaySE("switch1");  // 0.12 s, channel 0
    s->PlaySE("cannon2");  // 1.2 s, channel 1
    s->PlaySE("switch1");  // channel 2
    EXPECT_EQ(playingChannels(*s), (std::vector<int>{0, 1, 2}));
    // 0.2 s is past the 0.12 s of switch1 but well short of the 1.2 s of cannon2, so channels 0
    // and 2 are free and 1 is still busy.
    g.wait(0.2);
    EXPECT_EQ(playingChannels(*s), std::vector<int>{1});
    // Three effects with channel 1 busy: the first takes 0, the second skips 1 and takes 2, and
    // the third has to go on to 3.
    s->PlaySE("decision5");
    EXPECT_EQ(s->SEsource[0]->clip().name(), "decision5");
    s->PlaySE("decision5");
    EXPECT_EQ(s->SEsource[2]->clip().name(), "decision5");
    s->PlaySE("decision5");
    EXPECT_EQ(s->SEsource[3]->clip().name(), "decision5");
    EXPECT_EQ(playingChannels(*s), (std::vector<int>{0, 1, 2, 3}));
    // Of cannon2 1.0 s is left at this point, so after 1.3 s it has ended too and the search
    // starts at channel 0 again.
    g.wait(1.3);
    EXPECT_TRUE(playingChannels(*s).empty());
    s->PlaySE("switch1");
    EXPECT_EQ(playingChannels(*s), std::vector<int>{0});
}

TEST_F(Sound, DuplicateNamesPlayTheLowerEntry) {
    fixture::Game g(Scenes{{"s", kScene}});
    ASSERT_TRUE(g.load("s"));
    g.frame();
    SoundController* s = sound();
    // A precondition of the test: if the two clips compared equal, the checks below could not tell
    // which entry was played.
    ASSERT_FALSE(s->SE[0] == s->SE[5]);
    for (int i = 0; i < 3; ++i) s->PlaySE("decision5");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s->SEsource[i]->clip(), s->SE[0]) << i;
    // Also when the lower entry's turn finds the pool full: the effect is dropped.
    for (int i = 3; i < 16; ++i) s->PlaySE("cannon2");
    // 3 + 13 = 16 channels are busy now, so this call has nowhere to play and must leave the
    // running clips alone.
    s->PlaySE("decision5");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s->SEsource[i]->clip(), s->SE[0]) << i;
}

TEST_F(Sound, NamesThatMatchNothingPlayNothing) {
    fixture::Game g(Scenes{{"s", kScene}});
    ASSERT_TRUE(g.load("s"));
    g.frame();
    fixture::log();
    SoundController* s = sound();
    // A name has to match the clip's whole name, letter case included. A part of it, a leading
    // space or the folder in front is no match, for music and effects alike.
    for (const char* name : {"nope", "", "Decision5", "decision", "se/decision5", " decision5"}) {
        s->PlaySE(name);
        s->PlayBGM(name);
        EXPECT_TRUE(playingChannels(*s).empty()) << name;
        EXPECT_FALSE(s->BGMsource->clip()) << name;
    }
    s->PlaySE("cannon2");  // names are clip names: BGM has cannon2 too, SE is separate
    EXPECT_FALSE(s->BGMsource->clip());
    // Drops the cannon2 just played from the list, so the check further down speaks for the call
    // after SE.clear() alone.
    SoundController::takePlayed();
    // A channel holds its own clip, so emptying the list does not stop what is already playing. It
    // just leaves later names without a match.
    s->SE.clear();
    s->PlaySE("decision5");
    EXPECT_EQ(playingChannels(*s), std::vector<int>{0});  // only the earlier cannon2
    EXPECT_TRUE(SoundController::takePlayed().empty());
    EXPECT_TRUE(fixture::log().empty());
}

TEST_F(Sound, StopSEClearsEveryClip) {
    fixture::Game g(Scenes{{"s", kScene}});
    ASSERT_TRUE(g.load("s"));
    g.frame();
    SoundController* s = sound();
    for (int i = 0; i < 5; ++i) s->PlaySE("soundlogo36");
    // StopSE() takes the clip off each channel as well as stopping it, whereas a channel that
    // merely ends keeps its clip. So after the next PlaySE channel 1 must still be empty.
    s->StopSE();
    for (eng::AudioChannel* ch : s->SEsource) {
        EXPECT_FALSE(ch->isPlaying());
        EXPECT_FALSE(ch->clip());
    }
    s->PlaySE("switch1");
    EXPECT_EQ(playingChannels(*s), std::vector<int>{0});
    EXPECT_EQ(s->SEsource[0]->clip().name(), "switch1");
    EXPECT_FALSE(s->SEsource[1]->clip());
}

// Music: the real channel loops, so a restart cannot be seen on it; with its
// looping turned off for the test, a restarted clip plays past its end.
TEST_F(Sound, MusicSequences) {
    // Each step does one operation and then states what the music channel must look like, so a
    // case reads as a small script.
    enum Op { Play, Pause, Stop, Wait };
    struct Step {
        Op op;
        const char* name;  // Play: clip name; Wait: unused
        double seconds;    // Wait
        bool playing;
        const char* clip;  // expected clip on the channel ("" none)
    };
    struct Case {
        const char* label;
        std::vector<Step> steps;
    };
    // The waits fit soundlogo36, which still plays at 1.9 s and has ended by 2.1 s. In the first
    // case the second Play comes at 1.5 s; had it restarted the clip, it would still be playing
    // 0.6 s later. The last Play there shows that an ended clip is not started again either while
    // the channel still holds it.
    const std::vector<Case> cases = {
        {"same name twice does not restart",
         {{Play, "soundlogo36", 0, true, "soundlogo36"},
          {Wait, "", 1.5, true, "soundlogo36"},
          {Play, "soundlogo36", 0, true, "soundlogo36"},
          {Wait, "", 0.6, false, "soundlogo36"},  // 2.1 s after the first start: ended
          {Play, "soundlogo36", 0, false, "soundlogo36"}}},
        {"pause then play the same name stays paused",
         {{Play, "soundlogo36", 0, true, "soundlogo36"},
          {Wait, "", 0.5, true, "soundlogo36"},
          {Pause, "", 0, false, "soundlogo36"},
          {Play, "soundlogo36", 0, false, "soundlogo36"},
          {Wait, "", 0.5, false, "soundlogo36"}}},
        {"stop then play starts from the beginning",
         {{Play, "soundlogo36", 0, true, "soundlogo36"},
          {Wait, "", 1.5, true, "soundlogo36"},
          {Stop, "", 0, false, ""},
          {Play, "soundlogo36", 0, true, "soundlogo36"},
          {Wait, "", 1.9, true, "soundlogo36"},
          {Wait, "", 0.2, false, "soundlogo36"}}},
        {"another name switches, also from pause",
         {{Play, "soundlogo36", 0, true, "soundlogo36"},
          {Pause, "", 0, false, "soundlogo36"},
          {Play, "cannon2", 0, true, "cannon2"},
          {Play, "nope", 0, true, "cannon2"},
          {Play, "soundlogo36", 0, true, "soundlogo36"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fixture::Game g(Scenes{{"s", kScene}});
        ASSERT_TRUE(g.load("s"));
        g.frame();
        SoundController* s = sound();
        s->BGMsource->setLoop(false);
        // State is checked after every step, and playing and clip separately: a paused or ended
        // channel is silent but still holds its clip, while a stopped one holds none.
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& st = c.steps[i];
            switch (st.op) {
                case Play: s->PlayBGM(st.name); break;
                case Pause: s->PauseBGM(); break;
                case Stop: s->StopBGM(); break;
                case Wait: g.wait(st.seconds); break;
            }
            EXPECT_EQ(s->BGMsource->isPlaying(), st.playing) << "step " << i;
            EXPECT_EQ(s->BGMsource->clip().name(), st.clip) << "step " << i;
        }
        // Music has its own channel and must take none of the sixteen meant for effects.
        EXPECT_TRUE(playingChannels(*s).empty());
    }
}

TEST_F(Sound, MusicLoops) {
    fixture::Game g(Scenes{{"s", kScene}});
    ASSERT_TRUE(g.load("s"));
    g.frame();
    sound()->PlayBGM("cannon2");
    // More than four times the 1.2 s of cannon2, so without looping it would be long over.
    g.wait(5.0);
    EXPECT_TRUE(sound()->BGMsource->isPlaying());
    EXPECT_EQ(sound()->BGMsource->clip().name(), "cannon2");
}

TEST_F(Sound, InstanceWarnsWhileThereIsNoneAndFindsANewOne) {
    fixture::Game g(Scenes{{"empty", kEmpty}, {"s", kScene}});
    ASSERT_TRUE(g.load("empty"));
    g.frame();
    fixture::log();
    // Asked twice on purpose: finding none is not remembered, so each call searches again and
    // gives its own warning.
    EXPECT_EQ(SoundController::Instance(), nullptr);
    EXPECT_EQ(SoundController::Instance(), nullptr);
    EXPECT_EQ(fixture::log(),
              (std::vector<std::string>{"warning: SoundControlleris nothing", "warning: SoundControlleris nothing"}));

    ASSERT_TRUE(g.load("s"));
    g.frame();
    SoundController* first = SoundController::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, sound());
    EXPECT_EQ(SoundController::Instance(), first);
    EXPECT_TRUE(fixture::log().empty());

    // Its object destroyed: the cached reference reads as none, the search runs again.
    eng::SceneObject firstObj = first->owner();
    // The frame after destroy() lets the removal take effect before Instance() is asked again.
    eng::world().destroy(firstObj);
    g.frame();
    EXPECT_EQ(SoundController::Instance(), nullptr);
    EXPECT_EQ(fixture::log(), std::vector<std::string>{"warning: SoundControlleris nothing"});

    ASSERT_TRUE(g.load("s"));
    g.frame();
    SoundController* second = SoundController::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, sound());
    // Shows that the new controller sits on a new object and that the reference to the destroyed
    // one has not come back to life.
    EXPECT_NE(second->owner(), firstObj);
    EXPECT_EQ(channelsInWorld(), 17 + 1);
    EXPECT_TRUE(fixture::log().empty());
    second->PlaySE("switch1");
    EXPECT_EQ(playingChannels(*second), std::vector<int>{0});
}

// A guard of our own: reloading the scene that holds the controller
// must not pile up kept copies with 17 channels each.
TEST_F(Sound, ReloadedSceneKeepsOneControllerWithSeventeenChannels) {
    // Tries both orders, because Instance() remembers what it found. The first controller must win
    // whether or not it was remembered before a second copy was loaded.
    for (bool askedFirst : {true, false}) {
        SCOPED_TRACE(askedFirst ? "Instance asked before the reloads" : "Instance first asked after them");
        fixture::Game g(Scenes{{"s", kScene}, {"empty", kEmpty}});
        ASSERT_TRUE(g.load("s"));
        g.frame();
        eng::SceneObject firstObj = sound()->owner();
        if (askedFirst) {
            EXPECT_EQ(SoundController::Instance()->owner(), firstObj);
        }
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(g.load("s"));
            // Asked before a frame has run after the load, so the first controller must be the
            // answer from the start and not just once things have settled.
            EXPECT_EQ(SoundController::Instance()->owner(), firstObj);
            g.frame();
            EXPECT_EQ(controllersInWorld(), 1);
            EXPECT_EQ(channelsInWorld(), 17 + 1);
        }
        // Leaves the scene and comes back. The kept controller lives on through the empty scene,
        // and the copy loaded with the scene must again give way to it.
        ASSERT_TRUE(g.load("empty"));
        ASSERT_TRUE(g.load("s"));
        g.frame();
        EXPECT_EQ(controllersInWorld(), 1);
        EXPECT_EQ(channelsInWorld(), 17 + 1);
        SoundController* s = SoundController::Instance();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->owner(), firstObj);
        s->PlaySE("switch1");
        EXPECT_EQ(playingChannels(*s), std::vector<int>{0});
    }
}

TEST_F(Sound, TwoCopiesInOneSceneLeaveTheFirst) {
    fixture::Game g(Scenes{{"two", kTwoCopies}});
    ASSERT_TRUE(g.load("two"));
    g.frame();
    // The copy listed first in the scene stays. The second goes with its object and its channels,
    // which leaves 17 and not 34.
    EXPECT_TRUE(eng::find("Sound1").valid());
    EXPECT_FALSE(eng::find("Sound2").valid());
    EXPECT_EQ(controllersInWorld(), 1);
    EXPECT_EQ(channelsInWorld(), 17);
    EXPECT_EQ(SoundController::Instance()->owner(), eng::find("Sound1"));
}

TEST_F(Sound, PlayedNamesAreDrainedByTakePlayed) {
    fixture::Game g(Scenes{{"s", kScene}});
    ASSERT_TRUE(g.load("s"));
    g.frame();
    sound()->PlaySE("switch1");
    sound()->PlaySE("nope");
    sound()->PlaySE("cannon2");
    SEController::LoopSE("decision5", 0.5f);
    SEController::LoopSE("cannon2", 0.5f);  // only a volume change
    // Names are listed in the order they started, and the fading channel adds to the same list.
    // The unknown name and the second LoopSE started nothing, so they are missing.
    EXPECT_EQ(SoundController::takePlayed(), (std::vector<std::string>{"switch1", "cannon2", "decision5"}));
    EXPECT_TRUE(SoundController::takePlayed().empty());
    // Empties the channel first. Then the fade-out takes the channel over while the fade-in is
    // still running, and both starts are listed.
    SEController::SEend();
    SEController::FadeInSE("switch1", 1.0f);
    SEController::FadeOutSE("cannon2", 1.0f);
    EXPECT_EQ(SoundController::takePlayed(), (std::vector<std::string>{"switch1", "cannon2"}));
}

// ---------------------------------------------------------------- fading SE channel

TEST_F(Sound, FadeOutWithDelay) {
    fixture::Game g(Scenes{{"s", kScene}});
    ASSERT_TRUE(g.load("s"));
    g.frame();
    // Ten seconds outlast the delay and the ramp together, so when the channel falls silent it is
    // the fade that stopped it and not the end of the clip.
    sound()->SE.push_back(testClip("long", 10.0));
    // The second argument is the length of the ramp and the third the delay before it, both in
    // seconds. The clip starts with the call; the delay holds back just the ramp.
    SEController::FadeOutSE("long", 2.0f, 1.0f);
    eng::AudioChannel* ch = fadeChannel();
    EXPECT_TRUE(ch->isPlaying());
    EXPECT_EQ(ch->clip().name(), "long");
    EXPECT_FALSE(ch->loop());
    EXPECT_FLOAT_EQ(ch->volume(), 1.0f);
    EXPECT_TRUE(fader()->FadeStart);

    // Frames after the call: 60 of delay, then 120 of ramp (1 - k/120).
    struct Check {
        int frame;
        float volume;
    };
    // Worked through for frame 75: 60 frames are delay, 15 are ramp, so the volume is 1 - 15/120 =
    // 0.875. The frames must be in rising order, since the loop steps forward by the difference.
    const Check checks[] = {{1, 1.0f},     {30, 1.0f},  {59, 1.0f},  {75, 0.875f},
                            {90, 0.75f},   {120, 0.5f}, {150, 0.25f}, {170, 10 / 120.0f}};
    int at = 0;
    for (const Check& c : checks) {
        g.frames(c.frame - at);
        at = c.frame;
        EXPECT_NEAR(ch->volume(), c.volume, kTol) << "frame " << c.frame;
        EXPECT_TRUE(ch->isPlaying()) << "frame " << c.frame;
        EXPECT_TRUE(g.engine().wantsFrameNow()) << "frame " << c.frame;  // requestFrames
    }
    // The ramp is over at frame 180; the two extra frames allow for rounding in the summed frame
    // times.
    g.frames(182 - at);
    EXPECT_FALSE(fader()->FadeStart);
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_FALSE(ch->clip());
    EXPECT_FLOAT_EQ(ch->volume(), 0.0f);
    // Once the fade is done it must stop asking for frames, or the engine would keep drawing with
    // nothing changing.
    EXPECT_FALSE(g.engine().wantsFrameNow());
}

TEST_F(Sound, FadeIn) {
    fixture::Game g(Scenes{{"s", kScene}});
    ASSERT_TRUE(g.load("s"));
    g.frame();
    sound()->SE.push_back(testClip("long", 10.0));
    SEController::FadeInSE("long", 2.0f);
    eng::AudioChannel* ch = fadeChannel();
    EXPECT_TRUE(ch->isPlaying());
    EXPECT_FALSE(ch->loop());
    // The volume is already zero when the call returns. If it waited for the next frame, the clip
    // would begin with a burst at the old volume.
    EXPECT_FLOAT_EQ(ch->volume(), 0.0f);
    EXPECT_TRUE(fader()->FadeInStart);
    struct Check {
        int frame;
        float volume;
    };
    // Without a delay frame k gives k/120, so frame 30 is 0.25 and frame 90 is 0.75.
    const Check checks[] = {{1, 1 / 120.0f}, {30, 0.25f}, {60, 0.5f}, {90, 0.75f}, {115, 115 / 120.0f}};
    int at = 0;
    for (const Check& c : checks) {
        g.frames(c.frame - at);
        at = c.frame;
        EXPECT_NEAR(ch->volume(), c.volume, kTol) << "frame " << c.frame;
        EXPECT_TRUE(g.engine().wantsFrameNow()) << "frame " << c.frame;
    }
    g.frames(122 - at);
    EXPECT_FALSE(fader()->FadeInStart);
    EXPECT_FLOAT_EQ(ch->volume(), 1.0f);
    EXPECT_TRUE(ch->isPlaying());
    EXPECT_FALSE(g.engine().wantsFrameNow());
    // About 5 s into the 10 s clip: a finished fade-in leaves the channel playing at full volume,
    // unlike a fade-out, which stops it and takes the clip off.
    g.wait(3.0);
    EXPECT_FLOAT_EQ(ch->volume(), 1.0f);
    EXPECT_TRUE(ch->isPlaying());
    EXPECT_EQ(ch->clip().name(), "long");
}

TEST_F(Sound, FadeInWithDelayStaysSilentFirst) {
    fixture::Game g(Scenes{{"s", kScene}});
    ASSERT_TRUE(g.load("s"));
    g.frame();
    sound()->SE.push_back(testClip("long", 10.0));
    SEController::FadeInSE("long", 1.0f, 0.5f);
    eng::AudioChannel* ch = fadeChannel();
    // The delay of 0.5 s is 30 frames, so this stops one frame before the ramp and still expects
    // silence.
    g.frames(29);
    EXPECT_FLOAT_EQ(ch->volume(), 0.0f);
    g.frames(31);  // 30 frames into the 1 s ramp
    EXPECT_NEAR(ch->volume(), 0.5f, kTol);
    // Frame 95 in all, past the end at 30 + 60 = 90.
    g.frames(35);
    EXPECT_FLOAT_EQ(ch->volume(), 1.0f);
    EXPECT_FALSE(fader()->FadeInStart);
}

TEST_F(Sound, RampLengthZeroOrLessEndsAtOnceWithoutNaN) {
    // These lengths break a plain elapsed / length: 0/0 is NaN, a negative length turns the sign,
    // and a NaN length makes every ordering comparison false, so a fade that waits for its end by
    // comparing would run on for good.
    const float lengths[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float len : lengths) {
        SCOPED_TRACE("length " + std::to_string(len));
        fixture::Game g(Scenes{{"s", kScene}});
        ASSERT_TRUE(g.load("s"));
        g.frame();
        eng::AudioChannel* ch = fadeChannel();

        SEController::FadeOutSE("cannon2", len);
        // One frame has to be enough to finish: volume zero, flag down, channel stopped and
        // emptied.
        g.frame();
        EXPECT_FALSE(std::isnan(ch->volume()));
        EXPECT_FLOAT_EQ(ch->volume(), 0.0f);
        EXPECT_FALSE(fader()->FadeStart);
        EXPECT_FALSE(ch->isPlaying());
        EXPECT_FALSE(ch->clip());

        SEController::FadeInSE("cannon2", len);
        EXPECT_FLOAT_EQ(ch->volume(), 0.0f);
        g.frame();
        EXPECT_FALSE(std::isnan(ch->volume()));
        EXPECT_FLOAT_EQ(ch->volume(), 1.0f);
        EXPECT_FALSE(fader()->FadeInStart);
        EXPECT_TRUE(ch->isPlaying());
        EXPECT_EQ(ch->clip().name(), "cannon2");

        // With a delay the zero-length fade-out still waits for it first.
        SEController::FadeOutSE("cannon2", len, 0.5f);
        // 15 frames are half of the 0.5 s delay, so the clip still plays at full volume. The 17
        // after them make 32, just past the 30 of the delay, and the fade is over at once.
        g.frames(15);
        EXPECT_TRUE(ch->isPlaying());
        EXPECT_FLOAT_EQ(ch->volume(), 1.0f);
        g.frames(17);
        EXPECT_FALSE(ch->isPlaying());
        EXPECT_FALSE(ch->clip());
        EXPECT_FLOAT_EQ(ch->volume(), 0.0f);
    }
}

TEST_F(Sound, LoopSETwiceAndAfterSEend) {
    fixture::Game g(Scenes{{"s", kScene}});
    ASSERT_TRUE(g.load("s"));
    g.frame();
    eng::AudioChannel* ch = fadeChannel();
    SEController::LoopSE("cannon2", 0.4f);
    EXPECT_EQ(ch->clip().name(), "cannon2");
    EXPECT_TRUE(ch->loop());
    EXPECT_TRUE(ch->isPlaying());
    EXPECT_FLOAT_EQ(ch->volume(), 0.4f);
    g.wait(2.0);  // longer than the 1.2 s clip
    EXPECT_TRUE(ch->isPlaying());

    // While the channel is looping a new name is ignored. To change the looped clip SEend() has to
    // come first, as the next steps do.
    SEController::LoopSE("switch1", 0.7f);  // only the volume changes
    EXPECT_EQ(ch->clip().name(), "cannon2");
    EXPECT_TRUE(ch->loop());
    EXPECT_TRUE(ch->isPlaying());
    EXPECT_FLOAT_EQ(ch->volume(), 0.7f);

    SEController::SEend();
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_FALSE(ch->clip());

    SEController::LoopSE("switch1", 0.3f);
    EXPECT_EQ(ch->clip().name(), "switch1");
    EXPECT_TRUE(ch->loop());
    EXPECT_TRUE(ch->isPlaying());
    EXPECT_FLOAT_EQ(ch->volume(), 0.3f);
    g.wait(1.0);
    EXPECT_TRUE(ch->isPlaying());
    EXPECT_FALSE(g.engine().wantsFrameNow());  // a loop needs no frames

    // A fade-out that runs to its end also ends the loop.
    SEController::FadeOutSE("switch1", 0.5f);
    // The fade-out turns looping off as it starts the clip, so a loop set earlier does not carry
    // over.
    EXPECT_FALSE(ch->loop());
    g.wait(0.6);
    // switch1 lasts 0.12 s and is silent long before the fade ends. The missing clip is what shows
    // that the fade itself ran to its end, as a clip that just runs out stays on the channel.
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_FALSE(ch->clip());
}

TEST_F(Sound, DuplicateNamesFadeAndLoopTheLaterEntry) {
    fixture::Game g(Scenes{{"s", kScene}});
    ASSERT_TRUE(g.load("s"));
    g.frame();
    // PlaySE takes the first entry with a matching name while the fading channel takes the last,
    // so the same name gives a different clip on each. The last two lines of the test confirm the
    // PlaySE side.
    const eng::SoundClip lower = sound()->SE[0], later = sound()->SE[5];
    ASSERT_EQ(later.name(), "decision5");
    eng::AudioChannel* ch = fadeChannel();
    enum Op { Loop, FadeOut, FadeIn };
    for (Op op : {Loop, FadeOut, FadeIn}) {
        SCOPED_TRACE(op);
        // Empties the channel before each operation. Otherwise the clip left by the one before
        // would satisfy the checks below even if this one did nothing.
        SEController::SEend();
        switch (op) {
            case Loop: SEController::LoopSE("decision5", 1.0f); break;
            case FadeOut: SEController::FadeOutSE("decision5", 1.0f); break;
            case FadeIn: SEController::FadeInSE("decision5", 1.0f); break;
        }
        EXPECT_EQ(ch->clip(), later);
        EXPECT_TRUE(ch->isPlaying());
    }
    sound()->PlaySE("decision5");
    EXPECT_EQ(sound()->SEsource[0]->clip(), lower);
}

TEST_F(Sound, FadeWithUnknownNameRunsOnTheClipItHolds) {
    fixture::Game g(Scenes{{"s", kScene}});
    ASSERT_TRUE(g.load("s"));
    g.frame();
    eng::AudioChannel* ch = fadeChannel();
    SEController::FadeInSE("nope", 1.0f);  // no clip on the channel: nothing heard
    EXPECT_FALSE(ch->isPlaying());
    // The fade runs on time alone: with no clip on the channel it still reaches its end and lowers
    // its flag.
    g.wait(1.1);
    EXPECT_FALSE(fader()->FadeInStart);
    EXPECT_FALSE(ch->isPlaying());

    SEController::LoopSE("cannon2", 1.0f);
    SEController::FadeOutSE("nope", 1.0f);  // fades the looping cannon2
    EXPECT_EQ(ch->clip().name(), "cannon2");
    EXPECT_TRUE(ch->isPlaying());
    // Halfway through the 1 s ramp, which began at full volume: 1 - 0.5 = 0.5.
    g.wait(0.5);
    EXPECT_NEAR(ch->volume(), 0.5f, kTol);
    g.wait(0.6);
    EXPECT_FALSE(ch->clip());
}

TEST_F(Sound, MissingControllersAreQuiet) {
    {
        // No SEController: each class-wide call warns once and does nothing.
        fixture::Game g(Scenes{{"s", kSoundOnly}});
        ASSERT_TRUE(g.load("s"));
        g.frame();
        fixture::log();
        SEController::FadeOutSE("cannon2", 1.0f);
        SEController::FadeInSE("cannon2", 1.0f, 0.5f);
        SEController::LoopSE("cannon2", 1.0f);
        SEController::SEend();
        // Four calls, four identical warnings: each one looks for the controller anew and gives up
        // when there is none.
        EXPECT_EQ(fixture::log(), std::vector<std::string>(4, "warning: SEControlleris nothing"));
        // The effect must not fall back to the sixteen ordinary channels when the fading one is
        // missing.
        EXPECT_TRUE(playingChannels(*sound()).empty());
        g.frame();
    }
    {
        // No SoundController: the lookup finds no list, the channel stays empty.
        fixture::Game g(Scenes{{"f", kFadeOnly}});
        ASSERT_TRUE(g.load("f"));
        g.frame();
        fixture::log();
        SEController::FadeOutSE("cannon2", 1.0f);
        EXPECT_EQ(fixture::log(), std::vector<std::string>{"warning: SoundControlleris nothing"});
        EXPECT_FALSE(fadeChannel()->isPlaying());
        // The fade still counts down its 1 s without a clip, so the flag clears and the volume
        // reaches zero as usual.
        g.wait(1.1);
        EXPECT_FALSE(fader()->FadeStart);
        EXPECT_FLOAT_EQ(fadeChannel()->volume(), 0.0f);
    }
}

}  // namespace
