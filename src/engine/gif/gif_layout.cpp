/*
 * Maps a GIF's block structure without decoding any pixels. A Reader streams bytes from a FILE
 * through a 64 KiB buffer, or from memory, and ReadLayout reads the header and global colour
 * table, then walks the blocks, recording each image's offsets and the offset of the last control
 * extension before it. The four control bytes are fetched only after the walk, with readAt, which
 * seeks and drops the buffer. Damage after at least one image keeps the images found, and
 * FitScreenToFrames then fills in a zero screen side.
 */
#include "engine/gif/gif_layout.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace zd {

namespace {

// Reads a file front to back through a buffer, or bytes already in memory;
// skips beyond the buffer seek. Nothing is read past the file's size, which
// is taken once at the start.
class Reader {
public:
    // If fstat fails, size_ stays 0: every skip of a nonzero count and every readAt then fails,
    // while byte() still reads from the file.
    explicit Reader(std::FILE* file) : file_(file), window_(buffer_) {
        struct stat status {};
        if (fstat(fileno(file), &status) == 0) {
            size_ = static_cast<uint64_t>(status.st_size);
        }
    }
    // The whole of `data` is the window and already filled, so refill is never needed and base_
    // stays 0, making positions plain indices into `data`.
    Reader(const uint8_t* data, size_t size) : size_(size), window_(data), filled_(size) {}

    uint64_t position() const { return base_ + at_; }
    uint64_t size() const { return size_; }

    // -1 at the end of the data or on a read error; otherwise 0 to 255.
    int byte() {
        if (at_ == filled_ && !refill()) {
            return -1;
        }
        return window_[at_++];
    }

    // Little-endian: bytes 0x2C 0x01 give 0x012C, that is 300; -1 if either byte is missing.
    int word() {
        int low = byte();
        int high = byte();
        return (low < 0 || high < 0) ? -1 : low | (high << 8);
    }

    // False when fewer than `count` bytes are left.
    bool skip(uint64_t count) {
        // Checked against the size taken at construction, so a skip past the end fails without
        // moving.
        if (position() + count > size_) {
            return false;
        }
        // Within the buffered bytes only the index moves.
        if (count <= filled_ - at_) {
            at_ += static_cast<size_t>(count);
            return true;
        }
        // Otherwise the buffer is dropped and the file seeked; the next byte() refills from base_.
        base_ = position() + count;
        at_ = filled_ = 0;
        return fseeko(file_, static_cast<off_t>(base_), SEEK_SET) == 0;
    }

    // Skips data sub-blocks up to and including their terminator.
    bool skipSubBlocks() {
        for (;;) {
            int length = byte();
            // A zero length is the terminator (true); -1 means the data ended first (false).
            if (length <= 0) {
                return length == 0;
            }
            if (!skip(static_cast<uint64_t>(length))) {
                return false;
            }
        }
    }

    // An absolute read that leaves the sequential position at offset + count, so any earlier scan
    // position is lost.
    bool readAt(uint64_t offset, uint8_t* into, size_t count) {
        if (offset + count > size_) {
            return false;
        }
        if (!file_) {
            // In memory, window_ is the whole data, so `offset` indexes it directly.
            std::memcpy(into, window_ + offset, count);
            return true;
        }
        if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
            return false;
        }
        base_ = offset + count;
        at_ = filled_ = 0;
        return std::fread(into, 1, count, file_) == count;
    }

private:
    bool refill() {
        if (!file_) {
            return false;
        }
        // base_ moves past the bytes just consumed, keeping position() a file offset.
        base_ += filled_;
        at_ = 0;
        filled_ = std::fread(buffer_, 1, sizeof buffer_, file_);
        return filled_ > 0;
    }

    std::FILE* file_ = nullptr; // null for bytes in memory
    uint64_t size_ = 0;
    const uint8_t* window_;
    uint64_t base_ = 0; // file offset of window_[0]
    size_t at_ = 0;
    size_t filled_ = 0;
    uint8_t buffer_[65536];
};

// Why a file is no readable GIF; the caller knows its name.
Failure NotAGif(std::string why) {
    return {FailureCode::NotAGif, {}, std::move(why)};
}

GifLayout ReadLayout(Reader& reader);

int ColourTableEntries(int packed) {
    // Bit 0x80 flags a table of 2^(n+1) entries, n the low three bits: 0x87 gives 256, 0x80 gives
    // 2.
    return (packed & 0x80) ? 2 << (packed & 7) : 0;
}

bool ValidSignature(const std::string& header) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Only the first six bytes count: "GIF89a" passes, "GIF8a9" does not.
    return header.size() >= 6 && header.compare(0, 3, "GIF") == 0 && digit(header[3]) &&
           digit(header[4]) && header[5] >= 'a' && header[5] <= 'z';
}

} // namespace

GifDisposal GifFrameInfo::disposal() const {
    if (!hasControl) {
        return GifDisposal::Leave;
    }
    // Bits 2 to 4 of the packed byte; values 0, 1 and 4 to 7 all leave the frame.
    switch ((control[0] >> 2) & 7) {
    case 2:
        return GifDisposal::Background;
    case 3:
        return GifDisposal::Previous;
    default:
        return GifDisposal::Leave;
    }
}

bool GifLayout::framesInsideScreen() const {
    for (const GifFrameInfo& frame : frames) {
        if (frame.left + frame.width > screenWidth || frame.top + frame.height > screenHeight) {
            return false;
        }
    }
    return true;
}

GifLayout ReadGifLayout(const std::string& path) {
    // The deleter closes the file on every return.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        GifLayout layout;
        // errno is read right after fopen fails, before anything else can change it.
        layout.status = Failure{FailureCode::CannotOpen, path,
                                std::string("the file cannot be opened: ") + std::strerror(errno)};
        return layout;
    }
    return ReadGifLayout(file.get());
}

GifLayout ReadGifLayout(std::FILE* file) {
    // On the heap, since a Reader holds a 64 KiB buffer.
    auto reader = std::make_unique<Reader>(file);
    return ReadLayout(*reader);
}

GifLayout ReadGifLayout(const uint8_t* data, size_t size) {
    auto reader = std::make_unique<Reader>(data, size);
    return ReadLayout(*reader);
}

namespace {

// A screen with a zero side shows nothing; other readers draw the images
// then, so that side takes their extent.
void FitScreenToFrames(GifLayout& layout) {
    // Acts only when a side is zero and there are frames to measure.
    if ((layout.screenWidth != 0 && layout.screenHeight != 0) || layout.frames.empty()) {
        return;
    }
    const std::string given =
        std::to_string(layout.screenWidth) + "x" + std::to_string(layout.screenHeight);
    int right = 0;
    int bottom = 0;
    for (const GifFrameInfo& frame : layout.frames) {
        right = std::max(right, frame.left + frame.width);
        bottom = std::max(bottom, frame.top + frame.height);
    }
    // Only a zero side is replaced: a 0x100 screen with frames reaching 320 across becomes
    // 320x100.
    const int width = layout.screenWidth == 0 ? right : layout.screenWidth;
    const int height = layout.screenHeight == 0 ? bottom : layout.screenHeight;
    if (width == 0 || height == 0) {
        return; // nothing to show either way
    }
    layout.screenWidth = width;
    layout.screenHeight = height;
    layout.notes.push_back("the logical screen is " + given + "; the frames' extent " +
                           std::to_string(layout.screenWidth) + "x" +
                           std::to_string(layout.screenHeight) + " is used");
}

GifLayout ReadLayout(Reader& reader) {
    GifLayout layout;
    // Six signature bytes and the seven of the logical screen descriptor.
    for (int i = 0; i < 13; ++i) {
        int value = reader.byte();
        if (value < 0) {
            layout.status = NotAGif("the file ends inside its header");
            return layout;
        }
        layout.header.push_back(static_cast<char>(value));
    }
    if (!ValidSignature(layout.header)) {
        layout.status = NotAGif("it does not start with a GIF signature");
        return layout;
    }
    auto headerByte = [&](size_t at) { return static_cast<uint8_t>(layout.header[at]); };
    // Width and height are little-endian words at bytes 6 to 9; byte 10 packs the colour table
    // flags.
    layout.screenWidth = headerByte(6) | (headerByte(7) << 8);
    layout.screenHeight = headerByte(8) | (headerByte(9) << 8);
    layout.backgroundIndex = headerByte(11);
    layout.globalColours = ColourTableEntries(headerByte(10));
    for (int i = 0; i < 3 * layout.globalColours; ++i) {
        int value = reader.byte();
        if (value < 0) {
            layout.status = NotAGif("the file ends inside its colour table");
            return layout;
        }
        layout.header.push_back(static_cast<char>(value));
    }

    // As in the library's reader: the last control extension before an image
    // belongs to it; its fields are read after the size byte, whatever that
    // byte says.
    std::vector<uint64_t> controlAt; // offset of the packed byte, 0 for none
    // Overwritten by each later control extension, so the last one before an image wins; 0 cannot
    // be a real offset, as the header sits there.
    uint64_t pendingControl = 0;
    std::string problem;
    uint64_t strayAt = 0; // the first of a run of stray zero bytes
    int strays = 0;
    // Reports a whole run of zeros once, when a non-zero byte or the end arrives, naming the frame
    // just before it.
    auto noteStrays = [&] {
        if (strays > 0) {
            const std::string where =
                layout.frames.empty()
                    ? "before frame 1: "
                    : "after frame " + std::to_string(layout.frames.size()) + ": ";
            layout.notes.push_back(
                where +
                (strays == 1 ? "a stray zero byte" : std::to_string(strays) + " stray zero bytes") +
                " at byte " + std::to_string(strayAt) + " skipped");
            strays = 0;
        }
    };
    for (;;) {
        int block = reader.byte();
        if (block == 0x00) {
            // Padding some writers leave between blocks; other readers
            // skip it, and so does this one.
            if (strays++ == 0) {
                // The zero was already consumed, hence the minus one.
                strayAt = reader.position() - 1;
            }
            continue;
        }
        noteStrays();
        if (block < 0) {
            problem = "the file ends before its trailer";
            break;
        }
        if (block == 0x3B) {
            break;
        }
        if (block == 0x2C) {
            GifFrameInfo frame;
            // The separator was already consumed; the descriptor words follow.
            frame.imageStart = reader.position() - 1;
            frame.left = reader.word();
            frame.top = reader.word();
            frame.width = reader.word();
            frame.height = reader.word();
            int packed = reader.byte();
            // A missing packed byte is caught just below; the words read before it are then
            // discarded with the frame.
            frame.interlaced = packed >= 0 && (packed & 0x40) != 0;
            // The descriptor, its colour table and the code size byte.
            if (packed < 0 ||
                !reader.skip(3 * static_cast<uint64_t>(ColourTableEntries(packed)) + 1)) {
                problem = "the file ends inside image " + std::to_string(layout.frames.size() + 1);
                break;
            }
            const uint64_t dataStart = reader.position();
            frame.cut = !reader.skipSubBlocks();
            // A cut image with no data bytes at all is not kept.
            if (frame.cut && reader.size() <= dataStart) {
                problem = "the file ends inside image " + std::to_string(layout.frames.size() + 1);
                break;
            }
            frame.imageEnd = frame.cut ? reader.size() : reader.position();
            frame.hasControl = pendingControl != 0;
            controlAt.push_back(pendingControl);
            pendingControl = 0;
            layout.frames.push_back(frame);
            // A cut image means the file has ended, so the walk stops.
            if (frame.cut) {
                break;
            }
        } else if (block == 0x21) {
            int label = reader.byte();
            if (label == 0xF9) {
                // Past the label comes the block size byte; the packed flags follow it, one byte
                // further.
                pendingControl = reader.position() + 1;
            }
            if (label < 0 || !reader.skipSubBlocks()) {
                problem = "the file ends inside an extension";
                break;
            }
        } else {
            // Any byte other than 0x00, 0x21, 0x2C and 0x3B ends the walk here.
            problem = "an unknown block at byte " + std::to_string(reader.position() - 1);
            break;
        }
    }
    // Done after the walk because readAt loses the scan position; one unreadable control discards
    // every frame.
    for (size_t i = 0; i < layout.frames.size(); ++i) {
        GifFrameInfo& frame = layout.frames[i];
        if (frame.hasControl && !reader.readAt(controlAt[i], frame.control.data(), 4)) {
            layout.status =
                NotAGif("the controls of image " + std::to_string(i + 1) + " cannot be read");
            layout.frames.clear();
            return layout;
        }
    }
    // Damage before any whole image makes the file unreadable.
    if (!problem.empty() && layout.frames.empty()) {
        layout.status = NotAGif(problem);
        return layout;
    }
    FitScreenToFrames(layout);
    // Damage after whole images leaves them readable; only what follows
    // the last of them is lost.
    if (!problem.empty()) {
        const uint64_t lastEnd = layout.frames.back().imageEnd;
        layout.damage = problem;
        // Added only when bytes remain after the last image and the problem is not just a missing
        // trailer.
        if (reader.size() > lastEnd && problem != "the file ends before its trailer") {
            layout.damage += "; the rest of the file is left out";
        }
    }
    // The status otherwise defaults to a not-a-gif failure.
    layout.status = {};
    return layout;
}

} // namespace

} // namespace zd
