// Our LZW decoder against other readings of the same data (a code size
// byte, then data sub-blocks): skipping must pass exactly the pixels it
// gives and stop for the same reason; read in small pieces, it must give
// what it gives in one; and giflib, decoding those pixels from a GIF built
// around the data, must give the same ones. Any disagreement is a finding.

#include "engine/gif/lzw_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Past the decoder's window (256 Ki pixels), so moving it on is fuzzed too.
constexpr int64_t kMostPixels = int64_t{1} << 20;
// The rows giflib is asked for: at most this wide.
constexpr int kWidest = 4096;

struct Source {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

int ReadSource(GifFileType* gif, GifByteType* into, int count) {
    auto* source = static_cast<Source*>(gif->UserData);
    const size_t taken = std::min(static_cast<size_t>(count), source->bytes->size() - source->at);
    std::memcpy(into, source->bytes->data() + source->at, taken);
    source->at += taken;
    return static_cast<int>(taken);
}

void Put16(std::vector<uint8_t>& into, int value) {
    into.push_back(static_cast<uint8_t>(value & 0xFF));
    into.push_back(static_cast<uint8_t>(value >> 8));
}

// giflib's first `rows` rows of `width` pixels of the data, in an image one
// row higher so it does not look past them for the end of the image; empty
// when it refuses (data cut inside a sub-block, which ours reads as far as
// it goes).
std::vector<uint8_t> GiflibPixels(const uint8_t* data, size_t size, int width, int rows) {
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(gif, width);
    Put16(gif, rows + 1);
    gif.insert(gif.end(), {0, 0, 0, 0x2C, 0, 0, 0, 0});
    Put16(gif, width);
    Put16(gif, rows + 1);
    gif.push_back(0);
    gif.insert(gif.end(), data, data + size);
    Source source{&gif, 0};
    int error = 0;
    GifFileType* file = DGifOpen(&source, &ReadSource, &error);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(rows));
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    bool read = file && DGifGetRecordType(file, &type) == GIF_OK &&
                type == IMAGE_DESC_RECORD_TYPE && DGifGetImageDesc(file) == GIF_OK;
    for (int row = 0; read && row < rows; ++row) {
        read = DGifGetLine(file, pixels.data() + static_cast<size_t>(row) * width, width) == GIF_OK;
    }
    if (file) {
        DGifCloseFile(file, &error);
    }
    return read ? pixels : std::vector<uint8_t>{};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* end = data + size;
    zd::LzwDecoder decoder;
    decoder.start(data, end);
    std::vector<uint8_t> whole(kMostPixels);
    const int64_t got = decoder.read(whole.data(), kMostPixels);
    whole.resize(static_cast<size_t>(got));

    const zd::LzwEnd why = decoder.end();
    decoder.start(data, end);
    if (decoder.skip(kMostPixels) != got || decoder.end() != why) {
        std::abort();
    }

    // Pieces of 1 to 13 pixels: strings are split between them.
    decoder.start(data, end);
    std::vector<uint8_t> pieces(whole.size() + 13);
    int64_t at = 0;
    for (int64_t piece = 1;; piece = piece % 13 + 1) {
        const int64_t asked = std::min(piece, kMostPixels - at);
        const int64_t given = decoder.read(pieces.data() + at, asked);
        at += given;
        if (given < asked || at >= kMostPixels) {
            break;
        }
    }
    if (at != got || !std::equal(whole.begin(), whole.end(), pieces.begin())) {
        std::abort();
    }

    // giflib decodes code sizes up to 8; past that, ours stands alone.
    if (got > 0 && size > 0 && data[0] <= 8) {
        const int width = static_cast<int>(std::min<int64_t>(got, kWidest));
        const int rows = static_cast<int>(got / width);
        const std::vector<uint8_t> theirs = GiflibPixels(data, size, width, rows);
        if (!theirs.empty() && !std::equal(theirs.begin(), theirs.end(), whole.begin())) {
            std::abort();
        }
    }
    return 0;
}
