#pragma once

// One frame of a file as a conversion with the same job would make it,
// kept in memory: the composed frame, the frame after the chain, and the
// encoded file. Nothing is written to disk; the numbers and bytes are those
// of the file RunConversion would write for that frame.

#include "engine/image/bitmap.h"
#include "engine/job/conversion_job.h"

#include "platform/failure.h"

#include <string>
#include <vector>

namespace zd {

struct PreviewResult {
    // Why the file or the frame could not be made; ok for a good frame. The
    // fields below hold what was known before the failure.
    Status status;
    // The reason as worded ("frame 2: cannot resize"), empty for a good frame.
    std::string reason() const { return status.ok() ? std::string() : status.failure().text(); }
    int frameCount = 0; // frames in the file; 0 when it could not be read
    int frameIndex = 0; // 0-based index of the frame shown
    int inputWidth = 0; // the logical screen, the size of every composed frame
    int inputHeight = 0;
    Bitmap original;  // the composed frame, before the chain
    Bitmap converted; // after the chain, at the depth it is encoded with
    int outputWidth = 0;
    int outputHeight = 0;
    int outputDepth = 0;
    std::string bytes; // the encoded frame, in the job's output format
    // Damage the frame was drawn around, as the conversion reports it.
    std::vector<std::string> warnings;
};

// The frame the job's frame-loading setting picks when `frameIndex` is
// below 0 (for "all frames", the first; for "one at random", a fresh draw),
// else frame `frameIndex`, clamped to the file's frames. Safe to call from
// any thread with a job shared by others; never throws.
PreviewResult PreviewFrame(const ConversionJob& run, const std::string& path, int frameIndex);

} // namespace zd
