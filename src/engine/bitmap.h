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

} // namespace zd
