#pragma once

// Where a rendered watermark goes: its turn, its crop to the free room, and
// its anchor position on the image.

#include "engine/image/bitmap.h"
#include "engine/image/geometry.h"
#include "settings/conversion_settings.h"

namespace zd {

// The placement of `kind` (text or image) from the Watermark settings.
const WatermarkPlacement& PlacementOf(const WatermarkSettings& watermark, int kind);

// The rectangle the watermark is placed in, in image pixels.
struct WatermarkArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WatermarkArea&) const = default;
};

// The whole `width` x `height` image, or, when a frame is drawn and the
// layout's boundary is kInsideFrame, the part of it inside the frame.
WatermarkArea PlacementArea(const WatermarkPlacement& layout, const FrameSettings& frame, int width,
                            int height);

// The size a `markWidth` x `markHeight` watermark is cut to (from its top
// left) so that it fits the area beside its offsets. A side of 0 or less
// means there is no room for it.
ImageSize FitWatermarkSize(const WatermarkPlacement& layout, const WatermarkArea& area,
                           int markWidth, int markHeight);

struct WatermarkPoint {
    int x = 0;
    int y = 0;
    bool operator==(const WatermarkPoint&) const = default;
};

// The top-left image pixel of a watermark of the given size at the layout's
// anchor. Centred coordinates ignore the offset; an unknown anchor code
// places it at the area's corner.
WatermarkPoint PlaceWatermark(const WatermarkPlacement& layout, const WatermarkArea& area,
                              int markWidth, int markHeight);

// Turns the watermark by `angle` degrees when 0 < angle < 360; the grown
// canvas leaves the uncovered corners transparent.
Bitmap RotateWatermark(Bitmap mark, int angle);

} // namespace zd
