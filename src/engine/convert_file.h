#pragma once

#include "engine/conversion_job.h"
#include "engine/run_state.h"

#include <functional>
#include <string>

namespace zd {

// One frame after the whole chain, encoded in the output format.
struct EncodedFrame {
    int index = 0;         // 0-based frame index in the file
    bool numbered = false; // written under a name with "[index + 1]"
    int width = 0;         // size after the resize step
    int height = 0;
    int outputDepth = 0; // bits per pixel it was written with
    std::string bytes;
};

// Receives each frame in order; returns an empty text when it was saved,
// else why not.
using FrameSink = std::function<std::string(const EncodedFrame& frame)>;

// Empty when every selected frame was saved (and at least one was), else why
// the file failed.
using FileFailure = std::string;

// Decodes job.inputPath, passes every selected frame through the chain and
// encodes it, handing each to `sink`. Stops at the first frame that fails:
// the frames before it stay written. Sets job.loadedDepth, width, height and
// outputDepth for the frame in hand before the watermark is drawn. Never
// throws: an exception from anywhere inside, the sink included, fails the
// file with its text as the reason.
FileFailure ConvertFile(const ConversionJob& run, FileJob& job, const FrameSink& sink);

} // namespace zd
