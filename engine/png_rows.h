// PNG rows one at a time, for pictures drawn smaller than they are (see
// FittedImage in resources.h): the rows of an 8-bit, non-interlaced RGB or
// RGBA picture are inflated and unfiltered as they come, so neither the
// inflated data nor the whole picture is ever held (a 32 KB window and two
// rows are).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

// Calls row(rgba) for every row of the w x h picture in `png`, top to bottom:
// w*4 bytes, straight alpha, the bytes stb_image would give. False when the
// file is another kind of PNG, or anything in it is out of the ordinary (some
// rows may have come by then); the caller then decodes it whole, which also
// says what is wrong with a broken one.
bool streamPngRows(const std::vector<uint8_t>& png, int w, int h, const std::function<void(const uint8_t*)>& row);

}  // namespace eng
