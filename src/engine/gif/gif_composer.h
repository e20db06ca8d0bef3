#pragma once

#include "engine/gif/gif_image_decoder.h"
#include "engine/gif/gif_layout.h"
#include "engine/image/bitmap.h"
#include "engine/image/pixel_budget.h"
#include "platform/failure.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zd {

// The depth of the frames the chain takes, whatever the file holds.
inline constexpr int kComposedDepth = 32;

// The frames of a GIF as the animation shows them, composed in one pass over
// one running canvas. A file up to 4 MiB is read once into memory, a larger
// one an image at a time; each image is decoded from there a row at a
// time, straight onto the canvas, so converting every frame costs time
// linear in their number, and memory holds at most 4 MiB of the file (or the
// image in hand), the canvas, the part of it a "restore to previous" frame
// covers and one row, besides a record of where each image lies in the file
// (40 bytes an image).
//
// The frames equal those of FreeImage's own playback composition, except
// where that is wrong: a frame reaching beyond the logical screen is clipped
// to it (FreeImage writes outside its canvas), an image without a graphic
// control extension is left in place (FreeImage reads the file signature as
// its control fields and clears it to the background), and damaged data add
// nothing of their own making:
// - image data that end early, or turn bad (a code the LZW table cannot
//   hold), are drawn as far as they go; the pixels they do not reach keep
//   what lies under them (FreeImage paints them with colour 0), and a
//   warning names the frame;
// - an image whose data give no pixel at all (no data sub-blocks, or a code
//   size above 8) fails when asked for, and the frames after it are drawn
//   without it, with a warning;
// - damage in the file's blocks after whole images (a second file glued on,
//   a missing trailer) leaves those images readable, with a warning; a file
//   without a whole image is refused as before;
// - a file that ends inside an image's data is drawn as far as its bytes
//   go, as data that end early are; stray zero bytes between blocks are
//   skipped, and a logical screen with a zero side takes the frames'
//   extent there, each with a warning.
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

    // Keeps the canvas as it stands before every `every`th frame (0: none,
    // the default) while frames are composed, so that a frame asked for out
    // of order starts from the nearest one at or before it instead of from
    // the first: for a viewer going back and forth in a long animation.
    void keepKeyFrames(int every);

    // After a null frame, or for a file that cannot be opened or read as a
    // GIF (pageCount() 0): why, with the path as subject. Its code is
    // not-found, cannot-open, cannot-read, not-a-gif, pixel-budget or
    // decode-failed; a frame's failure names the frame from 1 and the step
    // (decode or compose), so that it reads "cannot decode frame 3: ...".
    const Failure& failure() const { return failure_; }
    // What was drawn short or left out, once each, naming the frame as a user
    // counts them ("frame 3: the image data end early; drawn as far as they
    // go", "after frame 1: an unknown block at byte 207; ...").
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool empty() const { return left >= right || top >= bottom; }
    };

    enum class Drawn { Yes, Failed, Undecodable };

    void restart(int index);
    void fillBackground(const Rect& area);
    void skipToLastCover(int index);
    bool compose(int index, bool shown);
    Drawn draw(int index, const Rect& area);
    GifImageDecoder& decoder();
    int rowsNeeded(int index, const Rect& area) const;
    const uint8_t* imageBytes(int index);
    bool givesAPixel(int index);
    void keepKey();
    void restoreKey(int index);
    bool whole(int index);
    // Fails frame `index` (0-based) at `step`.
    Bitmap fail(int index, FrameStep step, std::string detail,
                FailureCode code = FailureCode::DecodeFailed);
    void warn(int index, const std::string& text);
    Rect clipped(int index) const;

    // Open while a large file is read an image at a time; null once a small
    // one is read whole.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::vector<uint8_t> data_; // the whole file, or image held_ of a large one
    int held_ = -1;
    std::string readProblem_;
    GifLayout layout_;
    std::unique_ptr<GifImageDecoder> decoder_;
    int64_t pixelBudget_;
    int pixelBytes_; // 4 or 3
    RGBQUAD background_{};
    Bitmap canvas_;
    int next_ = 0;                             // the frame compose() takes next
    GifDisposal pending_ = GifDisposal::Leave; // disposal owed by frame next_ - 1
    Rect pendingArea_;
    bool unfilled_ = false;      // restart() left the background out for frame next_
    std::vector<BYTE> saved_;    // pendingArea_ of the canvas before a "previous" frame
    std::vector<uint8_t> row_;   // the row in hand, as palette indices
    std::vector<int8_t> wholes_; // per frame: 1 its data give every pixel, 0 not, -1 unknown
    std::vector<bool> warned_;   // per frame: a warning names it already
    std::string path_;
    Failure failure_;
    std::string undecodable_; // why draw() found no pixel to draw
    std::vector<std::string> warnings_;

    // The state before frame `first` of the map, for keepKeyFrames.
    struct Key {
        Bitmap canvas;
        GifDisposal pending;
        Rect pendingArea;
        bool unfilled;
        std::vector<BYTE> saved;
    };
    int keyEvery_ = 0;
    std::map<int, Key> keys_;
    size_t keyBytes_ = 0;
};

} // namespace zd
