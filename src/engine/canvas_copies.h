#pragma once

#include "engine/image/bitmap.h"

#include <mutex>
#include <vector>

namespace zd {

// Copies of one file's canvas for the frames other workers encode, kept
// once spent for later frames: a new bitmap costs a zeroing pass and fresh
// pages, and every frame of a file has the same layout.
class CanvasCopies {
public:
    // A copy of `canvas`, or null when no memory is left for one.
    Bitmap copyOf(FIBITMAP* canvas);
    // Keeps `copy` for a later copyOf.
    void giveBack(Bitmap copy);

private:
    std::mutex guard_;
    std::vector<Bitmap> spare_;
};

} // namespace zd
