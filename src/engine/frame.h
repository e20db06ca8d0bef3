#pragma once

#include "engine/bitmap.h"

namespace zd {

// Draws the solid frame of the Frame settings over the image edges.
Bitmap DrawFrame(Bitmap image, int width, int height);

} // namespace zd
