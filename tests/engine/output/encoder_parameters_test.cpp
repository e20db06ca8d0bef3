#include "engine/job/encoder_parameters.h"
#include "engine/output/encoding.h"

#include "settings/conversion_settings.h"
#include "settings/setting_codes.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>

#include <jpeglib.h>

namespace zd {
namespace {

// What a JPEG file's markers say about how it was written.
struct JpegHeader {
    bool read = false;
    int components = 0;
    int wide = 0; // sampling of the luminance
    int high = 0;
    bool progressive = false;
    bool jfif = false;
    // The luminance table is libjpeg's for this quality (0: none matches).
    int quality = 0;
    // The DC luminance Huffman table is not libjpeg's standard one.
    bool ownHuffmanTables = false;
};

struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

// The luminance quantisation table libjpeg makes for `quality`.
void LuminanceTableOf(int quality, UINT16 (&table)[DCTSIZE2]) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    info.in_color_space = JCS_RGB;
    info.input_components = 3;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    for (int i = 0; i < DCTSIZE2; ++i) {
        table[i] = info.quant_tbl_ptrs[0]->quantval[i];
    }
    jpeg_destroy_compress(&info);
}

int QualityOfTable(const UINT16* quantval) {
    for (int quality = 1; quality <= 100; ++quality) {
        UINT16 table[DCTSIZE2];
        LuminanceTableOf(quality, table);
        if (std::equal(table, table + DCTSIZE2, quantval)) {
            return quality;
        }
    }
    return 0;
}

JpegHeader ReadHeader(const std::string& bytes) {
    JpegHeader header;
    jpeg_decompress_struct info{};
    ErrorJump errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpBack;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return JpegHeader();
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    header.read = true;
    header.components = info.num_components;
    header.wide = info.comp_info[0].h_samp_factor;
    header.high = info.comp_info[0].v_samp_factor;
    header.progressive = info.progressive_mode != 0;
    header.jfif = info.saw_JFIF_marker != 0;
    if (info.quant_tbl_ptrs[0]) {
        header.quality = QualityOfTable(info.quant_tbl_ptrs[0]->quantval);
    }
    // libjpeg's standard DC luminance table: code lengths 2 to 9.
    const UINT8 standardBits[17] = {0, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    if (info.dc_huff_tbl_ptrs[0]) {
        header.ownHuffmanTables =
            !std::equal(standardBits, standardBits + 17, info.dc_huff_tbl_ptrs[0]->bits);
    }
    jpeg_destroy_decompress(&info);
    return header;
}

// A picture with some detail, so that tables made for it differ from the
// standard ones.
Bitmap Gradient(int bpp) {
    Bitmap image(FreeImage_Allocate(40, 24, 24));
    for (unsigned y = 0; y < 24; ++y) {
        BYTE* row = FreeImage_GetScanLine(image.get(), static_cast<int>(y));
        for (unsigned x = 0; x < 40; ++x) {
            row[3 * x] = static_cast<BYTE>(x * 6);
            row[3 * x + 1] = static_cast<BYTE>(y * 10);
            row[3 * x + 2] = static_cast<BYTE>((x * y) % 256);
        }
    }
    if (bpp == 8) {
        return Bitmap(FreeImage_ConvertToGreyscale(image.get()));
    }
    return image;
}

// The JPEG settings reach the file as they say, whether our writer encodes
// it (a 24-bit frame) or FreeImage's from the save flags (an 8-bit one).
TEST(EncoderParametersTest, TheWrittenJpegSaysWhatTheSettingsAsked) {
    struct Case {
        int32_t quality;
        int32_t chroma;
        int32_t saveAs;
        int fileQuality;
        int wide, high;
        bool progressive;
        bool jfif;
        bool ownTables;
    };
    const Case cases[] = {
        {95, kChromaNone, kJpegStandard, 95, 1, 1, false, true, false},
        {60, kChromaMedium, kJpegProgressive, 60, 2, 2, true, true, true},
        {75, kChromaLow, kJpegSimple, 75, 2, 1, false, false, false},
        {30, kChromaHigh, kJpegOptimized, 30, 4, 1, false, true, true},
        {100, kChromaNone, kJpegOptimized, 100, 1, 1, false, true, true},
        // Beyond the range the quality is held to it; a code outside its
        // list asks for nothing, leaving libjpeg's default sampling.
        {-5, 4, -1, 1, 2, 2, false, true, false},
        {0x2080, kChromaNone, 7, 100, 1, 1, false, true, false},
    };
    for (const Case& c : cases) {
        OutputSettings output;
        output.jpgQuality = c.quality;
        output.jpgChroma = c.chroma;
        output.jpgSaveAs = c.saveAs;
        const EncoderParameters encoder = EncoderParametersFor(output, "jpg", FIF_JPEG);
        for (int bpp : {24, 8}) {
            SCOPED_TRACE(testing::Message() << "quality " << c.quality << ", chroma " << c.chroma
                                            << ", save as " << c.saveAs << ", " << bpp << " bits");
            std::string bytes;
            ASSERT_TRUE(EncodeInto(Gradient(bpp).get(), encoder, bytes));
            const JpegHeader header = ReadHeader(bytes);
            ASSERT_TRUE(header.read);
            EXPECT_EQ(header.components, bpp == 24 ? 3 : 1);
            if (bpp == 24) {
                EXPECT_EQ(header.wide, c.wide);
                EXPECT_EQ(header.high, c.high);
            }
            EXPECT_EQ(header.quality, c.fileQuality);
            EXPECT_EQ(header.progressive, c.progressive);
            EXPECT_EQ(header.jfif, c.jfif);
            EXPECT_EQ(header.ownHuffmanTables, c.ownTables);
        }
    }
}

} // namespace
} // namespace zd
