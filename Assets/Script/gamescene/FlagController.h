#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/script.h"
#include "save/Flags.h"
#include "save/SaveData.h"

// The flag store: Flag::kCount small integers holding the state of every
// puzzle (each named, with its owner, in save/Flags.h), saved whole as
// text ("0,1,0,...,") at every change.
class FlagController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(FlagController)

    static constexpr const char* KEY_PLACE_FLAG = SaveData::kFlags;  // the flags, as text
    static constexpr int kFlagCount = Flag::kCount;

    std::vector<int> flagNo = std::vector<int>(kFlagCount, 0);

    // The single store of the loaded scenes (logs "Flag err" when there is none).
    static FlagController* Instance();

    void loadFlag();
    void saveFlag(int _placeNo, int _flagNo);

    // The saved text form of the whole array.
    std::string flagText() const;

    void bind(eng::Bindings& b) override;

private:
    static eng::Ref<FlagController> mInstance;
};
