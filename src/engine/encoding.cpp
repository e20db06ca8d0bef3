/*
 * Turns a processed bitmap into bytes in the output format: it maps the stored option codes to the
 * library's save flags, picks the output bit depth and converts to it, and encodes into a string
 * in memory. ChooseOutputDepth takes either the run's fixed depth or the first depth the format
 * offers that holds the loaded one. ConvertToTargetDepth reaches that depth through the library's
 * converters and returns null when none applies. EncodeInto writes through the direct JPEG writer
 * when it accepts the image; otherwise it saves through the library with StringStream as its I/O,
 * passing the flag word from SaveFlagsFor.
 */
#include "engine/encoding.h"

#include "engine/jpeg_writer.h"
#include "settings/conversion_settings.h"
#include "settings/image_format.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zd {

namespace {

// The flag of a stored code: the entry at index `code`, nothing for a code
// outside the list.
int32_t FlagOfCode(int32_t code, std::initializer_list<int32_t> flags) {
    // A negative code, or one past the end of the list, adds no flag: a jpgChroma of 7 against the
    // four entries gives 0.
    if (code < 0 || static_cast<size_t>(code) >= flags.size()) {
        return 0;
    }
    return *(flags.begin() + code);
}

int32_t JpegFlags(const OutputSettings& out) {
    // The quality shares the flag word with the other options: a value from a
    // hand-edited settings file must not spill into their bits (a negative
    // one would set them all), so it is held to its valid range.
    int32_t flags = std::clamp(out.jpgQuality, 1, 100);
    // Example: jpgQuality 85, jpgChroma 2 and jpgSaveAs 3 give 85 | JPEG_SUBSAMPLING_420 |
    // JPEG_PROGRESSIVE.
    flags |= FlagOfCode(out.jpgChroma, {JPEG_SUBSAMPLING_444, JPEG_SUBSAMPLING_422,
                                        JPEG_SUBSAMPLING_420, JPEG_SUBSAMPLING_411});
    // Code 0 adds nothing, so the library's own default mode applies.
    flags |= FlagOfCode(out.jpgSaveAs, {0, JPEG_BASELINE, JPEG_OPTIMIZE, JPEG_PROGRESSIVE});
    return flags;
}

int32_t PngFlags(const OutputSettings& out) {
    int32_t flags =
        FlagOfCode(out.pngCompression, {PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED,
                                        PNG_Z_DEFAULT_COMPRESSION, PNG_Z_BEST_COMPRESSION});
    // Any nonzero stored value turns interlacing on.
    if (out.pngInterlaced != 0) {
        flags |= PNG_INTERLACED;
    }
    return flags;
}

int32_t TiffFlags(const OutputSettings& out) {
    // Codes 0 to 8 pick the compression in list order; any other code gives 0.
    int32_t flags = FlagOfCode(
        out.tiffCompression, {TIFF_NONE, TIFF_CCITTFAX3, TIFF_CCITTFAX4, TIFF_PACKBITS,
                              TIFF_DEFLATE, TIFF_ADOBE_DEFLATE, TIFF_LZW, TIFF_JPEG, TIFF_LOGLUV});
    // Colour model 2 (LAB) is written like RGB.
    if (out.tiffColorModel == 1) {
        flags |= TIFF_CMYK;
    }
    return flags;
}

// Replaces the image by `converted`, which was made from it. The old bitmap
// goes once the new one exists, also when the conversion gave null.
void Replace(Bitmap& image, FIBITMAP* converted) {
    // A converter that hands back the very bitmap it was given leaves the image as it is.
    if (converted != image.get()) {
        image.reset(converted);
    }
}

// Only these formats take 8 bits as greyscale; every other format quantises to a 256-colour
// palette.
bool UsesGreyscaleEightBits(std::string_view conversionType) {
    return conversionType == "j2k" || conversionType == "jp2" || conversionType == "jpg" ||
           conversionType == "jxr";
}

// An encoder's output as a seekable stream over a string: writes past the
// end append, a seek past the end is filled with zeros by the next write.
struct StringStream {
    // The string the encoder fills; the stream only points at it.
    std::string* bytes;
    // The current position, which a seek may move past the end of the bytes.
    size_t at = 0;

    static unsigned DLL_CALLCONV write(void* buffer, unsigned size, unsigned count,
                                       fi_handle handle) {
        auto& stream = *static_cast<StringStream*>(handle);
        std::string& bytes = *stream.bytes;
        const size_t length = size_t{size} * count;
        const auto* from = static_cast<const char*>(buffer);
        // A gap left by a seek past the end is zero-filled first: with 6 bytes and the position at
        // 10, four zero bytes come before the new data.
        if (stream.at > bytes.size()) {
            bytes.resize(stream.at);
        }
        // With 8 bytes, the position at 5 and 6 bytes to write, 3 bytes are overwritten and 3
        // appended, leaving 11 bytes and the position at 11.
        const size_t over = std::min(length, bytes.size() - stream.at);
        std::copy_n(from, over, bytes.begin() + static_cast<std::ptrdiff_t>(stream.at));
        bytes.append(from + over, length - over);
        stream.at += length;
        // Every item counts as written, because appending to the string has no short write.
        return count;
    }

    static unsigned DLL_CALLCONV read(void* buffer, unsigned size, unsigned count,
                                      fi_handle handle) {
        auto& stream = *static_cast<StringStream*>(handle);
        const std::string& bytes = *stream.bytes;
        if (size == 0 || stream.at >= bytes.size()) {
            return 0;
        }
        // Only whole items are read: with 10 bytes left, size 4 and count 5, two items (8 bytes)
        // are copied and the position moves 8.
        const size_t items = std::min<size_t>(count, (bytes.size() - stream.at) / size);
        std::copy_n(bytes.data() + stream.at, items * size, static_cast<char*>(buffer));
        stream.at += items * size;
        return static_cast<unsigned>(items);
    }

    static int DLL_CALLCONV seek(fi_handle handle, long offset, int origin) {
        auto& stream = *static_cast<StringStream*>(handle);
        long base = 0;
        if (origin == SEEK_CUR) {
            base = static_cast<long>(stream.at);
        } else if (origin == SEEK_END) {
            base = static_cast<long>(stream.bytes->size());
        } else if (origin != SEEK_SET) {
            return -1;
        }
        // A position before the start is refused and leaves the stream where it was; a position
        // past the end is allowed.
        if (base + offset < 0) {
            return -1;
        }
        stream.at = static_cast<size_t>(base + offset);
        return 0;
    }

    static long DLL_CALLCONV tell(fi_handle handle) {
        return static_cast<long>(static_cast<StringStream*>(handle)->at);
    }
};

} // namespace

// A type not listed here gets 0. JXR and WebP are always written lossless, whatever the settings
// say.
int32_t SaveFlagsFor(const OutputSettings& out, std::string_view conversionType) {
    if (conversionType == "bmp") {
        return FlagOfCode(out.bmpCompression, {0, BMP_SAVE_RLE});
    }
    if (conversionType == "exr") {
        return FlagOfCode(out.exrCompression, {EXR_NONE, EXR_ZIP, EXR_PIZ, EXR_PXR24, EXR_B44});
    }
    if (conversionType == "jpg") {
        return JpegFlags(out);
    }
    if (conversionType == "jxr") {
        return JXR_LOSSLESS;
    }
    if (conversionType == "png") {
        return PngFlags(out);
    }
    if (conversionType == "tga") {
        return FlagOfCode(out.tgaCompression, {0, TARGA_SAVE_RLE});
    }
    if (conversionType == "tiff") {
        return TiffFlags(out);
    }
    if (conversionType == "webp") {
        return WEBP_LOSSLESS;
    }
    return 0;
}

// Returns the first listed depth that holds the loaded one, else the last; with depths 8, 24 and
// 32, a 16-bit image gets 24 and a 48-bit one gets 32. An empty list gives 0, which
// ConvertToTargetDepth turns into a null image.
int32_t AutomaticDepth(std::string_view conversionType, int loadedDepth) {
    const std::vector<int> depths = BitDepthsOf(conversionType);
    if (depths.empty()) {
        return 0;
    }
    for (int depth : depths) {
        if (depth >= loadedDepth) {
            return depth;
        }
    }
    return depths.back();
}

int32_t ChooseOutputDepth(const ConversionJob& run, int loadedDepth) {
    return run.automaticDepth ? AutomaticDepth(run.conversionType, loadedDepth) : run.targetDepth;
}

Bitmap ConvertToTargetDepth(Bitmap image, std::string_view conversionType, int targetDepth) {
    if (!image) {
        return image;
    }
    // An image already at the target depth is returned untouched, without a copy.
    const unsigned current = FreeImage_GetBPP(image.get());
    if (static_cast<int>(current) == targetDepth) {
        return image;
    }
    switch (targetDepth) {
    case 96:
        Replace(image, FreeImage_ConvertToRGBF(image.get()));
        break;
    case 48:
        Replace(image, FreeImage_ConvertToRGB16(image.get()));
        break;
    case 32:
        Replace(image, FreeImage_ConvertTo32Bits(image.get()));
        break;
    case 24:
        Replace(image, ConvertTo24Bits(image.get()));
        break;
    case 16:
        // The 16-bit converters only take standard bitmaps.
        if (current > 32) {
            Replace(image, FreeImage_ConvertTo24Bits(image.get()));
        }
        if (image) {
            const bool fiveFiveFive = conversionType == "ico" || conversionType == "tga";
            Replace(image, fiveFiveFive ? FreeImage_ConvertTo16Bits555(image.get())
                                        : FreeImage_ConvertTo16Bits565(image.get()));
        }
        break;
    case 8:
        if (UsesGreyscaleEightBits(conversionType)) {
            // These encoders store 8 bits as greyscale.
            Replace(image, FreeImage_ConvertTo8Bits(image.get()));
            break;
        }
        // Wu's quantiser wants 24-bit input.
        if (current != 24) {
            Replace(image, ConvertTo24Bits(image.get()));
        }
        if (image) {
            Replace(image, FreeImage_ColorQuantizeEx(image.get(), FIQ_WUQUANT, 256, 0, nullptr));
        }
        break;
    case 4:
        Replace(image, FreeImage_ConvertTo4Bits(image.get()));
        break;
    case 1:
        Replace(image, FreeImage_Dither(image.get(), FID_FS));
        break;
    // Any other depth, 0 included, drops the image, so the caller reports that it cannot convert.
    default:
        image.reset();
        break;
    }
    return image;
}

std::optional<std::string> EncodeToMemory(const Bitmap& image, int formatId, int flags) {
    std::string bytes;
    if (!EncodeInto(image.get(), formatId, flags, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

bool EncodeInto(FIBITMAP* image, int formatId, int flags, std::string& bytes) {
    // The bytes are cleared first, so a failure always leaves them empty.
    bytes.clear();
    if (!image) {
        return false;
    }
    // One byte per pixel is reserved as a first guess; a reused string keeps any larger capacity
    // it already has.
    const size_t pixels = size_t{FreeImage_GetWidth(image)} * FreeImage_GetHeight(image);
    if (bytes.capacity() < pixels) {
        bytes.reserve(pixels);
    }
    // A JPEG image that WritesJpegDirectly accepts skips the library's saver.
    if (formatId == FIF_JPEG && WritesJpegDirectly(image)) {
        return WriteJpeg(image, flags, bytes);
    }
    StringStream stream{&bytes};
    FreeImageIO io{&StringStream::read, &StringStream::write, &StringStream::seek,
                   &StringStream::tell};
    if (!FreeImage_SaveToHandle(static_cast<FREE_IMAGE_FORMAT>(formatId), image, &io, &stream,
                                flags)) {
        // Partial output from a failed save is dropped.
        bytes.clear();
        return false;
    }
    return true;
}

} // namespace zd
