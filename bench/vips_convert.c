/* The libvips peer: every frame of each GIF to its own JPEG, quality 95,
 * 4:4:4, on one thread (VIPS_CONCURRENCY=1 is set by the caller too). All
 * pages of a file are loaded once, as one tall image, and cut into frames.
 * Usage: vips_convert OUTPUT_FOLDER FILE... */

#include <stdio.h>
#include <string.h>
#include <vips/vips.h>

static int convert(const char *out, const char *path) {
    VipsImage *all = vips_image_new_from_file(path, "n", -1, NULL);
    if (!all) {
        return -1;
    }
    int height = vips_image_get_page_height(all);
    int pages = vips_image_get_height(all) / height;
    const char *base = strrchr(path, '/');
    base = base ? base + 1 : path;
    int stem = (int)(strlen(base) - 4); /* without ".gif" */
    int status = 0;
    for (int page = 0; page < pages && status == 0; ++page) {
        VipsImage *frame = NULL;
        VipsImage *rgb = NULL;
        char name[4096];
        snprintf(name, sizeof name, "%s/%.*s[%d].jpg", out, stem, base, page + 1);
        status = vips_crop(all, &frame, 0, page * height, vips_image_get_width(all), height,
                           NULL) ||
                 vips_extract_band(frame, &rgb, 0, "n", 3, NULL) ||
                 vips_jpegsave(rgb, name, "Q", 95, "subsample_mode", VIPS_FOREIGN_SUBSAMPLE_OFF,
                               NULL);
        if (rgb) {
            g_object_unref(rgb);
        }
        if (frame) {
            g_object_unref(frame);
        }
    }
    g_object_unref(all);
    return status;
}

int main(int argc, char **argv) {
    if (VIPS_INIT(argv[0])) {
        vips_error_exit(NULL);
    }
    vips_concurrency_set(1);
    for (int i = 2; i < argc; ++i) {
        if (convert(argv[1], argv[i]) != 0) {
            vips_error_exit("%s", argv[i]);
        }
    }
    vips_shutdown();
    return 0;
}
