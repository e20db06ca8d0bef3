#pragma once

// The last two concerns of every output image: the bits per pixel it is
// written with, and the encoding itself with the run's encoder parameters.

#include "engine/image/bitmap.h"
#include "engine/job/conversion_job.h"
#include "engine/job/encoder_parameters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zd {

// The first depth of the type's bit-depth list that is at least
// `loadedDepth`, else the largest; 0 for a type without a list.
int32_t AutomaticDepth(std::string_view conversionType, int loadedDepth);

// The depth the current image will be written with: the automatic depth of
// the frame's decoded depth when the run chose automatic, else the run's
// fixed target depth. Callers keep it in FileJob::outputDepth.
int32_t ChooseOutputDepth(const ConversionJob& run, int loadedDepth);

// Brings `image` to `targetDepth` bits per pixel in the way that suits
// `conversionType`. An image already at that depth comes back unchanged; a
// conversion the library cannot make, or a depth without a conversion (0
// included), gives null. A null image passes through.
Bitmap ConvertToTargetDepth(Bitmap image, std::string_view conversionType, int targetDepth);

// The encoded file contents, or nothing when the image is null or the
// encoder refuses it (unknown format, unsupported depth, ...).
std::optional<std::string> EncodeToMemory(const Bitmap& image, const EncoderParameters& encoder);
// The same, written into `bytes`, whose capacity is first raised to a byte
// per pixel, so that a usual frame is written without regrowing it and
// without a copy. False as EncodeToMemory gives nothing.
bool EncodeInto(FIBITMAP* image, const EncoderParameters& encoder, std::string& bytes);

} // namespace zd
