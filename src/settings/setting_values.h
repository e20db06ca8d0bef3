#pragma once

// The values of the coded settings, declared once: each value's stored code,
// the console's word for it and the string-table key of its drop-down item.
// The console's options, the debug echo, shell completion and the
// preferences' drop-downs all read these lists.

#include <cstdint>
#include <span>

namespace zd {

// The value lists. A setting row names its list (SettingDescriptor::coded);
// several settings share one.
enum class WordList : uint8_t {
    None,
    DdsLoad,         // AUTO BGRA RGBA
    RawLoad,         // AUTO 8 16 24 48HS 48
    FrameSelection,  // ALL FIRST MIDDLE LAST RANDOM
    ToneMapping,     // NONE LINEAR AL DRR GD
    Compression,     // the words of the five lists below together (console and echo)
    BmpCompression,  // NONE RLE
    ExrCompression,  // NONE ZIP PIZ PXR24 B44
    PngCompression,  // NONE ZLIB1 ZLIB6 ZLIB9
    TgaCompression,  // NONE RLE
    TiffCompression, // NONE CCITTFAX3 ... LOGLUV
    ColourTable,     // AUTO EXACT
    ColourModel,     // RGB CMYK LAB
    Chroma,          // NONE LOW MEDIUM HIGH
    JpegMode,        // STANDARD SIMPLE OPTIMIZED PROGRESSIVE
    RotationType,    // SIMPLE ADVANCED
    Unit,            // PIXELS PERCENT
    ResizeType,      // ALLIMAGES LARGEIMAGES
    ResizeAlgorithm, // BOX BILINEAR BSPLINE BICUBIC CATMULLROM LANCZOS
    FrameKind,       // NONE SOLID (no option of its own)
    WatermarkKind,   // NONE TEXT IMAGE (no option of its own)
    FontStyle,       // REGULAR BOLD ITALIC BOLDITALIC
    FontEffect,      // NONE UNDERLINE STRIKETHROUGHT
    Alignment,       // LEFT CENTER RIGHT
    Boundary,        // IMAGE FRAME
    Position,        // TOPLEFT ... BOTTOMRIGHT
    SizeMode,        // FIXED
    Timestamp,       // CURRENT ORIGINAL CUSTOM
    UpdateRange,     // preferences only
    IconSize,        // preferences only
    FolderHistory,   // preferences only
};

struct CodedValue {
    int32_t code;
    const char* word;  // upper case; nullptr when the console has no word for it
    const char* label; // string-table key; nullptr when the drop-down does not offer it
};

// The values of a list in list order (the drop-down's order); empty for
// WordList::None.
std::span<const CodedValue> ValuesOf(WordList list);

// The list whose words the console takes for a setting coded by `list`, and
// by which the echo names its codes: the list itself, or for a format's
// compression the shared Compression list, whose words any compression
// option accepts.
WordList ConsoleList(WordList list);

} // namespace zd
