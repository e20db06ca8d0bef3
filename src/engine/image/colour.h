#pragma once

// The tonal steps of the chain, in chain order: colour correction, greyscale,
// threshold. Each takes the image it is given and returns its replacement
// (the same handle when nothing was done); a null image comes back at once.

#include "engine/image/bitmap.h"
#include "settings/conversion_settings.h"

namespace zd {

// Brightness, contrast, gamma and invert of the Adjustment settings, applied
// whenever Do Image Color Correction is on. Images the adjustment cannot work
// on (below 8, 16 or above 32 bits per pixel) are widened to 24 bits first,
// and the widened image goes on down the chain.
Bitmap CorrectColors(Bitmap image, const AdjustmentSettings& adjustment);

// An 8-bit greyscale copy when Do Image Greyscale is on.
Bitmap MakeGreyscale(Bitmap image, const AdjustmentSettings& adjustment);

// A 1-bit black-and-white copy when Do Image Threshold is on: pixels at least
// as bright as the level (clamped to 0..255) become white.
Bitmap ApplyThreshold(Bitmap image, const AdjustmentSettings& adjustment);

} // namespace zd
