// The store's PNG decode (our row decoder, stb_image when it declines) beside
// stb_image alone, file by file, in one process (bench/README.md):
//
//   bench_png [-n ROUNDS] FILE...
//
// Each round decodes every file once each way, the two in turn, so both see
// the same machine; the figures are medians over the rounds. A file our
// decoder declines costs both ways the same, plus our look at it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/png_rows.h"
#include "engine/resources.h"

namespace {

using Clock = std::chrono::steady_clock;

struct File {
    std::string name;
    std::vector<uint8_t> bytes;
    int w = 0, h = 0, colour = 0, depth = 0;
    bool ours = false;  // our decoder takes it
    std::vector<double> store, stb;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Milliseconds one decode takes; exits when it fails (the figures would mean nothing).
template <typename Decode>
double timed(const File& f, Decode decode) {
    eng::Image img;
    const auto a = Clock::now();
    const bool ok = decode(f.bytes, img, nullptr);
    const auto b = Clock::now();
    if (!ok) {
        std::fprintf(stderr, "bench_png: %s does not decode\n", f.name.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

int main(int argc, char** argv) {
    eng::ResourceStore game(".");  // as in the game: freed pictures' pages stay in the heap
    int rounds = 41;
    std::vector<File> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
            continue;
        }
        File f;
        f.name = argv[i];
        std::ifstream in(f.name, std::ios::binary);
        f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) return std::fprintf(stderr, "bench_png: cannot read %s\n", argv[i]), 1;
        if (f.bytes.size() < 8 + 25 || !eng::ResourceStore::inspectPng(f.bytes, f.w, f.h))
            return std::fprintf(stderr, "bench_png: %s is not a PNG picture\n", argv[i]), 1;
        f.depth = f.bytes[8 + 16];
        f.colour = f.bytes[8 + 17];
        std::vector<uint8_t> rgba(size_t(f.w) * size_t(f.h) * 4);
        f.ours = eng::decodePngRows(f.bytes, f.w, f.h, rgba.data());
        files.push_back(std::move(f));
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s [-n ROUNDS] FILE...\n", argv[0]);
        return 2;
    }
    for (int r = 0; r < rounds; ++r)
        for (File& f : files) {
            f.store.push_back(timed(f, eng::ResourceStore::decodePng));
            f.stb.push_back(timed(f, eng::ResourceStore::decodePngWithStb));
        }

    static const char* kKinds[7] = {"grey", "?", "RGB", "palette", "grey+alpha", "?", "RGBA"};
    std::printf("PNG decode, median of %d rounds: the store's (ours, stb_image when ours declines) and stb_image's\n",
                rounds);
    std::printf("  %-36s %9s %-14s %9s %9s %7s %6s\n", "file", "pixels", "kind", "store ms", "stb ms", "ratio", "ours");
    double store = 0, stb = 0;
    size_t pixels = 0;
    for (const File& f : files) {
        const double a = median(f.store), b = median(f.stb);
        store += a;
        stb += b;
        pixels += size_t(f.w) * size_t(f.h);
        std::string name = f.name;
        if (name.size() > 36) name = "..." + name.substr(name.size() - 33);
        const std::string kind = std::string(f.colour < 7 ? kKinds[f.colour] : "?") + " " + std::to_string(f.depth);
        std::printf("  %-36s %4dx%-4d %-14s %9.3f %9.3f %6.2fx %6s\n", name.c_str(), f.w, f.h, kind.c_str(), a, b,
                    b > 0 ? a / b : 0, f.ours ? "yes" : "no");
    }
    std::printf("  %-36s %9zu %-14s %9.3f %9.3f %6.2fx\n", "all", pixels, "", store, stb, stb > 0 ? store / stb : 0);
    return 0;
}
