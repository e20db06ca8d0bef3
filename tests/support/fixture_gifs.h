#pragma once

// The GIF files of tests/data/gif (their sources and licences are in the
// README there) and what each shows: the frames our decoder composes and
// the size of every frame. A file with 0 frames is one whose frames all
// fail; it converts to nothing.

#include <string>
#include <vector>

namespace zd::test {

struct FixtureGif {
    const char* name;
    int frames;
    int width, height; // of each composed frame, 0 for a refused file
};

inline const std::vector<FixtureGif>& FixtureGifs() {
    static const std::vector<FixtureGif> gifs = {
        {"giflib_fire.gif", 33, 30, 60},
        {"giflib_gifgrid.gif", 1, 100, 100},
        {"giflib_porsche.gif", 1, 320, 200},
        {"giflib_solid2.gif", 1, 640, 400},
        {"giflib_treescap-interlaced.gif", 1, 40, 40},
        {"giflib_treescap.gif", 1, 40, 40},
        {"giflib_welcome2.gif", 6, 290, 48},
        {"giflib_whatsinagif-sample_2_animation.gif", 3, 11, 29},
        {"imagegif_beacon.gif", 2, 6, 6},
        {"imagegif_interlaced.gif", 1, 540, 330},
        {"imagegif_issue-96-small-codesize.gif", 0, 0, 0}, // screen 0 pixels high, then no trailer
        {"imagegif_moon_impact.gif", 14, 116, 100},
        // Made from the fixtures above, each showing one edge other readers take.
        {"made_codesize-8.gif", 1, 4, 2}, // four colours, LZW code size 8
        {"made_codesize-9.gif", 1, 4, 2}, // the same at code size 9
        {"made_codesize-10.gif", 1, 4, 2},
        {"made_codesize-11.gif", 1, 4, 2},
        {"made_hippopotamus-cut-after-data.gif", 1, 36, 28}, // no terminator, no trailer
        {"made_muybridge-cut-after-data.gif", 15, 30, 20},   // the same, 15 frames
        {"made_muybridge-screen-30x0.gif", 15, 30, 20},      // the screen 0 pixels high
        {"made_muybridge-stray-zeros.gif", 15, 30, 20},      // a 0x00 after the header and frame 1
        {"imagegif_note.gif", 1, 1080, 2160},
        {"imagegif_set_hsts.gif", 1, 1, 1},
        {"nsgif_afl-000001-2bytes.gif", 0, 0, 0},   // two bytes
        {"nsgif_afl-000028-badmagic.gif", 0, 0, 0}, // signature ".IF89a"
        {"nsgif_lzwoob.gif", 0, 0, 0}, // LZW code size 12; a 27x4 frame in a 4x13060 screen
        {"nsgif_waves.gif", 10, 268, 86},
        {"pillow_chi.gif", 31, 320, 240},
        {"pillow_decompression_bomb.gif", 0, 0, 0}, // frame claims 65535x1321 in a 32x32 screen
        {"pillow_dispose_bgnd.gif", 5, 100, 100},
        {"pillow_dispose_bgnd_transparency.gif", 10, 38, 32},
        {"pillow_dispose_none.gif", 5, 100, 100},
        {"pillow_dispose_prev.gif", 5, 100, 100},
        {"pillow_hopper.gif", 1, 128, 128},
        {"pillow_hopper_resized.gif", 1, 64, 64},
        {"pillow_iss634.gif", 42, 245, 245},
        {"pillow_missing_background.gif", 4, 32, 32},
        {"pillow_no_palette.gif", 2, 1, 1}, // no colour table at all
        {"pillow_test.colors.gif", 1, 807, 606},
        {"pillow_test_extents.gif", 2, 100, 100}, // second frame reaches beyond the screen
        {"pillow_test_extents_transparency.gif", 1, 100, 100}, // a second GIF glued on after it
        {"pillow_text_mono.gif", 1, 100, 30},
        {"pillow_transparent.gif", 1, 200, 150},
        {"pillow_transparent_dispose.gif", 3, 3, 1},
        {"pillow_zero_width.gif", 0, 0, 0}, // screen 0 pixels wide
        {"wuffs_animated-red-blue.gif", 4, 64, 48},
        {"wuffs_background-color.gif", 2, 4, 1},
        {"wuffs_bricks-gray.gif", 1, 160, 120},
        {"wuffs_gifplayer-muybridge.gif", 380, 472, 298}, // 380 sub-rectangle frames
        {"wuffs_harvesters.gif", 1, 1165, 859},
        {"wuffs_hibiscus.regular.gif", 1, 312, 442},
        {"wuffs_hippopotamus.interlaced.gif", 1, 36, 28},
        {"wuffs_hippopotamus.interlaced.truncated.gif", 1, 36, 28}, // cut inside the pixel data
        {"wuffs_hippopotamus.regular.gif", 1, 36, 28},
        {"wuffs_muybridge.gif", 15, 30, 20},
        {"wuffs_no-frames.gif", 0, 0, 0},                   // no image at all
        {"wuffs_pixel-data-not-enough.gif", 1, 2, 2},       // one pixel of four decodes
        {"wuffs_pixel-data-too-much-bad-lzw.gif", 1, 2, 2}, // a bad LZW code after the pixels
        {"wuffs_pjw-thumbnail.gif", 1, 32, 32},
        {"wuffs_zero-width-frame.gif", 1, 2, 2}, // its one frame is 0 pixels wide
    };
    return gifs;
}

inline std::string FixturePath(const FixtureGif& gif) {
    return std::string(ZD_FIXTURES) + "/" + gif.name;
}

} // namespace zd::test
