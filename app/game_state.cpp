// The game's part of the automation `state`.
#include "app/app.h"

namespace app {

// Writes the same fixed values on each call, replacing what st held under these keys.
void addGameState(nlohmann::json& st) {
    st["currentPlace"] = nullptr;
    st["flags"] = nlohmann::json::array();
    st["boxes"] = nlohmann::json::array();
    st["selectedItemNo"] = -1;
    st["combineItemNo"] = -1;
    st["isDialogMode"] = false;
    st["isItemGet"] = false;
    st["moveTargets"] = {-1, -1, -1};
    st["place"] = nullptr;
    st["se"] = nlohmann::json::array();
}

// The index is ignored: why gets the reason and the object returned is default-made.
eng::GameObject currentTapArea(int, std::string& why) {
    why = "no current place";
    return {};
}

}  // namespace app
