// Between the browser backend and the loop that drives it.
#pragma once

namespace eng::web::detail {

// The backend queued an event (input, resize, the page shown again): the loop
// asks for an animation frame if it has none pending.
void eventArrived();
// The page is being hidden or left (a phone may kill a hidden tab without
// warning): what the game holds is committed and carried to localStorage now.
void pageHiding();
// The scene now up takes the browser's back as its back key (true), or lets it
// leave the page (false: the first scenes, the title).
void armBack(bool want);

}  // namespace eng::web::detail
