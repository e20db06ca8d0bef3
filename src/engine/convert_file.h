#pragma once

#include "engine/job/conversion_job.h"
#include "engine/job/file_job.h"
#include "engine/shared_task.h"
#include "platform/failure.h"

#include <functional>
#include <memory>
#include <string>

namespace zd {

// One selected frame after the whole chain, encoded in the output format,
// or the reason it could not be made.
struct EncodedFrame {
    int index = 0;         // 0-based frame index in the file
    bool numbered = false; // written under a name with "[index + 1]"
    int width = 0;         // size after the resize step
    int height = 0;
    int outputDepth = 0; // bits per pixel it was written with
    std::string bytes;
    // Where the bytes wait on the disk when a worker has written them ahead
    // of their name; `bytes` is then empty.
    std::string temporary;
    // Why the frame could not be decoded, processed or encoded ("cannot
    // decode frame 3"); ok for a good frame.
    Status status;
};

// Receives every selected frame in order, good or failed.
using FrameSink = std::function<void(EncodedFrame frame)>;

// Other workers' hands for the frames of a file with many: a composed
// frame's chain and encoding may run on any worker while the file's own
// worker composes the next one (composing goes in frame order, on one
// thread).
class FrameHelpers {
public:
    virtual ~FrameHelpers() = default;
    // Whether a worker is free to take a frame now; only then is a frame
    // copied to be offered.
    virtual bool free() = 0;
    // Hands `task` to a free worker; false when none is, and the caller
    // runs it itself.
    virtual bool offer(const std::shared_ptr<SharedTask>& task) = 0;
};

// Decodes job.inputPath, passes every selected frame through the chain and
// encodes it, handing each to `sink`: a frame that fails does not stop the
// ones after it. Sets job.loadedDepth, width, height and outputDepth for the
// frame in hand before the watermark is drawn, and adds to job.warnings.
// Never throws: an exception from anywhere inside, the sink included, fails
// the file with its text as the reason and ends it. The returned Status is
// why the file failed as a whole (not found, not a GIF, too large, no frame
// to write), its subject the input (the picture for an unreadable watermark
// picture); the failures of single frames go to the sink, each naming its
// frame.
// With `helpers`, the frames of a file with more than one selected frame
// may be finished on other workers; the sink still receives them in order,
// on the calling thread, and the bytes are the same.
Status ConvertFile(const ConversionJob& run, FileJob& job, const FrameSink& sink,
                   FrameHelpers* helpers = nullptr);

// The pieces of ConvertFile that a caller converting one frame of its own
// choosing (the preview) needs, so that its frame comes out byte for byte
// as a conversion writes it.

// Turns composed frame `frame.index` of job.inputPath into what a conversion
// writes for it, into `frame`: its size and depth after the chain, and its
// bytes in the output format with the run's encoder parameters, or why it
// could not be made ("cannot resize", "cannot encode"). `view`, when given,
// is the composer's canvas of a run that EncodesComposedFrames, encoded as it
// stands; else `image` goes through RunFrameChain. Returns the picture that
// was encoded when it went through the chain, else null.
// ConvertFile and the preview make every frame here. It reads the run and
// changes only `job`, `frame` and the picture, so workers finish frames of
// one file side by side, each with a FileJob of its own.
Bitmap EncodeComposedFrame(const ConversionJob& run, FileJob& job, Bitmap image, FIBITMAP* view,
                           EncodedFrame& frame);

// Whether every step of the chain passes a frame through untouched, the
// depth conversion aside.
bool ChainLeavesFramesAlone(const ConversionSettings& settings);

// Whether the frames are composed at 24 bits and the composer's canvas is
// encoded as it stands, the chain skipped: it would only drop the alpha.
bool EncodesComposedFrames(const ConversionJob& run);

// Whether a picture of the screen's size can go through the chain: each
// size it takes stays within the budget, and the written one fits a JPEG.
// Checked before any frame is decoded.
Status PictureSizeProblem(const ConversionJob& run, const std::string& input, int width,
                          int height);

// Runs the chain and the depth conversion on a composed frame, with
// job.loadedDepth set; once a step has lost the image the rest are skipped
// and `status` says which step it was: process-failed, "cannot resize", the
// input as subject; the caller, who knows the frame, sets its number.
Bitmap RunFrameChain(Bitmap image, const ConversionJob& run, FileJob& job, Status& status);

} // namespace zd
