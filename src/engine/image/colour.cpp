#include "engine/image/colour.h"

#include "settings/conversion_settings.h"

#include <FreeImage.h>

#include <algorithm>

namespace zd {

namespace {

Bitmap WidenTo24Bits(Bitmap image) {
    return Bitmap(FreeImage_ConvertTo24Bits(image.get()));
}

} // namespace

Bitmap CorrectColors(Bitmap image, const AdjustmentSettings& adjustment) {
    if (!image || !adjustment.doImageColorCorrection) {
        return image;
    }
    // The adjustment works on 8, 24 and 32 bits only; on a 16-bit image it
    // would fail and leave the colours as they were.
    const unsigned bpp = FreeImage_GetBPP(image.get());
    if (bpp < 8 || bpp == 16 || bpp > 32) {
        image = WidenTo24Bits(std::move(image));
        if (!image) {
            return image;
        }
    }
    FreeImage_AdjustColors(image.get(), adjustment.imageBrightness, adjustment.imageContrast,
                           adjustment.imageGamma, adjustment.imageInvert ? TRUE : FALSE);
    return image;
}

Bitmap MakeGreyscale(Bitmap image, const AdjustmentSettings& adjustment) {
    if (!image || !adjustment.doImageGreyscale) {
        return image;
    }
    if (FreeImage_GetBPP(image.get()) > 32) {
        image = WidenTo24Bits(std::move(image));
        if (!image) {
            return image;
        }
    }
    return Bitmap(FreeImage_ConvertToGreyscale(image.get()));
}

Bitmap ApplyThreshold(Bitmap image, const AdjustmentSettings& adjustment) {
    if (!image || !adjustment.doImageThreshold) {
        return image;
    }
    if (FreeImage_GetBPP(image.get()) > 32) {
        image = WidenTo24Bits(std::move(image));
        if (!image) {
            return image;
        }
    }
    // A level outside the byte range means "everything" or "nothing", not its
    // value modulo 256.
    const auto level = static_cast<BYTE>(std::clamp(adjustment.imageThreshold, 0, 255));
    return Bitmap(FreeImage_Threshold(image.get(), level));
}

} // namespace zd
