#include "engine/gif_image_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zd {

namespace {

constexpr int kMostCodes = 4096; // 12-bit codes

// The data sub-blocks from `data` on joined into `into`, so each code is one
// unaligned 8-byte read away; the 8 bytes after them are only there to be
// read past. Returns the number of bits they hold.
uint64_t JoinSubBlocks(const uint8_t* data, const uint8_t* end, std::vector<uint8_t>& into) {
    into.clear();
    while (data < end && *data != 0) {
        const uint8_t* block = data + 1;
        const uint8_t* blockEnd = std::min(block + *data, end);
        into.insert(into.end(), block, blockEnd);
        data = blockEnd;
    }
    const uint64_t bits = uint64_t{into.size()} * 8;
    into.resize(into.size() + 8);
    return bits;
}

} // namespace

// The code widths follow giflib's decoder, which reads the data; which codes
// are good follows the GIF format: a code is good when the table holds it,
// or it is the one entry the table is about to gain (and a code came before
// it since the last clear).
LzwExtent MeasureLzw(const uint8_t* data, const uint8_t* end, int64_t wanted,
                     std::vector<uint8_t>& scratch) {
    LzwExtent extent;
    if (wanted <= 0) {
        return extent;
    }
    if (data >= end || *data > 8) {
        extent.end = LzwExtent::End::Short;
        return extent;
    }
    const int least = *data++;
    const uint64_t bitCount = JoinSubBlocks(data, end, scratch);
    const uint8_t* codes = scratch.data();

    const int clear = 1 << least;
    const int stop = clear + 1;
    // Lengths of the strings the table holds: one pixel for a literal, none
    // for the clear and end codes, which take the slow way.
    std::array<uint16_t, kMostCodes> lengths;
    std::fill_n(lengths.begin(), clear, uint16_t{1});
    lengths[static_cast<size_t>(clear)] = 0;
    lengths[static_cast<size_t>(stop)] = 0;

    // Every code is checked against the end only near it.
    const auto safeEnd = static_cast<int64_t>(bitCount) - 12;
    uint64_t at = 0; // bits read
    int width = 0;
    uint32_t mask = 0;
    int64_t running = 0; // giflib's count of codes, which sets the width
    int64_t growAt = 0;  // the count at which the width grows
    auto read = [&](int& code) {
        if (static_cast<int64_t>(at) > safeEnd && at + static_cast<uint64_t>(width) > bitCount) {
            return false;
        }
        uint64_t word = 0;
        std::memcpy(&word, codes + (at >> 3), sizeof word);
        code = static_cast<int>((word >> (at & 7)) & mask);
        at += static_cast<uint64_t>(width);
        if (++running >= growAt) {
            ++width;
            mask = mask * 2 + 1;
            growAt = width < 12 ? mask + 2 : INT64_MAX;
        }
        return true;
    };
    int64_t pixels = 0;
    auto finish = [&](LzwExtent::End how) {
        extent.pixels = std::min(pixels, wanted);
        extent.end = pixels >= wanted ? LzwExtent::End::Whole : how;
        return extent;
    };
    auto ending = [&](int code) {
        return code == stop ? LzwExtent::End::Short : LzwExtent::End::BadCode;
    };

    for (;;) {
        // At the start and after each clear code: a fresh table, and a first
        // code that must be a literal.
        width = least + 1;
        mask = (1u << width) - 1;
        running = clear + 2;
        growAt = mask + 2;
        int next = clear + 2; // the entry the table gains next
        int previous = 0;
        if (!read(previous)) {
            return finish(LzwExtent::End::Short);
        }
        if (previous == clear) {
            continue;
        }
        if (previous >= clear) {
            return finish(ending(previous));
        }
        if (++pixels >= wanted) {
            return finish(LzwExtent::End::Whole);
        }
        for (;;) {
            int code = 0;
            if (!read(code)) {
                return finish(LzwExtent::End::Short);
            }
            int length = code < next ? lengths[static_cast<size_t>(code)] : 0;
            if (length == 0) {
                if (code == clear) {
                    break;
                }
                if (code != next) {
                    return finish(ending(code));
                }
                length = lengths[static_cast<size_t>(previous)] + 1;
            }
            if (next < kMostCodes) {
                lengths[static_cast<size_t>(next++)] =
                    static_cast<uint16_t>(lengths[static_cast<size_t>(previous)] + 1);
            }
            previous = code;
            pixels += length;
            if (pixels >= wanted) {
                return finish(LzwExtent::End::Whole);
            }
        }
    }
}

// The walk of MeasureLzw without the pixels, in runs of codes that can
// neither reach the end of the data nor change the code width or fill the
// table, so the loop over a run checks nothing else: the test of every code
// of every image, where MeasureLzw is for the few found bad or short.
bool LzwHasBadCode(const uint8_t* data, const uint8_t* end, std::vector<uint8_t>& scratch) {
    if (data >= end || *data > 8) {
        return false; // no codes; giflib refuses them or finds none
    }
    const int least = *data++;
    const uint64_t bitCount = JoinSubBlocks(data, end, scratch);
    const uint8_t* codes = scratch.data();
    const int clear = 1 << least;
    const int stop = clear + 1;
    uint64_t at = 0;
    int width = 0;
    uint32_t mask = 0;
    int64_t running = 0; // giflib's count of codes, which sets the width
    int64_t growAt = 0;
    auto take = [&] {
        uint64_t word = 0;
        std::memcpy(&word, codes + (at >> 3), sizeof word);
        const int code = static_cast<int>((word >> (at & 7)) & mask);
        at += static_cast<uint64_t>(width);
        return code;
    };
    // Whether the next code lies wholly in the data; then reads it.
    auto read = [&](int& code) {
        if (at + static_cast<uint64_t>(width) > bitCount) {
            return false;
        }
        code = take();
        return true;
    };
    auto counted = [&](int64_t count) {
        running += count;
        if (running >= growAt) {
            ++width;
            mask = mask * 2 + 1;
            growAt = width < 12 ? mask + 2 : INT64_MAX;
        }
    };
    for (;;) {
        // A fresh table; the first code must be a literal.
        width = least + 1;
        mask = (1u << width) - 1;
        running = clear + 2;
        growAt = mask + 2;
        int next = clear + 2;
        int code = 0;
        if (!read(code)) {
            return false;
        }
        counted(1);
        if (code == clear) {
            continue;
        }
        if (code >= clear) {
            return code != stop;
        }
        for (;;) {
            // Codes before the end of the data, the next width and the
            // table's last entry.
            const uint64_t left =
                (bitCount - std::min(at, bitCount)) / static_cast<uint64_t>(width);
            int64_t run = std::min(static_cast<int64_t>(left), growAt - running);
            if (next < kMostCodes) {
                run = std::min<int64_t>(run, kMostCodes - next);
            }
            if (run <= 0) {
                // At the end of the data: one code the careful way.
                if (!read(code)) {
                    return false;
                }
                run = 1;
                at -= static_cast<uint64_t>(width);
            }
            const int adds = next < kMostCodes ? 1 : 0;
            int64_t k = 0;
            for (; k < run; ++k) {
                code = take();
                if (code > next || static_cast<unsigned>(code - clear) < 2u) {
                    break;
                }
                next += adds;
            }
            if (k < run) {
                if (code == clear) {
                    break;
                }
                return code != stop;
            }
            counted(run);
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
    if (codeSize < end_ && (*codeSize > 8)) {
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
