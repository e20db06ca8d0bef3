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

Failure FrameFailure(FailureCode code, const std::string& path, int index, std::string what) {
    return {code, path, std::move(what), index + 1};
}

// The same steps as ConvertFile takes for one frame, in the same order and
// with the same composer depth, so that the bytes match.
void MakePreview(const ConversionJob& run, const std::string& path, int frameIndex,
                 PreviewResult& result) {
    if (!run.watermarkFailure.empty()) {
        result.status = Failure{FailureCode::WatermarkUnreadable, path, run.watermarkFailure};
        return;
    }
    const bool direct = EncodesComposedFrames(run);
    GifComposer source(path, run.pixelBudget, direct ? 24 : kComposedDepth);
    const int count = source.pageCount();
    if (count <= 0) {
        result.status =
            Failure{source.failureCode(), path,
                    source.failure().empty() ? "cannot read it as a GIF" : source.failure()};
        return;
    }
    result.frameCount = count;
    result.inputWidth = source.screenWidth();
    result.inputHeight = source.screenHeight();
    if (Status problem = PictureSizeProblem(run, path, result.inputWidth, result.inputHeight);
        !problem.ok()) {
        result.status = std::move(problem);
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
            result.status = Failure{source.failureCode(), path, source.failure()};
        } else {
            job.loadedDepth = kComposedDepth;
            job.outputDepth = ChooseOutputDepth(run, job.loadedDepth);
            result.original.reset(FreeImage_Clone(written));
        }
    } else {
        image = source.frame(index);
        if (!image) {
            result.status = Failure{source.failureCode(), path, source.failure()};
        } else {
            job.loadedDepth = static_cast<int32_t>(FreeImage_GetBPP(image.get()));
            result.original.reset(FreeImage_Clone(image.get()));
            std::string failure;
            image = RunFrameChain(std::move(image), run, job, failure);
            if (!failure.empty()) {
                result.status =
                    FrameFailure(FailureCode::ProcessFailed, path, index, std::move(failure));
            }
            written = image.get();
        }
    }
    result.warnings = source.warnings();
    if (!result.status.ok()) {
        return;
    }
    if (WidthOf(written) == 0 || HeightOf(written) == 0) {
        result.status = FrameFailure(FailureCode::ProcessFailed, path, index, "empty picture");
        return;
    }
    result.outputWidth = WidthOf(written);
    result.outputHeight = HeightOf(written);
    result.outputDepth = job.outputDepth;
    if (!EncodeInto(written, run.outputFormatId, run.saveFlags, result.bytes)) {
        result.status = FrameFailure(FailureCode::EncodeFailed, path, index, "cannot encode");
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
        result.status = Failure{FailureCode::InternalError, path,
                                std::string("internal error: ") + error.what()};
    } catch (...) {
        result.status = Failure{FailureCode::InternalError, path, "internal error"};
    }
    return result;
}

} // namespace zd
