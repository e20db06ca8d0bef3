#pragma once

#include "engine/job/encoder_parameters.h"

#include <FreeImage.h>

#include <string>

namespace zd {

// FreeImage's JPEG writer copies every row of a 24-bit bitmap and swaps its
// red and blue bytes one pixel at a time before handing it to libjpeg: a
// tenth of the time of converting an animation. This writer hands libjpeg
// the rows as they lie, in blue-green-red order, and sets every parameter
// as FreeImage's writer does from the same parameters as its save flags
// (JpegSaveFlags), so the bytes written are the same; the tests hold the
// two against each other.

// Whether WriteJpeg takes `image`: a 24-bit bitmap without metadata, an
// ICC profile or a thumbnail (which FreeImage's writer stores as markers),
// and with a density that fits the JFIF header.
bool WritesJpegDirectly(FIBITMAP* image);

// Encodes `image` (one WritesJpegDirectly takes) as a JPEG file with `jpeg`
// into `bytes`; false, with `bytes` empty, when libjpeg reports an error.
bool WriteJpeg(FIBITMAP* image, const JpegParameters& jpeg, std::string& bytes);

} // namespace zd
