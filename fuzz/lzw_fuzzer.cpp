// The two walks over LZW data (a code size byte, then data sub-blocks): the
// cheap one that every image takes must find a bad code exactly where the
// one that counts pixels finds it, or giflib would be left to decode pixels
// of its own making. Either disagreement is a finding.

#include "engine/gif_image_decoder.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> scratch;
    const bool bad = zd::LzwHasBadCode(data, data + size, scratch);
    const zd::LzwExtent extent = zd::MeasureLzw(data, data + size, INT64_MAX, scratch);
    if (bad != (extent.end == zd::LzwExtent::End::BadCode)) {
        std::abort();
    }
    return 0;
}
