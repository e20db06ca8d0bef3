#pragma once

#include "engine/image/bitmap.h"
#include "engine/image/watermark_placement.h"
#include "engine/job/conversion_job.h"
#include "engine/job/file_job.h"

namespace zd {

// Draws the text or picture watermark of the run's Watermark settings with
// the font or picture the run loaded; the image keeps its size. Any Do
// Watermark but 0 widens the image to 24 bits, even when no watermark is
// drawn. `job` holds the size and output depth of the image being written,
// for the text's variables. Null when the mark cannot be made or laid over
// the image: a picture without the mark the user asked for must not pass for
// a good one. A mark that finds no room at its place is left out.
Bitmap DrawWatermark(Bitmap image, const ConversionJob& run, const FileJob& job);

// Turns, crops and places a rendered 32-bit `mark` by `layout` and blends it
// over the 24-bit `image`, inside the frame of `frame` when the layout asks.
// What would fall outside the image is cut off; a mark with no room left is
// not drawn. Null when the library fails on any of it.
Bitmap OverlayWatermark(Bitmap image, Bitmap mark, const WatermarkPlacement& layout,
                        const FrameSettings& frame);

} // namespace zd
