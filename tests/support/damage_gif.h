#pragma once

// Damage made on purpose in one image of a GIF, the rest of the file whole.

#include "engine/gif/gif_layout.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace zd::test {

// The GIF at `path` with the LZW data of image `index` (0-based) replaced:
// `codeSize` as its minimum code size and, unless `keepData`, no data
// sub-blocks at all.
inline void DamageImage(const std::string& path, size_t index, int codeSize, bool keepData) {
    const GifLayout layout = ReadGifLayout(path);
    ASSERT_GT(layout.frames.size(), index);
    const GifFrameInfo& frame = layout.frames[index];
    std::string bytes = ReadFile(path);
    const auto packed = static_cast<uint8_t>(bytes[frame.imageStart + 9]);
    const size_t codeAt = frame.imageStart + 10 + ((packed & 0x80) ? 3 * (2u << (packed & 7)) : 0);
    bytes[codeAt] = static_cast<char>(codeSize);
    if (!keepData) {
        bytes = bytes.substr(0, codeAt + 1) + '\0' + bytes.substr(frame.imageEnd);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace zd::test
