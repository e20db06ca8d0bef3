/*
 * Keeps a run's one watermark font in a file-level slot, built from the global Watermark settings.
 * Load and release bracket the run; readers get a pointer into the slot.
 */
#include "engine/watermark_font.h"

#include "settings/conversion_settings.h"

#include <optional>

namespace zd {

namespace {

std::optional<Font> loadedFont;

} // namespace

FontRequest WatermarkFontRequest() {
    const WatermarkSettings& watermark = settings.watermark;
    FontRequest request;
    request.family = watermark.font;
    request.sizePoints = watermark.fontSize;
    // Style 3 sets both bold and italic; other style or effect values set none of these flags.
    request.bold = watermark.fontStyle == 1 || watermark.fontStyle == 3;
    request.italic = watermark.fontStyle == 2 || watermark.fontStyle == 3;
    request.underline = watermark.fontEffect == 1;
    request.strikeout = watermark.fontEffect == 2;
    return request;
}

bool LoadWatermarkFont() {
    loadedFont = Font::load(WatermarkFontRequest());
    return loadedFont.has_value();
}

void ReleaseWatermarkFont() {
    loadedFont.reset();
}

const Font* WatermarkFont() {
    // The pointer stays valid only until the next load or release.
    return loadedFont ? &*loadedFont : nullptr;
}

} // namespace zd
