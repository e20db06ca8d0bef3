#include "engine/convert_file.h"

#include "engine/colour.h"
#include "engine/encoding.h"
#include "engine/frame.h"
#include "engine/geometry.h"
#include "engine/gif_composer.h"
#include "engine/gif_loading.h"
#include "engine/watermark.h"
#include "settings/setting_codes.h"

namespace zd {

namespace {

int WidthOf(const Bitmap& image) {
    return image ? static_cast<int>(FreeImage_GetWidth(image.get())) : 0;
}
int HeightOf(const Bitmap& image) {
    return image ? static_cast<int>(FreeImage_GetHeight(image.get())) : 0;
}

// Runs one step of the chain; once a step has lost the image the rest are
// skipped and `failure` says which step it was.
template <class Step>
Bitmap Apply(Bitmap image, std::string& failure, const char* what, Step step) {
    if (!failure.empty()) {
        return image;
    }
    image = step(std::move(image));
    if (!image) {
        failure = std::string("cannot ") + what;
    }
    return image;
}

// The chain of image steps, in the order the user sees them take effect.
Bitmap RunChain(Bitmap image, const ConversionJob& run, FileJob& job, std::string& failure) {
    const ConversionSettings& settings = run.settings;
    image = Apply(std::move(image), failure, "rotate",
                  [&](Bitmap in) { return RotateImage(std::move(in), settings.transform); });
    image = Apply(std::move(image), failure, "resize", [&](Bitmap in) {
        const int width = WidthOf(in);
        const int height = HeightOf(in);
        return ResizeImage(std::move(in), width, height, settings.transform);
    });
    const int width = WidthOf(image);
    const int height = HeightOf(image);
    image = Apply(std::move(image), failure, "flip",
                  [&](Bitmap in) { return FlipImage(std::move(in), settings.transform); });
    image = Apply(std::move(image), failure, "correct the colours",
                  [&](Bitmap in) { return CorrectColors(std::move(in), settings.adjustment); });
    image = Apply(std::move(image), failure, "make it grey",
                  [&](Bitmap in) { return MakeGreyscale(std::move(in), settings.adjustment); });
    image = Apply(std::move(image), failure, "apply the threshold",
                  [&](Bitmap in) { return ApplyThreshold(std::move(in), settings.adjustment); });
    image = Apply(std::move(image), failure, "draw the frame", [&](Bitmap in) {
        return DrawFrame(std::move(in), width, height, settings.frame);
    });
    // The watermark text may show the size and depth of this very image.
    job.width = width;
    job.height = height;
    job.outputDepth = ChooseOutputDepth(run, job.loadedDepth);
    image = Apply(std::move(image), failure, "draw the watermark",
                  [&](Bitmap in) { return DrawWatermark(std::move(in), run, job); });
    const std::string depth = "convert to " + std::to_string(job.outputDepth) + " bits";
    return Apply(std::move(image), failure, depth.c_str(), [&](Bitmap in) {
        return ConvertToTargetDepth(std::move(in), run.conversionType, job.outputDepth);
    });
}

std::string FrameFailure(int index, const std::string& what) {
    return "frame " + std::to_string(index + 1) + ": " + what;
}

FileFailure ConvertFrames(const ConversionJob& run, FileJob& job, const FrameSink& sink) {
    if (!run.watermarkFailure.empty()) {
        return run.watermarkFailure;
    }
    GifComposer source(job.inputPath);
    const int count = source.pageCount();
    if (count <= 0) {
        return "cannot read it as a GIF";
    }
    const int code = run.settings.input.gifFrameLoading;
    const FrameRange range = SelectFrames(code, count);
    int saved = 0;
    for (int index = range.first; index <= range.last; ++index) {
        Bitmap image = source.frame(index);
        if (!image) {
            return source.failure();
        }
        if (WidthOf(image) == 0 || HeightOf(image) == 0) {
            continue;
        }
        job.loadedDepth = static_cast<int32_t>(FreeImage_GetBPP(image.get()));
        std::string failure;
        image = RunChain(std::move(image), run, job, failure);
        if (!failure.empty()) {
            return FrameFailure(index, failure);
        }
        EncodedFrame frame;
        frame.index = index;
        frame.numbered = code == kAllFrames && count > 1;
        frame.width = job.width;
        frame.height = job.height;
        frame.outputDepth = job.outputDepth;
        auto bytes = EncodeToMemory(image, run.outputFormatId, run.saveFlags);
        if (!bytes) {
            return FrameFailure(index, "cannot encode");
        }
        frame.bytes = std::move(*bytes);
        image.reset();
        if (std::string refused = sink(frame); !refused.empty()) {
            return refused;
        }
        ++saved;
    }
    return saved > 0 ? FileFailure() : FileFailure("no frame to write");
}

} // namespace

FileFailure ConvertFile(const ConversionJob& run, FileJob& job, const FrameSink& sink) {
    // A throw from deep inside fails the file in hand, not the run.
    try {
        return ConvertFrames(run, job, sink);
    } catch (const std::exception& error) {
        return std::string("internal error: ") + error.what();
    } catch (...) {
        return "internal error";
    }
}

} // namespace zd
