#pragma once

#include "engine/object.h"
#include "engine/script.h"

// The clear text at the end of the game; closing it wipes the progress and
// returns to the title.
class DialogShowText : public eng::Script {
    ESCAPE_SCRIPT_CLASS(DialogShowText)

    int textMode = 0;
    eng::SceneObject clearText;

    void Open(int _val);
    void Close();

    void bind(eng::Bindings& b) override;
};
