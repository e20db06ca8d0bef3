#pragma once

#include "engine/image/bitmap.h"
#include "settings/conversion_settings.h"

namespace zd {

// The picture of Watermark/Image at its natural size as a 32-bit bitmap with
// alpha, faded by Image Opacity and turned grey when Image Greyscale is on;
// null when the file cannot be read.
Bitmap RenderImageWatermark(const WatermarkSettings& watermark);

} // namespace zd
