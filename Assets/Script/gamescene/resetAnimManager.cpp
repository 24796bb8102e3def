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
