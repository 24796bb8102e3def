// PNG rows one at a time, for pictures drawn smaller than they are (see
// FittedImage in resources.h), and the whole picture for the store's other
// pictures: the rows of a non-interlaced RGB, RGBA or grey and alpha picture
// at 8 bits a channel, or a grey or palette one at 1, 2, 4 or 8 bits a pixel
// (with a tRNS for those two), are inflated and unfiltered as they come, so
// neither the inflated data nor the whole picture is ever held (a 32 KB
// window and two rows are).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

// Calls row(rgba) for every row of the w x h picture in `png`, top to bottom:
// w*4 bytes, straight alpha, the bytes stb_image would give (palette entries
// past the tRNS's opaque, the tRNS grey transparent). False when the file is
// another kind of PNG (16 bits, interlaced, ...), or anything in it is out of
// the ordinary (some rows may have come by then): a missing palette, an index
// past it, a chunk out of place, a broken stream. The caller then decodes it
// whole, which also says what is wrong with a broken one.
bool streamPngRows(const std::vector<uint8_t>& png, int w, int h, const std::function<void(const uint8_t*)>& row);

// The same rows one after the other into `rgba` (w*h*4 bytes); false as
// above, with any part of `rgba` written.
bool decodePngRows(const std::vector<uint8_t>& png, int w, int h, uint8_t* rgba);

// The size from a PNG's header (its IHDR, first), as stb_image's reading of
// it: false unless the signature, the chunk and its fields are those of a PNG
// (1 to 16 bits, a known colour type, deflate, the one filter set, interlaced
// or not) and the sides are 1 to 2^24.
bool pngSize(const std::vector<uint8_t>& png, int& w, int& h);

}  // namespace eng
