#pragma once

#include "engine/bitmap.h"
#include "engine/gif_layout.h"
#include "engine/pixel_budget.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zd {

// The depth of the frames the chain takes, whatever the file holds.
inline constexpr int kComposedDepth = 32;

// The frames of a GIF as the animation shows them, composed in one pass over
// one running canvas. Each image is decoded by the library as raw frame data
// from a small stream holding just that image, so converting every frame
// costs time linear in their number, and memory holds the canvas, the part
// of it a "restore to previous" frame covers and the frame in hand, besides a
// record of where each image lies in the file (40 bytes an image).
//
// The frames equal those of the library's own playback composition, except
// where that is wrong: a frame reaching beyond the logical screen is clipped
// to it (the library writes outside its canvas), and an image without a
// graphic control extension is left in place (the library reads the file
// signature as its control fields and clears it to the background).
class GifComposer {
public:
    // No canvas or frame image larger than `pixelBudget` pixels is allocated:
    // the frame asked for fails instead, with the size in the reason.
    // `depth` is that of the frames given: 32, with the alpha of areas no
    // frame has drawn at 0 and of drawn ones at 255, or 24, the same pixels
    // without alpha, for a caller that would only drop it.
    explicit GifComposer(const std::string& path,
                         int64_t pixelBudget = PixelBudgetOf(kDefaultMegapixels),
                         int depth = kComposedDepth);
    ~GifComposer();
    GifComposer(const GifComposer&) = delete;
    GifComposer& operator=(const GifComposer&) = delete;

    // 0 when the library would not read the file.
    int pageCount() const { return static_cast<int>(layout_.frames.size()); }
    // The logical screen, the size of every frame; known before any decoding.
    int screenWidth() const { return layout_.screenWidth; }
    int screenHeight() const { return layout_.screenHeight; }

    // Frame `index` (0-based) as shown, at the composer's depth, the size of
    // the logical screen. Cheapest when indices ascend from call to call; only
    // the frames up to `index` are composed. Null when that frame, or one
    // it is drawn over, cannot be decoded or composed; failure() then says
    // which and why. Good frames after a failed one can still be asked for.
    Bitmap frame(int index);
    // The same frame without a copy: the composer's own canvas, to read
    // before the next call; null as frame() gives null.
    FIBITMAP* view(int index);

    // After a null frame: a short reason naming the frame as a user counts
    // them, from 1 ("cannot decode frame 3", "cannot compose frame 1: ...").
    const std::string& failure() const { return failure_; }
    // Damage the frames were drawn around, each naming its frame; the
    // frames given still count as good.
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool empty() const { return left >= right || top >= bottom; }
    };

    void restart(int index);
    void fillBackground(const Rect& area);
    void skipToLastCover(int index);
    bool compose(int index, bool shown);
    bool draw(int index, const Rect& area);
    Bitmap decode(int index, int rows);
    Bitmap fail(std::string reason);
    Rect clipped(int index) const;

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    GifLayout layout_;
    int64_t pixelBudget_;
    int pixelBytes_; // 4 or 3
    RGBQUAD background_{};
    Bitmap canvas_;
    int next_ = 0;                             // the frame compose() takes next
    GifDisposal pending_ = GifDisposal::Leave; // disposal owed by frame next_ - 1
    Rect pendingArea_;
    std::vector<BYTE> saved_;     // pendingArea_ of the canvas before a "previous" frame
    std::vector<uint8_t> stream_; // the one-image GIF handed to the decoder
    std::string failure_;
    std::vector<std::string> warnings_;
};

} // namespace zd
