/*
 * Scans a GIF file's block structure for its logical screen size and the rectangle of each image,
 * without decoding any pixels. ReadGifLayout loads the whole file into a string and walks it with
 * Reader, a cursor whose reads give -1 or false past the end instead of failing. Image descriptors
 * are read in order, while extensions and image data are skipped by their sub-block lengths.
 */
#include "engine/gif_layout.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace zd {

namespace {

// Holds a reference, so the string must outlive the reader; at_ never passes the end, because
// every advance is checked by has() first.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool has(size_t count) const { return at_ + count <= bytes_.size(); }
    int byte() { return has(1) ? static_cast<uint8_t>(bytes_[at_++]) : -1; }
    // Little-endian, as GIF stores its words; -1 when either byte is missing.
    int word() {
        int low = byte();
        int high = byte();
        return (low < 0 || high < 0) ? -1 : low | (high << 8);
    }
    bool skip(size_t count) {
        if (!has(count)) {
            return false;
        }
        at_ += count;
        return true;
    }
    // Skips data sub-blocks up to and including their terminator.
    bool skipSubBlocks() {
        for (;;) {
            int length = byte();
            if (length < 0) {
                return false;
            }
            if (length == 0) {
                return true;
            }
            if (!skip(static_cast<size_t>(length))) {
                return false;
            }
        }
    }

private:
    const std::string& bytes_;
    size_t at_ = 0;
};

// Bytes of the colour table a packed field announces: none unless bit 0x80 is set, else 3 bytes
// for each of 2^(n+1) entries, n being the low three bits; n = 7 gives 256 entries, 768 bytes.
int colourTableBytes(int packed) {
    return (packed & 0x80) ? 3 * (2 << (packed & 7)) : 0;
}

} // namespace

// True for a layout with no frames, so a file whose layout could not be read passes too.
bool GifLayout::framesInsideScreen() const {
    for (const GifFrameRect& frame : frames) {
        if (frame.left + frame.width > screenWidth || frame.top + frame.height > screenHeight) {
            return false;
        }
    }
    return true;
}

GifLayout ReadGifLayout(const std::string& path) {
    GifLayout layout;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    Reader reader(bytes);
    // The six-byte signature; a file shorter than that stays unreadable.
    if (bytes.compare(0, 3, "GIF") != 0 || !reader.skip(6)) {
        return layout;
    }
    layout.screenWidth = reader.word();
    layout.screenHeight = reader.word();
    int packed = reader.byte();
    // After the packed field come the background index and aspect bytes, then any global colour
    // table.
    if (packed < 0 || !reader.skip(2) ||
        !reader.skip(static_cast<size_t>(colourTableBytes(packed)))) {
        return layout;
    }
    for (;;) {
        int block = reader.byte();
        if (block == 0x3B || block < 0) { // trailer, or a file cut short
            // A file cut short still counts as readable when at least one image was read.
            layout.readable = block == 0x3B || !layout.frames.empty();
            return layout;
        }
        if (block == 0x21) {
            if (reader.byte() < 0 || !reader.skipSubBlocks()) {
                return layout;
            }
        } else if (block == 0x2C) {
            GifFrameRect frame;
            frame.left = reader.word();
            frame.top = reader.word();
            frame.width = reader.word();
            frame.height = reader.word();
            int framePacked = reader.byte();
            // Skips the local colour table plus the LZW minimum code size byte.
            if (framePacked < 0 ||
                !reader.skip(static_cast<size_t>(colourTableBytes(framePacked)) + 1) ||
                !reader.skipSubBlocks()) {
                // Reads are sequential, so a present packed byte means all four words before it
                // were read and the rectangle is whole, even when its data are cut short.
                if (framePacked >= 0) {
                    layout.frames.push_back(frame);
                }
                layout.readable = true;
                return layout;
            }
            layout.frames.push_back(frame);
        } else {
            // An unknown block ends what can be read, as for the decoder.
            layout.readable = true;
            return layout;
        }
    }
}

} // namespace zd
