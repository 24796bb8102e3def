/*
 * Turns off the "animStart" switch of the Animator on the script's own object when the bound
 * "setDef" is called. Without an Animator the call only logs a warning, and validate reports the
 * same lack as a problem.
 */
#include "gamescene/resetAnimManager.h"

#include "engine/components.h"
#include "engine/log.h"

ESCAPE_SCRIPT(resetAnimManager)

void resetAnimManager::bind(eng::Bindings& b) {
    b.field("place16src", place16src);
    b.on("setDef", [this] { setDef(); });
}

void resetAnimManager::setDef() {
    if (auto* anim = owner().get<eng::Animator>())
        anim->setBool("animStart", false);
    else
        eng::logWarning("resetAnimManager: '" + owner().name() + "' has no animator");
}

void resetAnimManager::validate(std::vector<std::string>& problems) const {
    if (!owner().get<eng::Animator>())
        problems.push_back("resetAnimManager: '" + owner().name() +
                           "' has no Animator; setDef resets the animator on its own object, so add one there");
}
