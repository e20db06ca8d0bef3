#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zd {

inline constexpr int kLzwMostCodes = 4096; // 12-bit codes
// The widest minimum code size whose codes still fit in 12 bits (the clear
// and end codes need one more bit). Past 8, pixels are palette indices
// modulo 256, as giflib gives them.
inline constexpr int kLzwMostCodeSize = 11;

// Where the LZW data of an image stop giving pixels.
enum class LzwEnd {
    Whole,   // not before the pixels asked for
    Short,   // at the end code or the last sub-block
    BadCode, // at a code no decoder could have in its table
};

// The pixels of LZW data as palette indices, in pieces of any length (a row
// at a time). It stops where the data end, at the end code, or at a code its
// table cannot hold, and never makes up a pixel. The code widths and the table follow giflib's
// decoder, which the fuzz target holds it against; the decoding is our own
// because giflib's walks every string twice, through a stack, a byte at a
// time, and that alone took more time than encoding the JPEG.
//
// The pixels are decoded ahead into a window of the latest ones, and each
// entry of the table remembers where its string was last written there: a
// string is one copy from earlier in the window, not a walk through the
// table. Only a string last written before the part of the window kept
// when it moves on is walked.
class LzwDecoder {
public:
    LzwDecoder();

    // Takes the data (the code size byte, then the sub-blocks up to `end`;
    // they are copied, so need not stay).
    void start(const uint8_t* data, const uint8_t* end);
    // The next `count` pixels into `into`; fewer, from where the data stop,
    // with end() then saying why.
    int64_t read(uint8_t* into, int64_t count) { return take(into, count); }
    // The same without the pixels: whether the data cover an image.
    int64_t skip(int64_t count) { return take(nullptr, count); }
    // Why read() or skip() gave fewer pixels than asked: Short or BadCode;
    // Whole before then.
    LzwEnd end() const { return end_; }

private:
    // The window: the pixels decoded ahead, then room for the longest
    // string and for the 8-byte copies that run past its end.
    static constexpr int32_t kWindow = 1 << 18;
    static constexpr int32_t kRoom = kLzwMostCodes + 16;
    // What the window keeps of the pixels before when it moves on.
    static constexpr int32_t kKept = 1 << 16;

    struct Entry {
        int32_t at;      // where its string was last written; -1 before the window
        uint16_t prefix; // the code of the string less its last pixel
        uint16_t length; // pixels in the string
        uint8_t last;    // its last pixel
        uint8_t first;   // its first pixel
    };

    // Where the codes stand; a clear code starts them over.
    struct State {
        int width = 0; // bits in the next code
        uint32_t mask = 0;
        int64_t running = 0;    // giflib's count of codes, which sets the width
        int64_t growAt = 0;     // the count at which the width grows
        int next = 0;           // the entry the table gains next
        int previous = -1;      // the code before, -1 right after a clear
        int32_t previousAt = 0; // where its string was written

        void clear(int least);
    };

    int64_t take(uint8_t* into, int64_t count);
    void fill();
    void moveOn();

    std::vector<uint8_t> codes_; // the sub-blocks joined, and 8 bytes to read past
    uint64_t bits_ = 0;          // the bits they hold
    uint64_t at_ = 0;            // the bits read
    int least_ = 0;              // the code size byte
    int clear_ = 0;
    State state_;
    std::array<Entry, kLzwMostCodes> table_{};
    // Never cleared: only what was written is read, save the tail of an
    // 8-byte copy, which what follows writes over.
    std::unique_ptr<uint8_t[]> window_;
    int32_t written_ = 0;         // pixels in the window
    int32_t given_ = 0;           // of those, the ones read
    LzwEnd stop_ = LzwEnd::Whole; // why decoding stopped
    LzwEnd end_ = LzwEnd::Whole;  // the same, once every pixel is taken
};

} // namespace zd
