#pragma once

namespace zd {

struct FrameRange {
    int first = 0;
    int last = -1; // inclusive; last < first means no frame
};

// The frames Input/GIF Frame Loading selects among `count` frames: 0 all,
// 1 first, 2 middle, 3 last, 4 one at random (drawn on each call); any other
// code selects all.
FrameRange SelectFrames(int code, int count);

} // namespace zd
