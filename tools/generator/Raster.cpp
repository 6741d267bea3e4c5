/*
 * Draws plain shapes on a canvas and moves canvases to and from PNG and JPEG files. The fills
 * write straight into the pixels and clip themselves to the canvas, so callers may pass shapes
 * that reach over its edges. Each of the four file functions opens or reads one file, reports
 * failure through error together with a false result, and relies on Canvas keeping its rows top to
 * bottom without padding.
 */
#include "tools/generator/Raster.h"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zel::tools {

// The loops cover only the circle's bounding box cut to the canvas. Pixels are replaced, not
// blended, so a colour with a low alpha overwrites what was there.
void Canvas::FillCircle(double cx, double cy, double radius, Rgba colour) {
    for (int y = std::max(0, static_cast<int>(cy - radius)); y < std::min(height, static_cast<int>(cy + radius) + 1); ++y) {
        for (int x = std::max(0, static_cast<int>(cx - radius)); x < std::min(width, static_cast<int>(cx + radius) + 1); ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            // The test uses the pixel's centre: with cx 10 and radius 2, column 12 has its centre
            // 2.5 away and stays unpainted.
            if (dx * dx + dy * dy <= radius * radius) {
                At(x, y) = colour;
            }
        }
    }
}

// x1 and y1 are exclusive, so (0, 0, 2, 2) paints four pixels and a rectangle with x1 <= x0 paints
// none.
void Canvas::FillRect(int x0, int y0, int x1, int y1, Rgba colour) {
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            At(x, y) = colour;
        }
    }
}

namespace {

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) {
            std::fclose(f);
        }
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

bool WritePng(const std::filesystem::path& path, const Canvas& canvas, std::string* error) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        *error = "cannot write " + path.string();
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an encoding error by jumping back to this point, where setjmp then returns
    // non-zero. The structs are freed by hand here; the file is closed by its owner when the
    // function returns.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = "PNG encoding failed for " + path.string();
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width), static_cast<png_uint_32>(canvas.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < canvas.height; ++y) {
        // Rgba is four single bytes in the order r, g, b, a, which is the layout
        // PNG_COLOR_TYPE_RGBA expects, so a canvas row is passed without conversion.
        png_write_row(png, reinterpret_cast<png_const_bytep>(&canvas.pixels[static_cast<size_t>(y) * canvas.width]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool ReadPng(const std::filesystem::path& path, Canvas& canvas, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        *error = "cannot read " + path.string() + ": " + image.message;
        return false;
    }
    // Setting the format between the two read calls makes libpng convert grey, palette or opaque
    // files to four bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    Canvas out(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        *error = "cannot decode " + path.string() + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    // The picture is decoded into a local canvas first, so the caller's canvas is unchanged when
    // decoding fails.
    canvas = std::move(out);
    return true;
}

bool WriteJpeg(const std::filesystem::path& path, const Canvas& canvas, int quality, std::string* error) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        *error = "cannot write " + path.string();
        return false;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.get());
    cinfo.image_width = static_cast<JDIMENSION>(canvas.width);
    cinfo.image_height = static_cast<JDIMENSION>(canvas.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // One row of three bytes per pixel, reused for the whole picture. JPEG has no alpha, so the
    // canvas's alpha is dropped without blending.
    std::vector<uint8_t> row(static_cast<size_t>(canvas.width) * 3);
    // jpeg_write_scanlines advances next_scanline, which ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < canvas.width; ++x) {
            const Rgba& p = canvas.At(x, y);
            row[static_cast<size_t>(x) * 3] = p.r;
            row[static_cast<size_t>(x) * 3 + 1] = p.g;
            row[static_cast<size_t>(x) * 3 + 2] = p.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

bool ReadJpeg(const std::filesystem::path& path, Canvas& canvas, std::string* error) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        *error = "cannot read " + path.string();
        return false;
    }
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file.get());
    jpeg_read_header(&cinfo, TRUE);
    // The output colour space has to be set after the header is read, which fills in defaults, and
    // before decompression starts. The output size used below is final only once it has started.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    canvas = Canvas(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), {0, 0, 0, 255});
    std::vector<uint8_t> row(static_cast<size_t>(cinfo.output_width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < canvas.width; ++x) {
            canvas.At(x, y) = {row[static_cast<size_t>(x) * 3], row[static_cast<size_t>(x) * 3 + 1],
                               row[static_cast<size_t>(x) * 3 + 2], 255};
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace zel::tools
