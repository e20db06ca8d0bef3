#include "engine/image/watermark_placement.h"

#include "engine/image/frame.h"
#include "settings/setting_codes.h"

namespace zd {

const WatermarkPlacement& PlacementOf(const WatermarkSettings& watermark, int kind) {
    return kind == kImageWatermark ? watermark.imagePlacement : watermark.textPlacement;
}

WatermarkArea PlacementArea(const WatermarkPlacement& layout, const FrameSettings& frame, int width,
                            int height) {
    WatermarkArea area{0, 0, width, height};
    // Only a drawn frame has an inside; the widths are the ones drawn.
    if (frame.doFrame == kSolidFrame && layout.boundary == kInsideFrame) {
        const FrameWidths sides = FitFrameWidths(frame, width, height);
        area.left = sides.left;
        area.top = sides.top;
        area.width = width - sides.left - sides.right;
        area.height = height - sides.top - sides.bottom;
    }
    return area;
}

ImageSize FitWatermarkSize(const WatermarkPlacement& layout, const WatermarkArea& area,
                           int markWidth, int markHeight) {
    ImageSize size{markWidth, markHeight};
    if (size.width + layout.xOffset > area.width) {
        size.width = area.width - layout.xOffset;
    }
    if (size.height + layout.yOffset > area.height) {
        size.height = area.height - layout.yOffset;
    }
    return size;
}

namespace {
// The anchors run left to right, then top to bottom: a position's remainder
// by three is its column, the quotient its row.
enum AnchorSlot { kNearEdge, kMiddle, kFarEdge };

// Where a mark starts along one axis: at the near edge plus the offset, in
// the middle (offsets ignored), or at the far edge less the offset.
int Anchor(int slot, int extent, int mark, int offset) {
    switch (slot) {
    case kNearEdge:
        return offset;
    case kMiddle:
        return (extent - mark) / 2;
    default:
        return extent - mark - offset;
    }
}
} // namespace

WatermarkPoint PlaceWatermark(const WatermarkPlacement& layout, const WatermarkArea& area,
                              int markWidth, int markHeight) {
    WatermarkPoint at;
    if (layout.position >= kTopLeft && layout.position <= kBottomRight) {
        at.x = Anchor(layout.position % 3, area.width, markWidth, layout.xOffset);
        at.y = Anchor(layout.position / 3, area.height, markHeight, layout.yOffset);
    }
    at.x += area.left;
    at.y += area.top;
    return at;
}

Bitmap RotateWatermark(Bitmap mark, int angle) {
    if (!mark || angle <= 0 || angle >= 360) {
        return mark;
    }
    return Bitmap(FreeImage_Rotate(mark.get(), angle, nullptr));
}

} // namespace zd
