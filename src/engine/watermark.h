#pragma once

#include "engine/bitmap.h"
#include "engine/run_state.h"

namespace zd {

// Draws the text or picture watermark of the Watermark settings. `job` holds
// the size and output depth of the image being written, for the text's
// variables.
Bitmap DrawWatermark(Bitmap image, int width, int height, const RunState& run, const FileJob& job);

} // namespace zd
