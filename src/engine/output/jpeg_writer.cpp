#include "engine/output/jpeg_writer.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

// WriteJpeg hands libjpeg FreeImage's 24-bit rows as they lie, declared
// JCS_EXT_BGR: right only where FreeImage stores blue first (its build for
// little-endian machines).
static_assert(FI_RGBA_BLUE == 0 && FI_RGBA_GREEN == 1 && FI_RGBA_RED == 2,
              "FreeImage's pixels are not in blue-green-red order");

namespace zd {

namespace {

// libjpeg reports an error by calling error_exit, which must not return:
// it jumps back to WriteJpeg, whose frame holds nothing to destroy.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

// Warnings are not printed: the result is what counts.
void KeepQuiet(j_common_ptr /*info*/) {}

// libjpeg writes straight into the string, which grows as it fills.
struct StringDestination {
    jpeg_destination_mgr manager;
    std::string* bytes;
};

StringDestination& DestinationOf(j_compress_ptr info) {
    return *reinterpret_cast<StringDestination*>(info->dest);
}

// Makes room after the first `used` bytes; false without memory.
bool Grow(j_compress_ptr info, size_t used, size_t size) {
    std::string& bytes = *DestinationOf(info).bytes;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    info->dest->next_output_byte = reinterpret_cast<JOCTET*>(bytes.data()) + used;
    info->dest->free_in_buffer = bytes.size() - used;
    return true;
}

void StartWriting(j_compress_ptr info) {
    const std::string& bytes = *DestinationOf(info).bytes;
    if (!Grow(info, 0, std::max<size_t>(bytes.capacity(), size_t{1} << 16))) {
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    }
}

boolean WriteOn(j_compress_ptr info) {
    const size_t used = DestinationOf(info).bytes->size();
    if (!Grow(info, used, used * 2)) {
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    }
    return TRUE;
}

void EndWriting(j_compress_ptr info) {
    std::string& bytes = *DestinationOf(info).bytes;
    bytes.resize(bytes.size() - info->dest->free_in_buffer);
}

// Horizontal and vertical sampling of the luminance against the two
// chrominance components, set as FreeImage's writer sets them; the library
// default is left as jpeg_set_defaults made it.
void SetSubsampling(jpeg_compress_struct& info, JpegSubsampling subsampling) {
    int wide = 0;
    int high = 0;
    switch (subsampling) {
    case JpegSubsampling::LibraryDefault:
        return;
    case JpegSubsampling::Ratio444:
        wide = 1, high = 1;
        break;
    case JpegSubsampling::Ratio422:
        wide = 2, high = 1;
        break;
    case JpegSubsampling::Ratio420:
        wide = 2, high = 2;
        break;
    case JpegSubsampling::Ratio411:
        wide = 4, high = 1;
        break;
    }
    info.comp_info[0].h_samp_factor = wide;
    info.comp_info[0].v_samp_factor = high;
    for (int component = 1; component < 3; ++component) {
        info.comp_info[component].h_samp_factor = 1;
        info.comp_info[component].v_samp_factor = 1;
    }
}

// Rounded as FreeImage's writer rounds it (half up; never negative).
UINT16 DotsPerInch(unsigned dotsPerMetre) {
    return static_cast<UINT16>(std::floor(0.5 + 0.0254 * dotsPerMetre));
}

} // namespace

bool WritesJpegDirectly(FIBITMAP* image) {
    if (!image || !FreeImage_HasPixels(image) || FreeImage_GetImageType(image) != FIT_BITMAP ||
        FreeImage_GetBPP(image) != 24 || FreeImage_GetThumbnail(image) != nullptr) {
        return false;
    }
    // A density past 65,535 dpi has no JFIF value to round to.
    constexpr unsigned kMostDotsPerMetre = 2580000;
    if (FreeImage_GetDotsPerMeterX(image) > kMostDotsPerMetre ||
        FreeImage_GetDotsPerMeterY(image) > kMostDotsPerMetre) {
        return false;
    }
    const FIICCPROFILE* profile = FreeImage_GetICCProfile(image);
    if (profile && profile->data && profile->size > 0) {
        return false;
    }
    for (int model = FIMD_COMMENTS; model <= FIMD_EXIF_RAW; ++model) {
        if (FreeImage_GetMetadataCount(static_cast<FREE_IMAGE_MDMODEL>(model), image) > 0) {
            return false;
        }
    }
    return true;
}

bool WriteJpeg(FIBITMAP* image, const JpegParameters& jpeg, std::string& bytes) {
    bytes.clear();
    jpeg_compress_struct info{};
    ErrorJump errors{};
    StringDestination destination{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpBack;
    errors.manager.output_message = KeepQuiet;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        bytes.clear();
        return false;
    }
    jpeg_create_compress(&info);
    destination.manager.init_destination = StartWriting;
    destination.manager.empty_output_buffer = WriteOn;
    destination.manager.term_destination = EndWriting;
    destination.bytes = &bytes;
    info.dest = &destination.manager;

    // The parameters in the order FreeImage's writer sets them.
    const unsigned height = FreeImage_GetHeight(image);
    info.image_width = FreeImage_GetWidth(image);
    info.image_height = height;
    info.in_color_space = JCS_EXT_BGR;
    info.input_components = 3;
    jpeg_set_defaults(&info);
    if (jpeg.progressive) {
        jpeg_simple_progression(&info);
    }
    if (jpeg.optimizeCoding) {
        info.optimize_coding = TRUE;
    }
    info.X_density = DotsPerInch(FreeImage_GetDotsPerMeterX(image));
    info.Y_density = DotsPerInch(FreeImage_GetDotsPerMeterY(image));
    info.density_unit = 1; // dots per inch
    if (!jpeg.headerMarkers) {
        info.write_JFIF_header = FALSE;
        info.write_Adobe_marker = FALSE;
    }
    SetSubsampling(info, jpeg.subsampling);
    jpeg_set_quality(&info, jpeg.quality, TRUE);
    jpeg_start_compress(&info, TRUE);

    // Stored bottom-up: the top row is the last scan line.
    constexpr unsigned kRowsAtOnce = 16;
    JSAMPROW rows[kRowsAtOnce];
    while (info.next_scanline < height) {
        const unsigned count = std::min(kRowsAtOnce, height - info.next_scanline);
        for (unsigned i = 0; i < count; ++i) {
            rows[i] =
                FreeImage_GetScanLine(image, static_cast<int>(height - 1 - info.next_scanline - i));
        }
        jpeg_write_scanlines(&info, rows, count);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace zd
