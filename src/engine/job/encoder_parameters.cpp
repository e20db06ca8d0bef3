/*
 * Turns the output settings into encoder parameters. Stored codes pick FreeImage save flags by
 * their position in a list. The JPEG settings also become a typed JpegParameters, and
 * EncoderParametersFor combines both for one output type. JpegSaveFlags derives the JPEG flags
 * from the typed parameters, so both forms of a JPEG encoder describe the same quality and
 * options.
 */
#include "engine/job/encoder_parameters.h"

#include "settings/setting_codes.h"
#include "settings/setting_ranges.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

namespace zd {

namespace {

// The flag of a stored code: the entry at index `code`, nothing for a code
// outside the list.
int32_t FlagOfCode(int32_t code, std::initializer_list<int32_t> flags) {
    // E.g. a PNG compression code of 3 picks the fourth entry, PNG_Z_BEST_COMPRESSION; 4 or -1
    // gives 0 and adds no flag.
    if (code < 0 || static_cast<size_t>(code) >= flags.size()) {
        return 0;
    }
    return *(flags.begin() + code);
}

JpegSubsampling SubsamplingOf(int32_t chroma) {
    switch (chroma) {
    case kChromaNone:
        return JpegSubsampling::Ratio444;
    case kChromaLow:
        return JpegSubsampling::Ratio422;
    case kChromaMedium:
        return JpegSubsampling::Ratio420;
    case kChromaHigh:
        return JpegSubsampling::Ratio411;
    default:
        // Any other chroma code leaves the subsampling to the library.
        return JpegSubsampling::LibraryDefault;
    }
}

int32_t PngFlags(const OutputSettings& out) {
    int32_t flags =
        FlagOfCode(out.pngCompression, {PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED,
                                        PNG_Z_DEFAULT_COMPRESSION, PNG_Z_BEST_COMPRESSION});
    if (out.pngInterlaced != 0) {
        flags |= PNG_INTERLACED;
    }
    return flags;
}

int32_t TiffFlags(const OutputSettings& out) {
    int32_t flags = FlagOfCode(
        out.tiffCompression, {TIFF_NONE, TIFF_CCITTFAX3, TIFF_CCITTFAX4, TIFF_PACKBITS,
                              TIFF_DEFLATE, TIFF_ADOBE_DEFLATE, TIFF_LZW, TIFF_JPEG, TIFF_LOGLUV});
    // Colour model 2 (LAB) is written like RGB.
    if (out.tiffColorModel == 1) {
        // Only code 1 adds the CMYK flag; 0, 2 and any other code write RGB.
        flags |= TIFF_CMYK;
    }
    return flags;
}

} // namespace

JpegParameters JpegParametersFor(const OutputSettings& out) {
    JpegParameters jpeg;
    jpeg.quality = std::clamp(out.jpgQuality, kLeastJpegQuality, kMostJpegQuality);
    jpeg.subsampling = SubsamplingOf(out.jpgChroma);
    // One save-as code chooses at most one of optimized and progressive coding; only the simple
    // code leaves out the header markers.
    jpeg.headerMarkers = out.jpgSaveAs != kJpegSimple;
    jpeg.optimizeCoding = out.jpgSaveAs == kJpegOptimized;
    jpeg.progressive = out.jpgSaveAs == kJpegProgressive;
    return jpeg;
}

int32_t JpegSaveFlags(const JpegParameters& jpeg) {
    // The quality shares the flag word with the other options, in its low
    // seven bits (0 there asks for FreeImage's default); it is held to its
    // range so that it never spills into the others.
    static_assert(kLeastJpegQuality >= 1 && kMostJpegQuality <= 0x7F);
    // Clamped again because JpegEncoder accepts parameters that need not come from
    // JpegParametersFor.
    int32_t flags = std::clamp(jpeg.quality, kLeastJpegQuality, kMostJpegQuality);
    // The enum's value is the list index, so the list follows the enum's order: LibraryDefault at
    // 0 adds no flag, and Ratio444 at 1 adds JPEG_SUBSAMPLING_444.
    flags |= FlagOfCode(static_cast<int32_t>(jpeg.subsampling),
                        {0, JPEG_SUBSAMPLING_444, JPEG_SUBSAMPLING_422, JPEG_SUBSAMPLING_420,
                         JPEG_SUBSAMPLING_411});
    if (jpeg.progressive) {
        flags |= JPEG_PROGRESSIVE;
    }
    if (jpeg.optimizeCoding) {
        flags |= JPEG_OPTIMIZE;
    }
    if (!jpeg.headerMarkers) {
        flags |= JPEG_BASELINE;
    }
    return flags;
}

int32_t SaveFlagsFor(const OutputSettings& out, std::string_view conversionType) {
    if (conversionType == "bmp") {
        return FlagOfCode(out.bmpCompression, {0, BMP_SAVE_RLE});
    }
    if (conversionType == "exr") {
        return FlagOfCode(out.exrCompression, {EXR_NONE, EXR_ZIP, EXR_PIZ, EXR_PXR24, EXR_B44});
    }
    if (conversionType == "jpg") {
        return JpegSaveFlags(JpegParametersFor(out));
    }
    if (conversionType == "jxr") {
        // JPEG XR and WebP are always written lossless; no setting changes their flags.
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
    // Types not named above get no flags.
    return 0;
}

EncoderParameters EncoderParametersFor(const OutputSettings& output,
                                       std::string_view conversionType, int32_t formatId) {
    EncoderParameters encoder;
    encoder.formatId = formatId;
    if (conversionType == "jpg") {
        // Other types keep the default JpegParameters, which only matter for FIF_JPEG.
        encoder.jpeg = JpegParametersFor(output);
    }
    encoder.flags = SaveFlagsFor(output, conversionType);
    return encoder;
}

EncoderParameters JpegEncoder(const JpegParameters& jpeg) {
    EncoderParameters encoder;
    // The format is fixed to FreeImage's JPEG, and the flags are derived from `jpeg` itself, so
    // the two stay in step whatever built it.
    encoder.formatId = FIF_JPEG;
    encoder.jpeg = jpeg;
    encoder.flags = JpegSaveFlags(jpeg);
    return encoder;
}

} // namespace zd
