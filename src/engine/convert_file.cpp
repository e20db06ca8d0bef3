#include "engine/convert_file.h"

#include "engine/canvas_copies.h"
#include "engine/gif/frame_selection.h"
#include "engine/gif/gif_composer.h"
#include "engine/image/bitmap.h"
#include "engine/image/colour.h"
#include "engine/image/frame.h"
#include "engine/image/geometry.h"
#include "engine/image/pixel_budget.h"
#include "engine/output/encoding.h"
#include "engine/watermark.h"
#include "settings/setting_codes.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <thread>

namespace zd {

namespace {

int WidthOf(const Bitmap& image) {
    return image ? static_cast<int>(FreeImage_GetWidth(image.get())) : 0;
}
int HeightOf(const Bitmap& image) {
    return image ? static_cast<int>(FreeImage_GetHeight(image.get())) : 0;
}

// One step of the chain. A step that is not `on` is not run, so it passes
// every frame through untouched.
struct ChainStep {
    const char* what; // "cannot <what>" when the step loses the image
    bool (*on)(const ConversionSettings& settings);
    Bitmap (*apply)(Bitmap image, const ConversionJob& run, const FileJob& job);
};

// The steps in the order the user sees them take effect; the depth
// conversion that ends the chain is not among them. A step that needs the
// image's size reads it before handing the image over.
constexpr ChainStep kChain[] = {
    {"rotate", [](const ConversionSettings& s) -> bool { return s.transform.doImageRotation; },
     [](Bitmap in, const ConversionJob& run, const FileJob&) {
         return RotateImage(std::move(in), run.settings.transform);
     }},
    {"resize", [](const ConversionSettings& s) -> bool { return s.transform.doImageResize; },
     [](Bitmap in, const ConversionJob& run, const FileJob&) {
         const int width = WidthOf(in);
         const int height = HeightOf(in);
         return ResizeImage(std::move(in), width, height, run.settings.transform);
     }},
    {"flip",
     [](const ConversionSettings& s) -> bool {
         return s.transform.doImageFlipHorizontal || s.transform.doImageFlipVertical;
     },
     [](Bitmap in, const ConversionJob& run, const FileJob&) {
         return FlipImage(std::move(in), run.settings.transform);
     }},
    {"correct the colours",
     [](const ConversionSettings& s) -> bool { return s.adjustment.doImageColorCorrection; },
     [](Bitmap in, const ConversionJob& run, const FileJob&) {
         return CorrectColors(std::move(in), run.settings.adjustment);
     }},
    {"make it grey",
     [](const ConversionSettings& s) -> bool { return s.adjustment.doImageGreyscale; },
     [](Bitmap in, const ConversionJob& run, const FileJob&) {
         return MakeGreyscale(std::move(in), run.settings.adjustment);
     }},
    {"apply the threshold",
     [](const ConversionSettings& s) -> bool { return s.adjustment.doImageThreshold; },
     [](Bitmap in, const ConversionJob& run, const FileJob&) {
         return ApplyThreshold(std::move(in), run.settings.adjustment);
     }},
    {"draw the frame",
     [](const ConversionSettings& s) -> bool { return s.frame.doFrame != kNoFrame; },
     [](Bitmap in, const ConversionJob& run, const FileJob&) {
         return DrawFrame(std::move(in), run.settings.frame);
     }},
    {"draw the watermark",
     [](const ConversionSettings& s) -> bool { return s.watermark.doWatermark != kNoWatermark; },
     [](Bitmap in, const ConversionJob& run, const FileJob& job) {
         return DrawWatermark(std::move(in), run, job);
     }},
};

} // namespace

bool ChainLeavesFramesAlone(const ConversionSettings& settings) {
    return std::none_of(std::begin(kChain), std::end(kChain),
                        [&](const ChainStep& step) { return step.on(settings); });
}

bool EncodesComposedFrames(const ConversionJob& run) {
    return ChainLeavesFramesAlone(run.settings) && ChooseOutputDepth(run, kComposedDepth) == 24;
}

Bitmap RunFrameChain(Bitmap image, const ConversionJob& run, FileJob& job, Status& status) {
    // The watermark text may show the size and depth of this very image:
    // the job holds them for the image in hand after every step.
    job.outputDepth = ChooseOutputDepth(run, job.loadedDepth);
    auto holdSize = [&] {
        job.width = WidthOf(image);
        job.height = HeightOf(image);
    };
    holdSize();
    for (const ChainStep& step : kChain) {
        if (!step.on(run.settings)) {
            continue;
        }
        image = step.apply(std::move(image), run, job);
        if (!image) {
            status = Failure{FailureCode::ProcessFailed, job.inputPath,
                             std::string("cannot ") + step.what};
            return image;
        }
        holdSize();
    }
    image = ConvertToTargetDepth(std::move(image), run.conversionType, job.outputDepth);
    if (!image) {
        status = Failure{FailureCode::ProcessFailed, job.inputPath,
                         "cannot convert to " + std::to_string(job.outputDepth) + " bits"};
    }
    return image;
}

namespace {

// The bounding box of a simple rotation, as the library computes it; an
// advanced rotation keeps the size.
ImageSize RotatedSize(const TransformSettings& transform, int width, int height) {
    if (!transform.doImageRotation || transform.imageRotation <= 0 ||
        transform.imageRotation >= 360 || transform.imageRotationType != kSimpleRotation) {
        return {width, height};
    }
    const double angle = transform.imageRotation * 3.14159265358979323846 / 180.0;
    const double c = std::fabs(std::cos(angle));
    const double s = std::fabs(std::sin(angle));
    return {static_cast<int>(std::ceil(width * c + height * s)),
            static_cast<int>(std::ceil(width * s + height * c))};
}

} // namespace

Status PictureSizeProblem(const ConversionJob& run, const std::string& input, int width,
                          int height) {
    const std::string limit = ", more than the limit of " + std::to_string(run.pixelBudget) +
                              " pixels (--max-megapixels)";
    auto tooLarge = [&](ImageSize size) {
        return int64_t{size.width} * size.height > run.pixelBudget;
    };
    const bool jpeg = run.conversionType == "jpg";
    auto tooWide = [&](ImageSize size) {
        return jpeg && (size.width > kLargestJpegSide || size.height > kLargestJpegSide);
    };
    const std::string jpegLimit =
        ", wider or taller than a JPEG can be (" + std::to_string(kLargestJpegSide) + " pixels)";
    ImageSize size{width, height};
    if (tooWide(size) && !run.settings.transform.doImageResize &&
        !run.settings.transform.doImageRotation) {
        return Failure{FailureCode::JpegSize, input,
                       "the picture is " + SizeText(width, height) + jpegLimit};
    }
    if (tooLarge(size)) {
        return Failure{FailureCode::PixelBudget, input,
                       "the picture is " + SizeText(width, height) + limit};
    }
    size = RotatedSize(run.settings.transform, width, height);
    if (tooLarge(size)) {
        return Failure{FailureCode::PixelBudget, input,
                       "rotated, the picture is " + SizeText(size.width, size.height) + limit};
    }
    if (run.settings.transform.doImageResize) {
        if (std::optional<ImageSize> resized =
                PlanResize(run.settings.transform, size.width, size.height)) {
            size = *resized;
        }
    }
    if (tooLarge(size)) {
        return Failure{FailureCode::PixelBudget, input,
                       "resized, the picture is " + SizeText(size.width, size.height) + limit};
    }
    if (tooWide(size)) {
        return Failure{FailureCode::JpegSize, input,
                       "the picture to write is " + SizeText(size.width, size.height) + jpegLimit};
    }
    return {};
}

namespace {

// A step after decoding lost frame `index` (0-based).
Failure FrameFailure(FailureCode code, const FileJob& job, int index, std::string what) {
    return {code, job.inputPath, std::move(what), index + 1};
}

} // namespace

Bitmap EncodeComposedFrame(const ConversionJob& run, FileJob& job, Bitmap image, FIBITMAP* view,
                           EncodedFrame& frame) {
    FIBITMAP* written = view;
    if (view) {
        job.loadedDepth = kComposedDepth;
        job.width = static_cast<int>(FreeImage_GetWidth(view));
        job.height = static_cast<int>(FreeImage_GetHeight(view));
        job.outputDepth = ChooseOutputDepth(run, job.loadedDepth);
    } else {
        job.loadedDepth = static_cast<int32_t>(FreeImage_GetBPP(image.get()));
        Status chained;
        image = RunFrameChain(std::move(image), run, job, chained);
        if (!chained.ok()) {
            chained.failure().frame = frame.index + 1;
            frame.status = std::move(chained);
            return nullptr;
        }
        written = image.get();
    }
    if (FreeImage_GetWidth(written) == 0 || FreeImage_GetHeight(written) == 0) {
        frame.status = FrameFailure(FailureCode::ProcessFailed, job, frame.index, "empty picture");
        return nullptr;
    }
    frame.width = job.width;
    frame.height = job.height;
    frame.outputDepth = job.outputDepth;
    if (!EncodeInto(written, run.encoder, frame.bytes)) {
        frame.status = FrameFailure(FailureCode::EncodeFailed, job, frame.index, "cannot encode");
        return nullptr;
    }
    return image;
}

namespace {

// A frame on its way: finished here, or by whichever worker takes its task.
struct FrameWork {
    Bitmap image;
    FIBITMAP* view = nullptr;
    FileJob job; // its own: the chain sets the size and depth of the frame in hand
    EncodedFrame frame;
};

// Frames finished here or on other workers, handed to the sink in frame
// order as they are done.
class InOrder {
public:
    explicit InOrder(const FrameSink& sink) : sink_(sink) {}

    void add(std::shared_ptr<FrameWork> work, std::shared_ptr<SharedTask> task = nullptr) {
        items_.push_back({std::move(work), std::move(task)});
        ++handed_;
    }

    // Hands over the frames done at the front; while more than `most` are on
    // their way, works on the oldest nobody has taken, or waits for the
    // oldest.
    void handOver(size_t most) {
        for (;;) {
            while (!items_.empty() && (!items_.front().task || items_.front().task->done())) {
                sink_(std::move(items_.front().work->frame));
                items_.pop_front();
            }
            if (items_.size() <= most) {
                return;
            }
            if (std::none_of(items_.begin(), items_.end(),
                             [](Item& item) { return item.task && item.task->run(); })) {
                items_.front().task->finish();
            }
        }
    }

    int handed() const { return handed_; }

private:
    struct Item {
        std::shared_ptr<FrameWork> work;
        std::shared_ptr<SharedTask> task; // null when finished here
    };
    const FrameSink& sink_;
    std::deque<Item> items_;
    int handed_ = 0;
};

// Frames on their way to other workers at most, per file: enough to keep
// every worker busy, few enough that their encoded bytes stay small.
constexpr size_t kMostFramesOnTheirWay = 16;

Status ConvertFrames(const ConversionJob& run, FileJob& job, const FrameSink& sink,
                     FrameHelpers* helpers) {
    if (run.watermarkFailure) {
        return *run.watermarkFailure;
    }
    // When the chain would only convert the composed frames to 24 bits,
    // they are composed at 24 and the composer's canvas is encoded as it
    // stands. Nothing is kept from one frame to the next: whatever is held
    // while the next frame decodes adds to the run's peak memory.
    const bool direct = EncodesComposedFrames(run);
    GifComposer source(job.inputPath, run.pixelBudget, direct ? 24 : kComposedDepth);
    const int count = source.pageCount();
    if (count <= 0) {
        return source.failure();
    }
    if (Status problem =
            PictureSizeProblem(run, job.inputPath, source.screenWidth(), source.screenHeight());
        !problem.ok()) {
        return problem;
    }
    const int code = run.settings.input.gifFrameLoading;
    const FrameRange range = SelectFrames(code, count);
    const bool shared = helpers && range.last > range.first;
    const auto copies = direct && shared ? std::make_shared<CanvasCopies>() : nullptr;
    const std::thread::id composer = std::this_thread::get_id();
    InOrder frames(sink);
    for (int index = range.first; index <= range.last; ++index) {
        auto work = std::make_shared<FrameWork>();
        work->frame.index = index;
        work->frame.numbered = code == kAllFrames && count > 1;
        FIBITMAP* composed = nullptr;
        if (direct) {
            composed = source.view(index);
        } else {
            work->image = source.frame(index);
            composed = work->image.get();
        }
        if (!composed) {
            work->frame.status = source.failure();
            frames.add(std::move(work));
            frames.handOver(kMostFramesOnTheirWay);
            continue;
        }
        if (FreeImage_GetWidth(composed) == 0 || FreeImage_GetHeight(composed) == 0) {
            continue;
        }
        // The canvas is the composer's: a frame finished elsewhere takes a copy.
        if (shared && helpers->free() && (!direct || (work->image = copies->copyOf(composed)))) {
            work->view = direct ? work->image.get() : nullptr;
            work->job = job;
            auto task = std::make_shared<SharedTask>([&run, work, copies, composer] {
                try {
                    // Another worker copies the frame once more before it
                    // encodes it: a straight copy pulls the pixels over from
                    // the composer's core faster than the encoder's first
                    // pass reads them, and the composer's copy is free again.
                    if (copies && std::this_thread::get_id() != composer) {
                        if (Bitmap own = copies->copyOf(work->view)) {
                            copies->giveBack(std::move(work->image));
                            work->image = std::move(own);
                            work->view = work->image.get();
                        }
                    }
                    Bitmap spent = EncodeComposedFrame(run, work->job, std::move(work->image),
                                                       work->view, work->frame);
                    if (copies) {
                        copies->giveBack(std::move(spent));
                    }
                } catch (const std::exception& error) {
                    work->frame.status = Failure{FailureCode::InternalError, work->job.inputPath,
                                                 std::string("internal error: ") + error.what()};
                } catch (...) {
                    work->frame.status =
                        Failure{FailureCode::InternalError, work->job.inputPath, "internal error"};
                }
            });
            if (!helpers->offer(task)) {
                task->run();
            }
            frames.add(std::move(work), std::move(task));
        } else {
            EncodeComposedFrame(run, job, std::move(work->image), direct ? composed : nullptr,
                                work->frame);
            frames.add(std::move(work));
        }
        frames.handOver(kMostFramesOnTheirWay);
    }
    frames.handOver(0);
    const std::vector<std::string>& warnings = source.warnings();
    job.warnings.insert(job.warnings.end(), warnings.begin(), warnings.end());
    if (frames.handed() == 0) {
        return Failure{FailureCode::NoFrame, job.inputPath, "no frame to write"};
    }
    return {};
}

} // namespace

Status ConvertFile(const ConversionJob& run, FileJob& job, const FrameSink& sink,
                   FrameHelpers* helpers) {
    // A throw from deep inside fails the file in hand, not the run.
    try {
        return ConvertFrames(run, job, sink, helpers);
    } catch (const std::exception& error) {
        return Failure{FailureCode::InternalError, job.inputPath,
                       std::string("internal error: ") + error.what()};
    } catch (...) {
        return Failure{FailureCode::InternalError, job.inputPath, "internal error"};
    }
}

} // namespace zd
