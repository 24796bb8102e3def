// Between the browser backend and the loop that drives it.
#pragma once

namespace eng::web::detail {

// The backend queued an event (input, resize, the page shown again): the loop
// asks for an animation frame if it has none pending.
void eventArrived();
// The page is being hidden or left (a phone may kill a hidden tab without
// warning): what the game holds is committed and carried to localStorage now.
void pageHiding();

}  // namespace eng::web::detail
