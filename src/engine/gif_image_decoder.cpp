#include "engine/gif_image_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zd {

namespace {

constexpr int kMostCodes = 4096; // 12-bit codes

} // namespace

// The code widths follow giflib's decoder, which reads the data; which codes
// are good follows the GIF format: a code is good when the table holds it,
// or it is the one entry the table is about to gain (and a code came before
// it since the last clear).
LzwExtent MeasureLzw(const uint8_t* data, const uint8_t* end, int64_t wanted) {
    LzwExtent extent;
    if (wanted <= 0) {
        return extent;
    }
    if (data >= end || *data > 8) {
        extent.end = LzwExtent::End::Short;
        return extent;
    }
    const int least = *data++;
    const int clear = 1 << least;
    const int stop = clear + 1;
    // Lengths of the strings the table holds; literals are one pixel long.
    std::array<uint16_t, kMostCodes> lengths;
    std::fill_n(lengths.begin(), clear, uint16_t{1});
    int next = clear + 2;    // the entry the table gains next
    int running = clear + 2; // giflib's count of codes, which sets the width
    int width = least + 1;
    int widest = 1 << width;
    int previous = -1;
    uint32_t bits = 0;
    int held = 0;
    int64_t pixels = 0;
    for (;;) {
        if (data >= end || *data == 0) {
            extent.pixels = pixels;
            extent.end = LzwExtent::End::Short;
            return extent;
        }
        const uint8_t* block = data + 1;
        const uint8_t* blockEnd = std::min(block + *data, end);
        data = blockEnd;
        for (; block < blockEnd; ++block) {
            bits |= uint32_t{*block} << held;
            held += 8;
            while (held >= width) {
                const int code = static_cast<int>(bits & ((1u << width) - 1));
                bits >>= width;
                held -= width;
                if (running < kMostCodes + 1 && ++running > widest && width < 12) {
                    ++width;
                    widest <<= 1;
                }
                if (code == clear) {
                    next = running = clear + 2;
                    width = least + 1;
                    widest = 1 << width;
                    previous = -1;
                    continue;
                }
                if (code == stop || code > next || (code == next && previous < 0)) {
                    extent.pixels = pixels;
                    extent.end = code == stop ? LzwExtent::End::Short : LzwExtent::End::BadCode;
                    return extent;
                }
                int length = 0;
                if (code < next) {
                    length = lengths[static_cast<size_t>(code)];
                } else {
                    length = lengths[static_cast<size_t>(previous)] + 1;
                }
                if (previous >= 0 && next < kMostCodes) {
                    lengths[static_cast<size_t>(next)] =
                        static_cast<uint16_t>(lengths[static_cast<size_t>(previous)] + 1);
                    ++next;
                }
                previous = code;
                pixels += length;
                if (pixels >= wanted) {
                    extent.pixels = wanted;
                    return extent;
                }
            }
        }
    }
}

GifImageDecoder::GifImageDecoder(const uint8_t* header, size_t size)
    : header_(header), headerSize_(size) {}

GifImageDecoder::~GifImageDecoder() {
    if (gif_) {
        DGifCloseFile(gif_, nullptr);
    }
}

int GifImageDecoder::Read(GifFileType* gif, GifByteType* into, int count) {
    auto* self = static_cast<GifImageDecoder*>(gif->UserData);
    const size_t taken = std::min(static_cast<size_t>(std::max(count, 0)),
                                  static_cast<size_t>(self->end_ - self->at_));
    std::memcpy(into, self->at_, taken);
    self->at_ += taken;
    return static_cast<int>(taken);
}

std::string GifImageDecoder::start(const uint8_t* image, size_t size) {
    if (!gif_) {
        // giflib reads the header and global colour table once.
        at_ = header_;
        end_ = header_ + headerSize_;
        int error = 0;
        gif_ = DGifOpen(this, &Read, &error);
        if (!gif_) {
            const char* reason = GifErrorString(error);
            return reason ? reason : "giflib cannot read its header";
        }
    }
    // Past the image separator: the descriptor, a colour table, the code
    // size byte and the data sub-blocks.
    at_ = image + 1;
    end_ = image + size;
    const uint8_t* codeSize = at_ + 9;
    if (codeSize[-1] & 0x80) {
        codeSize += 3 * (2 << (codeSize[-1] & 7));
    }
    if (codeSize<end_&& * codeSize> 8) {
        return "its LZW code size is " + std::to_string(*codeSize) + " bits, more than 8";
    }
    if (DGifGetImageHeader(gif_) == GIF_ERROR) {
        const char* reason = GifErrorString(gif_->Error);
        return reason ? reason : "giflib cannot read its descriptor";
    }
    return {};
}

const ColorMapObject* GifImageDecoder::colours() const {
    if (!gif_) {
        return nullptr;
    }
    return gif_->Image.ColorMap ? gif_->Image.ColorMap : gif_->SColorMap;
}

bool GifImageDecoder::read(uint8_t* into, int count) {
    return gif_ && DGifGetLine(gif_, into, count) == GIF_OK;
}

} // namespace zd
