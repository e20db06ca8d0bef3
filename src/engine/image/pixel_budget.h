#pragma once

#include <cstdint>
#include <string>

namespace zd {

// How many pixels one image may have at any step of a conversion: the
// logical screen, a frame's image as its descriptor claims it, and the
// picture after rotation and after resizing. Checked before anything of that
// size is allocated, so a 77-byte file claiming a 65535 x 65535 screen fails
// with a reason instead of taking the machine's memory.
//
// A worker holds about 12 bytes per pixel at its peak (the 32-bit canvas,
// the frame handed on, the step's result and the 24-bit copy being
// encoded), so the default of 40 million pixels (e.g. 8000 x 5000) keeps
// one worker near 500 MB and a run on two cores near 1 GB. Pillow only warns
// from 89.5 million pixels and refuses from twice that, which costs several
// GB at our peak; ImageMagick's shipped policy caps width and height at 16K
// and the pixel cache at 128 MP in memory before spilling to disk. We have
// no disk cache and run several workers, so we refuse earlier; a user with
// the memory raises it with --max-megapixels.
inline constexpr int32_t kDefaultMegapixels = 40;
inline constexpr int32_t kMostMegapixels = 4096; // 65535 x 65535 fits below it

// JPEG stores sides up to 65,535; the library's encoder refuses above 65,500.
inline constexpr int64_t kLargestJpegSide = 65500;

inline int64_t PixelBudgetOf(int32_t megapixels) {
    return int64_t{megapixels} * 1'000'000;
}

// "32768x32768".
inline std::string SizeText(int64_t width, int64_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

} // namespace zd
