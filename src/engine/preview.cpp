#include "engine/preview.h"

#include "engine/convert_file.h"
#include "engine/encoding.h"
#include "engine/gif_composer.h"
#include "engine/gif_loading.h"

#include <algorithm>
#include <exception>

namespace zd {

namespace {

int WidthOf(FIBITMAP* image) {
    return image ? static_cast<int>(FreeImage_GetWidth(image)) : 0;
}
int HeightOf(FIBITMAP* image) {
    return image ? static_cast<int>(FreeImage_GetHeight(image)) : 0;
}

std::string FrameFailure(int index, const std::string& what) {
    return "frame " + std::to_string(index + 1) + ": " + what;
}

// The same steps as ConvertFile takes for one frame, in the same order and
// with the same composer depth, so that the bytes match.
void MakePreview(const ConversionJob& run, const std::string& path, int frameIndex,
                 PreviewResult& result) {
    if (!run.watermarkFailure.empty()) {
        result.failure = run.watermarkFailure;
        return;
    }
    const bool direct = EncodesComposedFrames(run);
    GifComposer source(path, run.pixelBudget, direct ? 24 : kComposedDepth);
    const int count = source.pageCount();
    if (count <= 0) {
        result.failure = source.failure().empty() ? "cannot read it as a GIF" : source.failure();
        return;
    }
    result.frameCount = count;
    result.inputWidth = source.screenWidth();
    result.inputHeight = source.screenHeight();
    if (std::string problem = PictureSizeProblem(run, result.inputWidth, result.inputHeight);
        !problem.empty()) {
        result.failure = problem;
        return;
    }
    const int index = frameIndex < 0 ? SelectFrames(run.settings.input.gifFrameLoading, count).first
                                     : std::min(frameIndex, count - 1);
    result.frameIndex = index;

    FileJob job;
    job.inputPath = path;
    Bitmap image;
    FIBITMAP* written = nullptr;
    if (direct) {
        written = source.view(index);
        if (!written) {
            result.failure = source.failure();
        } else {
            job.loadedDepth = kComposedDepth;
            job.outputDepth = ChooseOutputDepth(run, job.loadedDepth);
            result.original.reset(FreeImage_Clone(written));
        }
    } else {
        image = source.frame(index);
        if (!image) {
            result.failure = source.failure();
        } else {
            job.loadedDepth = static_cast<int32_t>(FreeImage_GetBPP(image.get()));
            result.original.reset(FreeImage_Clone(image.get()));
            std::string failure;
            image = RunFrameChain(std::move(image), run, job, failure);
            if (!failure.empty()) {
                result.failure = FrameFailure(index, failure);
            }
            written = image.get();
        }
    }
    result.warnings = source.warnings();
    if (!result.failure.empty()) {
        return;
    }
    if (WidthOf(written) == 0 || HeightOf(written) == 0) {
        result.failure = FrameFailure(index, "empty picture");
        return;
    }
    result.outputWidth = WidthOf(written);
    result.outputHeight = HeightOf(written);
    result.outputDepth = job.outputDepth;
    if (!EncodeInto(written, run.outputFormatId, run.saveFlags, result.bytes)) {
        result.failure = FrameFailure(index, "cannot encode");
        result.bytes.clear();
        return;
    }
    result.converted = direct ? Bitmap(FreeImage_Clone(written)) : std::move(image);
}

} // namespace

PreviewResult PreviewFrame(const ConversionJob& run, const std::string& path, int frameIndex) {
    PreviewResult result;
    try {
        MakePreview(run, path, frameIndex, result);
    } catch (const std::exception& error) {
        result.failure = std::string("internal error: ") + error.what();
    } catch (...) {
        result.failure = "internal error";
    }
    return result;
}

} // namespace zd
