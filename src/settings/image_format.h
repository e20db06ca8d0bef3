#pragma once

// Static knowledge about file formats, looked up by extension: the output
// format rows (library format id, description, writable bit depths), the
// output extensions that carry settings of their own, the input extension
// table, this edition's offered formats, and what derives from them.
//
// Every lookup takes a lower-case extension without the dot and compares it
// exactly (case-sensitive); callers lower-case file extensions first.
// The tables are constants; the only mutable piece is the accepted input
// extension list, which is rebuilt on the main thread while no worker runs.
// Everything else may be read from any thread without locks.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

struct ImageFormat {
    std::string extension;   // lower case, no dot
    int libraryFormatId = 0; // FreeImage format number used when saving
    std::string description; // shown next to the extension in format lists
    std::string bitDepths;   // ascending, comma-separated, no spaces ("8,24")
};

// Makes sure the tables are ready. Lookups work without it as well; start-up
// calls it so that their one-time set-up happens before any worker thread.
// Calling it again does nothing.
void BuildFormatTables();

// The output format row of `ext`, or an empty row (id 0, no description, no
// bit depths) for any extension without one. Never fails.
const ImageFormat& LookupImageFormat(std::string_view ext);

// The bit depths of the row of `ext` as numbers, in list order; empty when
// the extension has no row.
std::vector<int> BitDepthsOf(std::string_view ext);

// 0 (automatic) is always valid; any other depth must be in the row's list.
bool IsValidBitDepth(std::string_view ext, int depth);

// The 23 output extensions that have settings of their own, alphabetical.
std::span<const std::string_view> OutputExtensions();

// The input extension table (79 extensions): the canonical extension of the
// format `ext` belongs to, and its description. Empty text when absent.
std::string InputFormatOf(std::string_view ext);
std::string InputDescription(std::string_view ext);
// Number of rows of the input extension table.
std::size_t InputExtensionCount();

// What this edition converts between; the first entries are the defaults of
// Input/Format and Output/Format.
std::span<const std::string_view> ProductInputFormats();  // {"gif"}
std::span<const std::string_view> ProductOutputFormats(); // {"jpg"}

// True when `ext` is exactly (letter case included) an offered output format.
bool IsOfferedOutputFormat(std::string_view ext);

// Rebuilds, from scratch, the extensions of every offered input format:
// formats in product order, each format's extensions canonical one first.
void BuildAcceptedInputExtensions();
const std::vector<std::string>& AcceptedInputExtensions();

// File-open filters in "label|patterns|label|patterns|..." form. They use the
// string table (Dialog section), so BuildStringTable() must have run.
std::string InputOpenFilter();     // from the accepted input extensions
std::string WatermarkOpenFilter(); // PNG, BMP and JPEG pictures

// Drop-down entries, one per offered format in product order.
// "JPG (JPEG File Format)": upper-case extension with its description.
std::vector<std::string> OutputFormatDropDownText();
// "JPG": the plain upper-case entries of the given format list
// (ProductOutputFormats() or ProductInputFormats()).
std::vector<std::string> UpperCaseFormatEntries(std::span<const std::string_view> formats);

} // namespace zd
