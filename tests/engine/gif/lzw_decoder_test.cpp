#include "engine/gif/lzw_decoder.h"
#include "support/lzw_encoder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace zd {
namespace {

using test::LzwEncode;
using test::PackLzwCodes;
using test::WhenTableFull;

struct Decoded {
    std::vector<uint8_t> pixels;
    LzwEnd end = LzwEnd::Whole;
};

// Every pixel the decoder gives, read in pieces of 1 to 13 pixels so that
// strings are split between reads, and why it stopped. Once stopped, it
// gives nothing more.
Decoded Decode(const std::vector<uint8_t>& data) {
    LzwDecoder decoder;
    decoder.start(data.data(), data.data() + data.size());
    Decoded decoded;
    for (int64_t piece = 1;; piece = piece % 13 + 1) {
        const size_t at = decoded.pixels.size();
        decoded.pixels.resize(at + static_cast<size_t>(piece));
        const int64_t given = decoder.read(decoded.pixels.data() + at, piece);
        decoded.pixels.resize(at + static_cast<size_t>(given));
        if (given < piece) {
            break;
        }
    }
    uint8_t more = 0;
    EXPECT_EQ(decoder.read(&more, 1), 0);
    decoded.end = decoder.end();
    return decoded;
}

// Skipping passes exactly the pixels reading gives, and stops for the same
// reason.
void ExpectSkipAgrees(const std::vector<uint8_t>& data, const Decoded& read) {
    LzwDecoder decoder;
    decoder.start(data.data(), data.data() + data.size());
    const auto count = static_cast<int64_t>(read.pixels.size());
    EXPECT_EQ(decoder.skip(count + 1), count);
    EXPECT_EQ(decoder.end(), read.end);
}

struct CodesCase {
    const char* name;
    int codeSize;
    std::vector<int> codes;
    std::vector<uint8_t> pixels;
    LzwEnd end;
};

// Codes written out by hand. At code size 2 the clear code is 4, the end
// code 5 and the first entry 6; at 11, 2048, 2049 and 2050.
TEST(LzwDecoderTest, HandMadeCodes) {
    const CodesCase cases[] = {
        // 6 = 01, 7 = 10; 8 is the entry being made: 01 and its own first pixel.
        {"string of the one before and its own first pixel",
         2,
         {4, 0, 1, 6, 8, 5},
         {0, 1, 0, 1, 0, 1, 0},
         LzwEnd::Short},
        {"the same twice from one pixel", 2, {4, 1, 6, 7, 5}, {1, 1, 1, 1, 1, 1}, LzwEnd::Short},
        // The clear comes at 4 bits; after it codes are 3 bits again and 6
        // is made anew (33), not the 01 from before.
        {"clear code mid-stream",
         2,
         {4, 0, 1, 2, 3, 0, 1, 4, 3, 6, 5},
         {0, 1, 2, 3, 0, 1, 3, 3, 3},
         LzwEnd::Short},
        {"end code before the data end", 2, {4, 1, 2, 5, 3, 3}, {1, 2}, LzwEnd::Short},
        {"end code first", 2, {4, 5}, {}, LzwEnd::Short},
        // Four 3-bit codes and one of 4: the data end on a byte, no end code.
        {"data that end without an end code", 2, {4, 1, 2, 3, 1}, {1, 2, 3, 1}, LzwEnd::Short},
        {"code above the next entry", 2, {4, 1, 7, 2, 5}, {1}, LzwEnd::BadCode},
        {"entry code right after a clear", 2, {4, 6, 5}, {}, LzwEnd::BadCode},
        {"entry code after a mid-stream clear", 2, {4, 1, 2, 4, 6, 5}, {1, 2}, LzwEnd::BadCode},
        // Past code size 8 a pixel is its code modulo 256, as giflib gives it.
        {"code size 11: 12-bit codes from the start",
         11,
         {2048, 300, 2047, 2050, 2049},
         {44, 255, 44, 255},
         LzwEnd::Short},
        {"code size 12 is refused", 12, {4096, 1, 2, 4097}, {}, LzwEnd::Short},
    };
    for (const CodesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> data = PackLzwCodes(c.codeSize, c.codes);
        const Decoded decoded = Decode(data);
        EXPECT_EQ(decoded.pixels, c.pixels);
        EXPECT_EQ(decoded.end, c.end);
        ExpectSkipAgrees(data, decoded);
    }
}

std::vector<int> RandomPixels(size_t count, int colours, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<int> pixels(count);
    for (int& pixel : pixels) {
        pixel = static_cast<int>(random() % static_cast<unsigned>(colours));
    }
    return pixels;
}

// Runs of colour 1 (20 to 219 pixels) with one other pixel between them,
// coded without a clear: the table fills with strings of 1s and their ends,
// and some are used again long after they were last written, past the part
// of the decoder's window (256 Ki pixels) that it keeps, so they are walked
// through the table. Colour 1, not 0: an entry not yet made holds zeros,
// which would hide a wrong last pixel.
std::vector<int> LongRuns() {
    const int between[] = {0, 2, 3};
    std::vector<int> pixels;
    for (int run = 0; pixels.size() < 700'000; ++run) {
        pixels.insert(pixels.end(), static_cast<size_t>(20 + run * 37 % 200), 1);
        pixels.push_back(between[run % 3]);
    }
    return pixels;
}

struct EncodedCase {
    const char* name;
    int codeSize;
    std::vector<int> pixels;
    WhenTableFull whenFull;
    int widest; // the widest code the data must hold
    bool fillsTable;
};

// Pixels through our encoder and back. Where the table fills without a clear,
// at least 500 codes follow at 12 bits.
TEST(LzwDecoderTest, EncodedPixels) {
    const EncodedCase cases[] = {
        {"one colour: ever longer strings copied over themselves", 2, std::vector<int>(5000, 3),
         WhenTableFull::KeepGoing, 7, false},
        {"full table without a clear", 2, RandomPixels(40000, 4, 1), WhenTableFull::KeepGoing, 12,
         true},
        {"12-bit codes at code size 8, cleared when full", 8, RandomPixels(12000, 256, 2),
         WhenTableFull::Clear, 12, true},
        {"full table without a clear at code size 8", 8, RandomPixels(9000, 256, 3),
         WhenTableFull::KeepGoing, 12, true},
        {"code size 9", 9, RandomPixels(9000, 512, 4), WhenTableFull::Clear, 12, true},
        {"code size 10", 10, RandomPixels(6000, 1024, 5), WhenTableFull::KeepGoing, 12, true},
        {"code size 11", 11, RandomPixels(6000, 2048, 6), WhenTableFull::KeepGoing, 12, true},
        {"strings last written before the window moved on", 2, LongRuns(), WhenTableFull::KeepGoing,
         12, true},
    };
    for (const EncodedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> codes = LzwEncode(c.codeSize, c.pixels, c.whenFull);
        const int clear = 1 << c.codeSize;
        if (c.fillsTable && c.whenFull == WhenTableFull::KeepGoing) {
            ASSERT_EQ(std::count(codes.begin(), codes.end(), clear), 1);
            ASSERT_GT(codes.size(), size_t{test::kLzwTableSize} - clear + 500);
        } else if (c.fillsTable) {
            ASSERT_GE(std::count(codes.begin(), codes.end(), clear), 2);
        }
        int widest = 0;
        const std::vector<uint8_t> data = PackLzwCodes(c.codeSize, codes, &widest);
        ASSERT_EQ(widest, c.widest);

        std::vector<uint8_t> expected(c.pixels.size());
        std::transform(c.pixels.begin(), c.pixels.end(), expected.begin(),
                       [](int pixel) { return static_cast<uint8_t>(pixel & 0xFF); });
        const Decoded decoded = Decode(data);
        EXPECT_TRUE(decoded.pixels == expected) << decoded.pixels.size() << " pixels decoded";
        EXPECT_EQ(decoded.end, LzwEnd::Short);
        ExpectSkipAgrees(data, decoded);
    }
}

} // namespace
} // namespace zd
