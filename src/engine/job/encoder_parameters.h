#pragma once

// What the output settings ask of the encoder, resolved once per run from
// the settings and read by every frame's encoding: typed for our own JPEG
// writer, FreeImage's save flags for FreeImage's writers.

#include "settings/conversion_settings.h"

#include <FreeImage.h>

#include <cstdint>
#include <string_view>

namespace zd {

// Sampling of the luminance against the two chrominance components.
enum class JpegSubsampling : uint8_t {
    LibraryDefault, // none asked for: libjpeg's own (2x2, as 4:2:0)
    Ratio444,       // 1x1
    Ratio422,       // 2x1
    Ratio420,       // 2x2
    Ratio411,       // 4x1
};

// Everything a JPEG is written with besides its pixels.
struct JpegParameters {
    // libjpeg's quality scale, within the range of Output/JPG Quality
    // (kLeastJpegQuality..kMostJpegQuality).
    int quality = 75;
    JpegSubsampling subsampling = JpegSubsampling::LibraryDefault;
    bool progressive = false;
    bool optimizeCoding = false; // Huffman tables made for the image
    // The JFIF header and Adobe marker; left out for the "simple" mode.
    bool headerMarkers = true;
};

// The JPEG parameters of `output`: the quality held to its range (a value
// from a hand-edited settings file may lie beyond it), a chroma or
// save-as code outside its list asking for nothing.
JpegParameters JpegParametersFor(const OutputSettings& output);

// The same parameters as FreeImage's JPEG save flags, for its writer.
int32_t JpegSaveFlags(const JpegParameters& jpeg);

// The FreeImage save flags of `conversionType` from `output`. Codes outside
// a setting's list add nothing; any type without encoder options gives 0.
int32_t SaveFlagsFor(const OutputSettings& output, std::string_view conversionType);

// How every image of a run is encoded. Made by EncoderParametersFor or
// JpegEncoder, which keep `jpeg` and `flags` of a JPEG in step.
struct EncoderParameters {
    int32_t formatId = FIF_UNKNOWN; // FreeImage's format number
    // For FIF_JPEG; our writer reads these, FreeImage's writer `flags`.
    JpegParameters jpeg;
    int32_t flags = 0; // FreeImage's save flags
};

// The encoder of the output type `conversionType` ("jpg"), whose FreeImage
// format number is `formatId`.
EncoderParameters EncoderParametersFor(const OutputSettings& output,
                                       std::string_view conversionType, int32_t formatId);

// A JPEG encoder with `jpeg`.
EncoderParameters JpegEncoder(const JpegParameters& jpeg);

} // namespace zd
