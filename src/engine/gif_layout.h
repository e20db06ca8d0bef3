#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zd {

enum class GifDisposal { Leave, Background, Previous };

// The largest LZW minimum code size of an image whose colours are bytes.
inline constexpr int kLargestCodeSize = 8;

// One image of a GIF as its blocks describe it.
struct GifFrameInfo {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool hasControl = false; // a graphic control extension precedes the image
    bool interlaced = false; // rows stored in four passes, not top to bottom
    // The four bytes the library's GIF reader takes as the control fields:
    // packed flags, delay (2 bytes), transparent index. Zero without control.
    std::array<uint8_t, 4> control{};
    uint64_t imageStart = 0; // offset of the image separator (0x2C)
    uint64_t imageEnd = 0;   // one past the terminator of its data sub-blocks
    int codeSize = 0;        // the LZW minimum code size byte
    bool hasData = false;    // at least one data sub-block before the terminator

    // Why the image data cannot be decoded at all, or empty: a code size no
    // 8-bit palette can use (codes would name colours past 255), or no data.
    std::string dataProblem() const;

    bool transparentFlag() const { return hasControl && (control[0] & 0x01) != 0; }
    // What happens to the frame's rectangle before the next frame is drawn.
    // Without a control extension nothing is disposed.
    GifDisposal disposal() const;
};

// The logical screen and the images of a GIF, read from its block structure
// without decoding any pixels. A file counts as readable under the same
// rules as the library's GIF reader: a "GIFnna" signature, and blocks that
// are all known and complete up to the trailer.
struct GifLayout {
    bool readable = false;
    std::string problem; // why it is not readable
    int screenWidth = 0;
    int screenHeight = 0;
    int backgroundIndex = 0;
    int globalColours = 0; // entries of the global colour table, 0 without one
    // Signature, logical screen descriptor and global colour table.
    std::string header;
    std::vector<GifFrameInfo> frames;

    // True when every frame lies inside the logical screen.
    bool framesInsideScreen() const;
};

GifLayout ReadGifLayout(const std::string& path);
// Reads from the current position of `file`, which must be the file's start.
GifLayout ReadGifLayout(std::FILE* file);

} // namespace zd
