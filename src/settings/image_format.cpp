/*
 * Holds the constant format tables. Output rows carry a library format id, a description and the
 * allowed bit depths. Input rows map each accepted extension to its format's canonical extension
 * and a description. Hash indexes over both tables are built once on first use. The list of input
 * extensions this edition accepts is a separate vector that BuildAcceptedInputExtensions rebuilds.
 * Lookups of unknown extensions return an empty format or empty strings, and open-dialog filters
 * are assembled from these tables.
 */
#include "settings/image_format.h"

#include "strings/string_table.h"

#include <FreeImage.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>
#include <utility>

namespace zd {

namespace {

// bitDepths is a comma-separated list that BitDepthsOf parses.
struct OutputRow {
    std::string_view extension;
    int libraryFormatId;
    std::string_view description;
    std::string_view bitDepths;
};

// dds, pcx and psd have settings but no row: the library cannot write them.
constexpr std::array<OutputRow, 20> kOutputRows{{
    {"bmp", FIF_BMP, "Windows or OS/2 Bitmap", "1,4,8,16,24,32"},
    {"exr", FIF_EXR, "ILM OpenEXR", "96"},
    {"gif", FIF_GIF, "Graphics Interchange Format", "8"},
    {"hdr", FIF_HDR, "High Dynamic Range Image", "96"},
    {"ico", FIF_ICO, "Windows Icon", "1,4,8,16,24,32"},
    {"j2k", FIF_J2K, "JPEG-2000 Codestream", "8,24,32,48"},
    {"jng", FIF_JNG, "JPEG Network Graphics", "24,32"},
    {"jp2", FIF_JP2, "JPEG-2000 File Format", "8,24,32,48"},
    {"jpg", FIF_JPEG, "JPEG File Format", "8,24"},
    {"jxr", FIF_JXR, "JPEG XR Image Format", "1,8,16,24,32,48,96"},
    {"pbm", FIF_PBM, "Portable Bitmap", "1"},
    {"pfm", FIF_PFM, "Portable Floatmap", "96"},
    {"pgm", FIF_PGM, "Portable Greymap", "8"},
    {"png", FIF_PNG, "Portable Network Graphics", "1,4,8,24,32,48"},
    {"ppm", FIF_PPM, "Portable Pixelmap", "24,48"},
    {"tga", FIF_TARGA, "Truevision Targa", "8,16,24,32"},
    {"tiff", FIF_TIFF, "Tagged Image File Format", "1,4,8,24,32,48,96"},
    {"wbmp", FIF_WBMP, "Wireless Bitmap", "1"},
    {"webp", FIF_WEBP, "Google WebP Image Format", "24,32"},
    {"xpm", FIF_XPM, "X11 Pixmap Format", "24"},
}};

// Lists every output format that has settings, including dds, pcx and psd, which have no row;
// LookupImageFormat returns the empty format for those three.
constexpr std::array<std::string_view, 23> kOutputExtensions{
    "bmp", "dds", "exr", "gif", "hdr", "ico", "j2k", "jng",  "jp2",  "jpg",  "jxr", "pbm",
    "pcx", "pfm", "pgm", "png", "ppm", "psd", "tga", "tiff", "wbmp", "webp", "xpm",
};

struct InputRow {
    std::string_view extension;
    std::string_view format; // canonical extension of the format
    std::string_view description;
};

// Within a format the canonical extension comes first; the accepted list
// and the open filter follow this order.
constexpr std::array<InputRow, 79> kInputRows{{
    {"bmp", "bmp", "Windows or OS/2 Bitmap"},
    {"rle", "bmp", "Windows or OS/2 Bitmap"},
    {"dib", "bmp", "Windows or OS/2 Bitmap"},
    {"dds", "dds", "DirectDraw Surface File"},
    {"emf", "emf", "Enhanced Metafile Format"},
    {"emz", "emf", "Enhanced Metafile Format"},
    {"gif", "gif", "GIF File"},
    {"hdr", "hdr", "High Dynamic Range File"},
    {"hdri", "hdr", "High Dynamic Range File"},
    {"ico", "ico", "Windows Icon"},
    {"jpg", "jpg", "JPEG File"},
    {"jpeg", "jpg", "JPEG File"},
    {"jpe", "jpg", "JPEG File"},
    {"jif", "jpg", "JPEG File"},
    {"pcd", "pcd", "Kodak PhotoCD File"},
    {"pcd1", "pcd", "Kodak PhotoCD File"},
    {"pcds", "pcd", "Kodak PhotoCD File"},
    {"ppcd", "pcd", "Kodak PhotoCD File"},
    {"pcx", "pcx", "ZSoft Paintbrush File"},
    {"pic", "pic", "Macintosh PICT"},
    {"pict", "pic", "Macintosh PICT"},
    {"pct", "pic", "Macintosh PICT"},
    {"png", "png", "Portable Network Graphics"},
    {"psd", "psd", "Adobe Photoshop File"},
    {"tga", "tga", "Truevision Targa"},
    {"targa", "tga", "Truevision Targa"},
    {"tiff", "tiff", "Tagged Image File Format"},
    {"tif", "tiff", "Tagged Image File Format"},
    {"wmf", "wmf", "Windows Metafile Format"},
    {"wmz", "wmf", "Windows Metafile Format"},
    {"apm", "wmf", "Aldus Placeable Metafile"},
    {"raw", "raw", "Camera RAW Image"},
    {"raw1", "raw", "Camera RAW Image"},
    {"raw2", "raw", "Camera RAW Image"},
    {"3fr", "raw", "Hasselblad Camera RAW Image"},
    {"arw", "raw", "Sony Camera RAW Image"},
    {"sr2", "raw", "Sony Camera RAW Image"},
    {"srf", "raw", "Sony Camera RAW Image"},
    {"bay", "raw", "Casio Camera RAW Image"},
    {"bmq", "raw", "NuCore RAW Image"},
    {"cap", "raw", "Phase One Camera RAW Image"},
    {"iiq", "raw", "Phase One Camera RAW Image"},
    {"eip", "raw", "Phase One Camera RAW Image"},
    {"cine", "raw", "Phantom RAW Image"},
    {"cr2", "raw", "Canon Camera RAW Image"},
    {"crw", "raw", "Canon Camera RAW Image"},
    {"cs1", "raw", "Capture Shop RAW Image"},
    {"dc2", "raw", "Kodak Camera RAW Image"},
    {"dcr", "raw", "Kodak Camera RAW Image"},
    {"drf", "raw", "Kodak Camera RAW Image"},
    {"dsc", "raw", "Kodak Camera RAW Image"},
    {"k25", "raw", "Kodak Camera RAW Image"},
    {"kc2", "raw", "Kodak Camera RAW Image"},
    {"kdc", "raw", "Kodak Camera RAW Image"},
    {"dcs", "raw", "Kodak Camera RAW Image"},
    {"dng", "raw", "Adobe Digital Negative Image"},
    {"erf", "raw", "Epson Camera RAW Image"},
    {"fff", "raw", "Imacon Camera RAW Image"},
    {"ia", "raw", "Sinar RAW Image"},
    {"sti", "raw", "Sinar RAW Image"},
    {"mdc", "raw", "Minolta Camera RAW Image"},
    {"mrw", "raw", "Minolta Camera RAW Image"},
    {"mef", "raw", "Mamiya Camera RAW Image"},
    {"mos", "raw", "Mamiya Camera RAW Image"},
    {"nef", "raw", "Nikon Camera RAW Image"},
    {"nrw", "raw", "Nikon Camera RAW Image"},
    {"orf", "raw", "Olympus Camera RAW Image"},
    {"pef", "raw", "Pentax Camera RAW Image"},
    {"ptx", "raw", "Pentax Camera RAW Image"},
    {"pxn", "raw", "Logitech Camera RAW Image"},
    {"qtk", "raw", "Apple Quicktake Camera RAW Image"},
    {"raf", "raw", "Fuji Camera RAW Image"},
    {"rdc", "raw", "Digital Foto Maker RAW Image"},
    {"rw2", "raw", "Panasonic Camera RAW Image"},
    {"rwz", "raw", "Rawzor Camera RAW Image"},
    {"x3f", "raw", "Sigma Camera RAW Image"},
    {"ari", "raw", "ARRI RAW Image"},
    {"r3d", "raw", "RED RAW Image"},
    {"rwl", "raw", "Leica Camera RAW Image"},
}};

// This edition converts GIF to JPEG.
constexpr std::array<std::string_view, 1> kProductInputFormats{"gif"};
constexpr std::array<std::string_view, 1> kProductOutputFormats{"jpg"};

// Input formats whose pictures can serve as a watermark.
constexpr std::array<std::string_view, 3> kWatermarkFormats{"png", "bmp", "jpg"};

// Checked at compile time. A duplicate would otherwise be dropped silently, because emplace keeps
// the first key.
template <std::size_t N, typename Row>
constexpr bool HasUniqueExtensions(const std::array<Row, N>& rows) {
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (rows[i].extension == rows[j].extension) {
                return false;
            }
        }
    }
    return true;
}
static_assert(HasUniqueExtensions(kOutputRows));
static_assert(HasUniqueExtensions(kInputRows));

// Hash indexes over the constant rows, built once on first use.
struct Tables {
    // formats is filled before the index is built, because the index keys are views of the strings
    // inside formats.
    Tables() {
        for (std::size_t i = 0; i < kOutputRows.size(); ++i) {
            const OutputRow& row = kOutputRows[i];
            formats[i] = ImageFormat{std::string(row.extension), row.libraryFormatId,
                                     std::string(row.description), std::string(row.bitDepths)};
        }
        // Keys view the strings inside `formats`, which never move.
        for (const ImageFormat& format : formats) {
            // The keys stay valid because Tables is a function-local static that cannot be copied,
            // so formats never moves.
            formatByExtension.emplace(format.extension, &format);
        }
        for (const InputRow& row : kInputRows) {
            // The pointers refer to the constexpr array, which lives for the whole program.
            inputByExtension.emplace(row.extension, &row);
        }
    }
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

    std::array<ImageFormat, kOutputRows.size()> formats;
    std::unordered_map<std::string_view, const ImageFormat*> formatByExtension;
    std::unordered_map<std::string_view, const InputRow*> inputByExtension;
};

const Tables& GetTables() {
    // A function-local static is initialised once, and that initialisation is thread-safe.
    static const Tables tables;
    return tables;
}

const InputRow* FindInputRow(std::string_view ext) {
    const auto& index = GetTables().inputByExtension;
    const auto it = index.find(ext);
    return it == index.end() ? nullptr : it->second;
}

// A linear scan keeps table order, canonical extension first: "jpg" gives jpg, jpeg, jpe, jif.
std::vector<std::string_view> ExtensionsOfFormat(std::string_view format) {
    std::vector<std::string_view> extensions;
    for (const InputRow& row : kInputRows) {
        if (row.format == format) {
            extensions.push_back(row.extension);
        }
    }
    return extensions;
}

// "All Supported Files|<all patterns>|<description>|<patterns>|...|All Files (*.*)|*.*".
// Descriptions appear in the order of their first extension.
template <typename Extensions> std::string BuildOpenFilter(const Extensions& extensions) {
    // For the gif list this yields "All Supported Files|*.gif|GIF File|*.gif|All Files (*.*)|*.*",
    // with both labels translated.
    std::string allPatterns;
    std::vector<std::pair<std::string, std::string>> groups; // description, patterns
    for (const auto& ext : extensions) {
        const std::string pattern = "*." + std::string(ext);
        if (!allPatterns.empty()) {
            allPatterns += ';';
        }
        allPatterns += pattern;

        // Groups are formed by description text, not by format, so apm gets its own group apart
        // from wmf and wmz.
        const std::string description = InputDescription(ext);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return g.first == description; });
        if (group == groups.end()) {
            groups.emplace_back(description, pattern);
        } else {
            // Within a group the patterns join with ";"; watermark bmp gives "*.bmp;*.rle;*.dib".
            group->second += ';' + pattern;
        }
    }

    std::string filter = T("Dialog", "All Supported Files") + '|' + allPatterns + '|';
    for (const auto& [description, patterns] : groups) {
        filter.append(description).append("|").append(patterns).append("|");
    }
    filter += T("Dialog", "All Files") + " (*.*)|*.*";
    return filter;
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// Rebuilt only on the main thread while no worker runs.
std::vector<std::string>& AcceptedStorage() {
    static std::vector<std::string> accepted;
    return accepted;
}

} // namespace

// Forces the tables to be built and fills the accepted list. It belongs on the main thread before
// any worker starts.
void BuildFormatTables() {
    GetTables();
    BuildAcceptedInputExtensions();
}

const ImageFormat& LookupImageFormat(std::string_view ext) {
    // An unknown extension gets a shared default-constructed format whose strings are empty.
    static const ImageFormat kEmpty{};
    const auto& index = GetTables().formatByExtension;
    const auto it = index.find(ext);
    return it == index.end() ? kEmpty : *it->second;
}

std::vector<int> BitDepthsOf(std::string_view ext) {
    std::vector<int> depths;
    // "1,4,8" gives {1, 4, 8}, and an unknown extension gives an empty list. A field from_chars
    // cannot parse stays 0.
    std::string_view list = LookupImageFormat(ext).bitDepths;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view field = list.substr(0, comma);
        int depth = 0;
        std::from_chars(field.data(), field.data() + field.size(), depth);
        depths.push_back(depth);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return depths;
}

bool IsValidBitDepth(std::string_view ext, int depth) {
    // Depth 0 passes for any extension, even an unknown one, before the list is consulted.
    if (depth == 0) {
        return true;
    }
    const std::vector<int> depths = BitDepthsOf(ext);
    return std::find(depths.begin(), depths.end(), depth) != depths.end();
}

// The span views constexpr storage, so it stays valid for the whole program.
std::span<const std::string_view> OutputExtensions() {
    return kOutputExtensions;
}

// "jpeg" gives "jpg", and an unknown extension gives an empty string.
std::string InputFormatOf(std::string_view ext) {
    const InputRow* row = FindInputRow(ext);
    return row ? std::string(row->format) : std::string();
}

std::string InputDescription(std::string_view ext) {
    const InputRow* row = FindInputRow(ext);
    return row ? std::string(row->description) : std::string();
}

std::size_t InputExtensionCount() {
    return kInputRows.size();
}

std::span<const std::string_view> ProductInputFormats() {
    return kProductInputFormats;
}

std::span<const std::string_view> ProductOutputFormats() {
    return kProductOutputFormats;
}

// In this edition only "jpg" qualifies.
bool IsOfferedOutputFormat(std::string_view ext) {
    return std::find(kProductOutputFormats.begin(), kProductOutputFormats.end(), ext) !=
           kProductOutputFormats.end();
}

void BuildAcceptedInputExtensions() {
    std::vector<std::string>& accepted = AcceptedStorage();
    // The list is cleared first, so a rebuild does not duplicate entries.
    accepted.clear();
    for (std::string_view format : kProductInputFormats) {
        for (std::string_view ext : ExtensionsOfFormat(format)) {
            accepted.emplace_back(ext);
        }
    }
}

// The reference is to the shared vector, whose contents change on the next rebuild.
const std::vector<std::string>& AcceptedInputExtensions() {
    return AcceptedStorage();
}

// The patterns follow the accepted list, which follows kInputRows order.
std::string InputOpenFilter() {
    return BuildOpenFilter(AcceptedStorage());
}

// Formats are concatenated in list order (png, bmp, jpg), each with all its extensions.
std::string WatermarkOpenFilter() {
    std::vector<std::string_view> extensions;
    for (std::string_view format : kWatermarkFormats) {
        const auto ofFormat = ExtensionsOfFormat(format);
        extensions.insert(extensions.end(), ofFormat.begin(), ofFormat.end());
    }
    return BuildOpenFilter(extensions);
}

std::vector<std::string> OutputFormatDropDownText() {
    std::vector<std::string> entries;
    for (std::string_view ext : kProductOutputFormats) {
        // The description is empty when the extension has no output row.
        const std::string& description = LookupImageFormat(ext).description;
        // A format without a row has no description to show; keep the name alone.
        entries.push_back(description.empty() ? UpperCase(ext)
                                              : UpperCase(ext) + " (" + description + ")");
    }
    return entries;
}

// Keeps the given order; "tiff" becomes "TIFF".
std::vector<std::string> UpperCaseFormatEntries(std::span<const std::string_view> formats) {
    std::vector<std::string> entries;
    entries.reserve(formats.size());
    for (std::string_view ext : formats) {
        entries.push_back(UpperCase(ext));
    }
    return entries;
}

} // namespace zd
