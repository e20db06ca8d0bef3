#include "engine/gif/lzw_decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zd {

namespace {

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

LzwDecoder::LzwDecoder()
    : window_(std::make_unique_for_overwrite<uint8_t[]>(size_t{kWindow} + kRoom)) {}

void LzwDecoder::start(const uint8_t* data, const uint8_t* end) {
    stop_ = end_ = LzwEnd::Whole;
    written_ = given_ = 0;
    at_ = 0;
    if (data >= end || *data > kLzwMostCodeSize) {
        bits_ = 0; // no codes: the first read finds the data short
        codes_.assign(8, 0);
        least_ = 2;
        clear_ = 4;
        state_.clear(least_);
        return;
    }
    least_ = *data;
    clear_ = 1 << least_;
    bits_ = JoinSubBlocks(data + 1, end, codes_);
    for (int i = 0; i < clear_; ++i) {
        table_[static_cast<size_t>(i)] = {-1, 0, 1, static_cast<uint8_t>(i),
                                          static_cast<uint8_t>(i)};
    }
    state_.clear(least_);
}

void LzwDecoder::State::clear(int least) {
    width = least + 1;
    mask = (1u << width) - 1;
    running = (1 << least) + 2;
    // Codes never grow past 12 bits, which code size 11 starts at.
    growAt = width < 12 ? mask + 2 : INT64_MAX;
    next = (1 << least) + 2;
    previous = -1;
}

// Pixels from the window into `into`, or past them when it is null.
int64_t LzwDecoder::take(uint8_t* into, int64_t count) {
    int64_t got = 0;
    while (got < count) {
        if (given_ == written_) {
            if (stop_ != LzwEnd::Whole) {
                end_ = stop_;
                break;
            }
            moveOn();
            fill();
            continue;
        }
        const int32_t taken =
            static_cast<int32_t>(std::min<int64_t>(count - got, written_ - given_));
        if (into) {
            std::memcpy(into + got, window_.get() + given_, static_cast<size_t>(taken));
        }
        given_ += taken;
        got += taken;
    }
    return got;
}

// Once the window is full and read: the last kKept pixels move to its
// start, and the table's places with them.
void LzwDecoder::moveOn() {
    if (written_ < kWindow) {
        return;
    }
    const int32_t shift = written_ - kKept;
    std::memmove(window_.get(), window_.get() + shift, static_cast<size_t>(kKept));
    written_ = given_ = kKept;
    state_.previousAt -= shift;
    for (int code = clear_ + 2; code < state_.next; ++code) {
        Entry& entry = table_[static_cast<size_t>(code)];
        entry.at = entry.at >= shift ? entry.at - shift : -1;
    }
}

// Decodes until the window is full or the data stop.
void LzwDecoder::fill() {
    // The state in locals: every pixel stored may alias the members, which
    // the loop would otherwise read again after each one.
    uint8_t* const out = window_.get();
    const uint8_t* const codes = codes_.data();
    const uint64_t bits = bits_;
    Entry* const table = table_.data();
    const int clear = clear_;
    uint64_t at = at_;
    State state = state_;
    int32_t written = written_;
    LzwEnd why = LzwEnd::Whole;
    while (written < kWindow) {
        if (at + static_cast<uint64_t>(state.width) > bits) {
            why = LzwEnd::Short;
            break;
        }
        // GIF packs codes least significant bit first: loaded as a
        // little-endian word, the 8 bytes hold the next code from bit at & 7.
        static_assert(std::endian::native == std::endian::little,
                      "the code load needs a little-endian machine");
        uint64_t word = 0;
        std::memcpy(&word, codes + (at >> 3), sizeof word);
        const int code = static_cast<int>((word >> (at & 7)) & state.mask);
        at += static_cast<uint64_t>(state.width);
        if (++state.running >= state.growAt) {
            ++state.width;
            state.mask = state.mask * 2 + 1;
            state.growAt = state.width < 12 ? state.mask + 2 : INT64_MAX;
        }
        if (code >= clear) {
            if (code == clear) {
                state.clear(least_);
                continue;
            }
            if (code == clear + 1) {
                why = LzwEnd::Short; // the end code
                break;
            }
            if (code > state.next || state.previous < 0) {
                why = LzwEnd::BadCode;
                break;
            }
        } else if (state.previous < 0) {
            // The first code after a clear: a pixel, and nothing to add.
            out[written] = static_cast<uint8_t>(code);
            state.previous = code;
            state.previousAt = written++;
            continue;
        }
        if (state.next < kLzwMostCodes) {
            // The string before and the first pixel of this one (for the
            // entry being added, the first pixel of the one before), which
            // the window holds where the string before was written.
            const Entry before = table[state.previous];
            const uint8_t last = code == state.next ? before.first : table[code].first;
            table[state.next] = {state.previousAt, static_cast<uint16_t>(state.previous),
                                 static_cast<uint16_t>(before.length + 1), last, before.first};
            ++state.next;
        }
        state.previous = code;
        state.previousAt = written;
        uint8_t* into = out + written;
        if (code < clear) {
            *into = static_cast<uint8_t>(code);
            ++written;
            continue;
        }
        Entry& entry = table[code];
        const int length = entry.length;
        if (entry.at >= 0) {
            // From where the string was written last; 8 bytes at a time
            // unless it overlaps what is being written (a string made of
            // the one before and its own first pixel).
            const uint8_t* from = out + entry.at;
            if (into - from >= 8) {
                for (int k = 0; k < length; k += 8) {
                    std::memcpy(into + k, from + k, 8);
                }
            } else {
                for (int k = 0; k < length; ++k) {
                    into[k] = from[k];
                }
            }
        } else {
            // Written before the window: through the table, last pixel first.
            int walked = code;
            for (int k = length - 1; k > 0; --k) {
                const Entry& link = table[walked];
                into[k] = link.last;
                walked = link.prefix;
            }
            into[0] = static_cast<uint8_t>(walked);
        }
        entry.at = written;
        written += length;
    }
    at_ = at;
    state_ = state;
    written_ = written;
    stop_ = why;
}

} // namespace zd
