// Made by tools/content from its description of the places, with the scenes:
// regenerate, do not edit. Each place's tap areas (pN::tap) and overlays
// (pN::ov) by name, as the index the scene gives each (tapAreas, bgDiffs and
// the automation state number them so). Places with neither have no names.
#pragma once

// 0: the exit door, locked
namespace p0 {
namespace tap {
constexpr int door = 0;
}  // namespace tap
}  // namespace p0

// 1: north wall: the exit door
namespace p1 {
namespace tap {
constexpr int door = 0;
constexpr int table = 1;
constexpr int cabinet = 2;
constexpr int hatch = 3;
constexpr int hole = 4;
}  // namespace tap
namespace ov {
constexpr int hatchOpen = 0;
constexpr int hatchEmpty = 1;
constexpr int hole = 2;
constexpr int key = 3;
constexpr int boardLit = 4;
constexpr int knobOut = 5;
constexpr int doorOpen = 6;
constexpr int cabinetOpen = 7;
constexpr int gearInCabinet = 8;
constexpr int backOpen = 9;
constexpr int keyInCabinet = 10;
}  // namespace ov
}  // namespace p1

// 2: east wall: desk and chest
namespace p2 {
namespace tap {
constexpr int desk = 0;
constexpr int chest = 1;
}  // namespace tap
namespace ov {
constexpr int keyTurned = 0;
constexpr int slot0 = 1;
constexpr int slot1 = 2;
constexpr int slot2 = 3;
constexpr int slot3 = 4;
constexpr int compartmentOpen = 5;
constexpr int boardOpen = 6;
constexpr int boardCap = 7;
constexpr int trayPiece = 8;
}  // namespace ov
}  // namespace p2

// 3: south wall: safe and bookcase
namespace p3 {
namespace tap {
constexpr int safe = 0;
constexpr int bookcase = 1;
}  // namespace tap
namespace ov {
constexpr int gear = 0;
constexpr int safeOpen = 1;
constexpr int leverAt1 = 2;
constexpr int leverAt2 = 3;
constexpr int piece = 4;
}  // namespace ov
}  // namespace p3

// 4: west wall: window, red box, cannon, panel
namespace p4 {
namespace tap {
constexpr int window = 0;
constexpr int box = 1;
constexpr int cannon = 2;
constexpr int panel = 3;
constexpr int basket = 4;
constexpr int boxopen = 5;
}  // namespace tap
namespace ov {
constexpr int capOnBox = 0;
constexpr int boxOpen = 1;
constexpr int capInBox = 2;
constexpr int starPiece = 3;
constexpr int panelOpen = 4;
constexpr int panelChestOpen = 5;
constexpr int panelLamp = 6;
constexpr int muzzle = 7;
}  // namespace ov
}  // namespace p4

// 7: inside the hole: two cupboards and a key
namespace p7 {
namespace tap {
constexpr int key = 0;
constexpr int left = 1;
constexpr int right = 2;
}  // namespace tap
namespace ov {
constexpr int key = 0;
}  // namespace ov
}  // namespace p7

// 8: the letter lock of the chest
namespace p8 {
namespace tap {
constexpr int wheel0 = 0;
constexpr int wheel1 = 1;
constexpr int wheel2 = 2;
}  // namespace tap
namespace ov {
constexpr int wheel0 = 0;
constexpr int wheel1 = 1;
constexpr int wheel2 = 2;
}  // namespace ov
}  // namespace p8

// 9: a cupboard of the hole: a casket
namespace p9 {
namespace tap {
constexpr int casket = 0;
constexpr int casketopen = 1;
}  // namespace tap
namespace ov {
constexpr int casketOpen = 0;
}  // namespace ov
}  // namespace p9

// 10: the cabinet: keypad and panel board
namespace p10 {
namespace tap {
constexpr int key1 = 0;
constexpr int key2 = 1;
constexpr int key3 = 2;
constexpr int key4 = 3;
constexpr int battery = 4;
constexpr int panel1 = 5;
constexpr int panel2 = 6;
constexpr int panel3 = 7;
constexpr int panel4 = 8;
constexpr int panel5 = 9;
constexpr int panel6 = 10;
constexpr int panel7 = 11;
constexpr int panel8 = 12;
constexpr int panel9 = 13;
constexpr int panel10 = 14;
constexpr int panel11 = 15;
constexpr int panel12 = 16;
}  // namespace tap
namespace ov {
constexpr int capFitted = 0;
constexpr int key1Down = 1;
constexpr int key2Down = 2;
constexpr int key3Down = 3;
constexpr int key4Down = 4;
constexpr int boardLit = 5;
constexpr int panel1Lit = 6;
constexpr int panel2Lit = 7;
constexpr int panel3Lit = 8;
constexpr int panel4Lit = 9;
constexpr int panel5Lit = 10;
constexpr int panel6Lit = 11;
constexpr int panel7Lit = 12;
constexpr int panel8Lit = 13;
constexpr int panel9Lit = 14;
constexpr int panel10Lit = 15;
constexpr int panel11Lit = 16;
constexpr int panel12Lit = 17;
}  // namespace ov
}  // namespace p10

// 11: the cabinet knob
namespace p11 {
namespace tap {
constexpr int left = 0;
constexpr int right = 1;
}  // namespace tap
namespace ov {
constexpr int leftLit = 0;
constexpr int rightLit = 1;
constexpr int knob = 2;
}  // namespace ov
}  // namespace p11

// 12: the desk: painting, slot board, drawers
namespace p12 {
namespace tap {
constexpr int drawers = 0;
constexpr int painting = 1;
constexpr int board = 2;
}  // namespace tap
namespace ov {
constexpr int slot0 = 0;
constexpr int slot1 = 1;
constexpr int slot2 = 2;
constexpr int slot3 = 3;
constexpr int boardOpen = 4;
constexpr int boardCap = 5;
}  // namespace ov
}  // namespace p12

// 13: the drawers
namespace p13 {
namespace tap {
constexpr int drawerA = 0;
constexpr int drawerB = 1;
constexpr int drawerC = 2;
constexpr int closeA = 3;
constexpr int closeB = 4;
constexpr int closeC = 5;
constexpr int piece = 6;
constexpr int lockA = 7;
constexpr int tin = 8;
constexpr int tinclose = 9;
constexpr int ball = 10;
}  // namespace tap
namespace ov {
constexpr int drawerAOpen = 0;
constexpr int drawerBOpen = 1;
constexpr int drawerCOpen = 2;
constexpr int piece = 3;
constexpr int tinOpen = 4;
constexpr int ball = 5;
}  // namespace ov
}  // namespace p13

// 14: the painting
namespace p14 {
namespace tap {
constexpr int painting = 0;
}  // namespace tap
}  // namespace p14

// 15: the chest in the panel
namespace p15 {
namespace tap {
constexpr int key = 0;
constexpr int lock = 1;
}  // namespace tap
namespace ov {
constexpr int key = 0;
}  // namespace ov
}  // namespace p15

// 16: the slot board
namespace p16 {
namespace tap {
constexpr int slot0 = 0;
constexpr int slot1 = 1;
constexpr int slot2 = 2;
constexpr int slot3 = 3;
constexpr int tab = 4;
constexpr int card = 5;
}  // namespace tap
namespace ov {
constexpr int slot0 = 0;
constexpr int slot1 = 1;
constexpr int slot2 = 2;
constexpr int slot3 = 3;
constexpr int card = 4;
}  // namespace ov
}  // namespace p16

// 18: under the slot board: a key cap
namespace p18 {
namespace tap {
constexpr int cap = 0;
}  // namespace tap
namespace ov {
constexpr int cap = 0;
}  // namespace ov
}  // namespace p18

// 19: the chest, front
namespace p19 {
namespace tap {
constexpr int side = 0;
constexpr int envelope = 1;
constexpr int tray = 2;
constexpr int keyhole = 3;
}  // namespace tap
namespace ov {
constexpr int keyTurned = 0;
constexpr int compartmentOpen = 1;
constexpr int piece = 2;
}  // namespace ov
}  // namespace p19

// 20: the chest, side
namespace p20 {
namespace tap {
constexpr int dial = 0;
constexpr int hatch = 1;
constexpr int keyhole = 2;
}  // namespace tap
namespace ov {
constexpr int keyTurned = 0;
constexpr int dialOpen = 1;
constexpr int hatchOpen = 2;
constexpr int dialSolved = 3;
}  // namespace ov
}  // namespace p20

// 21: the digit lock on the chest's side
namespace p21 {
namespace tap {
constexpr int wheel0 = 0;
constexpr int wheel1 = 1;
constexpr int wheel2 = 2;
constexpr int wheel3 = 3;
}  // namespace tap
namespace ov {
constexpr int wheel0 = 0;
constexpr int wheel1 = 1;
constexpr int wheel2 = 2;
constexpr int wheel3 = 3;
}  // namespace ov
}  // namespace p21

// 22: the chest's side compartment
namespace p22 {
namespace tap {
constexpr int lever = 0;
}  // namespace tap
namespace ov {
constexpr int lever = 0;
}  // namespace ov
}  // namespace p22

// 23: the envelope on the chest
namespace p23 {
namespace tap {
constexpr int envelope = 0;
constexpr int letter = 1;
}  // namespace tap
namespace ov {
constexpr int letter = 0;
}  // namespace ov
}  // namespace p23

// 24: the tray on the chest
namespace p24 {
namespace tap {
constexpr int piece = 0;
}  // namespace tap
namespace ov {
constexpr int piece = 0;
}  // namespace ov
}  // namespace p24

// 25: the safe: three wheels, three buttons
namespace p25 {
namespace tap {
constexpr int switchbox = 0;
constexpr int button1 = 1;
constexpr int button2 = 2;
constexpr int button3 = 3;
}  // namespace tap
namespace ov {
constexpr int wheel0 = 0;
constexpr int wheel1 = 1;
constexpr int wheel2 = 2;
constexpr int leverAt1 = 3;
constexpr int leverAt2 = 4;
constexpr int open = 5;
}  // namespace ov
}  // namespace p25

// 26: the safe's switch box
namespace p26 {
namespace tap {
constexpr int lever = 0;
}  // namespace tap
namespace ov {
constexpr int leverAt1 = 0;
constexpr int leverAt2 = 1;
}  // namespace ov
}  // namespace p26

// 27: the bookcase: a socket and a shelf
namespace p27 {
namespace tap {
constexpr int socket = 0;
constexpr int shelf = 1;
}  // namespace tap
namespace ov {
constexpr int gear = 0;
constexpr int piece = 1;
}  // namespace ov
}  // namespace p27

// 28: the socket in the bookcase
namespace p28 {
namespace tap {
constexpr int socket = 0;
}  // namespace tap
namespace ov {
constexpr int gear = 0;
}  // namespace ov
}  // namespace p28

// 29: the window
namespace p29 {
namespace tap {
constexpr int window = 0;
}  // namespace tap
}  // namespace p29

// 30: the red box
namespace p30 {
namespace tap {
constexpr int lock = 0;
}  // namespace tap
namespace ov {
constexpr int cap = 0;
}  // namespace ov
}  // namespace p30

// 31: the red box's keypad
namespace p31 {
namespace tap {
constexpr int socket = 0;
constexpr int key1 = 1;
constexpr int key2 = 2;
constexpr int key3 = 3;
}  // namespace tap
namespace ov {
constexpr int key1 = 0;
constexpr int key2 = 1;
constexpr int key3 = 2;
constexpr int key1Down = 3;
constexpr int key2Down = 4;
constexpr int key3Down = 5;
}  // namespace ov
}  // namespace p31

// 32: the red box, open
namespace p32 {
namespace tap {
constexpr int inside = 0;
}  // namespace tap
namespace ov {
constexpr int cap = 0;
}  // namespace ov
}  // namespace p32

// 33: inside the red box
namespace p33 {
namespace tap {
constexpr int cap = 0;
}  // namespace tap
namespace ov {
constexpr int cap = 0;
}  // namespace ov
}  // namespace p33

// 34: the toy cannon and its four keys
namespace p34 {
namespace tap {
constexpr int key1 = 0;
constexpr int key2 = 1;
constexpr int key3 = 2;
constexpr int key4 = 3;
constexpr int muzzle = 4;
}  // namespace tap
namespace ov {
constexpr int key1Lit = 0;
constexpr int key2Lit = 1;
constexpr int key3Lit = 2;
constexpr int key4Lit = 3;
constexpr int muzzle = 4;
constexpr int smoke = 5;
}  // namespace ov
}  // namespace p34

// 35: the wall panel
namespace p35 {
namespace tap {
constexpr int chest = 0;
constexpr int note = 1;
constexpr int noteopen = 2;
}  // namespace tap
namespace ov {
constexpr int chestOpen = 0;
constexpr int noteOpen = 1;
}  // namespace ov
}  // namespace p35

// 36: a shelf of the bookcase
namespace p36 {
namespace tap {
constexpr int piece = 0;
}  // namespace tap
namespace ov {
constexpr int piece = 0;
}  // namespace ov
}  // namespace p36

// 37: the basket
namespace p37 {
namespace tap {
constexpr int piece = 0;
}  // namespace tap
namespace ov {
constexpr int piece = 0;
}  // namespace ov
}  // namespace p37

// 38: inside the cabinet
namespace p38 {
namespace tap {
constexpr int gear = 0;
constexpr int key = 1;
}  // namespace tap
namespace ov {
constexpr int gear = 0;
constexpr int backOpen = 1;
constexpr int key = 2;
}  // namespace ov
}  // namespace p38

// 39: the wall hatch, open
namespace p39 {
namespace tap {
constexpr int hatch = 0;
}  // namespace tap
namespace ov {
constexpr int battery = 0;
}  // namespace ov
}  // namespace p39
