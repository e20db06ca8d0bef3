#include "engine/watermark.h"

namespace zd {

// The watermark drawing comes with the off-screen drawing layer; until then
// the image passes unchanged.
Bitmap DrawWatermark(Bitmap image, int, int, const RunState&, const FileJob&) {
    return image;
}

} // namespace zd
