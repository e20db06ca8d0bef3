#include "engine/gif_composer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>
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
        // last one is three, so nothing past the row is touched.
        for (int x = 0; x < width - 1; ++x, into += 3) {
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

} // namespace

GifComposer::GifComposer(const std::string& path, int64_t pixelBudget, int depth)
    : file_(std::fopen(path.c_str(), "rb"), &std::fclose), pixelBudget_(pixelBudget),
      pixelBytes_(depth == 24 ? 3 : 4) {
    if (!file_) {
        failure_ = std::string("cannot open it: ") + std::strerror(errno);
        return;
    }
    layout_ = ReadGifLayout(file_.get());
    if (!layout_.readable) {
        layout_.frames.clear();
        failure_ = "cannot read it as a GIF: " + layout_.problem;
        return;
    }
    if (layout_.frames.empty()) {
        failure_ = "cannot read it as a GIF: it has no images";
        return;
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
        return fail("cannot compose frame " + FrameNumber(index) + ": out of memory");
    }
    return copy;
}

FIBITMAP* GifComposer::view(int index) {
    if (index < 0 || index >= pageCount()) {
        fail("there is no frame " + FrameNumber(index));
        return nullptr;
    }
    if (!canvas_) {
        const int64_t screen = int64_t{layout_.screenWidth} * layout_.screenHeight;
        if (screen > pixelBudget_) {
            fail("cannot compose frame " + FrameNumber(index) + ": the picture is " +
                 SizeText(layout_.screenWidth, layout_.screenHeight) + ", more than the limit of " +
                 std::to_string(pixelBudget_) + " pixels");
            return nullptr;
        }
        canvas_.reset(
            FreeImage_Allocate(layout_.screenWidth, layout_.screenHeight, 8 * pixelBytes_));
        if (!canvas_) {
            const std::string size =
                std::to_string(layout_.screenWidth) + "x" + std::to_string(layout_.screenHeight);
            fail("cannot compose frame " + FrameNumber(index) + ": " +
                 (layout_.screenWidth == 0 || layout_.screenHeight == 0
                      ? "the logical screen is " + size
                      : "no memory for a " + size + " canvas"));
            return nullptr;
        }
        restart(0);
    } else if (index < next_) {
        restart(0);
    }
    skipToLastCover(index);
    while (next_ < index) {
        if (!compose(next_, false)) {
            return nullptr;
        }
    }
    if (!compose(index, true)) {
        return nullptr;
    }
    return canvas_.get();
}

// The canvas is half drawn: the next frame asked for starts over.
Bitmap GifComposer::fail(std::string reason) {
    failure_ = std::move(reason);
    canvas_.reset();
    return nullptr;
}

void GifComposer::restart(int index) {
    // A frame that will paint every pixel of the screen needs no background
    // under it; one that saves what it covers ("restore to previous") or is
    // skipped unseen still does.
    const GifFrameInfo& info = layout_.frames[static_cast<size_t>(index)];
    const bool paintsAll = info.left == 0 && info.top == 0 && info.width == layout_.screenWidth &&
                           info.height == layout_.screenHeight && !info.transparentFlag() &&
                           info.disposal() != GifDisposal::Previous;
    if (!paintsAll) {
        fillBackground({0, 0, layout_.screenWidth, layout_.screenHeight});
    }
    next_ = index;
    pending_ = GifDisposal::Leave;
}

// A frame that covers the whole screen without transparent pixels hides every
// frame before it, and so does one covering it that is then cleared to the
// background: a single frame far into a file starts from there.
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
        if (!info.transparentFlag() && (at == index || disposal == GifDisposal::Leave)) {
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
    if (const std::string problem = layout_.frames[static_cast<size_t>(index)].dataProblem();
        !problem.empty()) {
        if (shown) {
            fail("cannot decode frame " + FrameNumber(index) + ": " + problem);
            return false;
        }
        // Under a later frame it draws nothing: that frame shows what the
        // others left, rather than failing with it.
    } else if (!draw(index, area)) {
        return false;
    }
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

bool GifComposer::draw(int index, const Rect& area) {
    if (area.empty()) {
        return true;
    }
    // Rows are stored top to bottom unless interlaced, so the decoder can
    // stop at the screen's last row; columns cannot be cut short, and an
    // interlaced image is decoded whole.
    const GifFrameInfo& claimed = layout_.frames[static_cast<size_t>(index)];
    const int rows = claimed.interlaced ? claimed.height : area.bottom - claimed.top;
    if (int64_t{claimed.width} * rows > pixelBudget_) {
        fail("cannot decode frame " + FrameNumber(index) + ": its image is " +
             SizeText(claimed.width, claimed.height) + ", more than the limit of " +
             std::to_string(pixelBudget_) + " pixels");
        return false;
    }
    Bitmap image = decode(index, rows);
    if (!image) {
        return false;
    }
    if (FreeImage_GetBPP(image.get()) != 8) {
        fail("cannot decode frame " + FrameNumber(index));
        return false;
    }
    const GifFrameInfo& info = layout_.frames[static_cast<size_t>(index)];
    const int imageWidth = static_cast<int>(FreeImage_GetWidth(image.get()));
    const int imageHeight = static_cast<int>(FreeImage_GetHeight(image.get()));
    const int right = std::min(area.right, info.left + imageWidth);
    const int bottom = std::min(area.bottom, info.top + imageHeight);

    // As the library composes: the first palette entry its transparency
    // table hides is skipped, every other pixel is drawn opaque.
    int transparent = -1;
    if (FreeImage_IsTransparent(image.get())) {
        const BYTE* table = FreeImage_GetTransparencyTable(image.get());
        const int count = FreeImage_GetTransparencyCount(image.get());
        for (int i = 0; i < count; ++i) {
            if (table[i] == 0) {
                transparent = i;
                break;
            }
        }
    }
    Colours colours;
    const RGBQUAD* palette = FreeImage_GetPalette(image.get());
    for (size_t i = 0; i < colours.size(); ++i) {
        colours[i] = palette[i];
        colours[i].rgbReserved = 255;
    }
    const int width = right - area.left;
    const auto drawRow = pixelBytes_ == 4 ? DrawRow32 : DrawRow24;
    for (int y = area.top; y < bottom; ++y) {
        const BYTE* from = FreeImage_GetScanLine(image.get(), imageHeight - 1 - (y - info.top)) +
                           (area.left - info.left);
        drawRow(CanvasRow(canvas_.get(), y) + area.left * pixelBytes_, from, width, colours,
                transparent);
    }
    return true;
}

// The image alone, as a GIF of its own: the file's header and global colour
// table, its control extension, the image and a trailer. The library reads
// such a stream without walking every block of the whole file. The bytes are
// read past the stdio buffer, so a file that changed since its layout was
// read fails here rather than decoding stale data.
//
// The library's LZW decoder refuses no data: at a bad code it stops and
// leaves the rest of the image at index 0. What it does refuse is an image
// it cannot allocate; reading is the other way a frame is lost.
Bitmap GifComposer::decode(int index, int rows) {
    const GifFrameInfo& info = layout_.frames[static_cast<size_t>(index)];
    const std::string failed = "cannot decode frame " + FrameNumber(index);
    const uint64_t imageBytes = info.imageEnd - info.imageStart;
    const size_t headerBytes = layout_.header.size();
    const size_t controlBytes = info.hasControl ? 8 : 0;
    if (imageBytes > std::numeric_limits<DWORD>::max() - headerBytes - controlBytes - 1) {
        return fail(failed + ": its data exceeds 4 GiB");
    }
    stream_.resize(headerBytes + controlBytes + imageBytes + 1);
    uint8_t* at = stream_.data();
    at = std::copy(layout_.header.begin(), layout_.header.end(), at);
    if (info.hasControl) {
        const std::array<uint8_t, 8> control{
            0x21, 0xF9, 4, info.control[0], info.control[1], info.control[2], info.control[3], 0};
        at = std::copy(control.begin(), control.end(), at);
    }
    const int fd = fileno(file_.get());
    for (uint64_t got = 0; got < imageBytes;) {
        const ssize_t read =
            pread(fd, at + got, imageBytes - got, static_cast<off_t>(info.imageStart + got));
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read < 0) {
            // Workers decode side by side: the thread-safe text of errno.
            return fail(failed + ": " + std::generic_category().message(errno));
        }
        if (read == 0) {
            return fail(failed + ": the file ends inside it");
        }
        got += static_cast<uint64_t>(read);
    }
    at[imageBytes] = 0x3B;
    // The descriptor's height (bytes 7 and 8 after the separator) becomes
    // the rows wanted; the decoder ignores data past its last row.
    if (rows < info.height) {
        at[7] = static_cast<uint8_t>(rows & 0xFF);
        at[8] = static_cast<uint8_t>(rows >> 8);
    }

    FIMEMORY* memory = FreeImage_OpenMemory(stream_.data(), static_cast<DWORD>(stream_.size()));
    if (!memory) {
        return fail(failed + ": out of memory");
    }
    Bitmap image(FreeImage_LoadFromMemory(FIF_GIF, memory, GIF_LOAD256));
    FreeImage_CloseMemory(memory);
    if (!image) {
        return fail(failed);
    }
    return image;
}

} // namespace zd
