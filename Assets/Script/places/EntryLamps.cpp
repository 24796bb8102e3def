/*
 * Turns a count of entries into a row of lit and dark sprites, filled from the first lamp up.
 */
#include "places/EntryLamps.h"

#include <algorithm>

#include "engine/components.h"

ESCAPE_SCRIPT(EntryLamps)

void EntryLamps::bind(eng::Bindings& b) {
    b.field("lamps", lamps);
    b.field("lampOn", lampOn);
    b.field("lampOff", lampOff);
    b.watch("lit", lit_);
}

void EntryLamps::light(int count) {
    // Clamped before it is stored, so lit_ never names more lamps than the row has: with four
    // lamps, a count of 6 lights and stores 4, and a negative count leaves all dark.
    lit_ = std::clamp(count, 0, static_cast<int>(lamps.size()));
    for (int k = 0; k < static_cast<int>(lamps.size()); ++k)
        if (auto* d = lamps[static_cast<size_t>(k)].get<eng::SpriteDisplay>()) d->setSprite(k < lit_ ? lampOn : lampOff);
}

EntryLamps* EntryLamps::under(eng::SceneObject placeObjects) {
    // The first child that carries the script wins.
    for (const eng::SceneObject& c : placeObjects.children())
        if (EntryLamps* l = c.get<EntryLamps>()) return l;
    return nullptr;
}

void EntryLamps::validate(std::vector<std::string>& problems) const {
    if (lamps.empty()) problems.push_back("EntryLamps on '" + owner().name() + "' has no lamps");
    for (const eng::SceneObject& l : lamps)
        if (!l.get<eng::SpriteDisplay>())
            problems.push_back("EntryLamps on '" + owner().name() + "': lamp '" + l.name() + "' has no SpriteDisplay");
}
