/*
 * Turns a watermark text into a bitmap. WatermarkLines splits the text at the line-break marker,
 * and MeasureTextBox sizes a padded box around the lines. RenderTextWatermark then draws each line
 * at the x that LineX gives, moving down by the box's pitch. Without antialiasing, the text is
 * written straight onto a box already filled in its faded colours. With antialiasing, text and box
 * are drawn opaque on separate layers and faded together at the end.
 */
#include "engine/image/watermark_text.h"

#include "engine/image/geometry.h"
#include "platform/drawing_layer.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace zd {

namespace {

// Matched against a lowercased copy of the text, so "%EOL%" or "%Eol%" also break a line.
constexpr std::string_view kLineBreak = "%eol%";

// The opacity becomes the alpha byte, held to 0..255 so that an out-of-range setting saturates
// instead of wrapping.
Rgba ColourOf(const std::string& rrggbb, int opacity) {
    const RGBQUAD quad = BackColourQuad(rrggbb);
    return {quad.rgbRed, quad.rgbGreen, quad.rgbBlue,
            static_cast<uint8_t>(std::clamp(opacity, 0, 255))};
}

} // namespace

std::vector<std::string> WatermarkLines(std::string_view text) {
    // Only the search runs on the lowered copy; the lines are cut from the original text at the
    // same offsets, so they keep their letter case. Text without the marker, even empty text,
    // gives one line. Markers back to back give an empty line between them.
    const std::string lower = ToLowerAscii(text);
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at = lower.find(kLineBreak); at != std::string::npos;
         at = lower.find(kLineBreak, from)) {
        lines.emplace_back(text.substr(from, at - from));
        // E.g. "A%EOL%b": the marker is found at 1, "A" is taken, and the search resumes at 6,
        // which leaves "b" as the last line.
        from = at + kLineBreak.size();
    }
    lines.emplace_back(text.substr(from));
    return lines;
}

int LineX(int alignment, int boxWidth, int lineWidth, int padding) {
    switch (alignment) {
    case kAlignLeft:
        return padding;
    case kAlignCenter:
        return static_cast<int>(std::lround((boxWidth - lineWidth) / 2.0));
    case kAlignRight:
        return boxWidth - lineWidth - padding;
    default:
        return 0;
    }
}

TextBox MeasureTextBox(const std::vector<std::string>& lines, const Font& font, int leading,
                       int padding) {
    TextBox box;
    if (lines.size() > 1) {
        int lineHeight = 10;
        box.width = 10;
        for (const std::string& line : lines) {
            const TextSize size = MeasureText(line, font, TextMode::Plain);
            box.width = std::max(box.width, static_cast<int>(size.width));
            lineHeight = std::max(lineHeight, static_cast<int>(size.height));
        }
        // E.g. three lines whose tallest is 14, with a leading of 2: the pitch is 16 and the
        // height is 14 + 2 x 16 = 46, before the padding is added.
        box.pitch = lineHeight + leading;
        box.height = lineHeight + static_cast<int>(lines.size() - 1) * box.pitch;
    } else {
        const TextSize size =
            MeasureText(lines.empty() ? "" : lines.front(), font, TextMode::Plain);
        box.width = static_cast<int>(size.width);
        box.height = static_cast<int>(size.height);
        box.pitch = box.height;
    }
    box.width += 2 * padding;
    box.height += 2 * padding;
    return box;
}

Bitmap RenderTextWatermark(std::string_view text, const Font& font,
                           const WatermarkSettings& watermark) {
    const std::vector<std::string> lines = WatermarkLines(text);
    const int padding = watermark.textPadding;
    const TextBox box = MeasureTextBox(lines, font, watermark.fontLeading, padding);
    DrawingLayer drawing = DrawingLayer::create(box.width, box.height);
    if (!drawing) {
        return nullptr;
    }
    const bool single = lines.size() == 1;
    if (!watermark.textAntialiasing) {
        const Rgba front = ColourOf(watermark.fontColor, watermark.textOpacity);
        const Rgba back = ColourOf(watermark.backColor, watermark.backOpacity);
        drawing.setAll(back);
        int y = padding;
        for (const std::string& line : lines) {
            const int width = static_cast<int>(MeasureText(line, font, TextMode::Plain).width);
            // A single line is the box's own width less its padding, so padding is already where
            // any alignment would put it.
            const int x =
                single ? padding : LineX(watermark.textAlignment, box.width, width, padding);
            drawing.writeText(x, y, line, font, front, back);
            y += box.pitch;
        }
        return Bitmap(drawing.toFreeImage());
    }

    // Text and box are drawn opaque on layers of their own, then each is
    // faded by its opacity onto the watermark.
    DrawingLayer backing = DrawingLayer::create(box.width, box.height);
    if (!backing) {
        return nullptr;
    }
    backing.fillAll(ColourOf(watermark.backColor, 255));
    const Rgba front = ColourOf(watermark.fontColor, 255);
    int y = padding;
    for (const std::string& line : lines) {
        // Measured as vector text, the same way it is drawn, so the alignment uses the width that
        // actually appears.
        const double width = MeasureText(line, font, TextMode::Vector).width;
        const int x = single ? padding
                             : LineX(watermark.textAlignment, box.width,
                                     static_cast<int>(std::nearbyint(width)), padding);
        drawing.drawText(x, y, line, font, TextMode::Vector, front);
        y += box.pitch;
    }
    DrawingLayer blend = DrawingLayer::create(box.width, box.height);
    if (!blend) {
        return nullptr;
    }
    // The back is blended first so that the text lies over it; each layer is faded by its own
    // opacity.
    blend.drawLayer(backing, 0, 0, watermark.backOpacity);
    blend.drawLayer(drawing, 0, 0, watermark.textOpacity);
    return Bitmap(blend.toFreeImage());
}

} // namespace zd
