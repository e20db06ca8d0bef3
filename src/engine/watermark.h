#pragma once

#include "engine/bitmap.h"
#include "engine/run_state.h"
#include "engine/watermark_placement.h"

namespace zd {

// Draws the text or picture watermark of the Watermark settings; the image
// keeps its size. Any Do Watermark but 0 widens the image to 24 bits, even
// when no watermark is drawn. A text watermark needs the run's watermark
// font (watermark_font.h). `job` holds the size and output depth of the image
// being written, for the text's variables.
Bitmap DrawWatermark(Bitmap image, int width, int height, const RunState& run, const FileJob& job);

// Turns, crops and places a rendered 32-bit `mark` by `layout` and blends it
// over the 24-bit `image`. What would fall outside the image is cut off; a
// mark with no room left is not drawn.
Bitmap OverlayWatermark(Bitmap image, Bitmap mark, const WatermarkLayout& layout);

} // namespace zd
