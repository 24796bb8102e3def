// The PNG decoder on arbitrary bytes: never a crash, never a picture beyond
// the size limit, and the pixels always fill the picture.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    eng::Image img;
    std::string why;
    if (eng::ResourceStore::decodePng(bytes, img, &why)) {
        if (img.w <= 0 || img.h <= 0 || img.w > eng::ResourceStore::kMaxImageSide ||
            img.h > eng::ResourceStore::kMaxImageSide || img.rgba.size() != size_t(img.w) * size_t(img.h) * 4)
            std::abort();
    } else if (why.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
