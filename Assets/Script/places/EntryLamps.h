#pragma once

// A row of small lamps beside a code lock that counts its entries (the
// keypads of place10 and place31, the cannon's keys, the knob): lamp k is lit
// while the current attempt holds more than k entries. The lock tells it
// whenever its input changes (CodeLock::setInput, clearInput), so the lamps go
// dark exactly when the lock clears its input. A picture only: no taps.

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"
#include "engine/script.h"

class EntryLamps : public eng::Script {
    ESCAPE_SCRIPT_CLASS(EntryLamps)

    std::vector<eng::SceneObject> lamps;  // each with a SpriteDisplay, in entry order
    eng::Sprite lampOn, lampOff;

    void light(int count);
    int lit() const { return lit_; }

    // The lamps under a place's objects, or nullptr.
    static EntryLamps* under(eng::SceneObject placeObjects);

    void bind(eng::Bindings& b) override;
    void onCreate() override { light(0); }

private:
    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;
    int lit_ = 0;
};
