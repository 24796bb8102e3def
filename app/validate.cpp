// --validate: every scene of the build order loaded and checked against what
// its scripts need, with every picture and clip it names read in full, then
// the geometry and the tap areas (geometry_check.cpp, tap_area_check.cpp).
#include <ostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/script.h"

namespace app {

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
    out << (problems ? std::to_string(problems) + " problem(s)" : std::string("scenes valid")) << std::endl;
    return problems ? 1 : 0;
}

}  // namespace app
