#include "engine/image/frame.h"

#include "engine/image/geometry.h"
#include "platform/drawing_layer.h"

#include <algorithm>

namespace zd {

namespace {

// Side colours are drawn fully opaque; the frame opacity is applied once to
// the finished border.
Rgba Opaque(const std::string& rrggbb) {
    const RGBQUAD quad = BackColourQuad(rrggbb);
    return {quad.rgbRed, quad.rgbGreen, quad.rgbBlue, 255};
}

} // namespace

FrameWidths FitFrameWidths(const FrameSettings& frame, int width, int height) {
    FrameWidths sides;
    sides.left = std::clamp(frame.solidLeft, 0, std::max(width, 0));
    sides.right = std::clamp(frame.solidRight, 0, std::max(width - sides.left, 0));
    sides.top = std::clamp(frame.solidTop, 0, std::max(height, 0));
    sides.bottom = std::clamp(frame.solidBottom, 0, std::max(height - sides.top, 0));
    return sides;
}

FrameOutlines FrameSideOutlines(const FrameWidths& s, int w, int h) {
    using std::to_string;
    const int across = w - s.left - s.right;
    const int down = h - s.top - s.bottom;
    // Each side runs from its two outer image corners in to the inner
    // corners, so neighbouring sides meet on the corners' diagonals.
    FrameOutlines outlines;
    outlines.top = "M 0 0 l " + to_string(w) + " 0 l -" + to_string(s.right) + " " +
                   to_string(s.top) + " l -" + to_string(across) + " 0 Z";
    outlines.right = "M " + to_string(w) + " 0 l 0 " + to_string(h) + " l -" + to_string(s.right) +
                     " -" + to_string(s.bottom) + " l 0 -" + to_string(down) + " Z";
    outlines.bottom = "M " + to_string(w) + " " + to_string(h) + " l -" + to_string(w) + " 0 l " +
                      to_string(s.left) + " -" + to_string(s.bottom) + " l " + to_string(across) +
                      " 0 Z";
    outlines.left = "M 0 " + to_string(h) + " l 0 -" + to_string(h) + " l " + to_string(s.left) +
                    " " + to_string(s.top) + " l 0 " + to_string(down) + " Z";
    return outlines;
}

Bitmap DrawFrame(Bitmap image, const FrameSettings& frame) {
    if (!image || frame.doFrame == kNoFrame) {
        return image;
    }
    if (FreeImage_GetBPP(image.get()) != 24) {
        image = Bitmap(ConvertTo24Bits(image.get()));
    }
    if (!image || frame.doFrame != kSolidFrame) {
        return image;
    }
    const int w = static_cast<int>(FreeImage_GetWidth(image.get()));
    const int h = static_cast<int>(FreeImage_GetHeight(image.get()));
    // A layer that cannot be made fails the image: a picture written
    // without the frame the user asked for would pass for a good one.
    DrawingLayer border = DrawingLayer::create(w, h);
    if (!border) {
        return nullptr;
    }
    const FrameWidths s = FitFrameWidths(frame, w, h);
    const Rgba top = Opaque(frame.solidTopColor);
    const Rgba right = Opaque(frame.solidRightColor);
    const Rgba bottom = Opaque(frame.solidBottomColor);
    const Rgba left = Opaque(frame.solidLeftColor);
    // The corner squares first; the sides drawn after them split each corner
    // along its diagonal.
    border.fillRectangle(0, 0, s.left, s.top, top);
    border.fillRectangle(w - s.right, 0, s.right, s.top, right);
    border.fillRectangle(w - s.right, h - s.bottom, s.right, s.bottom, bottom);
    border.fillRectangle(0, h - s.bottom, s.left, s.bottom, left);
    const FrameOutlines outlines = FrameSideOutlines(s, w, h);
    border.fillPath(outlines.top, top);
    border.fillPath(outlines.right, right);
    border.fillPath(outlines.bottom, bottom);
    border.fillPath(outlines.left, left);

    DrawingLayer faded = DrawingLayer::create(w, h);
    if (!faded) {
        return nullptr;
    }
    faded.drawLayer(border, 0, 0, frame.solidOpacity);
    Bitmap overlay(faded.toFreeImage());
    if (!overlay) {
        return nullptr;
    }
    return Bitmap(FreeImage_Composite(overlay.get(), FALSE, nullptr, image.get()));
}

} // namespace zd
