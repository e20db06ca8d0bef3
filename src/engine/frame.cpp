#include "engine/frame.h"

namespace zd {

// The frame drawing comes with the off-screen drawing layer; until then the
// image passes unchanged.
Bitmap DrawFrame(Bitmap image, int, int) {
    return image;
}

} // namespace zd
