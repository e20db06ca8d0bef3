/*
 * Splits fed blocks into entries at the separator. An unfinished entry is carried from one block
 * to the next and reported when its separator or the stream's end comes.
 */
#include "inputs/entry_splitter.h"

namespace zd {

EntrySplitter::EntrySplitter(char separator, size_t longest, Take take, TooLong tooLong)
    : separator_(separator), longest_(longest), take_(std::move(take)),
      tooLong_(std::move(tooLong)) {}

void EntrySplitter::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t stop = bytes.find(separator_);
        const std::string_view piece = bytes.substr(0, stop);
        if (dropped_ > 0) {
            dropped_ += piece.size();
        } else if (entry_.size() + piece.size() > longest_) {
            dropped_ = entry_.size() + piece.size() - longest_;
            entry_.append(piece.substr(0, longest_ - entry_.size()));
        } else {
            entry_.append(piece);
        }
        if (stop == std::string_view::npos) {
            return;
        }
        end();
        bytes.remove_prefix(stop + 1);
    }
}

void EntrySplitter::finish() {
    // A stream ending with a separator adds no empty entry here; end() still passes on empty
    // entries between separators.
    if (!entry_.empty() || dropped_ > 0) {
        end();
    }
}

void EntrySplitter::end() {
    if (dropped_ > 0) {
        // The length reported is the whole entry's: the kept start plus the dropped bytes.
        tooLong_(entry_, entry_.size() + dropped_);
    } else {
        take_(entry_);
    }
    entry_.clear();
    dropped_ = 0;
}

std::string OverLongStart(std::string_view start) {
    constexpr size_t kShown = 60;
    // The dots are added even when the start is 60 bytes or shorter.
    return std::string(start.substr(0, kShown)) + "...";
}

std::string OverLongReason(uint64_t length) {
    return "an entry of " + std::to_string(length) +
           " bytes, longer than the longest path the system accepts (" +
           std::to_string(kLongestPath) + ")";
}

} // namespace zd
