#pragma once

#include "engine/gif/gif_layout.h"
#include "engine/gif/lzw_decoder.h"
#include "platform/failure.h"

#include <gif_lib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zd {

// The images of a GIF, one at a time and in any order: giflib reads the
// file's header once from our buffer, then each image's descriptor and
// colour table; LzwDecoder turns its data sub-blocks into pixels.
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
    // the terminator of its data sub-blocks (read during the call). Ok when
    // its pixels can be read; otherwise decode-failed, with why as the
    // detail (the caller knows the file and the frame).
    Status start(const uint8_t* image, size_t size);
    // The colour table of the image started: its own, else the global one;
    // null when the file has neither.
    const ColorMapObject* colours() const;
    // The next `count` pixels of the image started, as palette indices;
    // fewer where its data stop, with end() then saying why.
    int64_t read(uint8_t* into, int64_t count) { return lzw_.read(into, count); }
    int64_t skip(int64_t count) { return lzw_.skip(count); }
    LzwEnd end() const { return lzw_.end(); }

private:
    static int Read(GifFileType* gif, GifByteType* into, int count);

    const uint8_t* header_;
    size_t headerSize_;
    const uint8_t* at_ = nullptr;  // giflib's next byte
    const uint8_t* end_ = nullptr; // one past the last byte giflib may read
    GifFileType* gif_ = nullptr;
    std::vector<uint8_t> descriptor_; // what giflib reads of an image, when it differs
    LzwDecoder lzw_;
};

} // namespace zd
