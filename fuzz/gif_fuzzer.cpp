// The GIF block reader, giflib's reading of descriptors and colour tables,
// the LZW decoder and the frame composer: every frame of the input is
// composed in order, then the last one alone (the skip-ahead path, which
// decodes a frame without drawing it to learn whether it covers the
// screen), as a conversion of all frames or of one frame asks for them, at
// both depths the composer draws at. The two ways must give the same last frame: a
// difference is a finding. The in-order composer keeps key frames, and the
// middle frame asked for again after the last (from the key before it) must
// be the one it gave in order.

#include "engine/gif/gif_composer.h"
#include "engine/gif/gif_layout.h"
#include "fuzz_file.h"

#include <FreeImage.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Enough frames to reach every disposal path without one input taking seconds.
constexpr int kMostFrames = 64;

// Both absent, or the same size and pixels.
bool Same(FIBITMAP* a, FIBITMAP* b) {
    if (!a || !b) {
        return !a && !b;
    }
    if (FreeImage_GetWidth(a) != FreeImage_GetWidth(b) ||
        FreeImage_GetHeight(a) != FreeImage_GetHeight(b) ||
        FreeImage_GetBPP(a) != FreeImage_GetBPP(b)) {
        return false;
    }
    const unsigned bytes = FreeImage_GetLine(a);
    for (unsigned y = 0; y < FreeImage_GetHeight(a); ++y) {
        if (std::memcmp(FreeImage_GetScanLine(a, static_cast<int>(y)),
                        FreeImage_GetScanLine(b, static_cast<int>(y)), bytes) != 0) {
            return false;
        }
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FreeImage_Initialise(FALSE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = zd::fuzz::WriteScratch(data, size, ".gif");
    // A smaller pixel budget than the program's: a larger canvas costs time
    // in proportion and reaches no other code, and a few frames of a 30 MP
    // screen would take one input past the timeout.
    const int64_t budget = zd::PixelBudgetOf(4);
    // With alpha, as the chain takes frames, and without, as they are
    // written when the chain leaves them alone.
    for (int depth : {32, 24}) {
        zd::GifComposer composer(path, budget, depth);
        composer.keepKeyFrames(2);
        const int count = std::min(composer.pageCount(), kMostFrames);
        zd::Bitmap last;
        zd::Bitmap middle;
        for (int index = 0; index < count; ++index) {
            last = composer.frame(index);
            if (index == count / 2 && last) {
                middle.reset(FreeImage_Clone(last.get()));
            }
        }
        if (count > 2 && middle) {
            const zd::Bitmap again = composer.frame(count / 2);
            if (!Same(middle.get(), again.get())) {
                std::abort();
            }
        }
        if (count > 1) {
            zd::GifComposer alone(path, budget, depth);
            const zd::Bitmap skipped = alone.frame(count - 1);
            if (!Same(last.get(), skipped.get())) {
                std::abort();
            }
        }
    }
    return 0;
}
