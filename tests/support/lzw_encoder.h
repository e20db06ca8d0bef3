#pragma once

// GIF LZW data made by hand for the decoder's tests: a list of codes packed
// the way a GIF decoder reads them back, and a small greedy encoder that
// gives such a list for any pixels.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zd::test {

inline constexpr int kLzwTableSize = 4096;

// The codes, least significant bit first, after the code size byte and cut
// into data sub-blocks with their terminator. A code takes as many bits as
// giflib's decoder reads for it: code size + 1 after a clear code, one more
// each time its count of codes read passes the next power of two, never
// more than 12. `widest` receives the widest code written.
inline std::vector<uint8_t> PackLzwCodes(int codeSize, const std::vector<int>& codes,
                                         int* widest = nullptr) {
    const int clear = 1 << codeSize;
    std::vector<uint8_t> joined;
    uint32_t pending = 0;
    int pendingBits = 0;
    int width = codeSize + 1;
    int running = clear + 2;
    int most = 0;
    for (int code : codes) {
        most = std::max(most, width);
        pending |= static_cast<uint32_t>(code) << pendingBits;
        pendingBits += width;
        while (pendingBits >= 8) {
            joined.push_back(static_cast<uint8_t>(pending & 0xFF));
            pending >>= 8;
            pendingBits -= 8;
        }
        if (code == clear) {
            width = codeSize + 1;
            running = clear + 2;
        } else if (++running > (1 << width) && width < 12) {
            ++width;
        }
    }
    if (pendingBits > 0) {
        joined.push_back(static_cast<uint8_t>(pending & 0xFF));
    }
    if (widest) {
        *widest = most;
    }
    std::vector<uint8_t> data = {static_cast<uint8_t>(codeSize)};
    for (size_t at = 0; at < joined.size(); at += 255) {
        const size_t length = std::min<size_t>(255, joined.size() - at);
        data.push_back(static_cast<uint8_t>(length));
        data.insert(data.end(), joined.begin() + static_cast<std::ptrdiff_t>(at),
                    joined.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    data.push_back(0);
    return data;
}

// What the encoder does once its table holds 4096 entries: send a clear
// code and start over (what most encoders do), or go on with the full
// table, adding nothing (which decoders must accept too).
enum class WhenTableFull { Clear, KeepGoing };

// The codes of `pixels` (each below 1 << codeSize): a clear code, the
// longest string in the table at each step, then the end code.
inline std::vector<int> LzwEncode(int codeSize, const std::vector<int>& pixels,
                                  WhenTableFull whenFull) {
    const int clear = 1 << codeSize;
    std::unordered_map<int, int> table; // (string's code, next pixel) -> code
    int next = clear + 2;
    std::vector<int> codes = {clear};
    int string = -1;
    for (int pixel : pixels) {
        if (string < 0) {
            string = pixel;
            continue;
        }
        const auto found = table.find(string * kLzwTableSize + pixel);
        if (found != table.end()) {
            string = found->second;
            continue;
        }
        codes.push_back(string);
        if (next < kLzwTableSize) {
            table[string * kLzwTableSize + pixel] = next++;
        }
        if (next == kLzwTableSize && whenFull == WhenTableFull::Clear) {
            codes.push_back(clear);
            table.clear();
            next = clear + 2;
        }
        string = pixel;
    }
    if (string >= 0) {
        codes.push_back(string);
    }
    codes.push_back(clear + 1);
    return codes;
}

} // namespace zd::test
