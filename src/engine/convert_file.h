#pragma once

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
    bool encoded = false;
    std::string bytes;
};

// Receives each frame in order; returns whether it was saved.
using FrameSink = std::function<bool(const EncodedFrame& frame)>;

// Decodes job.inputPath, passes every selected frame through the chain and
// encodes it, handing each to `sink`. True when at least one frame was saved
// and none failed. Sets job.loadedDepth, width, height and outputDepth for
// the frame in hand before the watermark is drawn.
bool ConvertFile(const RunState& run, FileJob& job, const FrameSink& sink);

} // namespace zd
