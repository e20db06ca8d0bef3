#pragma once

#include <string>
#include <vector>

namespace zd {

struct GifFrameRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The logical screen and the frame rectangles of a GIF, read from its block
// structure without decoding any pixels.
struct GifLayout {
    bool readable = false; // header and blocks walked without running off the end
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<GifFrameRect> frames;

    // True when every frame lies inside the logical screen.
    bool framesInsideScreen() const;
};

GifLayout ReadGifLayout(const std::string& path);

} // namespace zd
