/*
 * Picks the bit depth of an output image, converts the image to it and encodes it into memory.
 * ChooseOutputDepth gives either the run's fixed depth or, through AutomaticDepth, the type's
 * first listed depth that holds the decoded one. ConvertToTargetDepth brings the bitmap to that
 * depth with FreeImage converters chosen per type. EncodeInto then writes it either through the
 * direct JPEG writer or through a FreeImage save whose stream is a string. A failed conversion
 * step leaves a null image, which later steps pass through and the encoder refuses.
 */
#include "engine/output/encoding.h"

#include "engine/output/jpeg_writer.h"
#include "settings/image_format.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

namespace zd {

namespace {

// Replaces the image by `converted`, which was made from it. The old bitmap
// goes once the new one exists, also when the conversion gave null.
void Replace(Bitmap& image, FIBITMAP* converted) {
    // Skipped when the converter hands back the bitmap it was given, so the image is not reset to
    // the pointer it already holds.
    if (converted != image.get()) {
        image.reset(converted);
    }
}

bool UsesGreyscaleEightBits(std::string_view conversionType) {
    return conversionType == "j2k" || conversionType == "jp2" || conversionType == "jpg" ||
           conversionType == "jxr";
}

// An encoder's output as a seekable stream over a string: writes past the
// end append, a seek past the end is filled with zeros by the next write.
struct StringStream {
    std::string* bytes;
    size_t at = 0;

    // Example: 10 bytes held, at 8, 5 bytes written: 2 overwrite bytes 8 and 9, 3 are appended,
    // and at becomes 13. The full count is always reported as written.
    static unsigned DLL_CALLCONV write(void* buffer, unsigned size, unsigned count,
                                       fi_handle handle) {
        auto& stream = *static_cast<StringStream*>(handle);
        std::string& bytes = *stream.bytes;
        const size_t length = size_t{size} * count;
        const auto* from = static_cast<const char*>(buffer);
        // A seek past the end leaves a gap; resize fills it with zero bytes before the copy.
        if (stream.at > bytes.size()) {
            bytes.resize(stream.at);
        }
        const size_t over = std::min(length, bytes.size() - stream.at);
        std::copy_n(from, over, bytes.begin() + static_cast<std::ptrdiff_t>(stream.at));
        bytes.append(from + over, length - over);
        stream.at += length;
        return count;
    }

    static unsigned DLL_CALLCONV read(void* buffer, unsigned size, unsigned count,
                                      fi_handle handle) {
        auto& stream = *static_cast<StringStream*>(handle);
        const std::string& bytes = *stream.bytes;
        if (size == 0 || stream.at >= bytes.size()) {
            return 0;
        }
        // Only whole items are read: with 10 bytes left, size 4 and count 5, two items (8 bytes)
        // come back and at moves by 8.
        const size_t items = std::min<size_t>(count, (bytes.size() - stream.at) / size);
        std::copy_n(bytes.data() + stream.at, items * size, static_cast<char*>(buffer));
        stream.at += items * size;
        return static_cast<unsigned>(items);
    }

    static int DLL_CALLCONV seek(fi_handle handle, long offset, int origin) {
        auto& stream = *static_cast<StringStream*>(handle);
        long base = 0;
        if (origin == SEEK_CUR) {
            base = static_cast<long>(stream.at);
        } else if (origin == SEEK_END) {
            base = static_cast<long>(stream.bytes->size());
        } else if (origin != SEEK_SET) {
            return -1;
        }
        // An origin other than the three standard ones, or a position before the start, fails with
        // -1 and leaves at unchanged.
        if (base + offset < 0) {
            return -1;
        }
        stream.at = static_cast<size_t>(base + offset);
        return 0;
    }

    static long DLL_CALLCONV tell(fi_handle handle) {
        return static_cast<long>(static_cast<StringStream*>(handle)->at);
    }
};

} // namespace

// Example: with a list 1, 8, 24, 32 and a decoded depth of 16 the loop returns 24; with 48 no
// entry is large enough, so 32, the last, is returned.
int32_t AutomaticDepth(std::string_view conversionType, int loadedDepth) {
    const std::vector<int> depths = BitDepthsOf(conversionType);
    if (depths.empty()) {
        return 0;
    }
    for (int depth : depths) {
        if (depth >= loadedDepth) {
            return depth;
        }
    }
    return depths.back();
}

int32_t ChooseOutputDepth(const ConversionJob& run, int loadedDepth) {
    return run.automaticDepth ? AutomaticDepth(run.conversionType, loadedDepth) : run.targetDepth;
}

Bitmap ConvertToTargetDepth(Bitmap image, std::string_view conversionType, int targetDepth) {
    if (!image) {
        return image;
    }
    const unsigned current = FreeImage_GetBPP(image.get());
    if (static_cast<int>(current) == targetDepth) {
        return image;
    }
    switch (targetDepth) {
    case 96:
        Replace(image, FreeImage_ConvertToRGBF(image.get()));
        break;
    case 48:
        Replace(image, FreeImage_ConvertToRGB16(image.get()));
        break;
    case 32:
        Replace(image, FreeImage_ConvertTo32Bits(image.get()));
        break;
    case 24:
        Replace(image, ConvertTo24Bits(image.get()));
        break;
    case 16:
        // The 16-bit converters only take standard bitmaps.
        if (current > 32) {
            Replace(image, FreeImage_ConvertTo24Bits(image.get()));
        }
        if (image) {
            const bool fiveFiveFive = conversionType == "ico" || conversionType == "tga";
            Replace(image, fiveFiveFive ? FreeImage_ConvertTo16Bits555(image.get())
                                        : FreeImage_ConvertTo16Bits565(image.get()));
        }
        break;
    case 8:
        if (UsesGreyscaleEightBits(conversionType)) {
            // These encoders store 8 bits as greyscale.
            Replace(image, FreeImage_ConvertTo8Bits(image.get()));
            break;
        }
        // Wu's quantiser wants 24-bit input.
        if (current != 24) {
            Replace(image, ConvertTo24Bits(image.get()));
        }
        // Quantises to a 256-entry palette; skipped when the 24-bit step gave null.
        if (image) {
            Replace(image, FreeImage_ColorQuantizeEx(image.get(), FIQ_WUQUANT, 256, 0, nullptr));
        }
        break;
    case 4:
        Replace(image, FreeImage_ConvertTo4Bits(image.get()));
        break;
    case 1:
        Replace(image, FreeImage_Dither(image.get(), FID_FS));
        break;
    // Any other depth, 0 included, drops the image so the caller sees null.
    default:
        image.reset();
        break;
    }
    return image;
}

std::optional<std::string> EncodeToMemory(const Bitmap& image, const EncoderParameters& encoder) {
    std::string bytes;
    if (!EncodeInto(image.get(), encoder, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

bool EncodeInto(FIBITMAP* image, const EncoderParameters& encoder, std::string& bytes) {
    // Cleared first, so every false return leaves bytes empty.
    bytes.clear();
    if (!image) {
        return false;
    }
    // One byte per pixel: a 1000 by 800 frame reserves 800000 bytes; the reserve is skipped when a
    // reused string already has that capacity.
    const size_t pixels = size_t{FreeImage_GetWidth(image)} * FreeImage_GetHeight(image);
    if (bytes.capacity() < pixels) {
        bytes.reserve(pixels);
    }
    // Only bitmaps that WritesJpegDirectly accepts bypass FreeImage's writer; every other JPEG
    // takes the stream path.
    if (encoder.formatId == FIF_JPEG && WritesJpegDirectly(image)) {
        return WriteJpeg(image, encoder.jpeg, bytes);
    }
    StringStream stream{&bytes};
    FreeImageIO io{&StringStream::read, &StringStream::write, &StringStream::seek,
                   &StringStream::tell};
    if (!FreeImage_SaveToHandle(static_cast<FREE_IMAGE_FORMAT>(encoder.formatId), image, &io,
                                &stream, encoder.flags)) {
        // A failed save may have written part of a file; clearing keeps bytes empty on false.
        bytes.clear();
        return false;
    }
    return true;
}

} // namespace zd
