#pragma once

// The geometric steps of the chain, in chain order: rotation, resize, flips.
// Each takes the image it is given and returns its replacement (the same
// handle when nothing was done); a null image comes back at once.

#include "engine/image/bitmap.h"
#include "settings/conversion_settings.h"
#include "settings/setting_codes.h"

#include <FreeImage.h>

#include <array>
#include <optional>
#include <string_view>

namespace zd {

// Turns the image by Transform/Image Rotation degrees when rotation is on and
// the angle lies strictly between 0 and 360. Images of 16 bits or less (and
// above 32) are widened to 24 bits first. Simple rotation grows the canvas and
// fills the uncovered corners with the back colour (alpha 0); advanced
// rotation turns about the centre, keeps the size and mirrors into the
// corners. Any other rotation type only widens.
Bitmap RotateImage(Bitmap image, const TransformSettings& transform);

// Rescales the image to the Transform targets. `width` and `height` are the
// image's current size as read after the rotation.
Bitmap ResizeImage(Bitmap image, int width, int height, const TransformSettings& transform);

// Flips horizontally, then vertically, as the Transform flags ask; in place.
Bitmap FlipImage(Bitmap image, const TransformSettings& transform);

// The rotation back colour as FreeImage wants it: blue, green, red and a
// reserved (alpha) byte of 0. Anything but six hexadecimal digits RRGGBB is
// black.
RGBQUAD BackColourQuad(std::string_view rrggbb);

// Target length in pixels: unit 0 (pixels) gives `value`; unit 1 (percent)
// gives value% of `current`, rounded to the nearest integer with exact halves
// to even; any other unit gives 0.
int TargetSize(int value, int unit, int current);

// The Transform/Image Resize Algorithm codes, in code order, and the FreeImage
// filter each stands for. The two numberings differ.
inline constexpr std::array<FREE_IMAGE_FILTER, 6> kResizeFilters = {
    FILTER_BOX,        // 0 Box
    FILTER_BILINEAR,   // 1 Bilinear
    FILTER_BSPLINE,    // 2 Bspline
    FILTER_BICUBIC,    // 3 Bicubic
    FILTER_CATMULLROM, // 4 Catmullrom
    FILTER_LANCZOS3,   // 5 Lanczos
};

// The filter of an algorithm code; unknown codes mean Bicubic.
FREE_IMAGE_FILTER ResizeFilter(int algorithm);

struct ImageSize {
    int width = 0;
    int height = 0;
    bool operator==(const ImageSize&) const = default;
};

// The size ResizeImage rescales a `width` x `height` image to under
// `transform`, or nothing when the image is left as it is. Ignores the
// Do Image Resize flag.
std::optional<ImageSize> PlanResize(const TransformSettings& transform, int width, int height);

} // namespace zd
