#pragma once

// The game's facts by name: the places, the items and every flag of the flag
// store, each with its owner and what its values mean. Scripts, the hint and
// answer conditions, the tools and the tests say `Flag::cabinet`,
// `PlaceNo::desk` and `Item::gear`, never the bare numbers.
// The numbers are the save's: a flag's number is its position in "placeFlag",
// so a name may change here but a number never does.
//
// The flag store's indices fall into three ranges that cannot overlap:
//   0 .. PlaceNo::kCount-1        own flags: flag N belongs to place N (its
//                                 placeNo); a place without a flag of its own
//                                 leaves its index unused, and no other place
//                                 may take it
//   kFirstShared .. kEndShared-1  shared flags: state of one place that is no
//                                 own flag (place16's four slots, place13's
//                                 extra two); each names its owning place
//   kEndShared .. kCount-1        spare, never written or read, always 0
// The shared range starts at 42 for good: moving it would renumber the save.
// So a place 42 cannot have an own flag; the static_assert below and the
// registry's test (which counts the places of the shipped scene) say so.

#include <iterator>
#include <string_view>

// A numbered list stated once, as X(name, number) rows: its numbers as names
// of an enum, its names as text (kNames[n] is number n's), kCount, and find().
namespace numbered {
constexpr bool inOrder(const int* numbers, int count) {
    for (int i = 0; i < count; ++i)
        if (numbers[i] != i) return false;
    return true;
}
constexpr int indexOf(const std::string_view* names, int count, std::string_view name) {
    for (int i = 0; i < count; ++i)
        if (names[i] == name) return i;
    return -1;
}
}  // namespace numbered

#define ESCAPE_NUMBERED_ENUM(name, no) name = (no),
#define ESCAPE_NUMBERED_NAME(name, no) #name,
#define ESCAPE_NUMBERED_NUMBER(name, no) (no),
#define ESCAPE_NUMBERED(LIST)                                                                  \
    enum : int { LIST(ESCAPE_NUMBERED_ENUM) };                                                 \
    inline constexpr std::string_view kNames[] = {LIST(ESCAPE_NUMBERED_NAME)};                 \
    inline constexpr int kNumbers[] = {LIST(ESCAPE_NUMBERED_NUMBER)};                          \
    inline constexpr int kCount = static_cast<int>(std::size(kNames));                         \
    inline constexpr int kNone = -1;                                                           \
    static_assert(numbered::inOrder(kNumbers, kCount), "numbered from 0, one after the other"); \
    /* The number of that name, or kNone. */                                                   \
    constexpr int find(std::string_view name) { return numbered::indexOf(kNames, kCount, name); }

namespace PlaceNo {

// The 42 views, by their number (the index in the scene controller's places
// list, the place script's placeNo). What each shows: places/PlaceNames.h.
#define ESCAPE_PLACES(X)    \
    X(exitDoor, 0)          \
    X(north, 1)             \
    X(east, 2)              \
    X(south, 3)             \
    X(west, 4)              \
    X(sideTable, 5)         \
    X(paintingBack, 6)      \
    X(hole, 7)              \
    X(letterLock, 8)        \
    X(cupboard, 9)          \
    X(cabinet, 10)          \
    X(cabinetKnob, 11)      \
    X(desk, 12)             \
    X(drawers, 13)          \
    X(painting, 14)         \
    X(panelChest, 15)       \
    X(slotBoard, 16)        \
    X(underBoardCard, 17)   \
    X(underBoardCap, 18)    \
    X(chestFront, 19)       \
    X(chestSide, 20)        \
    X(digitLock, 21)        \
    X(chestCompartment, 22) \
    X(envelope, 23)         \
    X(tray, 24)             \
    X(safe, 25)             \
    X(switchBox, 26)        \
    X(bookcase, 27)         \
    X(bookcaseSocket, 28)   \
    X(window, 29)           \
    X(redBox, 30)           \
    X(redBoxKeypad, 31)     \
    X(redBoxOpen, 32)       \
    X(redBoxInside, 33)     \
    X(cannon, 34)           \
    X(wallPanel, 35)        \
    X(bookcaseShelf, 36)    \
    X(basket, 37)           \
    X(cabinetInside, 38)    \
    X(hatch, 39)            \
    X(hatchDeep, 40)        \
    X(outsideWindow, 41)
ESCAPE_NUMBERED(ESCAPE_PLACES)

}  // namespace PlaceNo

namespace Item {

// The 13 items, by their number (the index of the picture in the inventory's
// items list).
#define ESCAPE_ITEMS(X) \
    X(roundPiece, 0)    \
    X(trianglePiece, 1) \
    X(squarePiece, 2)   \
    X(starPiece, 3)     \
    X(stripedCap, 4)    \
    X(redCap, 5)        \
    X(gear, 6)          \
    X(battery, 7)       \
    X(smallKey, 8)      \
    X(cannonball, 9)    \
    X(chestKey, 10)     \
    X(leverHandle, 11)  \
    X(doorKey, 12)
ESCAPE_NUMBERED(ESCAPE_ITEMS)

}  // namespace Item

namespace Flag {

inline constexpr int kCount = 200;       // entries of the flag store and of "placeFlag"
inline constexpr int kFirstShared = 42;  // fixed by the save, whatever the number of places
inline constexpr int kEndShared = 48;
static_assert(PlaceNo::kCount <= kFirstShared, "a place's own flag would be a shared flag");
static_assert(kEndShared <= kCount);

// Each flag once, by name, with the place that owns it, the highest value it
// takes and what its values mean (all start at 0). OWN(name, place, ...) is
// the own flag of that place: its index is the place's number. SHARED(name,
// k, place, ...) is the k-th shared flag, index kFirstShared + k. Who else
// reads a flag is the scripts' business: grep the name.
#define ESCAPE_FLAGS(OWN, SHARED)                                                                                    \
    OWN(exitDoor, PlaceNo::exitDoor, 1, "1 unlocked with the door key")                                              \
    OWN(chestKey, PlaceNo::hole, 1, "1 the chest key taken")                                                         \
    OWN(letterLock, PlaceNo::letterLock, 1, "1 the letter code entered: the panel's chest opens")                    \
    OWN(cupboard, PlaceNo::cupboard, 1,                                                                              \
        "which cupboard of the hole is looked into (written by the hole): 0 the left, 1 the right")                  \
    OWN(cabinet, PlaceNo::cabinet, 4,                                                                                \
        "1 the red cap fitted on key 1, 2 the keypad's code: the doors open, 3 the battery in, 4 the panel solved")  \
    OWN(cabinetKnob, PlaceNo::cabinetKnob, 1, "1 the knob's code: the cabinet's back opens")                         \
    OWN(roundPiece, PlaceNo::drawers, 1, "1 the round piece taken")                                                  \
    OWN(doorKey, PlaceNo::panelChest, 1, "1 the door key taken")                                                     \
    OWN(slotBoard, PlaceNo::slotBoard, 1, "1 the four pieces right: the board opens")                                \
    OWN(stripedCap, PlaceNo::underBoardCap, 1, "1 the striped cap taken")                                            \
    OWN(chestFrontKey, PlaceNo::chestFront, 1, "1 the chest key turned in the front keyhole")                        \
    OWN(chestSideKey, PlaceNo::chestSide, 1, "1 the chest key turned in the side keyhole")                           \
    OWN(digitLock, PlaceNo::digitLock, 1, "1 the digit code entered: the side compartment opens")                    \
    OWN(leverHandle, PlaceNo::chestCompartment, 1, "1 the lever handle taken")                                       \
    OWN(squarePiece, PlaceNo::tray, 1, "1 the square piece taken")                                                   \
    OWN(safe, PlaceNo::safe, 1, "1 the safe's code: it opens, and the wall panel with it")                           \
    OWN(switchBox, PlaceNo::switchBox, 2,                                                                            \
        "1 the lever handle fitted (lever at 1), 2 the lever at 2; each later tap switches 1 and 2")                 \
    OWN(gearSocket, PlaceNo::bookcaseSocket, 1, "1 the gear fitted: the wall hatch opens")                           \
    OWN(redBox, PlaceNo::redBoxKeypad, 2, "1 the striped cap fitted, 2 the code: the box opens")                     \
    OWN(redCap, PlaceNo::redBoxInside, 1, "1 the red cap taken")                                                     \
    OWN(cannon, PlaceNo::cannon, 2, "1 the cannon's code: the muzzle out, 2 fired: the hole opens")                  \
    OWN(trianglePiece, PlaceNo::bookcaseShelf, 1, "1 the triangle piece taken")                                      \
    OWN(starPiece, PlaceNo::basket, 1, "1 the star piece taken")                                                     \
    OWN(cabinetInside, PlaceNo::cabinetInside, 2, "1 the gear taken, 2 the small key taken")                         \
    OWN(battery, PlaceNo::hatch, 1, "1 the battery taken")                                                           \
    SHARED(slot0, 0, PlaceNo::slotBoard, 4, "slot 0 of the slot board: 0 empty, else the piece's item + 1")          \
    SHARED(slot1, 1, PlaceNo::slotBoard, 4, "slot 1 of the slot board: 0 empty, else the piece's item + 1")          \
    SHARED(slot2, 2, PlaceNo::slotBoard, 4, "slot 2 of the slot board: 0 empty, else the piece's item + 1")          \
    SHARED(slot3, 3, PlaceNo::slotBoard, 4, "slot 3 of the slot board: 0 empty, else the piece's item + 1")          \
    SHARED(drawerLock, 4, PlaceNo::drawers, 1, "1 the small key used: drawer A unlocked")                            \
    SHARED(cannonball, 5, PlaceNo::drawers, 1, "1 the cannonball taken from the tin")

#define ESCAPE_OWN_INDEX(name, owner, max, values) name = (owner),
#define ESCAPE_SHARED_INDEX(name, k, owner, max, values) name = kFirstShared + (k),
enum : int { ESCAPE_FLAGS(ESCAPE_OWN_INDEX, ESCAPE_SHARED_INDEX) };
#undef ESCAPE_OWN_INDEX
#undef ESCAPE_SHARED_INDEX

// The slot board's slots, in order: slot k is flag slot0 + k.
inline constexpr int kSlots = 4;
static_assert(slot1 == slot0 + 1 && slot2 == slot0 + 2 && slot3 == slot0 + 3);

struct Def {
    std::string_view name;
    int index;
    int owner;  // a place number
    int max;    // the values written are 0 .. max
    std::string_view values;
};

#define ESCAPE_OWN_DEF(name, owner, max, values) Def{#name, (owner), (owner), (max), values},
#define ESCAPE_SHARED_DEF(name, k, owner, max, values) Def{#name, kFirstShared + (k), (owner), (max), values},
inline constexpr Def kDefs[] = {ESCAPE_FLAGS(ESCAPE_OWN_DEF, ESCAPE_SHARED_DEF)};
#undef ESCAPE_OWN_DEF
#undef ESCAPE_SHARED_DEF

constexpr bool isOwn(int index) { return index >= 0 && index < PlaceNo::kCount; }
constexpr bool isShared(int index) { return index >= kFirstShared && index < kEndShared; }

// The flag of that name or index, if the registry has one.
constexpr const Def* find(std::string_view name) {
    for (const Def& d : kDefs)
        if (d.name == name) return &d;
    return nullptr;
}
constexpr const Def* at(int index) {
    for (const Def& d : kDefs)
        if (d.index == index) return &d;
    return nullptr;
}

}  // namespace Flag
