// The PNG decoder on arbitrary bytes: never a crash, never a picture beyond
// the size limit, and the pixels always fill the picture. The row reader for
// pictures drawn smaller (png_rows.h) on the same bytes: whatever it accepts,
// the whole decoder accepts too, with the same pixels.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/png_rows.h"
#include "engine/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    eng::Image img;
    std::string why;
    const bool whole = eng::ResourceStore::decodePng(bytes, img, &why);
    if (whole) {
        if (img.w <= 0 || img.h <= 0 || img.w > eng::ResourceStore::kMaxImageSide ||
            img.h > eng::ResourceStore::kMaxImageSide || img.rgba.size() != size_t(img.w) * size_t(img.h) * 4)
            std::abort();
    } else if (why.empty()) {
        std::abort();  // a refusal always says why
    }
    int w = 0, h = 0;
    if (!eng::ResourceStore::inspectPng(bytes, w, h)) return 0;
    int y = 0;
    bool same = true;
    const bool rows = eng::streamPngRows(bytes, w, h, [&](const uint8_t* r) {
        same = same && whole && y < img.h && std::memcmp(r, img.rgba.data() + size_t(y) * size_t(w) * 4, size_t(w) * 4) == 0;
        ++y;
    });
    if (rows && (!whole || !same || y != h)) std::abort();
    return 0;
}
