#pragma once

#include "engine/bitmap.h"

#include <string>

namespace zd {

// An opened GIF: a multi-page handle that composes each frame the way the
// animation shows it, or, when that open fails, the file loaded as a single
// image.
class GifSource {
public:
    explicit GifSource(const std::string& path);
    ~GifSource();
    GifSource(const GifSource&) = delete;
    GifSource& operator=(const GifSource&) = delete;

    // 0 when the file could not be read at all.
    int pageCount() const { return pageCount_; }
    // A copy of frame `index`, composed (32 bits per pixel); null when the
    // page cannot be read.
    Bitmap frame(int index);

private:
    FIMULTIBITMAP* multi_ = nullptr;
    Bitmap single_;
    int pageCount_ = 0;
};

struct FrameRange {
    int first = 0;
    int last = -1; // inclusive; last < first means no frame
};

// The frames Input/GIF Frame Loading selects among `count` frames: 0 all,
// 1 first, 2 middle, 3 last, 4 one at random (drawn on each call); any other
// code selects all.
FrameRange SelectFrames(int code, int count);

} // namespace zd
