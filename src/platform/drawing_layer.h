#pragma once

// Off-screen drawing for frames and watermarks: a layer is an owning 32-bit
// cairo image surface (premultiplied inside, straight alpha at its edges).
// Layers share nothing, so separate threads may draw on separate layers.

#include "platform/fonts.h"

#include <FreeImage.h>
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zd {

// A colour with straight (not premultiplied) alpha.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// Plain text is drawn aliased, measured in whole pixels with hinted metrics;
// vector text is anti-aliased with fractional metrics.
enum class TextMode { Plain, Vector };

// How a layer is drawn onto another: blended over what is there, or written
// with all four channels replacing it (the constant opacity still fades from
// the old pixel to the new one).
enum class DrawMode { Blend, AllChannels };

struct TextSize {
    double width = 0;
    double height = 0;
};

// The size of one line of `text` in `font`; the height is the font's line
// height even for an empty text.
TextSize MeasureText(std::string_view text, const Font& font, TextMode mode);

class DrawingLayer {
public:
    // An empty layer; false in a boolean context.
    DrawingLayer() = default;
    // A transparent layer, or an empty one when the size is not positive or
    // the surface cannot be made.
    static DrawingLayer create(int width, int height);
    // A copy of a FreeImage bitmap of any depth FreeImage can widen to 32
    // bits; palettes with a transparent entry keep their transparency.
    static DrawingLayer fromFreeImage(FIBITMAP* bitmap);

    explicit operator bool() const { return surface_ != nullptr; }
    int width() const;
    int height() const;

    // Anti-aliased vector fills, blended over the layer.
    void fillRectangle(double x, double y, double width, double height, Rgba colour);
    // `commands` holds "M x y" (move to), "l dx dy" (line by) and "Z" (close),
    // numbers and letters separated by blanks. Returns false, drawing
    // nothing, when the text is not of that form.
    bool fillPath(std::string_view commands, Rgba colour);
    void fillAll(Rgba colour);

    // Every pixel becomes `colour`, its alpha included.
    void setAll(Rgba colour);

    // One line of text with its top-left corner at (x, y), blended over the
    // layer.
    void drawText(double x, double y, std::string_view text, const Font& font, TextMode mode,
                  Rgba front);
    // One line of plain text written in all-channels mode: its measured box
    // becomes `back`, its glyph pixels `front`.
    void writeText(int x, int y, std::string_view text, const Font& font, Rgba front, Rgba back);

    // Draws `source` with its top-left corner at (x, y), scaled by the
    // constant opacity 0..255. With `greyscale` every drawn pixel is first
    // turned into grey (77 R + 150 G + 29 B) >> 8, keeping its alpha.
    void drawLayer(const DrawingLayer& source, int x, int y, int opacity,
                   DrawMode mode = DrawMode::Blend, bool greyscale = false);

    Rgba pixelAt(int x, int y) const;

    // A new 32-bit FreeImage bitmap (straight-alpha BGRA, same orientation)
    // that the caller owns; null for an empty layer or when allocation fails.
    FIBITMAP* toFreeImage() const;

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* surface) const;
    };
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
};

// A picture file (PNG, BMP, JPEG or anything else FreeImage reads) as a
// layer, or an empty layer when it cannot be read. 32-bit BMP files whose
// fourth byte is zero everywhere carry no alpha and come out opaque.
DrawingLayer LoadPicture(const std::string& path);

} // namespace zd
