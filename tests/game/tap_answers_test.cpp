// What a thing answers when a tap on it cannot work yet, or no longer, and a
// wrong item: the answer shows over the thing, and the game goes on exactly as
// it would without it. The dead-end proof taps every thing in every state it
// reaches and holds the whole table to that (no silent tap, no row that never
// answers); these are the cases a player meets, by name.
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shipped_game.h"
#include "sound/SoundCue.h"

namespace {

using shipped::Game;
using shipped::Save;

struct AnswerCase {
    const char* name;
    Save save;
    int item;           // the item selected first (in box 0), -1 none
    const char* spot;   // tapped where it lies: a tap area's name or a picture-only spot's
    const char* cue;    // the answer over it
};

const std::vector<AnswerCase>& cases() {
    static const std::vector<AnswerCase> c = {
        // before their missing part is in
        {"board before the battery", {PlaceNo::cabinet, {{Flag::cabinet, 1}}, {}}, -1, "p10_panel5", "nopower"},
        {"keypad with an empty key socket", {PlaceNo::cabinet, {}, {}}, -1, "p10_key3", "keymissing"},
        {"the empty key socket", {PlaceNo::cabinet, {}, {}}, -1, "p10_key1", "fitshere"},
        {"battery holder before the code", {PlaceNo::cabinet, {}, {}}, -1, "p10_battery", "locked"},
        {"red box keys before their key", {PlaceNo::redBoxKeypad, {}, {}}, -1, "p31_key3", "keymissing"},
        {"the red box's empty socket", {PlaceNo::redBoxKeypad, {}, {}}, -1, "p31_socket", "fitshere"},
        {"gear socket empty", {PlaceNo::bookcaseSocket, {}, {}}, -1, "p28_socket", "fitshere"},
        {"switch box without its handle", {PlaceNo::switchBox, {}, {}}, -1, "p26_lever", "fitshere"},
        {"safe button before the switch", {PlaceNo::safe, {{Flag::switchBox, 1}}, {}}, -1, "p25_button2", "wontmove"},
        {"safe wheels", {PlaceNo::safe, {}, {}}, -1, "p25_wheels.cue", "wontmove"},
        {"wall panel shut", {PlaceNo::wallPanel, {}, {}}, -1, "p35_panel.cue", "wontmove"},
        {"back of the cabinet shut", {PlaceNo::cabinetInside, {}, {}}, -1, "p38_back.cue", "locked"},
        {"dial behind its plate", {PlaceNo::digitLock, {}, {}}, -1, "p21_wheel2", "needskey"},
        {"empty slot of the board", {PlaceNo::slotBoard, {}, {}}, -1, "p16_slot1", "fitshere"},
        {"muzzle without its ball", {PlaceNo::cannon, {{Flag::cannon, 1}}, {}}, -1, "p34_muzzle", "fitshere"},
        {"the drawer that never opens", {PlaceNo::sideTable, {}, {}}, -1, "p5_drawer.cue", "stuck"},
        {"the basket behind the open panel", {PlaceNo::west, {{Flag::safe, 1}}, {}}, -1, "p4_basket", "outofreach"},
        // once done
        {"fired cannon", {PlaceNo::west, {{Flag::cannon, 2}}, {}}, -1, "p4_cannon", "done"},
        {"fitted gear", {PlaceNo::bookcase, {{Flag::gearSocket, 1}}, {}}, -1, "p27_socket", "done"},
        {"chest lid with its key in", {PlaceNo::chestFront, {{Flag::chestFrontKey, 1}}, {}}, -1, "p19_keyhole", "done"},
        {"cannon keys once solved", {PlaceNo::cannon, {{Flag::cannon, 1}}, {}}, -1, "p34_key2", "done"},
        {"open safe's buttons", {PlaceNo::safe, {{Flag::safe, 1}, {Flag::switchBox, 2}}, {}}, -1, "p25_button1", "done"},
        // a wrong item, where the rules do nothing with it
        {"silver key on the exit door", {PlaceNo::exitDoor, {}, {Item::smallKey}}, 8, "p0_door", "nofit"},
        {"gold key on the exit door", {PlaceNo::exitDoor, {}, {Item::chestKey}}, 10, "p0_door", "nofit"},
        {"gear in the battery holder", {PlaceNo::cabinet, {{Flag::cabinet, 2}}, {Item::gear}}, 6, "p10_battery", "nofit"},
        {"key cap on the switch box", {PlaceNo::switchBox, {}, {Item::redCap}}, 5, "p26_lever", "nofit"},
        {"key cap in a slot of the board", {PlaceNo::slotBoard, {}, {Item::redCap}}, 5, "p16_slot0", "nofit"},
        {"cannonball in the gear socket", {PlaceNo::bookcaseSocket, {}, {Item::cannonball}}, 9, "p28_socket", "nofit"},
        // a thing that cannot work yet says what it lacks, whatever is held
        {"the board with an item held", {PlaceNo::cabinet, {{Flag::cabinet, 1}}, {Item::gear}}, 6, "p10_panel1", "nopower"},
    };
    return c;
}

class Answers : public testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, ShowOverTheThingAndChangeNothingKept) {
    const AnswerCase& c = GetParam();
    Game g(c.save);
    if (c.item >= 0) {
        g.select(0);
        ASSERT_EQ(g.inv().selectedItemNo, c.item);
    }
    const std::vector<int> flags = g.flags(0, Flag::kCount), boxes = g.boxes();
    const int at = g.current();
    g.tap(c.spot);
    const SoundCue& cues = *eng::findFirst<SoundCue>();
    EXPECT_EQ(cues.shown(0).key, c.cue);
    const eng::Vec2 cue = cues.displays[0].worldPosition(), thing = eng::find(c.spot).worldPosition();
    EXPECT_LT(std::abs(cue.x - thing.x) + std::abs(cue.y - thing.y), 400) << "shown where the thing is";
    g.wait(2);
    EXPECT_EQ(g.flags(0, Flag::kCount), flags);
    EXPECT_EQ(g.boxes(), boxes);
    EXPECT_EQ(g.current(), at);
    for (int d = 0; d < SoundCue::kDisplays; ++d) EXPECT_EQ(cues.shown(d).key, "") << "gone by itself, display " << d;
}

INSTANTIATE_TEST_SUITE_P(Things, Answers, testing::ValuesIn(cases()), [](const testing::TestParamInfo<AnswerCase>& i) {
    std::string n;
    for (const char* p = i.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

// The right item still works, and says so with its own sound's cue, not "That
// does not fit." nor the answer of the empty socket.
TEST(Answers, TheRightItemFitsAndSaysSo) {
    Game g({PlaceNo::bookcaseSocket, {}, {Item::gear}});
    g.select(0);
    g.tap("p28_socket");
    EXPECT_EQ(eng::findFirst<SoundCue>()->shown(0).key, "go-piece1");
    EXPECT_EQ(g.flag(Flag::gearSocket), 1);
}

}  // namespace
