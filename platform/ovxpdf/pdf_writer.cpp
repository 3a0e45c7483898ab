// The engine's PDF output: cairo's PDF surface over a buffered kernel32 file, with text drawn
// through cairo's FreeType faces on the host's font files.
#include "pdf_writer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <vector>

#include "win32/kernel32.h"

namespace tvx::ovxpdf {
namespace {

// Bytes gathered before one WriteFile: the write count stays low for any document size.
constexpr size_t kWriteChunk = 256 * 1024;
// GetTempFileNameA uses no more than the first three characters of a prefix, so a longer one would
// be cut.
constexpr char kTemporaryPrefix[] = "pdf";
constexpr double kPi = 3.14159265358979323846;

void set_colour(cairo_t *cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

// cairo identifies user data by the address of the key, so the object only has to exist once; its
// content does not matter.
const cairo_user_data_key_t kFaceKey = {};

// cairo calls this when the last reference to a font face goes, which may be well after the
// document that loaded it was closed.
void done_face(void *face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

// One FreeType library for the module's life: cairo keeps faces in its own caches past the end
// of a document and lets them go later, so their library must outlive every document.
FT_Library freetype() {
    // Runs once, on first use. If FreeType cannot start, the null is kept for good and every later
    // `face` call fails.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) ? nullptr : made;
    }();
    return library;
}

// Where the folder part of a path ends, after its last separator; 0 for none.
size_t folder_end(const std::string &path) {
    // Both separators count. For `C:\out\a.pdf` the last one is at index 6, so the result is 7 and
    // the folder keeps its trailing separator.
    size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? 0 : at + 1;
}

} // namespace

// The state of one document at a time. `surface` is non-null only between a successful `begin` and
// the following `commit` or `abandon`, and the other methods use it as the test for an open
// document.
struct PdfWriter::Private {
    HANDLE file = INVALID_HANDLE_VALUE;
    std::string temporaryPath;
    std::string outputPath;
    std::vector<unsigned char> buffer;
    // Once set, `flush` and `write` refuse all further bytes, so no data can follow a gap in the
    // file. Only `abandon` clears it.
    bool writeFailed = false;
    cairo_surface_t *surface = nullptr;
    // Holds one reference to each face, by font path, until `close_surface`, so a font used on
    // many pages is opened once per document.
    std::map<std::string, cairo_font_face_t *> faces;

    // WriteFile may take fewer bytes than asked, so the loop carries on from where it stopped. A
    // successful write of 0 bytes counts as a failure, since the loop would otherwise never end.
    bool flush() {
        if (writeFailed)
            return false;
        size_t at = 0;
        while (at < buffer.size()) {
            DWORD written = 0;
            DWORD chunk = DWORD(buffer.size() - at);
            if (!WriteFile(file, buffer.data() + at, chunk, &written, nullptr) || written == 0) {
                writeFailed = true;
                return false;
            }
            at += written;
        }
        buffer.clear();
        return true;
    }

    // The stream callback that cairo calls with finished PDF bytes; `closure` is the Private
    // passed in `begin`.
    static cairo_status_t write(void *closure, const unsigned char *data, unsigned int length) {
        auto *self = static_cast<Private *>(closure);
        if (self->writeFailed)
            return CAIRO_STATUS_WRITE_ERROR;
        self->buffer.insert(self->buffer.end(), data, data + length);
        // The size is tested after the bytes are added, so a write can exceed the chunk: 262,000
        // bytes held plus 1,000 new ones pass 262,144, and all 263,000 go out. A smaller rest
        // stays in the buffer until `commit` flushes it.
        if (self->buffer.size() >= kWriteChunk && !self->flush())
            return CAIRO_STATUS_WRITE_ERROR;
        return CAIRO_STATUS_SUCCESS;
    }

    // The returned face is borrowed from the map, so callers must not destroy it. A file that
    // fails to open is not remembered and is tried again on the next call.
    cairo_font_face_t *face(const std::string &path) {
        auto found = faces.find(path);
        if (found != faces.end())
            return found->second;
        FT_Library library = freetype();
        FT_Face ftFace = nullptr;
        if (!library || FT_New_Face(library, path.c_str(), 0, &ftFace))
            return nullptr;
        // cairo does not take ownership of an FT_Face. Attaching it as user data ties its release
        // to the end of the cairo face, however long cairo's caches keep that.
        cairo_font_face_t *cairoFace = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
        // A non-zero status means `done_face` was not attached, so the FT_Face must be freed here,
        // after the cairo face that refers to it.
        if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, ftFace, done_face)) {
            cairo_font_face_destroy(cairoFace);
            FT_Done_Face(ftFace);
            return nullptr;
        }
        faces[path] = cairoFace;
        return cairoFace;
    }

    // The surface goes first: finishing it can still emit bytes and needs the fonts for embedding.
    // Finishing a surface again after `commit` has done so is harmless.
    void close_surface() {
        if (surface) {
            cairo_surface_finish(surface);
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
        for (auto &[path, cairoFace] : faces)
            cairo_font_face_destroy(cairoFace);
        faces.clear();
    }

    void close_file() {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
};

namespace {

void draw_shape(cairo_t *cr, const tvx::hosts::DrawingShape &shape) {
    set_colour(cr, shape.colour);
    cairo_set_line_width(cr, shape.lineWidth);
    switch (shape.kind) {
    case tvx::hosts::ShapeKind::Rectangle:
        cairo_rectangle(cr, shape.x, shape.y, shape.width, shape.height);
        break;
    case tvx::hosts::ShapeKind::Ellipse:
        // A unit circle is stretched to the box: 40 x 20 at (10, 10) gets centre (30, 20) and
        // scales 20 and 10. The path survives cairo_restore, and restoring before the stroke keeps
        // the pen from being stretched too.
        cairo_save(cr);
        cairo_translate(cr, shape.x + shape.width / 2, shape.y + shape.height / 2);
        cairo_scale(cr, shape.width / 2, shape.height / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        break;
    // Width and height are the offset to the end point here. A line has no interior, so `filled`
    // is not consulted.
    case tvx::hosts::ShapeKind::Line:
        cairo_move_to(cr, shape.x, shape.y);
        cairo_line_to(cr, shape.x + shape.width, shape.y + shape.height);
        cairo_stroke(cr);
        return;
    }
    if (shape.filled)
        cairo_fill(cr);
    else
        cairo_stroke(cr);
}

void draw_image(cairo_t *cr, const tvx::hosts::DrawingImage &image) {
    // An image whose pixel count does not match its dimensions is skipped without an error; the
    // rest of the page is still drawn.
    if (image.pixelWidth <= 0 || image.pixelHeight <= 0 ||
        image.pixels.size() != size_t(image.pixelWidth) * size_t(image.pixelHeight))
        return;
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image.pixelWidth);
    cairo_surface_t *pixels =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.pixelWidth, image.pixelHeight);
    if (cairo_surface_status(pixels) == CAIRO_STATUS_SUCCESS) {
        // cairo requires a flush before its pixel memory is touched directly and a mark_dirty
        // afterwards; otherwise it may work from stale content.
        cairo_surface_flush(pixels);
        unsigned char *data = cairo_image_surface_get_data(pixels);
        for (int row = 0; row < image.pixelHeight; ++row)
            std::copy_n(&image.pixels[size_t(row) * size_t(image.pixelWidth)], image.pixelWidth,
                        reinterpret_cast<uint32_t *>(data + size_t(row) * size_t(stride)));
        cairo_surface_mark_dirty(pixels);
        cairo_save(cr);
        cairo_translate(cr, image.x, image.y);
        // Makes one image pixel cover the right share of the page: 100 pixels placed at width 300
        // give a scale of 3.
        cairo_scale(cr, image.width / image.pixelWidth, image.height / image.pixelHeight);
        cairo_set_source_surface(cr, pixels, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(pixels);
}

} // namespace

PdfWriter::PdfWriter() : d_(new Private) {}

PdfWriter::~PdfWriter() {
    abandon();
}

bool PdfWriter::begin(const std::string &outputPath) {
    // Ends any earlier document, removes its temporary and resets the failure flag, so one writer
    // can be used again.
    abandon();
    d_->outputPath = outputPath;
    // The temporary is made new in the output's own folder, so that the final move stays on one
    // file system and replaces nothing but the output.
    std::string folder = outputPath.substr(0, folder_end(outputPath));
    char name[MAX_PATH] = {};
    if (GetTempFileNameA(folder.empty() ? "." : folder.c_str(), kTemporaryPrefix, 0, name) == 0)
        return false;
    d_->temporaryPath = name;
    // With 0 as its number argument, GetTempFileNameA has already created the file, which is why
    // TRUNCATE_EXISTING can open it. The path is stored first so that `abandon` can delete the
    // file if opening fails.
    d_->file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
    if (d_->file == INVALID_HANDLE_VALUE) {
        abandon();
        return false;
    }
    // The size given here is only a start value, as `addPage` sets each page's own. `Private`
    // lives on the heap, so the closure pointer stays valid as long as the writer does.
    d_->surface = cairo_pdf_surface_create_for_stream(&Private::write, d_.get(), 595.276, 841.89);
    if (cairo_surface_status(d_->surface) != CAIRO_STATUS_SUCCESS) {
        abandon();
        return false;
    }
    return true;
}

bool PdfWriter::addPage(const tvx::hosts::DrawingPage &page) {
    if (!d_->surface || d_->writeFailed)
        return false;
    // cairo accepts a new size only before anything is drawn on the current page, so this must
    // precede the drawing below.
    cairo_pdf_surface_set_size(d_->surface, page.width, page.height);
    cairo_t *cr = cairo_create(d_->surface);
    for (const auto &shape : page.shapes)
        draw_shape(cr, shape);
    // Painting order is stacking order: the image covers the shapes, and the texts lie over both.
    if (page.image)
        draw_image(cr, *page.image);
    bool ok = true;
    for (const auto &text : page.texts) {
        cairo_font_face_t *face = d_->face(text.fontFile);
        if (!face) {
            ok = false;
            break;
        }
        cairo_set_font_face(cr, face);
        cairo_set_font_size(cr, text.size);
        set_colour(cr, text.colour);
        // cairo places text by its baseline, so `text.y` is the foot of the letters, not their
        // top.
        cairo_move_to(cr, text.x, text.y);
        cairo_show_text(cr, text.text.c_str());
    }
    cairo_show_page(cr);
    // Errors in a cairo context stick, so this one check covers all the drawing calls above.
    ok = ok && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    return ok && cairo_surface_status(d_->surface) == CAIRO_STATUS_SUCCESS && !d_->writeFailed;
}

bool PdfWriter::commit() {
    if (!d_->surface)
        return false;
    // Finishing makes cairo send the end of the PDF through `write`, so the last flush has to come
    // after it.
    cairo_surface_finish(d_->surface);
    bool ok = cairo_surface_status(d_->surface) == CAIRO_STATUS_SUCCESS && d_->flush();
    d_->close_surface();
    // The handle goes in every case: a file still open cannot be deleted.
    ok = CloseHandle(d_->file) && ok;
    d_->file = INVALID_HANDLE_VALUE;
    // The move runs only if drawing, flushing and closing all succeeded; until then the old output
    // file is untouched.
    ok = ok &&
         MoveFileExA(d_->temporaryPath.c_str(), d_->outputPath.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok) {
        abandon();
        return false;
    }
    // The temporary has become the output, so its name is forgotten and a later `abandon` has
    // nothing to delete.
    d_->temporaryPath.clear();
    return true;
}

void PdfWriter::abandon() {
    // Nothing more reaches the file once the document is given up.
    d_->writeFailed = true;
    // The order matters: finishing the surface may still call `write`, the handle must be closed
    // before the delete, and the flag is lowered last. Each step tolerates having nothing to do,
    // so calling this twice is harmless.
    d_->close_surface();
    d_->close_file();
    if (!d_->temporaryPath.empty())
        DeleteFileA(d_->temporaryPath.c_str());
    d_->temporaryPath.clear();
    d_->buffer.clear();
    d_->writeFailed = false;
}

} // namespace tvx::ovxpdf
