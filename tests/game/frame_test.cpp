// The game frame: start-up, moves, tap routing, camera fitting, the flag store,
// the move buttons and the plain and pass-through views.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/prefs.h"
#include "fixture.h"
#include "gamescene/FlagController.h"
#include "gamescene/GamesceneController.h"
#include "gamescene/MoveBtnController.h"
#include "myscript/DisplayController.h"
#include "places/Place.h"
#include "scene_builder.h"
#include "tests/support/files.h"

namespace {

using scenes::PlaceDef;

// What the probe places heard, in order of arrival across every place. The scene creates the
// scripts by type name, so a test has no object to hand them and they write here instead. SetUp
// empties it; tests also clear it by hand once start-up messages are out of the way.
std::vector<std::string> received;

// Records the place protocol as it arrives, by object name.
class ProbePlace : public eng::Script {
    ESCAPE_SCRIPT_CLASS(ProbePlace)
    void bind(eng::Bindings& b) override {
        // The handler runs long after this loop has ended, so it captures m by value. The pointer
        // stays good because it points at a string literal.
        for (const char* m : {"InitialSetup", "StartPlace", "EndPlace"})
            b.on(m, [this, m] { received.push_back(owner().name() + " " + m); });
        // The tapped object's name is part of the entry, so a test sees which area was routed as
        // well as which place got it, as in "place0 doGimmick place0tap0".
        b.onObject("doGimmick", [this](eng::SceneObject o) {
            received.push_back(owner().name() + " doGimmick " + o.name());
        });
    }
};
ESCAPE_SCRIPT(ProbePlace)

struct Frame : ::testing::Test {
    // Both stores outlive a test: without this, messages and log lines of the test before would be
    // counted in this one.
    void SetUp() override {
        received.clear();
        fixture::log();
    }
    // A game of `count` probe places, optionally resuming from a save file text.
    std::unique_ptr<fixture::Game> start(std::vector<PlaceDef> places, const std::string& save = "",
                                         eng::Size screen = {540, 960}) {
        return startScene(scenes::gameScene(places), save, screen);
    }
    // Loads the scene at once, so the places have had their set-up and start messages when this
    // returns, with no frame run. The caller must keep the returned game alive while it uses gc(),
    // flags() or buttons(): its destructor takes the engine down. With no save text the file name
    // is empty and the game uses save.json in its own folder.
    std::unique_ptr<fixture::Game> startScene(const std::string& scene, const std::string& save = "",
                                              eng::Size screen = {540, 960}) {
        auto g = std::make_unique<fixture::Game>(fixture::Scenes{{"gameScene", scene}}, screen, saveFile(save));
        g->load("gameScene");
        return g;
    }
    // Writes the text exactly as given, not through SaveData, so that a test can start from values
    // the game itself would not write, such as a place of 99999 or a flag of "x".
    std::string saveFile(const std::string& text) {
        if (text.empty()) return "";
        std::string f = fixture::tempDir() + "/save.json";
        // The unnamed stream is closed at the end of this statement, so the whole text is on disk
        // before the engine opens the file.
        std::ofstream(f) << text;
        return f;
    }
    // The controllers are looked up on each call rather than kept, since one test may start
    // several games in turn. A scene that holds them must be loaded first.
    GamesceneController& gc() { return *GamesceneController::Find(); }
    FlagController& flags() { return *FlagController::Instance(); }
    MoveBtnController& buttons() { return *MoveBtnController::Find(); }
};

// ---------------------------------------------------------------- start-up and moves

TEST_F(Frame, FreshStartSetsUpEveryPlaceThenStartsPlaceZero) {
    auto g = start(scenes::places(3, {}, "ProbePlace"));
    // Every place is set up before one is started, and the first start goes through the same
    // end-then-start pair as a move. That is why place 0 gets an EndPlace although nothing was
    // open before it.
    EXPECT_EQ(received, (std::vector<std::string>{"place0 InitialSetup", "place1 InitialSetup", "place2 InitialSetup",
                                                  "place0 EndPlace", "place0 StartPlace"}));
    EXPECT_EQ(gc().currentPlace, 0);
    // The default of -5 is no value the game would save, so reading 0 proves that the key was
    // written.
    EXPECT_EQ(g->saved().getInt("currentPlace", -5), 0) << testfiles::read(g->prefsFile());
}

TEST_F(Frame, ResumedGameStartsOnlyTheSavedPlace) {
    auto g = start(scenes::places(3, {}, "ProbePlace"), R"({"currentPlace": 2})");
    // The first three entries are the InitialSetup of the three places, which a resumed game gets
    // as well. What follows must name place 2 alone.
    EXPECT_EQ(std::vector<std::string>(received.begin() + 3, received.end()),
              (std::vector<std::string>{"place2 EndPlace", "place2 StartPlace"}));
    EXPECT_EQ(gc().currentPlace, 2);
}

TEST_F(Frame, SavedPlaceOutsideTheListFallsBackToPlaceZero) {
    // With three places the valid numbers are 0 to 2, so these are one below, one past the end and
    // far past it.
    for (const char* save : {R"({"currentPlace": -1})", R"({"currentPlace": 3})", R"({"currentPlace": 99999})"}) {
        received.clear();
        auto g = start(scenes::places(3, {}, "ProbePlace"), save);
        EXPECT_EQ(gc().currentPlace, 0) << save;
        EXPECT_EQ(received.back(), "place0 StartPlace") << save;
        // Taking the log empties it, so each save is held to exactly one warning of its own.
        auto log = fixture::log();
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& l) { return l.find("currentPlace") != std::string::npos; }),
                  1)
            << save;
    }
}

TEST_F(Frame, MovesEndTheOldPlaceStartTheNewAndSaveIt) {
    auto g = start(scenes::places(3, {}, "ProbePlace"));
    received.clear();
    gc().MovePlace(2);
    gc().MovePlace(2);  // to the current place: ended and started again
    gc().MovePlace(-1);  // not a place: ignored
    gc().MovePlace(3);
    // Four calls leave four entries: the first two calls give an end and a start each, and -1 and
    // 3 give none. The place and the save then still read 2.
    EXPECT_EQ(received, (std::vector<std::string>{"place0 EndPlace", "place2 StartPlace", "place2 EndPlace",
                                                  "place2 StartPlace"}));
    EXPECT_EQ(gc().currentPlace, 2);
    EXPECT_EQ(g->saved().getInt("currentPlace", -5), 2);
}

// ---------------------------------------------------------------- tap routing

struct Tap {
    const char* name;
    std::vector<std::pair<eng::PointerEvent::Type, int>> steps;  // event, tap area (-1: empty space)
    bool dialog;
    std::vector<std::string> expected;
};

// A tap counts when press and release land on the same area, whatever the pointer did in between.
// Each event gets a frame of its own, so the pressed area has to be remembered from frame to
// frame.
TEST_F(Frame, TapRouting) {
    using E = eng::PointerEvent;
    const std::vector<Tap> cases = {
        {"tap on A", {{E::Down, 0}, {E::Up, 0}}, false, {"place0 doGimmick place0tap0"}},
        {"press A release B", {{E::Down, 0}, {E::Up, 1}}, false, {}},
        {"press empty release A", {{E::Down, -1}, {E::Up, 0}}, false, {}},
        {"press A, away, back, release A", {{E::Down, 0}, {E::Move, -1}, {E::Move, 0}, {E::Up, 0}}, false,
         {"place0 doGimmick place0tap0"}},
        {"release without press", {{E::Up, 0}}, false, {}},
        {"dialog open", {{E::Down, 0}, {E::Up, 0}}, true, {}},
    };
    for (const Tap& c : cases) {
        PlaceDef p{0, "ProbePlace", 2};
        p.withFields = false;
        auto g = start({p});
        // Set after start-up and before the first event, so that the press already meets the open
        // dialog.
        gc().isDialogMode = c.dialog;
        received.clear();
        for (auto [type, area] : c.steps) {
            // Areas are placed in world units but pointer events carry screen positions, so the
            // point goes through the camera first. Area -1 uses a spot that none of the two tap
            // areas covers.
            eng::Vec2 w = area < 0 ? eng::Vec2{250, -250}
                                   : eng::find("place0tap" + std::to_string(area)).worldPosition();
            eng::Vec2 s = g->engine().camera().worldToScreen(w, g->engine().backend().screenSize());
            g->frame({{type, s.x, s.y}});
        }
        EXPECT_EQ(received, c.expected) << c.name;
        // The remembered area has to be dropped after each sequence, also one that ended
        // elsewhere; otherwise a later release could complete an old press.
        EXPECT_FALSE(gc().selectedGameobj) << c.name;
    }
}

// A dialog's close control: its click ends dialog mode, as the item dialog's does.
int closes = 0;
class DialogCloser : public eng::Script {
    ESCAPE_SCRIPT_CLASS(DialogCloser)
    void bind(eng::Bindings& b) override {
        b.on("Close", [] {
            ++closes;
            // This runs in the middle of the frame that delivers the release. From here on the
            // dialog flag no longer shields the room, so only the claim of the control on the
            // press can keep the area under it from being tapped.
            GamesceneController::Find()->isDialogMode = false;
        });
    }
};
ESCAPE_SCRIPT(DialogCloser)

// A press on a UI control over a tap area belongs to the control, also when its
// click closes the dialog in the same frame, and also at a later release.
TEST_F(Frame, PressOnAControlNeverTapsTheRoomUnderIt) {
    using E = eng::PointerEvent;
    struct Case {
        const char* name;
        bool dialog, controlShown, twoFrames;
        std::vector<std::string> expected;
        int closes;
    };
    // The hidden control is the counter-check: the same point then reaches tap area 0, which shows
    // that the empty lists of the other cases come from the control and not from a press that
    // missed the area.
    const std::vector<Case> cases = {
        {"dialog open, one frame", true, true, false, {}, 1},
        {"dialog open, two frames", true, true, true, {}, 1},
        {"no dialog, control shown", false, true, false, {}, 1},
        {"control hidden", false, false, false, {"place0 doGimmick place0tap0"}, 0},
    };
    for (const Case& c : cases) {
        PlaceDef p{0, "ProbePlace", 1};
        p.withFields = false;
        // The control sits on tap area 0 (world (-200, 200) is canvas offset (-200, -200)).
        nlohmann::json extra = nlohmann::json::array(
            {scenes::object("closer", "Closer", {{{"type", "DialogCloser"}}}),
             scenes::object("closeBtn", "CloseBtn", scenes::button("closer", "DialogCloser", "Close", {-200, -200}),
                            "", c.controlShown)});
        auto g = std::make_unique<fixture::Game>(fixture::Scenes{{"gameScene", scenes::gameScene({p}, extra)}});
        g->load("gameScene");
        gc().isDialogMode = c.dialog;
        received.clear();
        closes = 0;
        // The point is taken from the tap area, not from the button, so the press hits both only
        // because they overlap on the screen.
        eng::Vec2 s = g->engine().camera().worldToScreen(eng::find("place0tap0").worldPosition(),
                                                         g->engine().backend().screenSize());
        if (c.twoFrames) {
            g->frame({{E::Down, s.x, s.y}});
            g->frame({{E::Up, s.x, s.y}});
        } else {
            g->frame({{E::Down, s.x, s.y}, {E::Up, s.x, s.y}});
        }
        g->frame();  // nothing left over for the next frame either
        EXPECT_EQ(received, c.expected) << c.name;
        EXPECT_EQ(closes, c.closes) << c.name;
        // Holds for every case: the dialog ones were closed by the click, and the others never had
        // the flag set.
        EXPECT_FALSE(gc().isDialogMode) << c.name;
        EXPECT_FALSE(gc().selectedGameobj) << c.name;
    }
}

TEST_F(Frame, TapAreasMatchByNameAndTheLastOneWins) {
    PlaceDef p{0, "place5", 3};
    auto g = start({p});
    auto* place = eng::find("place0").get<Place>();
    ASSERT_NE(place, nullptr);
    place->tapAreas[2] = eng::world().create("place0tap0");  // index 0 and 2 share a name
    EXPECT_EQ(place->tapIndexOf(place->tapAreas[0]), 2);
    EXPECT_EQ(place->tapIndexOf(place->tapAreas[1]), 1);
    // Any object with a matching name counts; no match is -1.
    EXPECT_EQ(place->tapIndexOf(eng::world().create("place0tap1")), 1);
    EXPECT_EQ(place->tapIndexOf(eng::world().create("elsewhere")), -1);
}

// ---------------------------------------------------------------- camera

TEST(Camera, FitsTheDesignArea) {
    struct Case {
        eng::Size screen;
        float size;
    };
    // The expected sizes are the larger of 480 and 320 * height / width. For 1080x2340 that is 320
    // * 2340 / 1080 = 693.333; for 1536x2048 it would be 426.667, so 480 holds; at 640x960 the two
    // are equal.
    for (const Case& c : {Case{{1080, 2340}, 693.333f}, Case{{1536, 2048}, 480.0f}, Case{{640, 960}, 480.0f},
                          Case{{540, 960}, 568.889f}}) {
        fixture::Game g(fixture::Scenes{{"s", R"({"objects": []})"}}, c.screen);
        g.load("s");
        DisplayController::AdjustCamera();
        EXPECT_NEAR(g.engine().camera().orthographicSize, c.size, 0.01) << c.screen.w << "x" << c.screen.h;
        EXPECT_EQ(g.engine().camera().position.z, -10);
    }
}

// ---------------------------------------------------------------- flags

std::string zeros(int n) {
    // Each piece keeps its trailing comma, as in the saved text, so n zeros take 2n characters and
    // runs can be joined without a separator.
    std::string s;
    for (int i = 0; i < n; ++i) s += "0,";
    return s;
}

TEST_F(Frame, SaveFlagWritesTheWholeArrayAsText) {
    auto g = start(scenes::places(1, {}, "ProbePlace"));
    EXPECT_FALSE(g->saved().hasKey("placeFlag"));  // nothing until the first save
    flags().saveFlag(28, 1);
    std::string text = g->saved().getString("placeFlag");
    // 28 zeros, the flag and 171 more zeros make 200 pieces; at two characters each that is the
    // 400 checked below.
    EXPECT_EQ(text, zeros(28) + "1," + zeros(171));
    EXPECT_EQ(text.size(), 400u);
    flags().saveFlag(0, 1);
    EXPECT_EQ(g->saved().getString("placeFlag").substr(0, 4), "1,0,");
}

TEST_F(Frame, SaveFlagOutsideTheArrayIsIgnored) {
    auto g = start(scenes::places(1, {}, "ProbePlace"));
    fixture::log();
    // The flags run from 0 to 199, so 200 is the first index past the end. Each refused call logs
    // one line and leaves the key unwritten.
    flags().saveFlag(200, 1);
    flags().saveFlag(-1, 1);
    EXPECT_FALSE(g->saved().hasKey("placeFlag"));
    EXPECT_EQ(fixture::log().size(), 2u);
}

TEST_F(Frame, LoadFlagParsesTheSavedText) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<int, int>> expect;  // index, value
        bool warns;
    };
    // The values repeat 0 to 4 instead of being all alike, so a piece that lands one slot off
    // shows up as a wrong number.
    std::string twoHundred;
    for (int i = 0; i < 200; ++i) twoHundred += std::to_string(i % 5) + ",";
    // Empty pieces take no slot, while bad ones do. In the third case flag 5 would read 3 if the
    // two leading commas counted; in the sixth, "4" stays at flag 5 behind three unreadable
    // pieces. The bad-piece texts are filled up to 200 pieces so that their warning cannot come
    // from a wrong count.
    const std::vector<Case> cases = {
        {"well formed", twoHundred, {{0, 0}, {1, 1}, {4, 4}, {199, 4}}, false},
        {"extra pieces are ignored, with a word", twoHundred + "7,7,7,", {{199, 4}}, true},
        {"empty pieces are dropped", ",," + twoHundred.substr(0, 10) + ",," + twoHundred.substr(10),
         {{0, 0}, {5, 0}, {6, 1}, {199, 4}}, false},
        {"negative values", "-3," + zeros(199), {{0, -3}}, false},
        {"too few pieces keep 0", "1,2,3,", {{0, 1}, {2, 3}, {3, 0}, {199, 0}}, true},
        {"pieces that are not integers keep 0", "1,x,3,2.5,+,4," + zeros(194), {{0, 1}, {1, 0}, {2, 3}, {3, 0}, {4, 0}, {5, 4}},
         true},
        {"huge numbers keep 0", "99999999999," + zeros(199), {{0, 0}}, true},
    };
    for (const Case& c : cases) {
        nlohmann::json save = {{"placeFlag", c.text}};
        auto g = start(scenes::places(1, {}, "ProbePlace"), save.dump());
        for (auto [i, v] : c.expect) EXPECT_EQ(flags().flagNo[i], v) << c.name << " flag " << i;
        auto log = fixture::log();
        // Only lines that name placeFlag count, so other start-up messages do not pass for this
        // warning.
        bool warned = std::any_of(log.begin(), log.end(),
                                  [](const std::string& l) { return l.find("placeFlag") != std::string::npos; });
        EXPECT_EQ(warned, c.warns) << c.name;
    }
}

TEST_F(Frame, FlagStoreIsFoundAgainAfterTheSceneReloads) {
    auto g = start(scenes::places(1, {}, "ProbePlace"));
    eng::SceneObject first = FlagController::Instance()->owner();
    // Asks for the scene again; the frame that follows carries out the change. The old owner
    // handle must then read as empty, and Instance must give the new scene's store instead of a
    // remembered one.
    eng::loadScene("gameScene");
    g->frame();
    FlagController* second = FlagController::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first);
    EXPECT_NE(first, second->owner());
}

// ---------------------------------------------------------------- move buttons

TEST_F(Frame, MoveButtonsFollowTheCurrentPlace) {
    struct Case {
        // The last three numbers are the left, center and right targets, with -1 for a direction
        // that leads nowhere and whose button is hidden.
        PlaceDef def;
        std::vector<int> targets;
        std::vector<bool> shown;
    };
    const std::vector<Case> cases = {
        {{0, "place5", 0, 0, -1, -1, -1}, {-1, -1, -1}, {false, false, false}},
        {{0, "place5", 0, 0, -1, 1, -1}, {-1, 1, -1}, {false, true, false}},
        {{0, "place5", 0, 0, 1, -1, 1}, {1, -1, 1}, {true, false, true}},
    };
    for (const Case& c : cases) {
        auto g = start(scenes::places(2, {c.def}, "ProbePlace"));
        MoveBtnController& m = buttons();
        EXPECT_EQ((std::vector<int>{m.leftMovePlaceNo, m.centerMovePlaceNo, m.rightMovePlaceNo}), c.targets);
        EXPECT_EQ((std::vector<bool>{eng::find("MoveBtnLeft").shownSelf(), eng::find("MoveBtnCenter").shownSelf(),
                                     eng::find("MoveBtnRight").shownSelf()}),
                  c.shown);
    }
}

TEST_F(Frame, MoveButtonClickMovesToItsTarget) {
    auto g = start(scenes::places(2, {{0, "place5", 0, 0, -1, 1, -1}, {1, "place6", 0, 0, 0, -1, -1}}));
    g->click("MoveBtnCenter");
    EXPECT_EQ(gc().currentPlace, 1);
    // The buttons now follow place 1, which has only a left target, so the one just clicked is
    // gone.
    EXPECT_FALSE(eng::find("MoveBtnCenter").shownSelf());
    EXPECT_TRUE(eng::find("MoveBtnLeft").shownSelf());
    g->click("MoveBtnLeft");
    EXPECT_EQ(gc().currentPlace, 0);
}

// A place turns its move targets into numbers when it is set up: the index
// in the hub's list (the first, for a place listed twice), or -1 for an
// object that is no place, whose button shows and whose tap is ignored.
TEST_F(Frame, MoveTargetsBecomeTheirFirstIndexInTheListAndMinusOneForStrangers) {
    nlohmann::json scene = nlohmann::json::parse(
        scenes::gameScene(scenes::places(3, {{0, "place5", 0, 0, 1, -1, -1}}, "ProbePlace")));
    for (nlohmann::json& o : scene["objects"]) {
        // The list becomes place0, place1, place2, place1. The left target place1 could be 1 or 3,
        // and the first has to win.
        if (o["name"] == "GamesceneController") o["components"][0]["fields"]["places"].push_back("place1");
        // An object that exists in the scene but is not in the hub's list. It ends as -1 just like
        // the center target, yet its button shows: whether a button is visible depends on a target
        // being named, not on the number it turns into.
        if (o["name"] == "place0") o["components"][0]["fields"]["rightMovePlaceNo"] = "flags";
    }
    auto g = startScene(scene.dump());
    EXPECT_EQ((std::vector<int>{buttons().leftMovePlaceNo, buttons().centerMovePlaceNo, buttons().rightMovePlaceNo}),
              (std::vector<int>{1, -1, -1}));
    EXPECT_EQ((std::vector<bool>{eng::find("MoveBtnLeft").shownSelf(), eng::find("MoveBtnCenter").shownSelf(),
                                 eng::find("MoveBtnRight").shownSelf()}),
              (std::vector<bool>{true, false, true}));
    fixture::log();
    g->click("MoveBtnRight");  // a press on it is ignored with a warning
    EXPECT_EQ(gc().currentPlace, 0);
    EXPECT_EQ(fixture::log().size(), 1u);
    g->click("MoveBtnLeft");
    EXPECT_EQ(gc().currentPlace, 1);
}

TEST_F(Frame, InitMoveBtnsLeavesAButtonWhoseNamedObjectIsMissing) {
    auto g = start(scenes::places(1, {{0, "place5", 0, 0, -1, 0, -1}}));
    eng::SceneObject center = eng::find("MoveBtnCenter");
    ASSERT_TRUE(center.shownSelf());
    // Rename by replacing: a button object the lookup cannot find.
    eng::world().destroy(eng::find("MoveBtnCenter"));
    // Lets the destroyed button leave the scene before the reference is pointed at another object.
    g->frame();
    buttons().centerBtn = eng::Ref<eng::UIButton>(eng::world().create("Elsewhere"));
    buttons().centerBtn.object().add<eng::UIButton>();
    // The place still asks for center target 0, but no MoveBtnCenter can be found. The replacement
    // therefore stays as shown as it was created, the center number ends as -1, and the left
    // button is still handled.
    buttons().initMoveBtns();
    EXPECT_TRUE(buttons().centerBtn.object().shownSelf());
    EXPECT_EQ(buttons().centerMovePlaceNo, -1);
    EXPECT_FALSE(eng::find("MoveBtnLeft").shownSelf());
}

// ---------------------------------------------------------------- plain and pass-through views

struct Views : Frame {
    std::unique_ptr<fixture::Game> game;
    // Starts afresh at place `at`, with `scripted` replacing the probes at its own numbers. 42
    // places give the numbers 0 to 41, enough for each view tested here. The log of messages is
    // emptied last, so tests see only what follows start-up.
    void open(const std::vector<PlaceDef>& scripted, int at, std::vector<std::pair<int, int>> setFlags = {}) {
        nlohmann::json save = {{"currentPlace", at}};
        if (!setFlags.empty()) save["placeFlag"] = fixture::flagText(setFlags);
        // Takes the old engine down before the new one is built; the assignment alone would have
        // both alive for a while.
        game.reset();
        game = start(scenes::places(42, scripted, "ProbePlace"), save.dump());
        received.clear();
    }
    bool shown(const std::string& id) { return eng::find(id).shownInTree(); }
    void tapArea(int place, int i) { game->tapObject("place" + std::to_string(place) + "tap" + std::to_string(i)); }
};

TEST_F(Views, PlainViewsIgnoreTaps) {
    for (int n : {5, 6, 17, 40, 41}) {
        open({{n, "place" + std::to_string(n), 2}}, n);
        std::string before = eng::prefs().getString("placeFlag", "");
        tapArea(n, 0);
        tapArea(n, 1);
        EXPECT_EQ(gc().currentPlace, n);
        EXPECT_EQ(eng::prefs().getString("placeFlag", ""), before);
        // The other places are probes, so a move to any of them would have left a StartPlace here.
        EXPECT_TRUE(received.empty());
        EXPECT_TRUE(shown("place" + std::to_string(n) + "root"));
    }
}

TEST_F(Views, PassThroughViewsLeadOn) {
    struct Case {
        int place, target;
    };
    for (Case c : {Case{14, 6}, Case{29, 41}, Case{30, 31}, Case{32, 33}}) {
        open({{c.place, "place" + std::to_string(c.place), 1, c.place >= 30 ? 1 : 0}}, c.place);
        tapArea(c.place, 0);
        EXPECT_EQ(gc().currentPlace, c.target) << c.place;
        // The view being left runs its real script and records nothing, so only the probe at the
        // target is heard.
        EXPECT_EQ(received, (std::vector<std::string>{"place" + std::to_string(c.target) + " StartPlace"})) << c.place;
    }
}

TEST_F(Views, Place30FollowsFlag31) {
    struct Case {
        int flag31;
        bool overlay, tap;
    };
    // At 1 the overlay appears and the way on stays open; at 2 the area itself is hidden, and a
    // tap on the same spot leaves the game at place 30.
    for (Case c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
        open({{30, "place30", 1, 1}}, 30, {{31, c.flag31}});
        EXPECT_EQ(shown("place30ov0"), c.overlay) << c.flag31;
        EXPECT_EQ(shown("place30tap0"), c.tap) << c.flag31;
        tapArea(30, 0);
        EXPECT_EQ(gc().currentPlace, c.tap ? 31 : 30) << c.flag31;
    }
}

TEST_F(Views, Place32HidesTheTakenItem) {
    for (int flag33 : {0, 1}) {
        open({{32, "place32", 1, 1}}, 32, {{33, flag33}});
        EXPECT_EQ(shown("place32ov0"), flag33 == 0);
        tapArea(32, 0);
        EXPECT_EQ(gc().currentPlace, 33);
    }
}

TEST_F(Views, Place23OpensClosesAndForgetsOnLeaving) {
    open({{23, "place23", 2, 1, -1, 22, -1}}, 23);
    EXPECT_FALSE(shown("place23ov0"));
    tapArea(23, 0);
    EXPECT_TRUE(shown("place23ov0"));
    EXPECT_FALSE(shown("place23tap0"));
    EXPECT_TRUE(shown("place23tap1"));
    tapArea(23, 1);
    EXPECT_FALSE(shown("place23ov0"));
    // Opened once more so that the place is left while open. Coming back must then find it closed,
    // with its first area ready and its second hidden.
    tapArea(23, 0);
    game->click("MoveBtnCenter");
    EXPECT_EQ(gc().currentPlace, 22);
    gc().MovePlace(23);
    EXPECT_FALSE(shown("place23ov0"));
    EXPECT_TRUE(shown("place23tap0"));
    EXPECT_FALSE(shown("place23tap1"));
}

TEST_F(Views, StartPlaceLoadsSpritesAndEndPlaceReleasesThem) {
    open({{23, "place23", 2, 1, -1, 22, -1}, {22, "place5"}}, 23);
    auto& res = eng::resources();
    auto* place = eng::find("place23").get<Place>();
    EXPECT_EQ(place->roombg.path(), "roomBG/place23/place23");
    // The picture may be absent from the assets; a reference is then not expected either.
    EXPECT_EQ(res.refsOf("roomBG/place23/place23diff0"), res.spriteExists("roomBG/place23/place23diff0") ? 1 : 0);
    gc().MovePlace(22);
    // Leaving has to give up the reference and also clear the displays, so both are checked.
    EXPECT_EQ(res.refsOf("roomBG/place23/place23"), 0);
    EXPECT_FALSE(eng::find("place23bg").get<eng::SpriteDisplay>()->sprite());
    EXPECT_FALSE(eng::find("place23ov0").get<eng::SpriteDisplay>()->sprite());
    EXPECT_FALSE(shown("place23root"));
}

}  // namespace
