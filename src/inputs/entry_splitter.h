#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zd {

// The longest path the system accepts, in bytes, its ending NUL left out.
inline constexpr size_t kLongestPath = 4095;

// Cuts a stream of bytes into entries at a separator byte, a block at a
// time, so that reading a list holds no more than one block and one entry:
// an entry that grows past `longest` bytes stops being kept at once (a list
// of one 400 MB line must not take 400 MB), and only its start and its
// length are reported. Empty entries are passed on too; the reader decides.
class EntrySplitter {
public:
    using Take = std::function<void(std::string_view entry)>;
    using TooLong = std::function<void(std::string_view start, uint64_t length)>;

    EntrySplitter(char separator, size_t longest, Take take, TooLong tooLong);
    void feed(std::string_view bytes);
    // The last entry, when the stream did not end with a separator.
    void finish();

private:
    void end();

    char separator_;
    size_t longest_;
    Take take_;
    TooLong tooLong_;
    std::string entry_;
    uint64_t dropped_ = 0; // bytes of an over-long entry beyond entry_
};

// The start of an over-long entry as a note shows it, and the reason.
std::string OverLongStart(std::string_view start);
std::string OverLongReason(uint64_t length);

} // namespace zd
