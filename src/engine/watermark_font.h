#pragma once

// The watermark font of a run. The starter of a run loads it before the
// worker starts and releases it after the worker has ended; while the run
// goes on it is only read, by any number of workers.

#include "platform/fonts.h"

namespace zd {

// The request the Watermark settings make: Font, Font Size in points, bold
// for style 1 and 3, italic for 2 and 3, underline for effect 1, strikeout
// for effect 2.
FontRequest WatermarkFontRequest();

// Loads the font of WatermarkFontRequest(), replacing any loaded before;
// false (and no font loaded) when it cannot be loaded.
bool LoadWatermarkFont();
void ReleaseWatermarkFont();

// The loaded font, or null.
const Font* WatermarkFont();

// Loads the font for a scope and releases it when the scope ends.
class WatermarkFontScope {
public:
    WatermarkFontScope() : loaded_(LoadWatermarkFont()) {}
    ~WatermarkFontScope() { ReleaseWatermarkFont(); }
    WatermarkFontScope(const WatermarkFontScope&) = delete;
    WatermarkFontScope& operator=(const WatermarkFontScope&) = delete;
    bool loaded() const { return loaded_; }

private:
    bool loaded_;
};

} // namespace zd
