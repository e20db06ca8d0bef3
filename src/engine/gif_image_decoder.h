#pragma once

#include "engine/gif_layout.h"

#include <gif_lib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zd {

// How far the LZW data of an image go before they end or turn bad.
struct LzwExtent {
    enum class End {
        Whole,   // they give every pixel asked for
        Short,   // the end code or the last sub-block comes first
        BadCode, // a code no decoder could have in its table comes first
    };
    int64_t pixels = 0; // the pixels they give, at most the number asked for
    End end = End::Whole;
};

// Walks the codes of LZW data (the code size byte, then the sub-blocks up to
// `end`) counting the pixels each gives, without producing any. giflib
// decodes a code beyond its table into pixels of its own making; we stop
// where such a code comes, so this measure says how many pixels to take.
// `scratch` is working memory, kept by the caller from one image to the next.
LzwExtent MeasureLzw(const uint8_t* data, const uint8_t* end, int64_t wanted,
                     std::vector<uint8_t>& scratch);
// Whether a bad code comes before the end code or the end of the data: the
// same walk without counting pixels, a cheaper check of data that are almost
// always good (where good data end early, giflib stops by itself).
bool LzwHasBadCode(const uint8_t* data, const uint8_t* end, std::vector<uint8_t>& scratch);

// The images of a GIF, decoded by giflib one at a time and in any order.
// giflib reads our buffers: the file's header once, then each image's bytes
// only up to the end of its data sub-blocks.
class GifImageDecoder {
public:
    // `header` (signature, screen descriptor and global colour table,
    // `size` bytes) must outlive the decoder.
    GifImageDecoder(const uint8_t* header, size_t size);
    ~GifImageDecoder();
    GifImageDecoder(const GifImageDecoder&) = delete;
    GifImageDecoder& operator=(const GifImageDecoder&) = delete;

    // Reads the descriptor and colour table of an image and prepares its
    // pixels: `image` holds its `size` bytes from the image separator to
    // the terminator of its data sub-blocks, and must stay until the next
    // start(). Empty when its pixels can be read; otherwise why they cannot.
    std::string start(const uint8_t* image, size_t size);
    // The colour table of the image started: its own, else the global one;
    // null when the file has neither.
    const ColorMapObject* colours() const;
    // The next `count` pixels of the image started, as palette indices.
    bool read(uint8_t* into, int count);

private:
    static int Read(GifFileType* gif, GifByteType* into, int count);

    const uint8_t* header_;
    size_t headerSize_;
    const uint8_t* at_ = nullptr;  // giflib's next byte
    const uint8_t* end_ = nullptr; // one past the last byte giflib may read
    GifFileType* gif_ = nullptr;
};

} // namespace zd
