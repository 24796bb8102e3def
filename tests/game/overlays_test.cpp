// The screen overlays that end the game: the door-open overlay with its close
// modes, the clear text, and the animation reset.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/prefs.h"
#include "fixture.h"
#include "GimmickDialog/DialogShowText.h"
#include "UI/MainUIManager.h"

namespace {

// Fields refer to objects by id ("door"), while the tests find them by name ("DoorOpenImg"). The
// door overlay and both clear text objects start inactive, and "Still" has a resetAnimManager but
// no Animator.
const char* kGame = R"({"objects": [
  {"id": "btnL", "name": "MoveBtnLeft", "components": [{"type": "UIButton"}]},
  {"id": "btnC", "name": "MoveBtnCenter", "components": [{"type": "UIButton"}]},
  {"id": "btnR", "name": "MoveBtnRight", "components": [{"type": "UIButton"}]},
  {"id": "door", "name": "DoorOpenImg", "active": false, "components": [{"type": "UIImage"}]},
  {"id": "doorText", "name": "DoorOpenText", "parent": "door", "components": [{"type": "UIImage"}]},
  {"id": "ui", "name": "MainUI", "components": [
    {"type": "MainUIManager", "fields": {
      "doorOpenImg": "door", "openText": "doorText", "moveBtns": ["btnL", "btnC", "btnR"]}}]},
  {"id": "clear", "name": "ClearDialog", "active": false, "components": [
    {"type": "DialogShowText", "fields": {"clearText": "clearText"}}]},
  {"id": "clearText", "name": "ClearText", "active": false},
  {"id": "anim", "name": "Anim", "components": [{"type": "Animator"}, {"type": "resetAnimManager"}]},
  {"id": "still", "name": "Still", "components": [{"type": "resetAnimManager"}]}
]})";

// The scene that ending the game leads to; it needs no more than to exist under the name "title".
const char* kTitle = R"({"objects": [{"id": "t", "name": "TitleMarker"}]})";

// Three keys, the number savedKeys() must still report when nothing has been wiped.
const char* kProgress = R"({"placeFlag": "1,0,", "currentPlace": 4, "boxitem0": 3})";

// Has a path but no picture data, which is enough for tests that compare paths.
eng::Sprite fakeSprite(const std::string& path) {
    auto d = std::make_shared<eng::SpriteData>();
    d->path = path;
    return eng::Sprite(d);
}

struct Overlays : ::testing::Test {
    std::string saveDir;
    std::unique_ptr<fixture::Game> g;

    // The test framework calls this before each test; tests that loop over cases call fresh()
    // again to start each case from the same state.
    void SetUp() override { fresh(); }
    void TearDown() override { drop(); }

    // A new game scene over a save file with some progress in it.
    void fresh() {
        // Ends the previous game and removes its folder first; on the first call there is neither,
        // and drop() does nothing.
        drop();
        fixture::log();
        saveDir = fixture::tempDir();
        // Written and closed before the game is built, as the game is given this path to start
        // from.
        std::ofstream(saveDir + "/save.json") << kProgress;
        g = std::make_unique<fixture::Game>(fixture::Scenes{{"gameScene", kGame}, {"title", kTitle}},
                                            eng::Size{540, 960}, saveDir + "/save.json");
        g->load("gameScene");
        g->frame();
        // The pictures by index, with names the tests can tell apart.
        ui().doorImgs = {fakeSprite("door/0"), fakeSprite("door/1")};
        // Two pictures in each list make 0 and 1 the valid indices. They are set after loading
        // because the scene text gives none.
        ui().openTexts = {fakeSprite("text/0"), fakeSprite("text/1")};
        // Discards what loading logged, so a test can count its own messages from zero.
        fixture::log();
    }
    void drop() {
        // The game goes before its folder, so that nothing still uses the save file when it is
        // deleted.
        g.reset();
        // An empty name means that there is no folder to remove. The empty body merely consumes
        // the result of the command; a failed clean-up does not fail the test.
        if (!saveDir.empty() && std::system(("rm -rf '" + saveDir + "'").c_str()) != 0) {}
        // Makes a second call harmless: TearDown also runs drop(), and the guard above then skips
        // the removal.
        saveDir.clear();
    }

    // Looked up on each call, because fresh() replaces the whole scene and a kept reference would
    // point into the old one. The scene must hold MainUI, as the result is not checked for null.
    static MainUIManager& ui() { return *eng::find("MainUI").get<MainUIManager>(); }
    static bool overlayShown() { return eng::find("DoorOpenImg").shownSelf(); }
    static std::string overlayPicture() { return eng::find("DoorOpenImg").get<eng::UIImage>()->sprite().path(); }
    static std::string textPicture() { return eng::find("DoorOpenText").get<eng::UIImage>()->sprite().path(); }
    static std::vector<bool> moveButtonsEnabled() {
        // Left, centre, right: the order in which kAllOn and kAllOff are compared.
        std::vector<bool> out;
        for (const char* b : {"MoveBtnLeft", "MoveBtnCenter", "MoveBtnRight"})
            out.push_back(eng::find(b).get<eng::UIButton>()->enabled());
        return out;
    }
    // The save file as written (once this frame's saves are committed), not the store in memory.
    size_t savedKeys() const { return g->saved().values().size(); }
    void show(int v) { eng::send(eng::find("MainUI"), "ShowDoorOpenImg", v); }
    void close() { eng::send(eng::find("MainUI"), "CloseDoorOpenImg"); }
};

const std::vector<bool> kAllOn = {true, true, true};
const std::vector<bool> kAllOff = {false, false, false};

// ---------------------------------------------------------------- door-open overlay

struct CloseCase {
    const char* name;
    std::vector<int> shows;  // indices shown before the close
    // The closeMode expected once the last show is done: index 0 sets 2, index 1 sets 0.
    int mode;
    // True when closing must wipe the progress and go to the title.
    bool endsGame;
};

TEST_F(Overlays, DoorOpenOverlayCloseModes) {
    const std::vector<CloseCase> cases = {
        {"shown with 0 ends the game", {0}, 2, true},
        {"shown with 1 only closes", {1}, 0, false},
        {"0 then 1: the later mode wins", {0, 1}, 0, false},
        {"1 then 0", {1, 0}, 2, true},
    };
    for (const CloseCase& c : cases) {
        fresh();
        for (int v : c.shows) show(v);
        // The last index shown decides pictures and mode alike: for {0, 1} that is door/1, text/1
        // and mode 0, with nothing left of the earlier 0.
        const int last = c.shows.back();
        EXPECT_TRUE(overlayShown()) << c.name;
        EXPECT_EQ(overlayPicture(), "door/" + std::to_string(last)) << c.name;
        EXPECT_EQ(textPicture(), "text/" + std::to_string(last)) << c.name;
        EXPECT_EQ(moveButtonsEnabled(), kAllOff) << c.name;
        EXPECT_EQ(ui().closeMode, c.mode) << c.name;

        close();
        EXPECT_FALSE(overlayShown()) << c.name;
        EXPECT_EQ(moveButtonsEnabled(), kAllOn) << c.name;
        // Comparing with endsGame tests both directions: the store must be empty after an ending
        // close and must still hold something after a plain one. The next line asks the same of
        // the file.
        EXPECT_EQ(eng::prefs().values().empty(), c.endsGame) << c.name;
        EXPECT_EQ(savedKeys() == 0, c.endsGame) << c.name;
        // The scene name is read after one more frame, whereas the wipe has to be visible before
        // it.
        g->frame();
        EXPECT_EQ(g->engine().sceneName(), c.endsGame ? "title" : "gameScene") << c.name;
    }
}

TEST_F(Overlays, ClosingWithoutShowingOnlyHides) {
    close();
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(moveButtonsEnabled(), kAllOn);
    // The three keys of kProgress are all still in the file.
    EXPECT_EQ(savedKeys(), 3u);
    g->frame();
    EXPECT_EQ(g->engine().sceneName(), "gameScene");
}

TEST_F(Overlays, ShowWithAnIndexWithoutPicturesChangesNothing) {
    // One below the range, the first index past the two pictures, and one far beyond.
    for (int bad : {-1, 2, 7}) {
        fresh();
        show(bad);
        // Kept in a variable because reading the log empties it. The ASSERT that follows stops the
        // test before log[0] could be read from an empty list.
        auto log = fixture::log();
        ASSERT_EQ(log.size(), 1u) << bad;
        EXPECT_EQ(log[0].rfind("warning: ", 0), 0u) << log[0];
        EXPECT_NE(log[0].find("ShowDoorOpenImg(" + std::to_string(bad) + ")"), std::string::npos) << log[0];
        EXPECT_FALSE(overlayShown()) << bad;
        EXPECT_FALSE(eng::find("DoorOpenImg").get<eng::UIImage>()->sprite()) << bad;
        EXPECT_EQ(moveButtonsEnabled(), kAllOn) << bad;
        EXPECT_EQ(ui().closeMode, 0) << bad;
    }
}

TEST_F(Overlays, ABadIndexLeavesAShownOverlayAsItWas) {
    show(0);
    show(5);
    // Mode 2 from the valid show(0) is still armed, so closing now would still end the game.
    EXPECT_EQ(ui().closeMode, 2);
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(overlayPicture(), "door/0");
    EXPECT_EQ(textPicture(), "text/0");
    EXPECT_EQ(moveButtonsEnabled(), kAllOff);
}

TEST_F(Overlays, AMissingTextPictureBlocksItsIndex) {
    // Leaves two overlay pictures but one text, so an index counts as valid only if both lists
    // have it.
    ui().openTexts.pop_back();  // index 1 has an overlay picture but no text
    show(0);
    show(1);  // ignored: the armed mode stays
    EXPECT_EQ(ui().closeMode, 2);
    EXPECT_EQ(overlayPicture(), "door/0");
    // The single message comes from show(1); the valid show(0) logs nothing.
    EXPECT_EQ(fixture::log().size(), 1u);
}

// ---------------------------------------------------------------- clear text

TEST_F(Overlays, ClearTextOpensItselfAndItsText) {
    // The dialog is inactive at this point and must still receive the message, since Open is what
    // makes it visible.
    eng::send(eng::find("ClearDialog"), "Open", 3);
    EXPECT_EQ(eng::find("ClearDialog").get<DialogShowText>()->textMode, 3);
    EXPECT_TRUE(eng::find("ClearDialog").shownSelf());
    EXPECT_TRUE(eng::find("ClearText").shownSelf());
}

TEST_F(Overlays, ClosingTheClearTextWipesTheStoreWhateverOpenWasGiven) {
    struct Case {
        const char* name;
        // Arguments given to Open before the one Close; an empty list closes a dialog that was
        // never shown.
        std::vector<int> opens;
    };
    const std::vector<Case> cases = {{"never opened", {}}, {"opened with 0", {0}}, {"opened with 5", {5}},
                                     {"opened twice", {1, -3}}};
    for (const Case& c : cases) {
        fresh();
        for (int v : c.opens) eng::send(eng::find("ClearDialog"), "Open", v);
        eng::send(eng::find("ClearDialog"), "Close");
        EXPECT_FALSE(eng::find("ClearDialog").shownSelf()) << c.name;
        // Memory and file are checked separately, since clearing the store alone would leave the
        // old progress for the next start.
        EXPECT_TRUE(eng::prefs().values().empty()) << c.name;
        EXPECT_EQ(savedKeys(), 0u) << c.name;
        g->frame();
        EXPECT_EQ(g->engine().sceneName(), "title") << c.name;
    }
}

// ---------------------------------------------------------------- animation reset

TEST_F(Overlays, SetDefClearsTheStartSwitch) {
    auto* anim = eng::find("Anim").get<eng::Animator>();
    // Starting from both values tells a reset from a toggle: true must become false, and false
    // must stay false.
    for (bool before : {true, false}) {
        anim->setBool("animStart", before);
        eng::send(eng::find("Anim"), "setDef");
        EXPECT_FALSE(anim->getBool("animStart")) << before;
    }
    EXPECT_TRUE(fixture::log().empty());
}

TEST_F(Overlays, SetDefWithoutAnAnimatorOnlyWarns) {
    // The message still counts as handled, with a result of 1, although there is no Animator to
    // reset; the one warning names the object.
    EXPECT_EQ(eng::send(eng::find("Still"), "setDef"), 1);
    auto log = fixture::log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Still"), std::string::npos);
}

}  // namespace
