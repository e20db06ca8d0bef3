#pragma once

// The reference the GIF composer is tested against: FreeImage's own playback.

#include "engine/gif/gif_layout.h"
#include "engine/image/bitmap.h"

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

inline PlaybackGifSource::PlaybackGifSource(const std::string& path) {
    // The library's frame composition writes outside its canvas when a frame
    // reaches beyond the logical screen; such a file is not handed to it.
    if (!ReadGifLayout(path).framesInsideScreen()) {
        return;
    }
    multi_ = FreeImage_OpenMultiBitmap(FIF_GIF, path.c_str(), FALSE, TRUE, TRUE, GIF_PLAYBACK);
    pageCount_ = multi_ ? FreeImage_GetPageCount(multi_) : 0;
    if (!multi_) {
        single_.reset(FreeImage_Load(FIF_GIF, path.c_str(), GIF_PLAYBACK));
        if (single_) {
            pageCount_ = 1;
        }
    }
}

inline PlaybackGifSource::~PlaybackGifSource() {
    if (multi_) {
        FreeImage_CloseMultiBitmap(multi_, 0);
    }
}

inline Bitmap PlaybackGifSource::frame(int index) {
    if (!multi_) {
        return Bitmap(single_ ? FreeImage_Clone(single_.get()) : nullptr);
    }
    FIBITMAP* page = FreeImage_LockPage(multi_, index);
    if (!page) {
        return nullptr;
    }
    Bitmap copy(FreeImage_Clone(page));
    FreeImage_UnlockPage(multi_, page, FALSE);
    return copy;
}

} // namespace zd
