/*
 * Shows the clear text together with its own object; closing hides that object, wipes the save and
 * loads the title scene, in that order.
 */
#include "GimmickDialog/DialogShowText.h"

#include "engine/engine.h"
#include "save/SaveData.h"

ESCAPE_SCRIPT(DialogShowText)

void DialogShowText::bind(eng::Bindings& b) {
    b.field("clearText", clearText);
    b.watch("textMode", textMode);
    b.onInt("Open", [this](int v) { Open(v); });
    b.on("Close", [this] { Close(); });
}

void DialogShowText::Open(int _val) {
    textMode = _val;
    owner().setShown(true);
    clearText.setShown(true);
}

void DialogShowText::Close() {
    owner().setShown(false);
    SaveData::wipe();
    eng::loadScene("title");
}
