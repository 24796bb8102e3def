// The names the place scripts give their tap areas and overlays, made from the
// description: Assets/Script/places/PlaceNames.h.
#pragma once

#include <string>
#include <vector>

#include "desc.h"

namespace content {

// A tap area's name in the scripts: "p4_window" of place 4 is "window"; ""
// when the name does not start with the place's own "p<N>_".
std::string tapId(const Place& p, const Tap& t);

// A name a script can write: a C++ identifier that is no keyword.
bool isScriptName(const std::string& s);

// The header's text: per place, namespace pN with tap::<id> and ov::<name>,
// each the index the scene gives it.
std::string placeNamesHeader(const std::vector<Place>& places);

}  // namespace content
