// FreeType's side of the font benchmarks: a library with one face of a file, sized in pixels
// per em, shut with the holder.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tvx_bench {

class FreeTypeFace {
public:
    FreeTypeFace(const char *path, int pixels) {
        ok_ = FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, path, 0, &face_) == 0 &&
              FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixels)) == 0;
    }
    ~FreeTypeFace() {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    FreeTypeFace(const FreeTypeFace &) = delete;
    FreeTypeFace &operator=(const FreeTypeFace &) = delete;
    bool ok() const { return ok_; }
    FT_Face get() const { return face_; }
    FT_Library library() const { return library_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
};

} // namespace tvx_bench
