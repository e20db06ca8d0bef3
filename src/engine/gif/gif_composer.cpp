#include "engine/gif/gif_composer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace zd {

namespace {

std::string FrameNumber(int index) {
    return std::to_string(index + 1);
}

BYTE* CanvasRow(FIBITMAP* canvas, int y) {
    // Bitmaps are stored bottom-up; y counts from the top of the screen.
    return FreeImage_GetScanLine(canvas, static_cast<int>(FreeImage_GetHeight(canvas)) - 1 - y);
}

using Colours = std::array<RGBQUAD, 256>;

// A row of palette indices drawn over the canvas; `transparent` (-1 for
// none) leaves its pixels as they are.
void DrawRow32(BYTE* row, const BYTE* from, int width, const Colours& colours, int transparent) {
    RGBQUAD* into = reinterpret_cast<RGBQUAD*>(row);
    if (transparent < 0) {
        for (int x = 0; x < width; ++x) {
            into[x] = colours[from[x]];
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        if (from[x] != transparent) {
            into[x] = colours[from[x]];
        }
    }
}

void DrawRow24(BYTE* into, const BYTE* from, int width, const Colours& colours, int transparent) {
    if (transparent < 0 && width > 0) {
        // Four bytes a pixel, the fourth overwritten by the next pixel; the
        // last one is three, so nothing past the row is touched. Four pixels
        // a turn keep the loop's own work small beside the copies.
        int x = 0;
        for (; x + 4 < width; x += 4, into += 12) {
            std::memcpy(into, &colours[from[x]], 4);
            std::memcpy(into + 3, &colours[from[x + 1]], 4);
            std::memcpy(into + 6, &colours[from[x + 2]], 4);
            std::memcpy(into + 9, &colours[from[x + 3]], 4);
        }
        for (; x < width - 1; ++x, into += 3) {
            std::memcpy(into, &colours[from[x]], 4);
        }
        std::memcpy(into, &colours[from[width - 1]], 3);
        return;
    }
    for (int x = 0; x < width; ++x, into += 3) {
        if (from[x] != transparent) {
            std::memcpy(into, &colours[from[x]], 3);
        }
    }
}

// Files up to this size are read whole, once, and every image is decoded
// from there; a larger file is read an image at a time, so memory holds no
// more of it than this (the size of the table FreeImage's GIF reader cleared
// for every frame it decoded).
constexpr uint64_t kWholeFileBytes = uint64_t{4} << 20;

// Workers open files side by side: the thread-safe text of errno.
std::string ErrnoText() {
    return std::generic_category().message(errno);
}

// Reads `count` bytes at `offset` into `into`; why not, when it cannot.
std::string ReadAt(int fd, uint64_t offset, uint8_t* into, size_t count) {
    for (size_t got = 0; got < count;) {
        const ssize_t read = pread(fd, into + got, count - got, static_cast<off_t>(offset + got));
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read < 0) {
            return ErrnoText();
        }
        if (read == 0) {
            return "the file ends inside it";
        }
        got += static_cast<size_t>(read);
    }
    return {};
}

// The rows of an image in the order its data give them: top to bottom, or
// in the four passes of an interlaced image.
class RowOrder {
public:
    RowOrder(int height, bool interlaced) : height_(height), interlaced_(interlaced) {}

    // The next row, -1 after the last.
    int next() {
        if (!interlaced_) {
            return row_ < height_ ? row_++ : -1;
        }
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        while (pass_ < 4) {
            if (row_ < height_) {
                const int row = row_;
                row_ += kStep[pass_];
                return row;
            }
            if (++pass_ < 4) {
                row_ = kStart[pass_];
            }
        }
        return -1;
    }

private:
    int height_;
    bool interlaced_;
    int pass_ = 0;
    int row_ = 0;
};

} // namespace

GifComposer::GifComposer(const std::string& path, int64_t pixelBudget, int depth)
    : file_(nullptr, &std::fclose), pixelBudget_(pixelBudget), pixelBytes_(depth == 24 ? 3 : 4),
      path_(path), failure_{FailureCode::NotAGif, path, "cannot read it as a GIF"} {
    file_.reset(std::fopen(path.c_str(), "rb"));
    struct stat status {};
    if (!file_ || fstat(fileno(file_.get()), &status) != 0) {
        failure_.code = errno == ENOENT ? FailureCode::NotFound : FailureCode::CannotOpen;
        failure_.detail = "cannot open it: " + ErrnoText();
        file_.reset();
        return;
    }
    const auto size = static_cast<uint64_t>(std::max<off_t>(status.st_size, 0));
    if (size <= kWholeFileBytes) {
        data_.resize(size);
        if (std::string problem = ReadAt(fileno(file_.get()), 0, data_.data(), data_.size());
            !problem.empty()) {
            failure_.code = FailureCode::CannotRead;
            failure_.detail = "cannot read it: " + problem;
            return;
        }
        file_.reset();
        layout_ = ReadGifLayout(data_.data(), data_.size());
    } else {
        layout_ = ReadGifLayout(file_.get());
    }
    if (!layout_.readable()) {
        layout_.frames.clear();
        failure_.detail += ": " + layout_.status.failure().detail;
        return;
    }
    if (layout_.frames.empty()) {
        failure_.detail += ": it has no images";
        return;
    }
    if (layout_.frames.back().cut && !givesAPixel(pageCount() - 1)) {
        // Cut before its first pixel: as if the file ended before it.
        const std::string cut = "the file ends inside image " + FrameNumber(pageCount() - 1);
        layout_.frames.pop_back();
        if (layout_.frames.empty()) {
            failure_.detail += ": " + cut;
            return;
        }
        layout_.damage = cut + "; the rest of the file is left out";
    }
    wholes_.assign(layout_.frames.size(), -1);
    warned_.assign(layout_.frames.size(), false);
    warnings_ = layout_.notes;
    if (!layout_.damage.empty()) {
        warnings_.push_back("after frame " + FrameNumber(pageCount() - 1) + ": " + layout_.damage);
    }
    if (layout_.frames.back().cut) {
        // Said once, whether or not the bytes there give every pixel.
        warn(pageCount() - 1, "frame " + FrameNumber(pageCount() - 1) +
                                  ": the file ends inside its image data; drawn as far as they go");
    }
    // Areas no frame has drawn show the background colour, fully transparent.
    if (layout_.backgroundIndex < layout_.globalColours) {
        const auto* entry = reinterpret_cast<const uint8_t*>(layout_.header.data()) + 13 +
                            3 * layout_.backgroundIndex;
        background_ = {entry[2], entry[1], entry[0], 0};
    }
}

GifComposer::~GifComposer() = default;

Bitmap GifComposer::frame(int index) {
    if (!view(index)) {
        return nullptr;
    }
    // No frame follows the last: its canvas is handed over without a copy.
    if (index == pageCount() - 1) {
        return std::move(canvas_);
    }
    Bitmap copy(FreeImage_Clone(canvas_.get()));
    if (!copy) {
        return fail(index, FrameStep::Compose, "out of memory");
    }
    return copy;
}

FIBITMAP* GifComposer::view(int index) {
    if (index < 0 || index >= pageCount()) {
        // Asked for a frame the file does not have: none of its own failed.
        failure_ = {FailureCode::DecodeFailed, path_, "there is no frame " + FrameNumber(index)};
        canvas_.reset();
        return nullptr;
    }
    if (!canvas_) {
        const int64_t screen = int64_t{layout_.screenWidth} * layout_.screenHeight;
        if (screen > pixelBudget_) {
            fail(index, FrameStep::Compose,
                 "the picture is " + SizeText(layout_.screenWidth, layout_.screenHeight) +
                     ", more than the limit of " + std::to_string(pixelBudget_) + " pixels",
                 FailureCode::PixelBudget);
            return nullptr;
        }
        canvas_.reset(
            FreeImage_Allocate(layout_.screenWidth, layout_.screenHeight, 8 * pixelBytes_));
        if (!canvas_) {
            const std::string size =
                std::to_string(layout_.screenWidth) + "x" + std::to_string(layout_.screenHeight);
            fail(index, FrameStep::Compose,
                 layout_.screenWidth == 0 || layout_.screenHeight == 0
                     ? "the logical screen is " + size
                     : "no memory for a " + size + " canvas");
            return nullptr;
        }
        restart(0);
    } else if (index < next_) {
        restart(0);
    }
    skipToLastCover(index);
    restoreKey(index);
    while (next_ < index) {
        if (!compose(next_, false)) {
            return nullptr;
        }
        keepKey();
    }
    if (!compose(index, true)) {
        return nullptr;
    }
    keepKey();
    return canvas_.get();
}

void GifComposer::keepKeyFrames(int every) {
    keyEvery_ = std::max(every, 0);
    keys_.clear();
    keyBytes_ = 0;
}

// Key frames hold the canvas once every keyEvery_ frames, up to this much
// memory in all.
constexpr size_t kMostKeyBytes = size_t{128} << 20;

void GifComposer::keepKey() {
    if (keyEvery_ == 0 || next_ % keyEvery_ != 0 || keys_.count(next_)) {
        return;
    }
    const size_t bytes =
        size_t{FreeImage_GetPitch(canvas_.get())} * FreeImage_GetHeight(canvas_.get()) +
        saved_.size();
    if (keyBytes_ + bytes > kMostKeyBytes) {
        return;
    }
    Bitmap copy(FreeImage_Clone(canvas_.get()));
    if (!copy) {
        return;
    }
    keys_[next_] = {std::move(copy), pending_, pendingArea_, unfilled_, saved_};
    keyBytes_ += bytes;
}

// Starts from the last key frame at or before `index` when it lies ahead of
// the canvas as it stands.
void GifComposer::restoreKey(int index) {
    auto key = keys_.upper_bound(index);
    if (key == keys_.begin() || (--key)->first <= next_) {
        return;
    }
    const Key& held = key->second;
    const size_t bytes =
        size_t{FreeImage_GetPitch(canvas_.get())} * FreeImage_GetHeight(canvas_.get());
    std::memcpy(FreeImage_GetBits(canvas_.get()), FreeImage_GetBits(held.canvas.get()), bytes);
    next_ = key->first;
    pending_ = held.pending;
    pendingArea_ = held.pendingArea;
    unfilled_ = held.unfilled;
    saved_ = held.saved;
}

// The canvas is half drawn: the next frame asked for starts over.
Bitmap GifComposer::fail(int index, FrameStep step, std::string detail, FailureCode code) {
    failure_ = {code, path_, std::move(detail), index + 1, step};
    canvas_.reset();
    return nullptr;
}

void GifComposer::restart(int index) {
    // A frame that will paint every pixel of the screen needs no background
    // under it; one that saves what it covers ("restore to previous") or is
    // skipped unseen still does, and so does one whose data prove short
    // (draw() fills it then).
    const GifFrameInfo& info = layout_.frames[static_cast<size_t>(index)];
    const bool paintsAll = info.left == 0 && info.top == 0 && info.width == layout_.screenWidth &&
                           info.height == layout_.screenHeight && !info.transparentFlag() &&
                           info.disposal() != GifDisposal::Previous;
    if (!paintsAll) {
        fillBackground({0, 0, layout_.screenWidth, layout_.screenHeight});
    }
    unfilled_ = paintsAll;
    next_ = index;
    pending_ = GifDisposal::Leave;
}

// A frame that covers the whole screen without transparent pixels hides every
// frame before it, and so does one covering it that is then cleared to the
// background: a single frame far into a file starts from there. A cover
// whose data end early hides nothing where they do not reach.
void GifComposer::skipToLastCover(int index) {
    for (int at = index; at > next_; --at) {
        const GifFrameInfo& info = layout_.frames[static_cast<size_t>(at)];
        if (info.left != 0 || info.top != 0 || info.width != layout_.screenWidth ||
            info.height != layout_.screenHeight) {
            continue;
        }
        const GifDisposal disposal = info.disposal();
        if (at < index && disposal == GifDisposal::Background) {
            restart(at + 1);
            return;
        }
        if (!info.transparentFlag() && (at == index || disposal == GifDisposal::Leave) &&
            whole(at)) {
            restart(at);
            return;
        }
    }
}

bool GifComposer::compose(int index, bool shown) {
    if (pending_ == GifDisposal::Background) {
        fillBackground(pendingArea_);
    } else if (pending_ == GifDisposal::Previous) {
        const size_t bytes =
            static_cast<size_t>(pendingArea_.right - pendingArea_.left) * pixelBytes_;
        const BYTE* from = saved_.data();
        for (int y = pendingArea_.top; y < pendingArea_.bottom; ++y, from += bytes) {
            std::copy_n(from, bytes, CanvasRow(canvas_.get(), y) + pendingArea_.left * pixelBytes_);
        }
    }
    pending_ = GifDisposal::Leave;
    next_ = index + 1;

    const Rect area = clipped(index);
    const GifDisposal disposal = layout_.frames[static_cast<size_t>(index)].disposal();
    if (!shown) {
        // Nobody sees this frame: what it leaves behind is all that counts.
        if (disposal == GifDisposal::Previous) {
            return true;
        }
        if (disposal == GifDisposal::Background) {
            fillBackground(area);
            return true;
        }
    }
    if (disposal == GifDisposal::Previous) {
        const size_t bytes =
            area.empty() ? 0 : static_cast<size_t>(area.right - area.left) * pixelBytes_;
        saved_.resize(bytes * static_cast<size_t>(area.bottom - area.top));
        BYTE* into = saved_.data();
        for (int y = area.top; y < area.bottom && bytes > 0; ++y, into += bytes) {
            std::copy_n(CanvasRow(canvas_.get(), y) + area.left * pixelBytes_, bytes, into);
        }
    }
    switch (draw(index, area)) {
    case Drawn::Failed:
        return false;
    case Drawn::Undecodable:
        if (shown) {
            fail(index, FrameStep::Decode, undecodable_);
            return false;
        }
        // The frames after it are still shown, without it.
        warn(index, "frame " + FrameNumber(index) + ": " + undecodable_ +
                        "; the frames after it are drawn without it");
        if (unfilled_) {
            fillBackground({0, 0, layout_.screenWidth, layout_.screenHeight});
        }
        break;
    case Drawn::Yes:
        break;
    }
    unfilled_ = false;
    pending_ = disposal;
    pendingArea_ = area;
    return true;
}

GifComposer::Rect GifComposer::clipped(int index) const {
    const GifFrameInfo& info = layout_.frames[static_cast<size_t>(index)];
    const Rect area{info.left, info.top, std::min(info.left + info.width, layout_.screenWidth),
                    std::min(info.top + info.height, layout_.screenHeight)};
    // A frame wholly off the screen shows nothing: its area is the empty one
    // at the origin, so no fill or restore walks rows with a negative width.
    return area.empty() ? Rect{} : area;
}

void GifComposer::fillBackground(const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        BYTE* into = CanvasRow(canvas_.get(), y) + area.left * pixelBytes_;
        if (pixelBytes_ == 4) {
            std::fill_n(reinterpret_cast<RGBQUAD*>(into), area.right - area.left, background_);
            continue;
        }
        for (int x = area.left; x < area.right; ++x, into += 3) {
            std::memcpy(into, &background_, 3);
        }
    }
}

void GifComposer::warn(int index, const std::string& text) {
    if (!warned_[static_cast<size_t>(index)]) {
        warned_[static_cast<size_t>(index)] = true;
        warnings_.push_back(text);
    }
}

// Rows are stored top to bottom unless interlaced, so decoding can stop at
// the screen's last row; columns cannot be cut short, and an interlaced image
// is decoded whole.
int GifComposer::rowsNeeded(int index, const Rect& area) const {
    const GifFrameInfo& info = layout_.frames[static_cast<size_t>(index)];
    return info.interlaced ? info.height : area.bottom - info.top;
}

// The bytes of image `index`, from its separator to the terminator of its
// data sub-blocks; null, with the reason in readProblem_, when they cannot
// be read (a large file cut short or unreadable since its layout was read).
const uint8_t* GifComposer::imageBytes(int index) {
    const GifFrameInfo& info = layout_.frames[static_cast<size_t>(index)];
    if (!file_) {
        return data_.data() + info.imageStart;
    }
    if (held_ != index) {
        held_ = -1;
        data_.resize(info.imageEnd - info.imageStart);
        readProblem_ = ReadAt(fileno(file_.get()), info.imageStart, data_.data(), data_.size());
        if (!readProblem_.empty()) {
            return nullptr;
        }
        held_ = index;
    }
    return data_.data();
}

GifImageDecoder& GifComposer::decoder() {
    if (!decoder_) {
        decoder_ = std::make_unique<GifImageDecoder>(
            reinterpret_cast<const uint8_t*>(layout_.header.data()), layout_.header.size());
    }
    return *decoder_;
}

bool GifComposer::givesAPixel(int index) {
    const GifFrameInfo& info = layout_.frames[static_cast<size_t>(index)];
    const uint8_t* image = imageBytes(index);
    return image && decoder().start(image, info.imageEnd - info.imageStart).ok() &&
           decoder().skip(1) == 1;
}

// Whether the data of image `index` give every pixel it shows: decoded
// without drawing.
bool GifComposer::whole(int index) {
    if (wholes_[static_cast<size_t>(index)] < 0) {
        const GifFrameInfo& info = layout_.frames[static_cast<size_t>(index)];
        const uint8_t* image = imageBytes(index);
        if (!image) {
            return false;
        }
        const int64_t wanted = int64_t{info.width} * rowsNeeded(index, clipped(index));
        const bool gives = decoder().start(image, info.imageEnd - info.imageStart).ok() &&
                           decoder().skip(wanted) == wanted;
        wholes_[static_cast<size_t>(index)] = gives ? 1 : 0;
    }
    return wholes_[static_cast<size_t>(index)] == 1;
}

GifComposer::Drawn GifComposer::draw(int index, const Rect& area) {
    if (area.empty()) {
        return Drawn::Yes;
    }
    const GifFrameInfo& info = layout_.frames[static_cast<size_t>(index)];
    const int rows = rowsNeeded(index, area);
    if (int64_t{info.width} * rows > pixelBudget_) {
        fail(index, FrameStep::Decode,
             "its image is " + SizeText(info.width, info.height) + ", more than the limit of " +
                 std::to_string(pixelBudget_) + " pixels",
             FailureCode::PixelBudget);
        return Drawn::Failed;
    }
    const uint8_t* image = imageBytes(index);
    if (!image) {
        fail(index, FrameStep::Decode, readProblem_);
        return Drawn::Failed;
    }
    if (Status started = decoder().start(image, info.imageEnd - info.imageStart); !started.ok()) {
        undecodable_ = std::move(started.failure().detail);
        return Drawn::Undecodable;
    }
    // FreeImage's palette for a frame: its own colour table, else the
    // global one, over the grey ramp a new 8-bit bitmap starts with; a pixel
    // past the table (or of a file without one) shows that grey.
    Colours colours;
    const ColorMapObject* map = decoder_->colours();
    for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
        const auto grey = static_cast<BYTE>(i);
        colours[static_cast<size_t>(i)] = {grey, grey, grey, 255};
    }
    if (map) {
        const int count = std::min(map->ColorCount, static_cast<int>(colours.size()));
        for (int i = 0; i < count; ++i) {
            const GifColorType& entry = map->Colors[i];
            colours[static_cast<size_t>(i)] = {entry.Blue, entry.Green, entry.Red, 255};
        }
    }
    // Pixels of the transparent index leave the canvas as it is.
    const int transparent = info.transparentFlag() ? info.control[3] : -1;

    const int width = area.right - area.left;
    const auto drawRow = pixelBytes_ == 4 ? DrawRow32 : DrawRow24;
    row_.resize(static_cast<size_t>(info.width));
    RowOrder order(rows, info.interlaced);
    int row = order.next();
    int64_t given = 0;
    int64_t got = info.width;
    for (; row >= 0; row = order.next()) {
        got = decoder_->read(row_.data(), info.width);
        given += got;
        const int y = info.top + row;
        if (y < area.bottom && got > 0) {
            drawRow(CanvasRow(canvas_.get(), y) + area.left * pixelBytes_, row_.data(),
                    std::min(static_cast<int>(got), width), colours, transparent);
        }
        if (got < info.width) {
            break;
        }
    }
    wholes_[static_cast<size_t>(index)] = row < 0 ? 1 : 0;
    if (row < 0) {
        return Drawn::Yes;
    }
    // The data stop short: drawn as far as they go, or not at all.
    const bool badCode = decoder_->end() == LzwEnd::BadCode;
    if (given == 0) {
        undecodable_ =
            badCode ? "its image data start with a bad code" : "its image data hold no pixels";
        return Drawn::Undecodable;
    }
    warn(index, "frame " + FrameNumber(index) +
                    (badCode ? ": the image data hold a bad code" : ": the image data end early") +
                    "; drawn as far as they go");
    if (unfilled_) {
        // Where they do not reach, the background the frame was to cover.
        for (int x = area.left + static_cast<int>(got); row >= 0;
             row = order.next(), x = area.left) {
            const int y = info.top + row;
            if (y < area.bottom) {
                fillBackground({std::min(x, area.right), y, area.right, y + 1});
            }
        }
        unfilled_ = false;
    }
    return Drawn::Yes;
}

} // namespace zd
