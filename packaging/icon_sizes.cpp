// Writes the game's icon at the sizes of the desktop's icon theme:
//
//   icon_sizes ICON.png OUT_DIR SIZE...
//
// makes OUT_DIR/<n>x<n>/apps/escape.png for every SIZE n, scaled from ICON.png
// (sRGB-aware, alpha weighted, so the edges keep their colour). A size larger
// than the icon is refused: a blown-up icon looks worse than the theme's
// own scaling of the largest one.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/resources.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: icon_sizes ICON.png OUT_DIR SIZE...\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    {
        std::FILE* f = std::fopen(argv[1], "rb");
        if (!f) {
            std::fprintf(stderr, "icon_sizes: cannot read %s\n", argv[1]);
            return 1;
        }
        uint8_t buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    eng::Image icon;
    std::string why;
    if (!eng::ResourceStore::decodePng(bytes, icon, &why)) {
        std::fprintf(stderr, "icon_sizes: %s: %s\n", argv[1], why.c_str());
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int n = std::atoi(argv[i]);
        if (n <= 0 || n > icon.w || n > icon.h) {
            std::fprintf(stderr, "icon_sizes: size '%s' is not within the icon's %dx%d\n", argv[i], icon.w, icon.h);
            return 2;
        }
        std::vector<uint8_t> out(size_t(n) * size_t(n) * 4);
        if (!stbir_resize_uint8_srgb(icon.rgba.data(), icon.w, icon.h, 0, out.data(), n, n, 0, 4, 3, 0)) {
            std::fprintf(stderr, "icon_sizes: cannot scale to %d\n", n);
            return 1;
        }
        const std::filesystem::path dir = std::filesystem::path(argv[2]) / (std::to_string(n) + "x" + std::to_string(n)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string file = (dir / "escape.png").string();
        if (ec || !stbi_write_png(file.c_str(), n, n, 4, out.data(), n * 4)) {
            std::fprintf(stderr, "icon_sizes: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
