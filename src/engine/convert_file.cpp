#include "engine/convert_file.h"

#include "engine/colour.h"
#include "engine/encoding.h"
#include "engine/frame.h"
#include "engine/geometry.h"
#include "engine/gif_composer.h"
#include "engine/gif_loading.h"
#include "engine/watermark.h"
#include "settings/conversion_settings.h"

namespace zd {

namespace {

int WidthOf(const Bitmap& image) {
    return image ? static_cast<int>(FreeImage_GetWidth(image.get())) : 0;
}
int HeightOf(const Bitmap& image) {
    return image ? static_cast<int>(FreeImage_GetHeight(image.get())) : 0;
}

// The chain of image steps, in the order the user sees them take effect.
Bitmap RunChain(Bitmap image, const RunState& run, FileJob& job) {
    image = RotateImage(std::move(image));
    const int rotatedWidth = WidthOf(image);
    const int rotatedHeight = HeightOf(image);
    image = ResizeImage(std::move(image), rotatedWidth, rotatedHeight);
    const int width = WidthOf(image);
    const int height = HeightOf(image);
    image = FlipImage(std::move(image));
    image = CorrectColors(std::move(image));
    image = MakeGreyscale(std::move(image));
    image = ApplyThreshold(std::move(image));
    image = DrawFrame(std::move(image), width, height);
    // The watermark text may show the size and depth of this very image.
    job.width = width;
    job.height = height;
    job.outputDepth = ChooseOutputDepth(run, job.loadedDepth);
    image = DrawWatermark(std::move(image), width, height, run, job);
    return ConvertToTargetDepth(std::move(image), run.conversionType, job.outputDepth);
}

} // namespace

bool ConvertFile(const RunState& run, FileJob& job, const FrameSink& sink) {
    GifComposer source(job.inputPath);
    const int count = source.pageCount();
    if (count <= 0) {
        return false;
    }
    const int code = settings.input.gifFrameLoading;
    const FrameRange range = SelectFrames(code, count);
    int saved = 0;
    int failed = 0;
    for (int index = range.first; index <= range.last; ++index) {
        Bitmap image = source.frame(index);
        if (WidthOf(image) == 0 || HeightOf(image) == 0) {
            continue;
        }
        job.loadedDepth = static_cast<int32_t>(FreeImage_GetBPP(image.get()));
        image = RunChain(std::move(image), run, job);

        EncodedFrame frame;
        frame.index = index;
        frame.numbered = code == 0 && count > 1;
        frame.width = job.width;
        frame.height = job.height;
        frame.outputDepth = job.outputDepth;
        if (auto bytes = EncodeToMemory(image, run.outputFormatId, run.saveFlags)) {
            frame.encoded = true;
            frame.bytes = std::move(*bytes);
        }
        image.reset();
        if (sink(frame)) {
            ++saved;
        } else {
            ++failed;
        }
    }
    return saved > 0 && failed == 0;
}

} // namespace zd
