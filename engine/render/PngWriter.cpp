/*
 * Encodes a bottom-up RGBA picture as PNG into a sibling file and renames that into place.
 * WritePng checks the data against the size, opens the path with ".tmp" added, lets Encode drive
 * libpng on the stream, and renames once both the encoding and the close have succeeded. Fail
 * carries each error out: it fills the message if the caller wants one and returns false.
 */
#include "engine/render/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <system_error>
#include <vector>

namespace zel::engine {

namespace {

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// libpng reports errors by longjmp; the C++ side only sees a result.
bool Encode(std::FILE* file, int width, int height, std::span<const std::uint8_t> rgba, PngChannels channels) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // PNG stores the top row first, so the pointers run backwards through the data: with height 3,
    // row 0 points at source row 2. Being built before setjmp, the vector is still destroyed
    // normally after a longjmp.
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] = rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
    // An error in a libpng call below jumps back here with a non-zero value; both structs are
    // freed on that way out.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    const bool rgb = channels == PngChannels::Rgb;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    // The rows stay RGBA in memory; libpng drops the fourth byte of each pixel.
    if (rgb) png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(height));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba,
              std::string* error, PngChannels channels) {
    if (width <= 0 || height <= 0) return Fail(error, "a picture needs a size");
    // The cast makes the product a size_t rather than an int; a 2 x 3 picture needs 24 bytes.
    if (rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return Fail(error, "picture data does not match its size");
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return Fail(error, "cannot write '" + path.string() + "'");
    const bool encoded = Encode(file, width, height, rgba, channels);
    // Closing flushes buffered bytes, so a full disk may show up only here.
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    if (!encoded || !closed) {
        std::filesystem::remove(temporary, ec);
        return Fail(error, "cannot write '" + path.string() + "'");
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return Fail(error, "cannot write '" + path.string() + "'");
    }
    return true;
}

}  // namespace zel::engine
