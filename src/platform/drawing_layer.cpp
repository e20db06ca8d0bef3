/*
 * Draws on ARGB32 cairo image surfaces owned by DrawingLayer and copies pixels between them and
 * FreeImage bitmaps. Cairo keeps colour premultiplied by alpha in native-endian 32-bit words, so
 * every direct pixel read or write goes through PackPixel or UnpackPixel. Direct access sits
 * between cairo_surface_flush and cairo_surface_mark_dirty. Text is laid out with Pango on one
 * shared font map, and each text call holds TextEngineLock while it measures or draws. Each
 * drawing call makes its own cairo context, so no operator, clip or source carries over from one
 * call to the next.
 */
#include "platform/drawing_layer.h"

#include "platform/drawing_libraries.h"

#include <algorithm>
#include <charconv>

namespace zd {

namespace {

// Fonts are sized in points on a 96 dpi canvas.
constexpr double kResolution = 96.0;

// Frees a context through Lib() when a Context leaves scope.
struct ContextDeleter {
    void operator()(cairo_t* cr) const { Lib().cairo_destroy(cr); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Drops one GObject reference, which for a Layout frees the Pango layout it holds.
struct ObjectDeleter {
    void operator()(void* object) const { Lib().g_object_unref(object); }
};
using Layout = std::unique_ptr<PangoLayout, ObjectDeleter>;

// A drawing context, or null when cairo cannot start drawing on `surface`.
Context Start(cairo_surface_t* surface) {
    // An empty layer has no surface, so every drawing call on it does nothing.
    if (!surface) {
        return nullptr;
    }
    Context cr(Lib().cairo_create(surface));
    // cairo_create hands back a context in an error state rather than null, for example when the
    // surface is itself in error. The check turns that into null.
    if (Lib().cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    return cr;
}

// Maps channels from 0–255 to cairo's 0.0–1.0, so 128 becomes about 0.502.
void SetSource(cairo_t* cr, Rgba colour) {
    Lib().cairo_set_source_rgba(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0,
                                colour.a / 255.0);
}

// Rounds to the nearest value. Red 200 at alpha 128 gives (25600 + 127) / 255 = 100.
uint8_t Premultiply(uint8_t channel, uint8_t alpha) {
    return static_cast<uint8_t>((channel * alpha + 127) / 255);
}

// Reverses Premultiply with rounding, and min caps a channel stored above its alpha at 255. Stored
// 100 at alpha 128 gives (25500 + 64) / 128 = 199. Alpha zero gives black, as a fully clear pixel
// keeps no colour.
uint8_t Unpremultiply(uint8_t channel, uint8_t alpha) {
    if (alpha == 0) {
        return 0;
    }
    return static_cast<uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

// Alpha goes in the top byte and premultiplied red, green and blue below it, matching cairo's
// ARGB32 word read as a native uint32_t.
uint32_t PackPixel(Rgba c) {
    return static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(Premultiply(c.r, c.a)) << 16 |
           static_cast<uint32_t>(Premultiply(c.g, c.a)) << 8 | Premultiply(c.b, c.a);
}

Rgba UnpackPixel(uint32_t p) {
    const auto a = static_cast<uint8_t>(p >> 24);
    return {Unpremultiply(static_cast<uint8_t>(p >> 16), a),
            Unpremultiply(static_cast<uint8_t>(p >> 8), a),
            Unpremultiply(static_cast<uint8_t>(p), a), a};
}

// Rows lie stride bytes apart, which can exceed 4 × width, so a row is found by byte offset.
uint32_t* Row(cairo_surface_t* surface, int y) {
    return reinterpret_cast<uint32_t*>(Lib().cairo_image_surface_get_data(surface) +
                                       static_cast<ptrdiff_t>(y) *
                                           Lib().cairo_image_surface_get_stride(surface));
}

// One font map for the whole process, used under the text lock. Pango's
// default map is per thread and is torn down when a worker ends, outside any
// lock of ours.
PangoFontMap* SharedFontMap() {
    // Made on first use and kept for the whole run.
    static PangoFontMap* map = Lib().pango_cairo_font_map_new();
    return map;
}

// A one-line layout of `text` in `font` for drawing on `cr` in `mode`.
Layout MakeLayout(cairo_t* cr, std::string_view text, const Font& font, TextMode mode) {
    // Each layout gets a fresh context, which pango_cairo_update_context ties to the
    // transformation of `cr`.
    PangoContext* context = Lib().pango_font_map_create_context(SharedFontMap());
    Lib().pango_cairo_update_context(cr, context);
    cairo_font_options_t* options = Lib().cairo_font_options_create();
    // Plain gives aliased, fully hinted glyphs with hinted metrics, so both shapes and sizes fall
    // on whole pixels. The other mode draws grey-antialiased, unhinted glyphs at fractional
    // positions.
    if (mode == TextMode::Plain) {
        Lib().cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        Lib().cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        Lib().cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    } else {
        Lib().cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        Lib().cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        Lib().cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    }
    Lib().pango_cairo_context_set_font_options(context, options);
    // The context keeps its own copy of the options, so they can be destroyed at once.
    Lib().cairo_font_options_destroy(options);
    // At 96 dpi a 12-point font is 12 × 96 / 72 = 16 pixels to the em.
    Lib().pango_cairo_context_set_resolution(context, kResolution);
    Lib().pango_context_set_round_glyph_positions(context, mode == TextMode::Plain);

    Layout layout(Lib().pango_layout_new(context));
    // The layout holds its own reference to the context, so this only drops the one from
    // create_context.
    Lib().g_object_unref(context);
    Lib().pango_layout_set_font_description(layout.get(), font.description());
    // Line breaks in the text do not start new lines: the caller lays out
    // the lines itself.
    Lib().pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    Lib().pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    // The attributes carry no range, so they cover the whole text.
    if (font.request().underline || font.request().strikeout) {
        PangoAttrList* attributes = Lib().pango_attr_list_new();
        if (font.request().underline) {
            Lib().pango_attr_list_insert(attributes,
                                         Lib().pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        }
        if (font.request().strikeout) {
            Lib().pango_attr_list_insert(attributes, Lib().pango_attr_strikethrough_new(TRUE));
        }
        Lib().pango_layout_set_attributes(layout.get(), attributes);
        // The layout keeps its own reference to the list.
        Lib().pango_attr_list_unref(attributes);
    }
    return layout;
}

TextSize LayoutSize(PangoLayout* layout, TextMode mode) {
    // Plain returns whole pixels. The other mode divides Pango units by PANGO_SCALE (1024), so
    // 10752 units is 10.5 pixels.
    if (mode == TextMode::Plain) {
        int width = 0;
        int height = 0;
        Lib().pango_layout_get_pixel_size(layout, &width, &height);
        return {static_cast<double>(width), static_cast<double>(height)};
    }
    int width = 0;
    int height = 0;
    Lib().pango_layout_get_size(layout, &width, &height);
    return {static_cast<double>(width) / PANGO_SCALE, static_cast<double>(height) / PANGO_SCALE};
}

// Reads the next blank-separated word of `text` from `at`.
std::string_view NextWord(std::string_view text, size_t& at) {
    // Only ' ' separates words, and a run of spaces counts as one. At the end of the text the word
    // is empty and `at` equals the size.
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    const size_t first = at;
    while (at < text.size() && text[at] != ' ') {
        ++at;
    }
    return text.substr(first, at - first);
}

bool ReadNumber(std::string_view text, size_t& at, double& value) {
    const std::string_view word = NextWord(text, at);
    if (word.empty()) {
        return false;
    }
    // The whole word must be a number, so "1.5x" fails. from_chars also refuses a leading "+".
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
}

// Adds the path of `commands` to `cr`; false when the text is malformed.
bool AddPath(cairo_t* cr, std::string_view commands) {
    // Three words are read: "M x y" moves to a point, "l dx dy" draws a line relative to the
    // current point, and "Z" closes the figure. "M 0 0 l 10 0 l 0 10 Z" gives a triangle. Any
    // other word fails.
    size_t at = 0;
    bool started = false;
    for (;;) {
        const std::string_view word = NextWord(commands, at);
        if (word.empty()) {
            // Empty or all-blank commands give false, because no M started a path.
            return started;
        }
        double a = 0;
        double b = 0;
        if (word == "M") {
            if (!ReadNumber(commands, at, a) || !ReadNumber(commands, at, b)) {
                return false;
            }
            Lib().cairo_move_to(cr, a, b);
            started = true;
        } else if (word == "l") {
            // A line or close before any M fails, since cairo has no current point yet.
            if (!started || !ReadNumber(commands, at, a) || !ReadNumber(commands, at, b)) {
                return false;
            }
            Lib().cairo_rel_line_to(cr, a, b);
        } else if (word == "Z") {
            if (!started) {
                return false;
            }
            Lib().cairo_close_path(cr);
        } else {
            return false;
        }
    }
}

} // namespace

void DrawingLayer::SurfaceDeleter::operator()(cairo_surface_t* surface) const {
    Lib().cairo_surface_destroy(surface);
}

TextSize MeasureText(std::string_view text, const Font& font, TextMode mode) {
    if (!LoadDrawingLibraries()) {
        // The size is zero when the libraries cannot be loaded.
        return {};
    }
    std::lock_guard guard(TextEngineLock());
    // The 1×1 surface only gives Pango a context carrying the font options. If cairo cannot make
    // it, Start returns null and the size stays zero.
    cairo_surface_t* scratch = Lib().cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    TextSize size;
    if (Context cr = Start(scratch)) {
        Layout layout = MakeLayout(cr.get(), text, font, mode);
        size = LayoutSize(layout.get(), mode);
    }
    Lib().cairo_surface_destroy(scratch);
    return size;
}

DrawingLayer DrawingLayer::create(int width, int height) {
    DrawingLayer layer;
    // A width or height of zero or less, or libraries that fail to load, give an empty layer.
    if (width <= 0 || height <= 0 || !LoadDrawingLibraries()) {
        return layer;
    }
    cairo_surface_t* surface = Lib().cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (Lib().cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        Lib().cairo_surface_destroy(surface);
        return layer;
    }
    layer.surface_.reset(surface); // cairo clears new image surfaces
    return layer;
}

DrawingLayer DrawingLayer::fromFreeImage(FIBITMAP* bitmap) {
    if (!bitmap || !FreeImage_HasPixels(bitmap)) {
        return {};
    }
    // Converting to 32 bits gives every pixel four bytes with alpha, whatever the source depth.
    // The copy is unloaded on return.
    std::unique_ptr<FIBITMAP, void (*)(FIBITMAP*)> wide(FreeImage_ConvertTo32Bits(bitmap),
                                                        FreeImage_Unload);
    if (!wide) {
        return {};
    }
    const int width = static_cast<int>(FreeImage_GetWidth(wide.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(wide.get()));
    DrawingLayer layer = create(width, height);
    if (!layer) {
        return layer;
    }
    cairo_surface_t* surface = layer.surface_.get();
    // Flushed before the bytes are written directly and marked dirty after, so cairo neither
    // overwrites them with pending work nor keeps stale copies.
    Lib().cairo_surface_flush(surface);
    for (int y = 0; y < height; ++y) {
        // FreeImage keeps its rows bottom-up.
        const BYTE* source = FreeImage_GetScanLine(wide.get(), height - 1 - y);
        uint32_t* target = Row(surface, y);
        for (int x = 0; x < width; ++x, source += 4) {
            // The FI_RGBA_* offsets name each channel's byte within a pixel, so the read matches
            // FreeImage's byte order.
            target[x] = PackPixel({source[FI_RGBA_RED], source[FI_RGBA_GREEN], source[FI_RGBA_BLUE],
                                   source[FI_RGBA_ALPHA]});
        }
    }
    Lib().cairo_surface_mark_dirty(surface);
    return layer;
}

int DrawingLayer::width() const {
    // An empty layer reports a size of 0 × 0.
    return surface_ ? Lib().cairo_image_surface_get_width(surface_.get()) : 0;
}

int DrawingLayer::height() const {
    return surface_ ? Lib().cairo_image_surface_get_height(surface_.get()) : 0;
}

void DrawingLayer::fillRectangle(double x, double y, double width, double height, Rgba colour) {
    Context cr = Start(surface_.get());
    if (!cr) {
        return;
    }
    SetSource(cr.get(), colour);
    // Uses cairo's default operator, which blends over the pixels already there, and cairo's
    // default antialiasing for fractional edges.
    Lib().cairo_rectangle(cr.get(), x, y, width, height);
    Lib().cairo_fill(cr.get());
}

// On false nothing is drawn: either the layer is empty or the commands are malformed, for example
// "l 1 1" with no M before it.
bool DrawingLayer::fillPath(std::string_view commands, Rgba colour) {
    Context cr = Start(surface_.get());
    if (!cr) {
        return false;
    }
    if (!AddPath(cr.get(), commands)) {
        return false;
    }
    SetSource(cr.get(), colour);
    Lib().cairo_fill(cr.get());
    return true;
}

void DrawingLayer::fillAll(Rgba colour) {
    Context cr = Start(surface_.get());
    if (!cr) {
        return;
    }
    SetSource(cr.get(), colour);
    // Blends the colour over the whole layer, so a half-clear colour tints the pixels instead of
    // replacing them.
    Lib().cairo_paint(cr.get());
}

void DrawingLayer::setAll(Rgba colour) {
    Context cr = Start(surface_.get());
    if (!cr) {
        return;
    }
    // The source operator replaces every pixel along with its alpha, so a colour with alpha 0
    // clears the layer.
    Lib().cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    SetSource(cr.get(), colour);
    Lib().cairo_paint(cr.get());
}

void DrawingLayer::drawText(double x, double y, std::string_view text, const Font& font,
                            TextMode mode, Rgba front) {
    // The lock covers both the layout and the drawing, because both use the shared font map.
    std::lock_guard guard(TextEngineLock());
    Context cr = Start(surface_.get());
    if (!cr) {
        return;
    }
    // Matches the context's antialiasing to the layout's font options, so Plain text stays
    // aliased.
    Lib().cairo_set_antialias(cr.get(), mode == TextMode::Plain ? CAIRO_ANTIALIAS_NONE
                                                                : CAIRO_ANTIALIAS_GRAY);
    Layout layout = MakeLayout(cr.get(), text, font, mode);
    SetSource(cr.get(), front);
    // (x, y) is the top-left corner of the layout's box, not the baseline.
    Lib().cairo_move_to(cr.get(), x, y);
    Lib().pango_cairo_show_layout(cr.get(), layout.get());
}

void DrawingLayer::writeText(int x, int y, std::string_view text, const Font& font, Rgba front,
                             Rgba back) {
    std::lock_guard guard(TextEngineLock());
    Context cr = Start(surface_.get());
    if (!cr) {
        return;
    }
    Lib().cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    // The background box and the glyphs both replace pixels rather than blend, so `back` lands
    // with its own alpha.
    Lib().cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    Layout layout = MakeLayout(cr.get(), text, font, TextMode::Plain);
    // The box is exactly the text's whole-pixel size, so a 40 × 16 text at (5, 3) covers x 5–44
    // and y 3–18.
    const TextSize size = LayoutSize(layout.get(), TextMode::Plain);
    SetSource(cr.get(), back);
    Lib().cairo_rectangle(cr.get(), x, y, size.width, size.height);
    Lib().cairo_fill(cr.get());
    // Aliased glyphs cover a pixel wholly or not at all, so the source
    // operator writes the front colour's four channels unchanged.
    SetSource(cr.get(), front);
    Lib().cairo_move_to(cr.get(), x, y);
    Lib().pango_cairo_show_layout(cr.get(), layout.get());
}

void DrawingLayer::drawLayer(const DrawingLayer& source, int x, int y, int opacity, DrawMode mode,
                             bool greyscale) {
    // An empty source draws nothing.
    if (!source) {
        return;
    }
    Context cr = Start(surface_.get());
    if (!cr) {
        return;
    }
    cairo_surface_t* drawn = source.surface_.get();
    DrawingLayer grey;
    if (greyscale) {
        // The grey copy is a temporary layer freed on return. If it cannot be made, nothing is
        // drawn.
        grey = create(source.width(), source.height());
        if (!grey) {
            return;
        }
        Lib().cairo_surface_flush(drawn);
        for (int py = 0; py < source.height(); ++py) {
            const uint32_t* from = Row(drawn, py);
            uint32_t* to = Row(grey.surface_.get(), py);
            for (int px = 0; px < source.width(); ++px) {
                const Rgba c = UnpackPixel(from[px]);
                // The weights add up to 256, so shifting right by 8 divides by 256, and white
                // (255, 255, 255) stays 255.
                const auto g = static_cast<uint8_t>((77 * c.r + 150 * c.g + 29 * c.b) >> 8);
                to[px] = PackPixel({g, g, g, c.a});
            }
        }
        Lib().cairo_surface_mark_dirty(grey.surface_.get());
        drawn = grey.surface_.get();
    }
    // The clip keeps the source operator from clearing what lies outside the
    // drawn layer.
    Lib().cairo_rectangle(cr.get(), x, y, source.width(), source.height());
    Lib().cairo_clip(cr.get());
    // AllChannels replaces the pixels inside the clip, alpha included. Any other mode blends the
    // source over them.
    if (mode == DrawMode::AllChannels) {
        Lib().cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    }
    Lib().cairo_set_source_surface(cr.get(), drawn, x, y);
    // Opacity is clamped to 0–255 before scaling, so 128 paints at about 50% and 300 acts as 255.
    Lib().cairo_paint_with_alpha(cr.get(), std::clamp(opacity, 0, 255) / 255.0);
}

Rgba DrawingLayer::pixelAt(int x, int y) const {
    // Outside the layer, or on an empty layer, the result is a default Rgba.
    if (!surface_ || x < 0 || y < 0 || x >= width() || y >= height()) {
        return {};
    }
    // The flush puts pending cairo drawing into memory before the read.
    Lib().cairo_surface_flush(surface_.get());
    // Unpremultiplying loses precision at low alpha. Stored 1 at alpha 3 reads back as (255 + 1) /
    // 3 = 85.
    return UnpackPixel(Row(surface_.get(), y)[x]);
}

FIBITMAP* DrawingLayer::toFreeImage() const {
    if (!surface_) {
        return nullptr;
    }
    const int w = width();
    const int h = height();
    // The caller owns the bitmap and frees it with FreeImage_Unload. It is null when the layer is
    // empty or allocation fails.
    FIBITMAP* bitmap =
        FreeImage_Allocate(w, h, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (!bitmap) {
        return nullptr;
    }
    Lib().cairo_surface_flush(surface_.get());
    for (int y = 0; y < h; ++y) {
        const uint32_t* source = Row(surface_.get(), y);
        // Cairo rows run top-down and FreeImage rows bottom-up, so row y goes to scan line h − 1 −
        // y.
        BYTE* target = FreeImage_GetScanLine(bitmap, h - 1 - y);
        for (int x = 0; x < w; ++x, target += 4) {
            const Rgba c = UnpackPixel(source[x]);
            target[FI_RGBA_RED] = c.r;
            target[FI_RGBA_GREEN] = c.g;
            target[FI_RGBA_BLUE] = c.b;
            target[FI_RGBA_ALPHA] = c.a;
        }
    }
    return bitmap;
}

DrawingLayer LoadPicture(const std::string& path) {
    // The file's content decides the format first, and its name only when the content says
    // nothing.
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) {
        format = FreeImage_GetFIFFromFilename(path.c_str());
    }
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) {
        return {};
    }
    // For JPEG, FreeImage turns the picture by its EXIF orientation while loading.
    const int flags = format == FIF_JPEG ? JPEG_EXIFROTATE : 0;
    std::unique_ptr<FIBITMAP, void (*)(FIBITMAP*)> picture(
        FreeImage_Load(format, path.c_str(), flags), FreeImage_Unload);
    if (!picture) {
        return {};
    }
    if (format == FIF_BMP && FreeImage_GetBPP(picture.get()) == 32) {
        // Most 32-bit BMP files leave the fourth byte zero: it is padding, not
        // an alpha channel that hides the whole picture.
        const unsigned width = FreeImage_GetWidth(picture.get());
        const unsigned height = FreeImage_GetHeight(picture.get());
        bool anyAlpha = false;
        // The scan stops at the first nonzero alpha byte.
        for (unsigned y = 0; y < height && !anyAlpha; ++y) {
            const BYTE* bits = FreeImage_GetScanLine(picture.get(), y);
            for (unsigned x = 0; x < width && !anyAlpha; ++x) {
                anyAlpha = bits[4 * x + FI_RGBA_ALPHA] != 0;
            }
        }
        if (!anyAlpha) {
            // Only when every alpha byte is zero are they all set to opaque. A single nonzero byte
            // keeps the alpha as loaded.
            for (unsigned y = 0; y < height; ++y) {
                BYTE* bits = FreeImage_GetScanLine(picture.get(), y);
                for (unsigned x = 0; x < width; ++x) {
                    bits[4 * x + FI_RGBA_ALPHA] = 255;
                }
            }
        }
    }
    // fromFreeImage makes its own 32-bit copy, so `picture` is unloaded on return.
    return DrawingLayer::fromFreeImage(picture.get());
}

} // namespace zd
