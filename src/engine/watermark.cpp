/*
 * Lays a text or picture watermark over an image. DrawWatermark widens the image to 24 bits, makes
 * the mark from the run's loaded font or picture and hands both to OverlayWatermark.
 * OverlayWatermark turns the mark, fits and places it in the area, cuts it to the image and blends
 * it on. A null result means the mark could not be made or laid.
 */
#include "engine/watermark.h"

#include "engine/image/watermark_text.h"
#include "engine/output/filename_mask.h"

#include <algorithm>

namespace zd {

Bitmap OverlayWatermark(Bitmap image, Bitmap mark, const WatermarkPlacement& layout,
                        const FrameSettings& frame) {
    if (!image || !mark) {
        return nullptr;
    }
    const int width = static_cast<int>(FreeImage_GetWidth(image.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(image.get()));
    const WatermarkArea area = PlacementArea(layout, frame, width, height);

    // Turning comes before fitting, so the size checked against the area is that of the turned
    // mark.
    mark = RotateWatermark(std::move(mark), layout.rotation);
    if (!mark) {
        return nullptr;
    }
    const int markWidth = static_cast<int>(FreeImage_GetWidth(mark.get()));
    const int markHeight = static_cast<int>(FreeImage_GetHeight(mark.get()));
    const ImageSize fit = FitWatermarkSize(layout, area, markWidth, markHeight);
    // Offsets that leave no room mean no watermark, not a lost image.
    if (fit.width <= 0 || fit.height <= 0) {
        return image;
    }
    const WatermarkPoint at = PlaceWatermark(layout, area, fit.width, fit.height);

    // The visible part: the fitted top-left part, less what lies outside the
    // image (negative offsets push it over the edge).
    const int left = std::max(at.x, 0);
    const int top = std::max(at.y, 0);
    const int right = std::min(at.x + fit.width, width);
    const int bottom = std::min(at.y + fit.height, height);
    if (right <= left || bottom <= top) {
        return image;
    }
    // Example: an image 100 wide, the mark placed at x -10 and fitted 30 wide give left 0 and
    // right 20, so columns 10 to 30 of the mark are kept.
    if (left - at.x != 0 || top - at.y != 0 || right - left != markWidth ||
        bottom - top != markHeight) {
        mark = Bitmap(
            FreeImage_Copy(mark.get(), left - at.x, top - at.y, right - at.x, bottom - at.y));
        if (!mark) {
            return nullptr;
        }
    }

    // The canvas has the image's size and the mark's depth, with the mark pasted at its visible
    // place, so the composite blends it over the image by the canvas's alpha.
    Bitmap canvas(FreeImage_AllocateT(FIT_BITMAP, width, height, FreeImage_GetBPP(mark.get()),
                                      FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    // An alpha above 255 copies the mark's four channels as they are; 255
    // would blend them with the empty canvas and lose a little of each.
    if (!canvas || !FreeImage_Paste(canvas.get(), mark.get(), left, top, 256)) {
        return nullptr;
    }
    return Bitmap(FreeImage_Composite(canvas.get(), FALSE, nullptr, image.get()));
}

Bitmap DrawWatermark(Bitmap image, const ConversionJob& run, const FileJob& job) {
    const WatermarkSettings& watermark = run.settings.watermark;
    if (!image || watermark.doWatermark == kNoWatermark) {
        return image;
    }
    if (FreeImage_GetBPP(image.get()) != 24) {
        image = Bitmap(ConvertTo24Bits(image.get()));
        if (!image) {
            return image;
        }
    }
    Bitmap mark;
    if (watermark.doWatermark == kTextWatermark) {
        // A text mark without a loaded font gives null, not an unmarked image.
        if (!run.watermarkFont) {
            return nullptr;
        }
        mark = RenderTextWatermark(ExpandWatermarkText(run, job), *run.watermarkFont, watermark);
    } else if (watermark.doWatermark == kImageWatermark) {
        if (!run.watermarkPicture) {
            return nullptr;
        }
        // Cloned because the overlay turns and crops its mark, while the run's picture serves
        // every file.
        mark = Bitmap(FreeImage_Clone(run.watermarkPicture.get()));
    } else {
        // An unknown kind returns the widened image with no mark.
        return image;
    }
    return OverlayWatermark(std::move(image), std::move(mark),
                            PlacementOf(watermark, watermark.doWatermark), run.settings.frame);
}

} // namespace zd
