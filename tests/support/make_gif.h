#pragma once

// Small GIFs made on the spot: every frame a full-canvas solid colour, so a
// composed frame's pixels tell which frame it is.

#include <FreeImage.h>

#include <string>
#include <vector>

namespace zd::test {

struct Rgb {
    BYTE r, g, b;
};

// Distinct, JPEG-robust colours for frames 0, 1, 2, ...
inline Rgb FrameColour(int index) {
    static const Rgb colours[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},     {255, 255, 0},
                                  {0, 255, 255}, {255, 0, 255}, {255, 255, 255}, {0, 0, 0}};
    return colours[index % 8];
}

inline FIBITMAP* SolidFrame(int width, int height, Rgb colour) {
    FIBITMAP* image = FreeImage_Allocate(width, height, 8);
    RGBQUAD* palette = FreeImage_GetPalette(image);
    for (int i = 0; i < 256; ++i) {
        palette[i] = {0, 0, 0, 0};
    }
    palette[1] = {colour.b, colour.g, colour.r, 0};
    for (int y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(image, y);
        for (int x = 0; x < width; ++x) {
            line[x] = 1;
        }
    }
    return image;
}

// Writes a GIF of `frames` full-canvas frames, frame k in frameColour(k).
inline bool WriteGif(const std::string& path, int frames, int width = 16, int height = 12) {
    FIMULTIBITMAP* gif = FreeImage_OpenMultiBitmap(FIF_GIF, path.c_str(), TRUE, FALSE, FALSE, 0);
    if (!gif) {
        return false;
    }
    for (int k = 0; k < frames; ++k) {
        FIBITMAP* frame = SolidFrame(width, height, FrameColour(k));
        FreeImage_AppendPage(gif, frame);
        FreeImage_Unload(frame);
    }
    return FreeImage_CloseMultiBitmap(gif, 0) != FALSE;
}

// The colour at the centre of an image file, read back with FreeImage.
inline bool CentreColour(const std::string& path, Rgb& colour, unsigned* bpp = nullptr,
                         unsigned* width = nullptr, unsigned* height = nullptr) {
    FIBITMAP* image = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0);
    if (!image) {
        return false;
    }
    if (bpp) {
        *bpp = FreeImage_GetBPP(image);
    }
    if (width) {
        *width = FreeImage_GetWidth(image);
    }
    if (height) {
        *height = FreeImage_GetHeight(image);
    }
    RGBQUAD pixel{};
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(image);
    FreeImage_GetPixelColor(rgb, FreeImage_GetWidth(rgb) / 2, FreeImage_GetHeight(rgb) / 2, &pixel);
    colour = {pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue};
    FreeImage_Unload(rgb);
    FreeImage_Unload(image);
    return true;
}

inline bool Near(Rgb a, Rgb b, int tolerance = 24) {
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

} // namespace zd::test
