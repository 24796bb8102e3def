// --validate: every scene of the build order loaded and checked against what
// its scripts need, with every picture and clip it names read in full, then
// the geometry and the tap areas (geometry_check.cpp, tap_area_check.cpp).
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "inspect/inspect.h"
#include "engine/file_read.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/script.h"

namespace inspect {

namespace {

// A picture's size from its header ("" when it reads), without decoding it;
// read as the store reads it (a regular file, up to its limit).
std::string pictureSize(const std::string& file, int& w, int& h) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!eng::readFileBytes(file, bytes, eng::ResourceStore::kMaxFileBytes, &why)) return why;
    return eng::ResourceStore::inspectPng(bytes, w, h, &why) ? "" : why;
}

// The pictures with words: every language but English has its own copy of
// each (Resources/<code>/<path>), of the English one's size; each copy has its
// English one. (Headers only: the shipped copies are the content tool's, and
// reading 400 pictures in full would double the run.)
std::vector<std::string> checkLanguages(const std::string& resources) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::set<std::string> withWords;  // resource paths, over all the languages
    std::vector<std::pair<std::string, std::set<std::string>>> own;
    for (std::string_view code : eng::kLanguages) {
        if (code == eng::kDefaultLanguage) continue;
        std::set<std::string> paths;
        const fs::path dir = fs::path(resources) / code;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            // Any kind of file by that name: a folder or a FIFO in a picture's
            // place is that picture, broken (pictureSize says how).
            if (it->path().extension() == ".png") {
                std::string rel = fs::relative(it->path(), dir).replace_extension().generic_string();
                withWords.insert(rel);
                paths.insert(std::move(rel));
            }
        own.emplace_back(std::string(code), std::move(paths));
    }
    for (const std::string& path : withWords)
        if (!eng::resources().spriteExists(path))
            found.push_back("the picture '" + path + "' has translations but no English one");
    for (const auto& [code, paths] : own)
        for (const std::string& path : withWords) {
            if (!paths.count(path)) {
                found.push_back("language " + code + ": the picture '" + path + "' is missing (" + code + "/" + path +
                                ".png; the other languages have theirs)");
                continue;
            }
            int w = 0, h = 0, ew = 0, eh = 0;
            const std::string file = resources + "/" + code + "/" + path + ".png";
            if (std::string why = pictureSize(file, w, h); !why.empty())
                found.push_back("language " + code + ": the picture '" + code + "/" + path + "' is " + why);
            else if (pictureSize(resources + "/" + path + ".png", ew, eh).empty() && (w != ew || h != eh))
                found.push_back("language " + code + ": the picture '" + code + "/" + path + "' is " + std::to_string(w) +
                                " x " + std::to_string(h) + ", its English one " + std::to_string(ew) + " x " +
                                std::to_string(eh));
        }
    return found;
}

}  // namespace

int validateScenes(eng::Engine& e, std::ostream& out) {
    std::string error;
    auto scenes = e.sceneList(error);
    int problems = 0;
    if (scenes.empty()) {
        out << error << "\n";
        return 1;
    }
    for (const std::string& name : scenes) {
        e.world().destroySceneObjects();
        e.world().flushDestroyed();
        eng::takeCapturedLog();
        eng::SceneLoadResult r = eng::loadSceneFile(e.assetsDir() + "/Scenes/" + name + ".json");
        if (!r.ok) {
            out << r.error << "\n";
            ++problems;
            continue;
        }
        std::vector<std::string> found;
        // A sprite or clip the scene names but the resources lack only warns
        // at load (the game runs on with an empty picture or silence); one
        // whose body is broken warns only when first drawn or played, so
        // everything is read in full here.
        eng::resources().readAll();
        for (const std::string& line : eng::takeCapturedLog())
            if (line.find("resources:") != std::string::npos)
                found.push_back(line.substr(line.find("resources:")) + "; the scene file names it");
        for (eng::Script* s : r.scripts) s->validate(found);
        checkGeometry(r.objects, found);
        checkTapAreas(r.objects, found);
        checkTargets(r.objects, found);
        for (const std::string& p : found) out << name << ": " << p << "\n";
        problems += static_cast<int>(found.size());
    }
    for (const std::string& p : checkLanguages(e.resources().root())) {
        out << "languages: " << p << "\n";
        ++problems;
    }
    out << (problems ? std::to_string(problems) + " problem(s)" : std::string("scenes valid")) << std::endl;
    return problems ? 1 : 0;
}

}  // namespace inspect
