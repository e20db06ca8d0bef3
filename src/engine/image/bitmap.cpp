/*
 * Converts 32-bit bitmaps to 24 bits by repacking each row with word-wide loads and stores, and
 * leaves every other format to the library.
 */
#include "engine/image/bitmap.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace zd {

namespace {

// memcpy reads four bytes from any address, so pixel pointers need no alignment.
uint32_t Load32(const BYTE* at) {
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void Store32(BYTE* at, uint32_t value) {
    std::memcpy(at, &value, sizeof value);
}

// Keeps the first three bytes of each four-byte pixel, as
// FreeImage_ConvertLine32To24 does. The shifts below assume that the first
// byte in memory is the lowest of a loaded word.
static_assert(std::endian::native == std::endian::little);
void Line32To24(BYTE* into, const BYTE* from, unsigned width) {
    unsigned x = 0;
    // Four pixels (16 bytes) pack into three words (12 bytes): a0 a1 a2 b0, then b1 b2 c0 c1, then
    // c2 d0 d1 d2, each fourth byte dropped.
    for (; x + 4 <= width; x += 4, from += 16, into += 12) {
        const uint32_t a = Load32(from);
        const uint32_t b = Load32(from + 4);
        const uint32_t c = Load32(from + 8);
        const uint32_t d = Load32(from + 12);
        Store32(into, (a & 0xFFFFFFu) | (b << 24));
        Store32(into + 4, ((b >> 8) & 0xFFFFu) | (c << 16));
        Store32(into + 8, ((c >> 16) & 0xFFu) | (d << 8));
    }
    // The one to three pixels left over when the width is not a multiple of four.
    for (; x < width; ++x, from += 4, into += 3) {
        into[0] = from[0];
        into[1] = from[1];
        into[2] = from[2];
    }
}

} // namespace

FIBITMAP* ConvertTo24Bits(FIBITMAP* image) {
    // Null, header-only, non-standard or non-32-bit images take the library's path.
    if (!image || !FreeImage_HasPixels(image) || FreeImage_GetImageType(image) != FIT_BITMAP ||
        FreeImage_GetBPP(image) != 32) {
        return FreeImage_ConvertTo24Bits(image);
    }
    const unsigned width = FreeImage_GetWidth(image);
    const unsigned height = FreeImage_GetHeight(image);
    FIBITMAP* converted =
        FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24, FI_RGBA_RED_MASK,
                           FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (!converted) {
        return nullptr;
    }
    FreeImage_CloneMetadata(converted, image);
    // Row by row, because 24-bit scanlines are padded to four bytes, so output rows are not
    // contiguous. The source is left unchanged, and the caller owns the result.
    for (unsigned y = 0; y < height; ++y) {
        Line32To24(FreeImage_GetScanLine(converted, static_cast<int>(y)),
                   FreeImage_GetScanLine(image, static_cast<int>(y)), width);
    }
    return converted;
}

} // namespace zd
