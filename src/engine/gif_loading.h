#pragma once

#include "engine/bitmap.h"

#include <string>

namespace zd {

// An opened GIF as the library's own playback composes it: a multi-page
// handle opened with GIF_PLAYBACK, or, when that open fails, the file loaded
// as a single image. Every page it locks re-decodes the frames before it, so
// all frames cost time quadratic in their number; the converter uses
// GifComposer, and this is the reference that GifComposer is tested against.
class PlaybackGifSource {
public:
    explicit PlaybackGifSource(const std::string& path);
    ~PlaybackGifSource();
    PlaybackGifSource(const PlaybackGifSource&) = delete;
    PlaybackGifSource& operator=(const PlaybackGifSource&) = delete;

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
