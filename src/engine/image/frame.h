#pragma once

#include "engine/image/bitmap.h"
#include "settings/conversion_settings.h"
#include "settings/setting_codes.h"

#include <string>

namespace zd {

// The widths of the four sides as drawn on a `width` x `height` image:
// negative widths count as 0, and widths that would not fit are cut (left
// before right, top before bottom) so that the sides never overlap.
struct FrameWidths {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool operator==(const FrameWidths&) const = default;
};
FrameWidths FitFrameWidths(const FrameSettings& frame, int width, int height);

// The outlines of the four mitred sides, as "M", "l" and "Z" path texts.
struct FrameOutlines {
    std::string top, right, bottom, left;
};
FrameOutlines FrameSideOutlines(const FrameWidths& sides, int width, int height);

// Draws the solid frame of the Frame settings over the image edges; the
// image keeps its size. Any Do Frame but 0 widens the image to 24 bits,
// even when no frame is drawn.
Bitmap DrawFrame(Bitmap image, const FrameSettings& frame);

} // namespace zd
