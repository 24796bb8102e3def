// The room's four walls (places 1..4): where the furniture stands on each,
// and the wall picture with both corners.
//
// A wall's description says `using namespace north;` and so on: from inside
// namespace walls its rectangles then hide the drawing functions of the same
// name (door, cabinet, chest, ...), which it calls as content::door.
#pragma once

#include "canvas.h"

namespace content::walls {

// Where the furniture stands on each wall. Each wall also shows, edge-on at
// its two corners, the nearest pieces of the walls beside it, so the four
// views join into one room.
namespace north {
inline const R door{240, 160, 160, 385}, table{90, 440, 130, 110}, cabinet{440, 230, 120, 320};
inline const R hatch{100, 110, 110, 90}, hole{430, 72, 140, 126};
}  // namespace north
namespace east {
inline const R painting{150, 110, 150, 110}, board{170, 262, 110, 100}, desk{100, 378, 250, 172};
inline const R chest{370, 410, 160, 130};
}  // namespace east
namespace south {
inline const R safe{100, 340, 200, 200}, bookcase{350, 100, 200, 440};
}  // namespace south
namespace west {
inline const R window{100, 90, 190, 160}, box{120, 440, 120, 90}, cannon{290, 440, 150, 100};
inline const R panel{360, 90, 190, 210}, basket{460, 460, 100, 80};
}  // namespace west

// Wall `no` (1..4) of the room: its own wall and floor, and both corners.
void roomWall(Canvas& c, int no);

}  // namespace content::walls
