// PNG files of the demo's pictures, written through libpng.
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace demo {
namespace {

// libpng reports errors by a long jump: nothing in here may need a destructor.
bool write_rows(FILE *file, int width, int height, const uint8_t *rgb) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error in the block below jumps back here with a nonzero value, which makes ok false
    // and leads on to the clean-up. The two pointers are not changed after this point, so they
    // still hold their values after the jump.
    bool ok = png && info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, const_cast<uint8_t *>(rgb + size_t(y) * size_t(width) * 3));
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return ok;
}

} // namespace

bool write_rgb_png(const std::string &path, int width, int height, const uint8_t *rgb) {
    if (width <= 0 || height <= 0 || !rgb)
        return false;
    std::string partial = path + ".partial";
    FILE *file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return false;
    bool ok = write_rows(file, width, height, rgb);
    // fclose stands first so that the file is closed even after a failed write; its result counts
    // because buffered bytes may fail to reach the disk only here.
    ok = std::fclose(file) == 0 && ok;
    std::error_code error;
    if (ok)
        std::filesystem::rename(partial, path, error);
    // A failed rename leaves ok true and shows only in error.
    if (!ok || error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

} // namespace demo
