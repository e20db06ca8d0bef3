#include "engine/preview.h"

#include "engine/convert_file.h"
#include "engine/gif/frame_selection.h"
#include "engine/gif/gif_composer.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>

#include <sys/stat.h>

namespace zd {

namespace {

// The composer of the file previewed last, kept with its key frames: a
// viewer stepping through a long animation asks for one frame after
// another, and each starts from the nearest key frame, not from frame 1.
// It is used again only for the same file, unchanged on the disk, composed
// at the same depth and budget.
class LastSource {
public:
    std::unique_ptr<GifComposer> take(const std::string& path, int depth, int64_t budget) {
        const Identity wanted = IdentityOf(path, depth, budget);
        {
            std::lock_guard lock(guard_);
            if (composer_ && wanted.known && wanted == identity_) {
                return std::move(composer_);
            }
        }
        auto composer = std::make_unique<GifComposer>(path, budget, depth);
        composer->keepKeyFrames(kKeyEvery);
        return composer;
    }

    void giveBack(std::unique_ptr<GifComposer> composer, const std::string& path, int depth,
                  int64_t budget) {
        const Identity identity = IdentityOf(path, depth, budget);
        std::lock_guard lock(guard_);
        identity_ = identity;
        composer_ = std::move(composer);
    }

private:
    static constexpr int kKeyEvery = 32;

    struct Identity {
        bool known = false;
        std::string path;
        int depth = 0;
        int64_t budget = 0;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        bool operator==(const Identity& other) const {
            return known == other.known && path == other.path && depth == other.depth &&
                   budget == other.budget && device == other.device && inode == other.inode &&
                   size == other.size && modified.tv_sec == other.modified.tv_sec &&
                   modified.tv_nsec == other.modified.tv_nsec;
        }
    };

    static Identity IdentityOf(const std::string& path, int depth, int64_t budget) {
        Identity identity;
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0) {
            identity = {true,          path,          depth,          budget,
                        status.st_dev, status.st_ino, status.st_size, status.st_mtim};
        }
        return identity;
    }

    std::mutex guard_;
    Identity identity_;
    std::unique_ptr<GifComposer> composer_;
};

LastSource lastSource;

// The frame ConvertFile would make: composed at the same depth, then made
// by the function that makes the conversion's frames.
void MakePreview(const ConversionJob& run, const std::string& path, int frameIndex,
                 PreviewResult& result) {
    if (run.watermarkFailure) {
        result.status = *run.watermarkFailure;
        return;
    }
    const bool direct = EncodesComposedFrames(run);
    const int depth = direct ? 24 : kComposedDepth;
    std::unique_ptr<GifComposer> kept = lastSource.take(path, depth, run.pixelBudget);
    GifComposer& source = *kept;
    // Kept for the next frame asked for, whatever happens to this one.
    struct GiveBack {
        std::unique_ptr<GifComposer>& kept;
        const std::string& path;
        int depth;
        int64_t budget;
        // Warnings gather as frames are composed: a file with any is
        // composed afresh, so a frame shows only those of the frames to it.
        ~GiveBack() {
            if (kept->warnings().empty()) {
                lastSource.giveBack(std::move(kept), path, depth, budget);
            }
        }
    } giveBack{kept, path, depth, run.pixelBudget};
    const int count = source.pageCount();
    if (count <= 0) {
        result.status = source.failure();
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

    Bitmap image;
    FIBITMAP* view = nullptr;
    if (direct) {
        view = source.view(index);
        if (view) {
            result.original.reset(FreeImage_Clone(view));
        }
    } else {
        image = source.frame(index);
        if (image) {
            result.original.reset(FreeImage_Clone(image.get()));
        }
    }
    result.warnings = source.warnings();
    if (!view && !image) {
        result.status = source.failure();
        return;
    }
    FileJob job;
    job.inputPath = path;
    EncodedFrame frame;
    frame.index = index;
    Bitmap converted = EncodeComposedFrame(run, job, std::move(image), view, frame);
    result.outputWidth = frame.width;
    result.outputHeight = frame.height;
    result.outputDepth = frame.outputDepth;
    if (!frame.status.ok()) {
        result.status = std::move(frame.status);
        return;
    }
    result.bytes = std::move(frame.bytes);
    result.converted = view ? Bitmap(FreeImage_Clone(view)) : std::move(converted);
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
