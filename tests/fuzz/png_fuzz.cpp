// The PNG decoder on arbitrary bytes: never a crash, never a picture beyond
// the size limit, and the pixels always fill the picture. The store's decoder
// tries our row decoder (png_rows.h) first, stb_image after it: whatever the
// row decoder accepts, on its own or into a whole picture, stb_image accepts
// too, with the same pixels.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/png_rows.h"
#include "engine/resources.h"

namespace {

void checkPicture(const eng::Image& img) {
    if (img.w <= 0 || img.h <= 0 || img.w > eng::ResourceStore::kMaxImageSide ||
        img.h > eng::ResourceStore::kMaxImageSide || img.rgba.size() != size_t(img.w) * size_t(img.h) * 4)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    eng::Image img, stb;
    std::string why, stbWhy;
    const bool whole = eng::ResourceStore::decodePng(bytes, img, &why);
    const bool byStb = eng::ResourceStore::decodePngWithStb(bytes, stb, &stbWhy);
    if (whole) checkPicture(img);
    else if (why.empty()) std::abort();  // a refusal always says why
    if (byStb) checkPicture(stb);
    else if (stbWhy.empty()) std::abort();
    if (byStb && !whole) std::abort();  // stb_image is the fallback

    int w = 0, h = 0;
    if (!eng::ResourceStore::inspectPng(bytes, w, h)) return 0;
    const size_t row = size_t(w) * 4;
    int y = 0;
    bool same = true;
    const bool rows = eng::streamPngRows(bytes, w, h, [&](const uint8_t* r) {
        same = same && byStb && y < stb.h && std::memcmp(r, stb.rgba.data() + size_t(y) * row, row) == 0;
        ++y;
    });
    if (rows && (!byStb || !same || y != h)) std::abort();
    std::vector<uint8_t> into(row * size_t(h));
    const bool ours = eng::decodePngRows(bytes, w, h, into.data());
    if (ours != rows) std::abort();
    if (ours && std::memcmp(into.data(), stb.rgba.data(), into.size()) != 0) std::abort();
    if (ours && (img.w != w || img.h != h || std::memcmp(img.rgba.data(), into.data(), into.size()) != 0)) std::abort();
    return 0;
}
