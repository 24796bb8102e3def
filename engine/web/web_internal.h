// Between the browser backend and the loop that drives it.
#pragma once

namespace eng::web::detail {

// The backend queued an event (input, resize, the page shown again): the loop
// asks for an animation frame if it has none pending.
void eventArrived();

}  // namespace eng::web::detail
