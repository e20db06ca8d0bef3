/*
 * Hands out copies of a canvas and reuses bitmaps that were given back. A spare with the same
 * layout only gets the canvas's pixel bytes copied into it; any other case gets a full clone. All
 * spares are shared under one mutex.
 */
#include "engine/canvas_copies.h"

#include <cstring>

namespace zd {

namespace {

bool SameLayout(FIBITMAP* a, FIBITMAP* b) {
    // Equal pitch and height make one memcpy of pitch times height cover the spare's whole pixel
    // buffer.
    return FreeImage_GetWidth(a) == FreeImage_GetWidth(b) &&
           FreeImage_GetHeight(a) == FreeImage_GetHeight(b) &&
           FreeImage_GetBPP(a) == FreeImage_GetBPP(b) &&
           FreeImage_GetPitch(a) == FreeImage_GetPitch(b) &&
           FreeImage_GetDotsPerMeterX(a) == FreeImage_GetDotsPerMeterX(b) &&
           FreeImage_GetDotsPerMeterY(a) == FreeImage_GetDotsPerMeterY(b);
}

} // namespace

Bitmap CanvasCopies::copyOf(FIBITMAP* canvas) {
    Bitmap copy;
    {
        std::lock_guard lock(guard_);
        if (!spare_.empty()) {
            copy = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    // Only the pixels are copied into a spare: a canvas with a palette is
    // cloned whole.
    if (!copy || FreeImage_GetColorsUsed(canvas) != 0 || !SameLayout(copy.get(), canvas)) {
        // A spare that does not fit is unloaded here when copy goes out of scope, rather than
        // kept.
        return Bitmap(FreeImage_Clone(canvas));
    }
    std::memcpy(FreeImage_GetBits(copy.get()), FreeImage_GetBits(canvas),
                static_cast<size_t>(FreeImage_GetPitch(canvas)) * FreeImage_GetHeight(canvas));
    return copy;
}

void CanvasCopies::giveBack(Bitmap copy) {
    // A null copy, such as a failed clone, is dropped rather than stored as a spare.
    if (copy) {
        std::lock_guard lock(guard_);
        spare_.push_back(std::move(copy));
    }
}

} // namespace zd
