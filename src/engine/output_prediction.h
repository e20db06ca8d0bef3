#pragma once

// Knowing before converting what a conversion would write, so that a run
// started again can leave alone the files an earlier run finished.

#include "engine/job/conversion_job.h"
#include "engine/job/file_job.h"

#include <optional>
#include <string>
#include <vector>

namespace zd {

// The paths a conversion of `file` (its input, subfolder and counters set)
// would write, named as the run names them; nothing when they cannot be
// known before converting: names showing the time or %rnd%, a size changed
// by rotation or resizing, a file that is not a readable GIF.
std::optional<std::vector<std::string>> PredictOutputs(const ConversionJob& run,
                                                       const FileJob& file);

// True when every file a conversion would write is present, not older than
// the input, and each frame not older than the frame before it (a run that
// was killed half way through a file leaves newer frames before older
// ones). Outputs are written whole or not at all, so a present file is a
// complete one.
bool OutputsUpToDate(const ConversionJob& run, const FileJob& file);

} // namespace zd
