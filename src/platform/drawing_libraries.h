/*
 * Lists, as X-macros grouped by library, each cairo, pango, pangocairo, gobject and fontconfig
 * function the program calls, and builds from those lists the DrawingLibraries struct of typed,
 * null-initialised function pointers. The same lists drive both the member declarations here and
 * the lookups in LoadDrawingLibraries, so a function added to a list is declared and looked up
 * with no other change. Lib() dereferences the loaded table without checking it, so it may only be
 * reached once LoadDrawingLibraries has returned non-null.
 */
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

namespace zd {

// The functions of cairo, pango and fontconfig this program calls, by
// library. They are reached through pointers into libraries loaded the
// first time something is drawn or a font is looked up: with their own
// dependencies they are more than half the shared libraries the program
// would otherwise load at every start, and most runs draw nothing.
#define ZD_CAIRO_FUNCTIONS(X)                                                                      \
    X(cairo_clip)                                                                                  \
    X(cairo_close_path)                                                                            \
    X(cairo_create)                                                                                \
    X(cairo_destroy)                                                                               \
    X(cairo_fill)                                                                                  \
    X(cairo_font_options_create)                                                                   \
    X(cairo_font_options_destroy)                                                                  \
    X(cairo_font_options_set_antialias)                                                            \
    X(cairo_font_options_set_hint_metrics)                                                         \
    X(cairo_font_options_set_hint_style)                                                           \
    X(cairo_image_surface_create)                                                                  \
    X(cairo_image_surface_get_data)                                                                \
    X(cairo_image_surface_get_height)                                                              \
    X(cairo_image_surface_get_stride)                                                              \
    X(cairo_image_surface_get_width)                                                               \
    X(cairo_move_to)                                                                               \
    X(cairo_paint)                                                                                 \
    X(cairo_paint_with_alpha)                                                                      \
    X(cairo_rectangle)                                                                             \
    X(cairo_rel_line_to)                                                                           \
    X(cairo_set_antialias)                                                                         \
    X(cairo_set_operator)                                                                          \
    X(cairo_set_source_rgba)                                                                       \
    X(cairo_set_source_surface)                                                                    \
    X(cairo_status)                                                                                \
    X(cairo_surface_destroy)                                                                       \
    X(cairo_surface_flush)                                                                         \
    X(cairo_surface_mark_dirty)                                                                    \
    X(cairo_surface_status)

// Load looks up each list only in its own library, so every entry here must be exported by
// libpango-1.0.so.0; a name placed in the wrong list makes loading fail with "has no".
#define ZD_PANGO_FUNCTIONS(X)                                                                      \
    X(pango_attr_list_insert)                                                                      \
    X(pango_attr_list_new)                                                                         \
    X(pango_attr_list_unref)                                                                       \
    X(pango_attr_strikethrough_new)                                                                \
    X(pango_attr_underline_new)                                                                    \
    X(pango_context_set_round_glyph_positions)                                                     \
    X(pango_font_description_free)                                                                 \
    X(pango_font_description_new)                                                                  \
    X(pango_font_description_set_family)                                                           \
    X(pango_font_description_set_size)                                                             \
    X(pango_font_description_set_style)                                                            \
    X(pango_font_description_set_weight)                                                           \
    X(pango_font_map_create_context)                                                               \
    X(pango_layout_get_pixel_size)                                                                 \
    X(pango_layout_get_size)                                                                       \
    X(pango_layout_new)                                                                            \
    X(pango_layout_set_attributes)                                                                 \
    X(pango_layout_set_font_description)                                                           \
    X(pango_layout_set_single_paragraph_mode)                                                      \
    X(pango_layout_set_text)

// Looked up in libpangocairo-1.0.so.0, which Load opens after libpango, so these names are
// searched in that library's handle alone.
#define ZD_PANGOCAIRO_FUNCTIONS(X)                                                                 \
    X(pango_cairo_context_set_font_options)                                                        \
    X(pango_cairo_context_set_resolution)                                                          \
    X(pango_cairo_font_map_new)                                                                    \
    X(pango_cairo_show_layout)                                                                     \
    X(pango_cairo_update_context)

// The only gobject function needed: it drops references to the reference-counted objects that
// pango creates.
#define ZD_GOBJECT_FUNCTIONS(X) X(g_object_unref)

// Taken from libfontconfig.so.1, the last library opened; a missing function here still makes Load
// return null, discarding every pointer found before it.
#define ZD_FONTCONFIG_FUNCTIONS(X)                                                                 \
    X(FcConfigSubstitute)                                                                          \
    X(FcDefaultSubstitute)                                                                         \
    X(FcFontMatch)                                                                                 \
    X(FcPatternAddInteger)                                                                         \
    X(FcPatternAddString)                                                                          \
    X(FcPatternCreate)                                                                             \
    X(FcPatternDestroy)                                                                            \
    X(FcPatternGetString)                                                                          \
    X(FcPatternGetWithBinding)

// One pointer per listed function, typed from the function's own declaration in the included
// headers, so calls through it are checked like direct calls; all are null until Load fills them
// and do not change after.
struct DrawingLibraries {
// The argument is a name, declared as a member: it takes no parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define ZD_DRAWING_POINTER(name) decltype(&::name) name = nullptr;
    // Each list expands to members in list order; Load fills them by name, so the order of a list
    // does not matter.
    ZD_CAIRO_FUNCTIONS(ZD_DRAWING_POINTER)
    ZD_PANGO_FUNCTIONS(ZD_DRAWING_POINTER)
    ZD_PANGOCAIRO_FUNCTIONS(ZD_DRAWING_POINTER)
    ZD_GOBJECT_FUNCTIONS(ZD_DRAWING_POINTER)
    ZD_FONTCONFIG_FUNCTIONS(ZD_DRAWING_POINTER)
#undef ZD_DRAWING_POINTER
};

// Loads the libraries on the first call; null, then and after, when one of
// them or one of its functions is missing (the reason goes to standard
// error once).
const DrawingLibraries* LoadDrawingLibraries();

// The loaded libraries, for code that only runs once LoadDrawingLibraries
// succeeded: on a layer or a font that exists.
inline const DrawingLibraries& Lib() {
    // Dereferences unchecked: if loading failed this is a null dereference, so only code behind a
    // layer or a font that exists may call it.
    return *LoadDrawingLibraries();
}

} // namespace zd
