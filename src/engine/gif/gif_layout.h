#pragma once

#include "platform/failure.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zd {

enum class GifDisposal { Leave, Background, Previous };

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
    // The file ends inside the data sub-blocks: imageEnd is the file's end,
    // and the image gives what the bytes there hold.
    bool cut = false;

    bool transparentFlag() const { return hasControl && (control[0] & 0x01) != 0; }
    // What happens to the frame's rectangle before the next frame is drawn.
    // Without a control extension nothing is disposed.
    GifDisposal disposal() const;
};

// The logical screen and the images of a GIF, read from its block structure
// without decoding any pixels. A file counts as readable when it has a
// "GIFnna" signature and its blocks are all known and complete up to the
// trailer, or up to damage that comes after at least one whole image: the
// images before the damage are kept, and `damage` says what was lost.
// What other readers take in their stride is taken too, each with a note: a
// file that ends inside an image's data keeps that image (`cut`), stray zero
// bytes between blocks are skipped, and a screen with a zero side takes the
// extent of the images on that side.
struct GifLayout {
    // Why it is not readable: not-a-gif, or cannot-open for a path that
    // cannot be opened, the reason as detail.
    Status status = Failure{FailureCode::NotAGif, {}, {}};
    bool readable() const { return status.ok(); }
    std::string damage; // what follows the last whole image, when it is not a trailer
    // What was mended, naming frames as a user counts them ("after frame 1:
    // a stray zero byte at byte 207 skipped").
    std::vector<std::string> notes;
    // The logical screen as drawn: a zero side in the file is replaced by
    // the images' extent (`header` keeps the file's own).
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
// Reads the `size` bytes of a whole file at `data`.
GifLayout ReadGifLayout(const uint8_t* data, size_t size);

} // namespace zd
