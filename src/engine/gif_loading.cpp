/*
 * Opens a GIF for the library's own frame composition, and maps a frame-loading code to the frames
 * it selects. PlaybackGifSource tries a multi-page open first and falls back to a single-image
 * load. frame() hands out clones, so no locked page outlives the call.
 */
#include "engine/gif_loading.h"

#include "settings/setting_codes.h"

#include "engine/gif_layout.h"

#include <cmath>
#include <mutex>
#include <random>

namespace zd {

PlaybackGifSource::PlaybackGifSource(const std::string& path) {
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

PlaybackGifSource::~PlaybackGifSource() {
    if (multi_) {
        FreeImage_CloseMultiBitmap(multi_, 0);
    }
}

Bitmap PlaybackGifSource::frame(int index) {
    if (!multi_) {
        return Bitmap(single_ ? FreeImage_Clone(single_.get()) : nullptr);
    }
    FIBITMAP* page = FreeImage_LockPage(multi_, index);
    if (!page) {
        return nullptr;
    }
    // Cloned because the page must be unlocked before returning; FALSE tells the library the page
    // was not changed.
    Bitmap copy(FreeImage_Clone(page));
    FreeImage_UnlockPage(multi_, page, FALSE);
    return copy;
}

FrameRange SelectFrames(int code, int count) {
    if (count <= 0) {
        // No frames: last < first, an empty range.
        return {0, -1};
    }
    switch (code) {
    case kFirstFrame:
        return {0, 0};
    case kMiddleFrame: {
        // Between two middles this takes the earlier: 4 frames give index 1, 5 give index 2.
        int middle = static_cast<int>(std::ceil(count / 2.0)) - 1;
        return {middle, middle};
    }
    case kLastFrame:
        return {count - 1, count - 1};
    case kRandomFrame: {
        // One generator, seeded once and shared by all calls; the mutex serialises draws from
        // concurrent threads.
        static std::mutex guard;
        static std::mt19937 generator{std::random_device{}()};
        std::lock_guard lock(guard);
        int pick = std::uniform_int_distribution<int>(0, count - 1)(generator);
        return {pick, pick};
    }
    default:
        return {0, count - 1};
    }
}

} // namespace zd
