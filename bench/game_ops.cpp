// What single operations of the game cost, each beside its floor in the same
// process (bench/README.md):
//
//   bench_game_ops moves ASSETS DIR [N]   one view change, headless: N moves
//       through the places against stb decodes of the PNGs each move loaded
//       plus one durable save of the save file's size
//   bench_game_ops saves ASSETS DIR [N]   saveFlag against a bare durable save
//       (write, fsync, rename, fsync the folder) of the same bytes
//   bench_game_ops walk ASSETS DIR        in a window: every place in turn,
//       twice, each drawn and presented; peak RSS after each lap
//
// Moves go through the game's own MovePlace (what a move button does): the
// place that ends unloads its sprites, the next one loads its own, and the
// save is written.
#include <stb_image.h>  // the engine links the decoder; the floor uses it as the store does

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "gamescene/FlagController.h"
#include "gamescene/GamesceneController.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

long peakRssKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

size_t fileSize(const std::string& f) {
    struct stat st {};
    return ::stat(f.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

// The floor of a save: the same steps the preference store takes, nothing else.
bool durableSave(const std::string& dir, const std::string& file, const std::string& bytes) {
    const std::string tmp = file + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), file.c_str()) == 0;
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ok = ::fsync(dfd) == 0 && ok;
        ::close(dfd);
    }
    return ok;
}

// The floor of a sprite load: stb reads the file and decodes it.
bool decodeFile(const std::string& file) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!px) return false;
    stbi_image_free(px);
    return true;
}

// The sprites of roomBG/placeN, as resource paths.
std::vector<std::string> placeSprites(const std::string& assets, int place) {
    std::vector<std::string> out;
    const std::string sub = "roomBG/place" + std::to_string(place);
    if (DIR* d = ::opendir((assets + "/Resources/" + sub).c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0) out.push_back(sub + "/" + n.substr(0, n.size() - 4));
        }
        ::closedir(d);
    }
    return out;
}

struct Game {
    std::unique_ptr<eng::Engine> engine;
    GamesceneController* scene = nullptr;
};

bool startGame(Game& g, const std::string& assets, const std::string& prefs, std::unique_ptr<eng::Backend> backend) {
    eng::setLogQuiet(true);
    eng::EngineConfig cfg;
    cfg.assets = assets;
    cfg.prefsFile = prefs;
    cfg.ads = false;
    g.engine = std::make_unique<eng::Engine>(cfg, std::move(backend));
    std::string error;
    if (!g.engine->loadSceneNow("gameScene", error)) {
        std::fprintf(stderr, "bench_game_ops: %s\n", error.c_str());
        return false;
    }
    g.engine->runFrame(1.0 / 60, {});
    g.engine->runFrame(1.0 / 60, {});
    g.scene = GamesceneController::Find();
    if (!g.scene || g.scene->places.empty()) {
        std::fprintf(stderr, "bench_game_ops: the game scene has no places\n");
        return false;
    }
    return true;
}

int moves(const std::string& assets, const std::string& dir, int n) {
    Game g;
    const std::string prefs = dir + "/moves.json";
    if (!startGame(g, assets, prefs, eng::makeHeadlessBackend({540, 960}))) return 1;
    const int places = static_cast<int>(g.scene->places.size());
    eng::ResourceStore& store = eng::resources();

    // Side by side, move by move: the game's move up to its first frame drawn
    // (pictures are decoded when first drawn), then its floor: the same
    // decodes, read from the same files, one durable save of the save's size,
    // and the same frame drawn again from the whole pictures (the drawing a
    // view change cannot skip: the game holds its large pictures at the size
    // they are drawn, so their sampling is part of its decode, and a redraw
    // of its own frame is mostly copies).
    const std::string floorFile = dir + "/moves-floor.json";
    double game = 0, floor = 0, draw = 0;
    size_t decodes = 0, bytes = 0;
    for (int i = 0; i < n; ++i) {
        const int next = (g.scene->currentPlace + 1) % places;
        auto t0 = Clock::now();
        g.scene->MovePlace(next);
        g.engine->runFrame(1.0 / 60, {});
        g.engine->render();
        game += seconds(t0, Clock::now());
        std::vector<std::string> files, drawn;
        for (const std::string& s : placeSprites(assets, next))
            if (store.refsOf(s) > 0 && store.isDecoded(s)) {
                files.push_back(assets + "/Resources/" + s + ".png");
                drawn.push_back(s);
            }
        const std::string save(fileSize(prefs), 'x');
        bytes = save.size();
        t0 = Clock::now();
        for (const std::string& f : files) decodes += decodeFile(f) ? 1 : 0;
        if (!durableSave(dir, floorFile, save)) return 1;
        const auto t1 = Clock::now();
        for (const std::string& s : drawn) {  // whole, as the floor draws them (not timed: decoded above)
            const eng::Sprite held = store.loadSprite(s);
            held.image();
            store.unloadSprite(held);
        }
        const auto t2 = Clock::now();
        g.engine->render();
        const auto t3 = Clock::now();
        floor += seconds(t0, t1) + seconds(t2, t3);
        draw += seconds(t2, t3);
    }
    std::printf("moves %d decodes %zu save-bytes %zu game-ms %.4f floor-ms %.4f draw-ms %.4f\n", n, decodes, bytes,
                game / n * 1000, floor / n * 1000, draw / n * 1000);
    return 0;
}

int saves(const std::string& assets, const std::string& dir, int n) {
    Game g;
    const std::string prefs = dir + "/saves.json";
    if (!startGame(g, assets, prefs, eng::makeHeadlessBackend({540, 960}))) return 1;
    FlagController* flags = FlagController::Instance();
    if (!flags) {
        std::fprintf(stderr, "bench_game_ops: no FlagController\n");
        return 1;
    }
    double game = 0;
    for (int i = 0; i < n; ++i) {
        auto t0 = Clock::now();
        flags->saveFlag(i % 200, i % 7);
        g.engine->prefs().commit();  // what the frame's end does after a tap that saves
        game += seconds(t0, Clock::now());
    }
    const std::string bytes(fileSize(prefs), 'x');
    const std::string floorFile = dir + "/saves-floor.json";
    double floor = 0;
    for (int i = 0; i < n; ++i) {
        auto t0 = Clock::now();
        if (!durableSave(dir, floorFile, bytes)) return 1;
        floor += seconds(t0, Clock::now());
    }
    std::printf("saves %d save-bytes %zu game-ms %.4f floor-ms %.4f\n", n, bytes.size(), game / n * 1000,
                floor / n * 1000);
    return 0;
}

int walk(const std::string& assets, const std::string& dir) {
    Game g;
    auto backend = eng::makeSdlBackend({540, 960}, "Escape");
    if (!backend) return 1;
    eng::Backend* shown = backend.get();
    if (!startGame(g, assets, dir + "/walk.json", std::move(backend))) return 1;
    const int places = static_cast<int>(g.scene->places.size());
    auto show = [&] {
        g.engine->render();
        shown->present(g.engine->framebuffer());
        shown->poll(0);
    };
    show();
    const long start = peakRssKb();
    long lap[2] = {0, 0};
    for (int round = 0; round < 2; ++round) {
        for (int p = 0; p < places; ++p) {
            g.scene->MovePlace(p);
            for (int f = 0; f < 3; ++f) g.engine->runFrame(1.0 / 60, {});
            show();
        }
        lap[round] = peakRssKb();
    }
    std::printf("walk places %d start-kb %ld lap1-kb %ld lap2-kb %ld\n", places, start, lap[0], lap[1]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s moves|saves|walk ASSETS DIR [N]\n", argv[0]);
        return 2;
    }
    const std::string what = argv[1], assets = argv[2], dir = argv[3];
    const int n = argc > 4 ? std::max(1, std::atoi(argv[4])) : 200;
    if (what == "moves") return moves(assets, dir, n);
    if (what == "saves") return saves(assets, dir, n);
    if (what == "walk") return walk(assets, dir);
    std::fprintf(stderr, "bench_game_ops: unknown '%s'\n", what.c_str());
    return 2;
}
