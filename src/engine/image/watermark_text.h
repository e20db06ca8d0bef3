#pragma once

// The text watermark: one or more lines on a box of the back colour, drawn
// at the font's natural size.

#include "engine/image/bitmap.h"
#include "platform/fonts.h"
#include "settings/conversion_settings.h"
#include "settings/setting_codes.h"

#include <string>
#include <string_view>
#include <vector>

namespace zd {

// The lines of a watermark text, split at every "%eol%" in any letter case.
std::vector<std::string> WatermarkLines(std::string_view text);

// The left edge of a line `lineWidth` wide in a box `boxWidth` wide:
// alignment 0 left (after the padding), 1 centred (halves rounded away from
// zero), 2 right (before the padding); other codes 0.
int LineX(int alignment, int boxWidth, int lineWidth, int padding);

struct TextBox {
    int width = 0;
    int height = 0;
    int pitch = 0; // from the top of one line to the top of the next
};

// The box of `lines` with `padding` on every side, measured as plain text.
// Several lines are at least 10 pixels wide and high each and stand `leading`
// pixels apart; a single line is exactly its own size.
TextBox MeasureTextBox(const std::vector<std::string>& lines, const Font& font, int leading,
                       int padding);

// The watermark of `text` as a 32-bit bitmap with alpha, or null when it
// cannot be drawn.
Bitmap RenderTextWatermark(std::string_view text, const Font& font,
                           const WatermarkSettings& watermark);

} // namespace zd
