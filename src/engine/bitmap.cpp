#include "engine/bitmap.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace zd {

namespace {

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
    for (; x + 4 <= width; x += 4, from += 16, into += 12) {
        const uint32_t a = Load32(from);
        const uint32_t b = Load32(from + 4);
        const uint32_t c = Load32(from + 8);
        const uint32_t d = Load32(from + 12);
        Store32(into, (a & 0xFFFFFFu) | (b << 24));
        Store32(into + 4, ((b >> 8) & 0xFFFFu) | (c << 16));
        Store32(into + 8, ((c >> 16) & 0xFFu) | (d << 8));
    }
    for (; x < width; ++x, from += 4, into += 3) {
        into[0] = from[0];
        into[1] = from[1];
        into[2] = from[2];
    }
}

} // namespace

namespace {

bool ConvertsFast(FIBITMAP* image) {
    return image && FreeImage_HasPixels(image) && FreeImage_GetImageType(image) == FIT_BITMAP &&
           FreeImage_GetBPP(image) == 32;
}

// Metadata is copied onto what a bitmap already has, so only a bitmap
// without any is written over.
bool HasMetadata(FIBITMAP* image) {
    for (int model = FIMD_COMMENTS; model <= FIMD_EXIF_RAW; ++model) {
        if (FreeImage_GetMetadataCount(static_cast<FREE_IMAGE_MDMODEL>(model), image) != 0) {
            return true;
        }
    }
    return false;
}

void ConvertRows(FIBITMAP* into, FIBITMAP* from) {
    FreeImage_CloneMetadata(into, from);
    const unsigned width = FreeImage_GetWidth(from);
    for (unsigned y = 0, height = FreeImage_GetHeight(from); y < height; ++y) {
        Line32To24(FreeImage_GetScanLine(into, static_cast<int>(y)),
                   FreeImage_GetScanLine(from, static_cast<int>(y)), width);
    }
}

} // namespace

FIBITMAP* ConvertTo24Bits(FIBITMAP* image) {
    return ConvertTo24Bits(image, nullptr).release();
}

Bitmap ConvertTo24Bits(FIBITMAP* image, Bitmap reuse) {
    if (!ConvertsFast(image)) {
        return Bitmap(FreeImage_ConvertTo24Bits(image));
    }
    const unsigned width = FreeImage_GetWidth(image);
    const unsigned height = FreeImage_GetHeight(image);
    // Row padding is never written: it stays as the allocation cleared it.
    if (!reuse || FreeImage_GetImageType(reuse.get()) != FIT_BITMAP ||
        FreeImage_GetBPP(reuse.get()) != 24 || FreeImage_GetWidth(reuse.get()) != width ||
        FreeImage_GetHeight(reuse.get()) != height || HasMetadata(reuse.get())) {
        reuse.reset();
        reuse.reset(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24,
                                       FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
        if (!reuse) {
            return nullptr;
        }
    }
    ConvertRows(reuse.get(), image);
    return reuse;
}

} // namespace zd
