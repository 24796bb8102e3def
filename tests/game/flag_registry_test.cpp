// The registry of flags, items and places (save/Flags.h): every flag has one
// owner, a place's own flag is the flag of its number, the shared flags lie
// where no place's number can reach, and the names read a save of any build
// as its numbers did. Then the shipped scene against it: every place of the
// scene, its own flag and what the place knows of its values.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "save/Flags.h"
#include "shipped_game.h"

namespace {

// What the ownership rules need to know of a place.
struct PlaceFacts {
    int no;
    bool readsOwnFlag;
    int ownFlagMax;
};

// Every way the places and the registry can disagree, one line each.
std::vector<std::string> ownershipProblems(const std::vector<PlaceFacts>& places) {
    std::vector<std::string> out;
    for (const PlaceFacts& p : places) {
        const std::string at = "place" + std::to_string(p.no) + ": ";
        const Flag::Def* own = Flag::at(p.no);
        if (!Flag::isOwn(p.no)) {
            out.push_back(at + "its number is no own flag's" +
                          (own ? ", it is " + std::string(own->name) + " of place" + std::to_string(own->owner) : ""));
            continue;
        }
        if (p.readsOwnFlag && !own) out.push_back(at + "reads its own flag, which the registry does not name");
        if (own && own->owner != p.no) out.push_back(at + "its own flag " + std::string(own->name) + " has another owner");
        if (own && !p.readsOwnFlag) out.push_back(at + "never reads its own flag " + std::string(own->name));
        if (own && p.readsOwnFlag && p.ownFlagMax != own->max)
            out.push_back(at + "knows its own flag up to " + std::to_string(p.ownFlagMax) + ", the registry up to " +
                          std::to_string(own->max));
    }
    return out;
}

TEST(FlagRegistry, EveryFlagHasOneOwnerAndAnOwnFlagIsItsPlaces) {
    std::set<std::string_view> names;
    std::vector<int> owners(Flag::kCount, 0);
    for (const Flag::Def& d : Flag::kDefs) {
        SCOPED_TRACE(std::string(d.name));
        EXPECT_TRUE(names.insert(d.name).second) << "named twice";
        ASSERT_TRUE(d.index >= 0 && d.index < Flag::kCount);
        ++owners[static_cast<size_t>(d.index)];
        EXPECT_TRUE(d.owner >= 0 && d.owner < PlaceNo::kCount) << "owner " << d.owner;
        if (Flag::isOwn(d.index)) EXPECT_EQ(d.owner, d.index) << "an own flag belongs to the place of its number";
        else EXPECT_TRUE(Flag::isShared(d.index)) << d.index << " is neither own nor shared: a spare flag is never used";
        EXPECT_GE(d.max, 1);
        EXPECT_FALSE(d.values.empty());
        EXPECT_EQ(Flag::find(d.name), &d);
        EXPECT_EQ(Flag::at(d.index), &d);
    }
    for (int i = 0; i < Flag::kCount; ++i) EXPECT_LE(owners[static_cast<size_t>(i)], 1) << "flag " << i << " has two owners";
    for (int i = Flag::kFirstShared; i < Flag::kEndShared; ++i) EXPECT_NE(Flag::at(i), nullptr) << "a gap in the shared flags: " << i;
    EXPECT_EQ(Flag::find("nothing"), nullptr);
    // The conditions' words would hide a flag of that name.
    for (const char* word : {"always", "cleared", "has", "at"}) EXPECT_EQ(Flag::find(word), nullptr) << word;
    EXPECT_EQ(Flag::at(Flag::kEndShared), nullptr);
}

// The three ranges (own, shared, spare) tile the store, and places and items
// are named in their order.
TEST(FlagRegistry, TheRangesTileTheStoreAndTheNamesFindTheirNumbers) {
    for (int i = 0; i < Flag::kCount; ++i) {
        const int ranges = Flag::isOwn(i) + Flag::isShared(i) + (i >= Flag::kEndShared);
        EXPECT_EQ(ranges, 1) << "flag " << i;
    }
    for (int n = 0; n < PlaceNo::kCount; ++n) EXPECT_EQ(PlaceNo::find(PlaceNo::kNames[n]), n);
    for (int n = 0; n < Item::kCount; ++n) EXPECT_EQ(Item::find(Item::kNames[n]), n);
    EXPECT_EQ(PlaceNo::find("attic"), PlaceNo::kNone);
    EXPECT_EQ(Item::find("hammer"), Item::kNone);
}

// A save written before the flags had names (the end of the game, the door
// just unlocked) reads, by the names, as it was written: a renamed flag keeps
// its place in "placeFlag".
TEST(FlagRegistry, TheNamesReadASaveAsItsNumbersDid) {
    const std::string saved =
        "1,0,0,0,0,0,0,1,1,1,4,1,0,1,0,1,1,0,1,0,1,1,1,0,1,1,2,0,1,0,0,2,0,1,2,0,1,1,2,1,0,0,4,1,3,2,1,1,";
    std::vector<int> flags;
    for (size_t at = 0; at < saved.size();) {
        const size_t comma = saved.find(',', at);
        flags.push_back(std::stoi(saved.substr(at, comma - at)));
        at = comma + 1;
    }
    const std::pair<int, int> expected[] = {
        {Flag::exitDoor, 1},      {Flag::chestKey, 1},      {Flag::letterLock, 1},   {Flag::cupboard, 1},
        {Flag::cabinet, 4},       {Flag::cabinetKnob, 1},   {Flag::roundPiece, 1},   {Flag::doorKey, 1},
        {Flag::slotBoard, 1},     {Flag::stripedCap, 1},    {Flag::chestFrontKey, 0}, {Flag::chestSideKey, 1},
        {Flag::digitLock, 1},     {Flag::leverHandle, 1},   {Flag::squarePiece, 1},  {Flag::safe, 1},
        {Flag::switchBox, 2},     {Flag::gearSocket, 1},    {Flag::redBox, 2},       {Flag::redCap, 1},
        {Flag::cannon, 2},        {Flag::trianglePiece, 1}, {Flag::starPiece, 1},    {Flag::cabinetInside, 2},
        {Flag::battery, 1},       {Flag::slot0, 4},         {Flag::slot1, 1},        {Flag::slot2, 3},
        {Flag::slot3, 2},         {Flag::drawerLock, 1},    {Flag::cannonball, 1},
    };
    ASSERT_EQ(std::size(expected), std::size(Flag::kDefs)) << "every named flag is read back";
    for (auto [i, v] : expected) {
        ASSERT_LT(i, static_cast<int>(flags.size()));
        EXPECT_EQ(flags[static_cast<size_t>(i)], v) << Flag::at(i)->name;
    }
    // Every other entry of that save is 0: no name points at a number nothing wrote.
    for (size_t i = 0; i < flags.size(); ++i)
        if (!Flag::at(static_cast<int>(i))) {
            EXPECT_EQ(flags[i], 0) << "flag " << i << " has no name";
        }
}

// The rules catch what a change of the scene or the registry would break.
TEST(FlagRegistry, OwnershipProblemsAreFound) {
    struct Case {
        const char* what;
        std::vector<PlaceFacts> places;
        std::vector<std::string> problems;
    } cases[] = {
        {"a place that keeps to its own flag", {{PlaceNo::basket, true, 1}, {PlaceNo::north, false, 0}}, {}},
        {"a new place 42, whose number is the first slot's",
         {{42, true, 1}},
         {"place42: its number is no own flag's, it is slot0 of place16"}},
        {"a new place past the shared flags", {{60, false, 0}}, {"place60: its number is no own flag's"}},
        {"a place that starts reading an own flag nobody named",
         {{PlaceNo::north, true, 1}},
         {"place1: reads its own flag, which the registry does not name"}},
        {"a place that stops reading its own flag", {{PlaceNo::basket, false, 0}}, {"place37: never reads its own flag starPiece"}},
        {"a place that knows other values than the registry",
         {{PlaceNo::cabinet, true, 3}},
         {"place10: knows its own flag up to 3, the registry up to 4"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ownershipProblems(c.places), c.problems) << c.what;
}

// Every place of the shipped scene against the registry.
TEST(FlagRegistry, EveryPlaceOfTheShippedSceneOwnsItsOwnFlag) {
    shipped::Game g;
    g.open(PlaceNo::north);
    const auto& places = g.gc().places;
    ASSERT_EQ(static_cast<int>(places.size()), PlaceNo::kCount) << "a place added: name it in save/Flags.h";
    std::vector<PlaceFacts> facts;
    for (size_t n = 0; n < places.size(); ++n) {
        const Place* p = places[n].get<Place>();
        ASSERT_NE(p, nullptr) << "place " << n;
        EXPECT_EQ(p->placeNo, static_cast<int>(n));
        EXPECT_EQ(p->row().no, static_cast<int>(n));
        const OwnFlag o = p->row().ownFlag;
        facts.push_back({p->placeNo, o == OwnFlag::Cached || o == OwnFlag::CachedFirst, p->ownFlagMax()});
    }
    EXPECT_EQ(ownershipProblems(facts), std::vector<std::string>{});
    EXPECT_EQ(static_cast<int>(g.inv().items.size()), Item::kCount) << "an item added: name it in save/Flags.h";
    EXPECT_EQ(static_cast<int>(FlagController::Instance()->flagNo.size()), Flag::kCount);
}

}  // namespace
