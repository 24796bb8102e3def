/*
 * Polls the preference store on every update and switches the bound notice only when its own shown
 * state differs from the store's losing state.
 */
#include "save/SaveNotice.h"

#include "engine/components.h"
#include "engine/prefs.h"

ESCAPE_SCRIPT(SaveNotice)

void SaveNotice::bind(eng::Bindings& b) { b.field("notice", notice); }

void SaveNotice::onUpdate() {
    const bool losing = eng::prefs().losingProgress();
    if (notice.shownSelf() != losing) notice.setShown(losing);
}

void SaveNotice::validate(std::vector<std::string>& problems) const {
    if (!notice.get<eng::UIImage>()) problems.push_back("SaveNotice: notice has no UI image");
}
