// The GIF block reader and the frame composer, with the library's decoder
// behind them: every frame of the input is composed in order, then the last
// one alone (the skip-ahead path), as a conversion of all frames or of one
// frame asks for them.

#include "engine/gif_composer.h"
#include "engine/gif_layout.h"
#include "fuzz_file.h"

#include <FreeImage.h>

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
    zd::GifComposer composer(path);
    const int count = std::min(composer.pageCount(), kMostFrames);
    for (int index = 0; index < count; ++index) {
        zd::Bitmap frame = composer.frame(index);
        (void)frame;
    }
    if (count > 1) {
        zd::GifComposer alone(path);
        zd::Bitmap last = alone.frame(count - 1);
        (void)last;
    }
    return 0;
}
