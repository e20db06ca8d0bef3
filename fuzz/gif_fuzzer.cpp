// The GIF block reader and the frame composer, with giflib decoding behind
// them: every frame of the input is composed in order, then the last one
// alone (the skip-ahead path), as a conversion of all frames or of one frame
// asks for them, at both depths the composer draws at. giflib must give
// every pixel our measure of the LZW data promised: a frame it stops short
// of them is a finding.

#include "engine/gif_composer.h"
#include "engine/gif_layout.h"
#include "fuzz_file.h"

#include <FreeImage.h>

#include <cstdlib>
#include <string>

namespace {
// Enough frames to reach every disposal path without one input taking seconds.
constexpr int kMostFrames = 64;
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
        const int count = std::min(composer.pageCount(), kMostFrames);
        for (int index = 0; index < count; ++index) {
            zd::Bitmap frame = composer.frame(index);
            (void)frame;
        }
        for (const std::string& warning : composer.warnings()) {
            if (warning.find("the image data are damaged") != std::string::npos) {
                std::abort();
            }
        }
        if (count > 1) {
            zd::GifComposer alone(path, budget, depth);
            zd::Bitmap last = alone.frame(count - 1);
            (void)last;
        }
    }
    return 0;
}
