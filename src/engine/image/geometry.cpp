#include "engine/image/geometry.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace zd {

namespace {

// The short side of a kept-aspect resize, from the long side's target. The
// ratio is taken in single precision and the result rounded half away from
// zero. Never below one pixel: a long thin strip would otherwise get a side of
// 0, which the library refuses, and the file would fail.
int ScaledSide(int target, int longer, int shorter) {
    const float ratio = static_cast<float>(longer) / static_cast<float>(shorter);
    const float side = static_cast<float>(target) / ratio; // ratio >= 1, so side <= target
    return static_cast<int>(std::clamp<long>(std::lround(side), 1, INT_MAX));
}

} // namespace

RGBQUAD BackColourQuad(std::string_view rrggbb) {
    RGBQUAD quad{0, 0, 0, 0};
    if (rrggbb.size() != 6) {
        return quad;
    }
    BYTE channels[3];
    for (size_t i = 0; i < 3; ++i) {
        const char* first = rrggbb.data() + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, channels[i], 16);
        if (error != std::errc() || end != first + 2) {
            return quad; // not hexadecimal: black, like a text of the wrong length
        }
    }
    quad.rgbRed = channels[0];
    quad.rgbGreen = channels[1];
    quad.rgbBlue = channels[2];
    return quad;
}

int TargetSize(int value, int unit, int current) {
    switch (unit) {
    case kPixels:
        return value;
    case kPercent: {
        // Whole numbers keep exact halves exact: 7 % of 150 is 10.5 and goes to
        // 10, where 0.07 * 150 in floating point is 10.500000000000002.
        const int64_t scaled = int64_t{value} * current;
        int64_t result = scaled / 100;
        const int64_t remainder = scaled % 100;
        const int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
        if (twice > 100 || (twice == 100 && result % 2 != 0)) {
            result += scaled < 0 ? -1 : 1;
        }
        return static_cast<int>(std::clamp<int64_t>(result, INT_MIN, INT_MAX));
    }
    default:
        return 0;
    }
}

FREE_IMAGE_FILTER ResizeFilter(int algorithm) {
    if (algorithm < 0 || algorithm >= static_cast<int>(kResizeFilters.size())) {
        return FILTER_BICUBIC;
    }
    return kResizeFilters[algorithm];
}

std::optional<ImageSize> PlanResize(const TransformSettings& transform, int width, int height) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const int targetWidth = TargetSize(transform.imageWidth, transform.imageWidthUnit, width);
    const int targetHeight = TargetSize(transform.imageHeight, transform.imageHeightUnit, height);
    if (targetWidth <= 0 || targetHeight <= 0) {
        return std::nullopt;
    }
    if (width == targetWidth && height == targetHeight) {
        return std::nullopt;
    }
    const bool largeOnly = transform.imageResizeType == kLargeImages;
    if (largeOnly && width < targetWidth && height < targetHeight) {
        return std::nullopt;
    }
    ImageSize size{targetWidth, targetHeight};
    if (transform.keepAspectRatio) {
        // Only the target of the longer side counts (the width when square).
        if (width >= height) {
            size.height = ScaledSide(targetWidth, width, height);
        } else {
            size.width = ScaledSide(targetHeight, height, width);
        }
        // An image taller or wider than one target can still be smaller than
        // the long side's target: "large images only" must not blow it up.
        if (largeOnly && (size.width > width || size.height > height)) {
            return std::nullopt;
        }
    }
    return size;
}

Bitmap RotateImage(Bitmap image, const TransformSettings& transform) {
    if (!image || !transform.doImageRotation || transform.imageRotation <= 0 ||
        transform.imageRotation >= 360) {
        return image;
    }
    const unsigned width = FreeImage_GetWidth(image.get());
    const unsigned height = FreeImage_GetHeight(image.get());
    const unsigned bpp = FreeImage_GetBPP(image.get());
    if (bpp <= 16 || bpp > 32) {
        image = Bitmap(FreeImage_ConvertTo24Bits(image.get()));
        if (!image) {
            return image;
        }
    }
    const double angle = transform.imageRotation;
    switch (transform.imageRotationType) {
    case kSimpleRotation: {
        const RGBQUAD back = BackColourQuad(transform.imageRotationBackColor);
        return Bitmap(FreeImage_Rotate(image.get(), angle, &back));
    }
    case kAdvancedRotation:
        return Bitmap(
            FreeImage_RotateEx(image.get(), angle, 0.0, 0.0, width / 2.0, height / 2.0, FALSE));
    default:
        return image;
    }
}

Bitmap ResizeImage(Bitmap image, int width, int height, const TransformSettings& transform) {
    if (!image || !transform.doImageResize) {
        return image;
    }
    const std::optional<ImageSize> size = PlanResize(transform, width, height);
    if (!size) {
        return image;
    }
    return Bitmap(FreeImage_Rescale(image.get(), size->width, size->height,
                                    ResizeFilter(transform.imageResizeAlgorithm)));
}

Bitmap FlipImage(Bitmap image, const TransformSettings& transform) {
    if (!image) {
        return image;
    }
    if (transform.doImageFlipHorizontal) {
        FreeImage_FlipHorizontal(image.get());
    }
    if (transform.doImageFlipVertical) {
        FreeImage_FlipVertical(image.get());
    }
    return image;
}

} // namespace zd
