// The floor of a conversion: libjpeg-turbo alone encoding frames already
// decoded. Every selected frame of the files is composed first, untimed (at
// 24 bits, as a plain conversion composes them); then only their encoding
// is timed, quality 95, 4:4:4, each into memory. Prints the seconds.
// Usage: bench_encode_floor FILE...

#include "engine/gif/gif_composer.h"

#include <jpeglib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

size_t Encode(FIBITMAP* frame) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = FreeImage_GetWidth(frame);
    info.image_height = FreeImage_GetHeight(frame);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    for (int component = 0; component < 3; ++component) {
        info.comp_info[component].h_samp_factor = 1;
        info.comp_info[component].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    const int height = static_cast<int>(info.image_height);
    while (info.next_scanline < info.image_height) {
        // Stored bottom-up.
        JSAMPROW row =
            FreeImage_GetScanLine(frame, height - 1 - static_cast<int>(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::free(bytes);
    return size;
}

} // namespace

int main(int argc, char** argv) {
    FreeImage_Initialise(FALSE);
    std::vector<zd::Bitmap> frames;
    for (int i = 1; i < argc; ++i) {
        zd::GifComposer composer(argv[i], zd::PixelBudgetOf(zd::kDefaultMegapixels), 24);
        for (int index = 0; index < composer.pageCount(); ++index) {
            zd::Bitmap frame = composer.frame(index);
            if (!frame) {
                std::fprintf(stderr, "%s: %s\n", argv[i], composer.failure().text().c_str());
                return 1;
            }
            frames.push_back(std::move(frame));
        }
    }
    const auto start = std::chrono::steady_clock::now();
    size_t bytes = 0;
    for (const zd::Bitmap& frame : frames) {
        bytes += Encode(frame.get());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f\n", seconds);
    std::fprintf(stderr, "%zu frames, %zu bytes\n", frames.size(), bytes);
    return 0;
}
