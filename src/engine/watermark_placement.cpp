/*
 * Works out where a watermark goes. It picks the text or picture fields, narrows the area to the
 * inside of a drawn frame and shrinks the mark so mark and offset fit. It then sets the mark's
 * corner by a 3-by-3 grid of positions, in image pixels.
 */
#include "engine/watermark_placement.h"

#include "engine/frame.h"

namespace zd {

WatermarkLayout WatermarkLayoutOf(const WatermarkSettings& watermark, int kind) {
    WatermarkLayout layout;
    // Every kind other than the picture one takes the text fields.
    if (kind == kImageWatermark) {
        layout.position = watermark.imagePosition;
        layout.xOffset = watermark.imageXOffset;
        layout.yOffset = watermark.imageYOffset;
        layout.boundary = watermark.imageBoundary;
        layout.rotation = watermark.imageRotation;
    } else {
        layout.position = watermark.textPosition;
        layout.xOffset = watermark.textXOffset;
        layout.yOffset = watermark.textYOffset;
        layout.boundary = watermark.textBoundary;
        layout.rotation = watermark.textRotation;
    }
    return layout;
}

WatermarkArea PlacementArea(const WatermarkLayout& layout, const FrameSettings& frame, int width,
                            int height) {
    WatermarkArea area{0, 0, width, height};
    // Only a drawn frame has an inside; the widths are the ones drawn.
    if (frame.doFrame == 1 && layout.boundary == 1) {
        const FrameWidths sides = FitFrameWidths(frame, width, height);
        area.left = sides.left;
        area.top = sides.top;
        // Example: 200 wide with 10-pixel sides gives an area 180 wide starting at x 10.
        area.width = width - sides.left - sides.right;
        area.height = height - sides.top - sides.bottom;
    }
    return area;
}

ImageSize FitWatermarkSize(const WatermarkLayout& layout, const WatermarkArea& area, int markWidth,
                           int markHeight) {
    ImageSize size{markWidth, markHeight};
    // Example: area 180, mark 150, offset 40: the width becomes 140. It can reach 0 or below,
    // which the overlay takes as no room.
    if (size.width + layout.xOffset > area.width) {
        size.width = area.width - layout.xOffset;
    }
    if (size.height + layout.yOffset > area.height) {
        size.height = area.height - layout.yOffset;
    }
    return size;
}

WatermarkPoint PlaceWatermark(const WatermarkLayout& layout, const WatermarkArea& area,
                              int markWidth, int markHeight) {
    const int a = area.width;
    const int b = area.height;
    const int xo = layout.xOffset;
    const int yo = layout.yOffset;
    WatermarkPoint at;
    if (layout.position >= 0 && layout.position <= 8) {
        // The column is position mod 3 (left, centre, right) and the row is position div 3 (top,
        // middle, bottom). Offsets count from the near edge and are ignored when centred.
        switch (layout.position % 3) {
        case 0:
            at.x = xo;
            break;
        case 1:
            at.x = (a - markWidth) / 2;
            break;
        default:
            // Position 5 gives column 2 and row 1: the right edge less the offset, centred
            // vertically.
            at.x = a - markWidth - xo;
            break;
        }
        switch (layout.position / 3) {
        case 0:
            at.y = yo;
            break;
        case 1:
            at.y = (b - markHeight) / 2;
            break;
        default:
            at.y = b - markHeight - yo;
            break;
        }
    }
    at.x += area.left;
    at.y += area.top;
    return at;
}

Bitmap RotateWatermark(Bitmap mark, int angle) {
    // Angles from 1 to 359 are turned; 0, negatives and 360 or more leave the mark as it is.
    if (!mark || angle <= 0 || angle >= 360) {
        return mark;
    }
    return Bitmap(FreeImage_Rotate(mark.get(), angle, nullptr));
}

} // namespace zd
