#pragma once

#include <FreeImage.h>

#include <memory>

namespace zd {

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const {
        if (bitmap) {
            FreeImage_Unload(bitmap);
        }
    }
};

// An image travelling through the chain. Each step takes the handle and
// returns its replacement; a null handle passes through every step.
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// FreeImage_ConvertTo24Bits: the same pixels, row padding, metadata and
// resolution. A 32-bit bitmap, the one every decoded frame starts as, is
// converted here four pixels at a time, several times as fast as the
// library's byte loop; anything else is left to the library.
FIBITMAP* ConvertTo24Bits(FIBITMAP* image);

} // namespace zd
