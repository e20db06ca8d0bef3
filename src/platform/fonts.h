#pragma once

// Fonts for drawing text on layers. A font is looked up through fontconfig
// and kept as an immutable description that any number of threads may draw
// with at once.

#include <pango/pango-font.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace zd {

struct FontRequest {
    std::string family;
    int sizePoints = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

class Font {
public:
    // The font of `request`, or nothing when its family does not load (see
    // ResolveFontFamily) or the size is not positive.
    static std::optional<Font> load(const FontRequest& request);

    const FontRequest& request() const { return request_; }
    // The installed family the request resolved to, e.g. "Liberation Sans"
    // for "Arial".
    const std::string& face() const { return face_; }
    // Family, size, weight and slant for pango. Underline and strikeout are
    // not part of it; they come from request().
    const PangoFontDescription* description() const { return description_.get(); }

private:
    Font() = default;
    struct DescriptionDeleter {
        void operator()(PangoFontDescription* description) const;
    };
    FontRequest request_;
    std::string face_;
    std::shared_ptr<PangoFontDescription> description_;
};

// The installed family that `family` resolves to: the family itself, or a
// metric-compatible stand-in that fontconfig binds strongly to the name
// (Arial gives Liberation Sans). A name that only reaches the default face
// through the generic fallback does not resolve.
std::optional<std::string> ResolveFontFamily(const std::string& family, bool bold = false,
                                             bool italic = false);

// pango and fontconfig keep caches shared by every thread of the process;
// text is measured and drawn, and fonts resolved, under this one lock, so
// that workers drawing watermarks side by side never meet inside them.
std::mutex& TextEngineLock();

} // namespace zd
