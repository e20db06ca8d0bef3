/*
 * Loads cairo, pango, pangocairo, gobject and fontconfig with dlopen and fills one
 * DrawingLibraries with their function pointers, once per process. LoadDrawingLibraries keeps the
 * result in a function-local static, so every later call returns the same pointer, or the same
 * null.
 */
#include "platform/drawing_libraries.h"

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>

namespace zd {

namespace {

// Every function of every list, each looked up in its own library; null,
// with `problem` set, at the first library or function missing. The
// libraries stay loaded for the life of the process.
std::unique_ptr<DrawingLibraries> Load(std::string& problem) {
    auto libraries = std::make_unique<DrawingLibraries>();
    void* handle = nullptr;
    const char* library = "";
    auto open = [&](const char* name) {
        library = name;
        // Once a problem is recorded, later libraries are not opened at all, and find returns at
        // once, so the stale `handle` is never searched.
        if (problem.empty() && !(handle = dlopen(name, RTLD_NOW | RTLD_LOCAL))) {
            const char* error = dlerror();
            problem = error ? error : name;
        }
    };
    auto find = [&](auto& function, const char* name) {
        if (!problem.empty()) {
            return;
        }
        void* symbol = dlsym(handle, name);
        if (!symbol) {
            problem = std::string(library) + " has no " + name;
            return;
        }
        // Casts to the member's own type, which ZD_DRAWING_POINTER declared as decltype(&::name),
        // so each pointer keeps the real signature of its function.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
    };
#define ZD_FIND(name) find(libraries->name, #name);
    open("libcairo.so.2");
    ZD_CAIRO_FUNCTIONS(ZD_FIND)
    open("libpango-1.0.so.0");
    ZD_PANGO_FUNCTIONS(ZD_FIND)
    open("libpangocairo-1.0.so.0");
    ZD_PANGOCAIRO_FUNCTIONS(ZD_FIND)
    open("libgobject-2.0.so.0");
    ZD_GOBJECT_FUNCTIONS(ZD_FIND)
    open("libfontconfig.so.1");
    ZD_FONTCONFIG_FUNCTIONS(ZD_FIND)
#undef ZD_FIND
    if (!problem.empty()) {
        return nullptr;
    }
    return libraries;
}

} // namespace

const DrawingLibraries* LoadDrawingLibraries() {
    // A static local is initialised once, even when threads race on the first call, so the message
    // prints at most once.
    static const std::unique_ptr<DrawingLibraries> loaded = [] {
        std::string problem;
        std::unique_ptr<DrawingLibraries> libraries = Load(problem);
        if (!libraries) {
            std::fprintf(stderr, "cannot load the drawing libraries: %s\n", problem.c_str());
        }
        return libraries;
    }();
    return loaded.get();
}

} // namespace zd
