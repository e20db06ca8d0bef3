/*
 * Turns a font request into an installed family and a pango description. ResolveFontFamily builds
 * a fontconfig pattern from family, weight and slant, applies config and default substitution,
 * asks for the best match, and accepts it only when one of the match's families equals a family
 * bound strongly in the substituted pattern. Font::load calls it first, so the drawing libraries
 * are loaded before it builds the description. The description is owned by a shared_ptr whose
 * deleter frees it through Lib(), so copies of a Font share one description.
 */
#include "platform/fonts.h"

#include "platform/drawing_libraries.h"

namespace zd {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { Lib().FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* Fc(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

// Family names compare as fontconfig compares them: blanks and ASCII letter
// case do not count.
std::string FamilyKey(const FcChar8* name) {
    // Only ASCII capitals are lowered and only plain spaces dropped; other bytes, UTF-8 among
    // them, are kept as they are, so "DejaVu Sans" and "dejavusans" give the same key.
    std::string key;
    for (const char* c = reinterpret_cast<const char*>(name); *c; ++c) {
        if (*c != ' ') {
            key += (*c >= 'A' && *c <= 'Z') ? static_cast<char>(*c - 'A' + 'a') : *c;
        }
    }
    return key;
}

bool SameFamily(const FcChar8* a, const FcChar8* b) {
    return FamilyKey(a) == FamilyKey(b);
}

} // namespace

void Font::DescriptionDeleter::operator()(PangoFontDescription* description) const {
    Lib().pango_font_description_free(description);
}

std::mutex& TextEngineLock() {
    static std::mutex lock;
    return lock;
}

std::optional<std::string> ResolveFontFamily(const std::string& family, bool bold, bool italic) {
    // The lock covers library loading, substitution and matching, since fontconfig's caches are
    // shared by every thread.
    std::lock_guard guard(TextEngineLock());
    if (family.empty() || !LoadDrawingLibraries()) {
        return std::nullopt;
    }
    Pattern pattern(Lib().FcPatternCreate());
    if (!pattern) {
        return std::nullopt;
    }
    Lib().FcPatternAddString(pattern.get(), FC_FAMILY, Fc(family));
    Lib().FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    Lib().FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // A null config means fontconfig's current one; substitution adds the aliases, each with its
    // binding, that the loop below checks.
    if (!Lib().FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) {
        return std::nullopt;
    }
    Lib().FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(Lib().FcFontMatch(nullptr, pattern.get(), &result));
    if (!match) {
        return std::nullopt;
    }
    // The name the user gave is bound strongly, and so are the metric
    // aliases fontconfig puts beside it; the generic fallback families are
    // bound weakly. The face counts only when it is one of the strong ones.
    FcChar8* matched = nullptr;
    // The outer loop walks the match's families in order; for each one, the inner loop looks for
    // an equal family among the non-weak strings of the substituted pattern.
    for (int m = 0; Lib().FcPatternGetString(match.get(), FC_FAMILY, m, &matched) == FcResultMatch;
         ++m) {
        FcValue value;
        FcValueBinding binding;
        for (int k = 0; Lib().FcPatternGetWithBinding(pattern.get(), FC_FAMILY, k, &value,
                                                      &binding) == FcResultMatch;
             ++k) {
            if (value.type == FcTypeString && binding != FcValueBindingWeak &&
                SameFamily(value.u.s, matched)) {
                FcChar8* first = nullptr;
                // The answer is the match's first family, not necessarily `matched`: a strong hit
                // on a later family still returns family 0.
                Lib().FcPatternGetString(match.get(), FC_FAMILY, 0, &first);
                return std::string(reinterpret_cast<const char*>(first));
            }
        }
    }
    // Every family of the match came only from weak fallbacks, so the name does not resolve.
    return std::nullopt;
}

std::optional<Font> Font::load(const FontRequest& request) {
    if (request.sizePoints <= 0) {
        return std::nullopt;
    }
    std::optional<std::string> face =
        ResolveFontFamily(request.family, request.bold, request.italic);
    if (!face) {
        return std::nullopt;
    }
    PangoFontDescription* description = Lib().pango_font_description_new();
    if (!description) {
        return std::nullopt;
    }
    Font font;
    font.description_.reset(description, DescriptionDeleter());
    // The description names the requested family, not the resolved face, leaving pango to resolve
    // it again.
    Lib().pango_font_description_set_family(description, request.family.c_str());
    // pango counts size in PANGO_SCALE units per point: 12 points gives 12 × 1024 = 12288.
    Lib().pango_font_description_set_size(description, request.sizePoints * PANGO_SCALE);
    Lib().pango_font_description_set_weight(description,
                                            request.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    Lib().pango_font_description_set_style(description, request.italic ? PANGO_STYLE_ITALIC
                                                                       : PANGO_STYLE_NORMAL);
    font.request_ = request;
    font.face_ = std::move(*face);
    return font;
}

} // namespace zd
