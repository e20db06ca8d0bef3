#pragma once

// Colours and pixels of test images: solid images in any depth and readers
// that give a pixel as plain red, green and blue, palette or not.

#include "engine/image/bitmap.h"

#include <FreeImage.h>

#include <ostream>

namespace zd::test {

struct Colour {
    int r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Colour& c) {
    return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kGreen{0, 255, 0};
inline constexpr Colour kBlue{0, 0, 255};

// A solid image; palettised depths get a palette whose entry 1 is `colour`.
// 32 bits get `alpha` everywhere (the fill alone leaves them opaque).
inline Bitmap Solid(int width, int height, int bpp, Colour colour, int alpha = 255) {
    Bitmap image(FreeImage_Allocate(width, height, bpp));
    const RGBQUAD quad{static_cast<BYTE>(colour.b), static_cast<BYTE>(colour.g),
                       static_cast<BYTE>(colour.r), static_cast<BYTE>(alpha)};
    if (bpp <= 8) {
        FreeImage_GetPalette(image.get())[1] = quad;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                BYTE index = 1;
                FreeImage_SetPixelIndex(image.get(), x, y, &index);
            }
        }
        return image;
    }
    FreeImage_FillBackground(image.get(), &quad);
    if (bpp == 32) {
        for (int y = 0; y < height; ++y) {
            BYTE* bits = FreeImage_GetScanLine(image.get(), y);
            for (int x = 0; x < width; ++x) {
                bits[4 * x + FI_RGBA_ALPHA] = static_cast<BYTE>(alpha);
            }
        }
    }
    return image;
}

inline int Width(const Bitmap& image) {
    return static_cast<int>(FreeImage_GetWidth(image.get()));
}
inline int Height(const Bitmap& image) {
    return static_cast<int>(FreeImage_GetHeight(image.get()));
}
inline int Depth(const Bitmap& image) {
    return static_cast<int>(FreeImage_GetBPP(image.get()));
}

// The pixel at (x, y) in FreeImage's own rows (y = 0 is the bottom row),
// looked up in the palette for palettised depths.
inline RGBQUAD QuadAt(const Bitmap& image, int x, int y) {
    RGBQUAD quad{};
    if (FreeImage_GetBPP(image.get()) <= 8) {
        BYTE index = 0;
        FreeImage_GetPixelIndex(image.get(), x, y, &index);
        quad = FreeImage_GetPalette(image.get())[index];
    } else {
        FreeImage_GetPixelColor(image.get(), x, y, &quad);
    }
    return quad;
}

// The colour at (x, y), y = 0 being the bottom row.
inline Colour ColourAt(const Bitmap& image, int x, int y) {
    const RGBQUAD quad = QuadAt(image, x, y);
    return {quad.rgbRed, quad.rgbGreen, quad.rgbBlue};
}

// The colour at (x, y) counted from the top-left corner.
inline Colour At(const Bitmap& image, int x, int y) {
    return ColourAt(image, x, Height(image) - 1 - y);
}

} // namespace zd::test
