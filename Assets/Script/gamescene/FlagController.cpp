/*
 * Holds the puzzle flags in memory as a vector of ints and mirrors them to the preferences as one
 * comma-separated text. loadFlag fills the vector from that text; saveFlag changes one entry and
 * rewrites the whole text. loadFlag therefore has to come first, since a save made before it would
 * store the unloaded in-memory values over the saved ones.
 */
#include "gamescene/FlagController.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/log.h"
#include "engine/prefs.h"

ESCAPE_SCRIPT(FlagController)

eng::Ref<FlagController> FlagController::mInstance;

void FlagController::bind(eng::Bindings& b) { b.watch("flagNo", flagNo); }

FlagController* FlagController::Instance() {
    if (!mInstance) {
        if (FlagController* f = eng::findFirst<FlagController>()) mInstance = eng::Ref<FlagController>(f->owner());
    }
    if (!mInstance) {
        eng::logLine("Flag err");
        return nullptr;
    }
    return mInstance.get();
}

std::string FlagController::flagText() const { return SaveData::flagText(flagNo); }

void FlagController::loadFlag() {
    // The default is the text of the current array, so with nothing saved the parse below gives
    // back the values already in memory.
    std::string s = eng::prefs().getString(KEY_PLACE_FLAG, flagText());
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        if (comma == std::string::npos) comma = s.size();
        // Empty pieces are dropped, so the comma that ends the saved text adds no entry: "0,1,"
        // gives two pieces.
        if (comma > start) pieces.push_back(s.substr(start, comma - start));
        start = comma + 1;
    }
    // The game only writes kFlagCount well-formed entries; anything else keeps 0 for
    // the entries it cannot fill, with one warning.
    int bad = 0;
    for (size_t i = 0; i < flagNo.size(); ++i) {
        if (i >= pieces.size()) {
            flagNo[i] = 0;
            ++bad;
            continue;
        }
        const std::string& p = pieces[i];
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(p.c_str(), &end, 10);
        bool digits = !p.empty() && (std::isdigit(static_cast<unsigned char>(p[0])) ||
                                     (p[0] == '-' && p.size() > 1 && std::isdigit(static_cast<unsigned char>(p[1]))));
        // The digit test rejects the leading space or '+' that strtol would accept, and *end
        // rejects trailing text such as "3x". The INT limits matter where long is wider than int.
        if (!digits || *end != 0 || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
            flagNo[i] = 0;
            ++bad;
            continue;
        }
        flagNo[i] = static_cast<int>(v);
    }
    if (bad > 0)
        eng::logWarning("FlagController: saved \"placeFlag\" had " + std::to_string(bad) +
                        " missing or unreadable entries; they start at 0");
    if (pieces.size() > flagNo.size())
        eng::logWarning("FlagController: saved \"placeFlag\" has " + std::to_string(pieces.size()) + " entries; the first " +
                        std::to_string(flagNo.size()) + " are kept");
}

void FlagController::saveFlag(int _placeNo, int _flagNo) {
    if (_placeNo < 0 || _placeNo >= static_cast<int>(flagNo.size())) {
        eng::logWarning("FlagController: saveFlag(" + std::to_string(_placeNo) + ") is not a flag; ignored");
        return;
    }
    flagNo[_placeNo] = _flagNo;
    eng::prefs().setString(KEY_PLACE_FLAG, flagText());
    eng::prefs().save();
}
