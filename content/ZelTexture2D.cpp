/*
 * Decodes PNG and JPEG bytes held in memory into one pixel layout, four bytes per pixel without
 * row padding. Decode picks the library by the leading bytes, and each decoder checks the pixel
 * count from the header before it allocates the pixel buffers. Failures come back as a null
 * pointer, with a reason when the caller passed an error string. libpng reports errors by return
 * value, whereas libjpeg reports them through a handler that jumps back into DecodeJpeg.
 */
#include "content/ZelTexture2D.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace zel {

namespace {

// Refuses pictures that would take more than this many pixels, whatever their file size.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

std::unique_ptr<ZelTexture2D> DecodePng(std::string_view bytes, std::string* error) {
    png_image image;
    // libpng's simplified API needs a zeroed struct with the version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        if (error) *error = std::string("broken PNG: ") + image.message;
        return nullptr;
    }
    // Widened to 64 bits before multiplying, so large header values cannot wrap around and pass
    // the test. The limit is 67,108,864 pixels, or 256 MiB as RGBA; 8192 x 8192 is exactly that
    // and is still accepted.
    if (static_cast<long long>(image.width) * image.height > kMaxPixels) {
        png_image_free(&image);
        if (error) *error = "PNG too large";
        return nullptr;
    }
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from it; libpng converts
    // other PNG colour types to this format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top row first.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        if (error) *error = std::string("broken PNG: ") + image.message;
        png_image_free(&image);
        return nullptr;
    }
    return std::make_unique<ZelTexture2D>(static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels));
}

// The manager must stay the first member: libjpeg hands back a pointer to it, and OnJpegError
// casts that to the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg expects error_exit not to return, and its default handler ends the process. The text is
// formatted before the jump, while the library's error state is still at hand.
void OnJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

std::unique_ptr<ZelTexture2D> DecodeJpeg(std::string_view bytes, std::string* error) {
    jpeg_decompress_struct info;
    JpegError jerr;
    info.err = jpeg_std_error(&jerr.manager);
    jerr.manager.error_exit = OnJpegError;
    jerr.message[0] = '\0';
    // Declared before the jump point so the jump does not skip their construction.
    std::vector<std::uint8_t> rgb;
    std::vector<std::uint8_t> rgba;
    // setjmp returns 0 when first called and 1 when OnJpegError jumps here, so this block is the
    // shared exit for errors raised by the libjpeg calls below.
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&info);
        if (error) *error = std::string("broken JPEG: ") + jerr.message;
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (static_cast<long long>(info.image_width) * info.image_height > kMaxPixels) {
        jpeg_destroy_decompress(&info);
        if (error) *error = "JPEG too large";
        return nullptr;
    }
    // Set between reading the header, which fills in the defaults, and starting decompression,
    // which uses the value. Grey pictures therefore also give three bytes per pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const std::size_t width = info.output_width;
    const std::size_t height = info.output_height;
    rgb.resize(width * height * 3);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the
        // row: at width 100, row 2 starts at byte 600.
        JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.output_scanline) * width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    rgba.resize(width * height * 4);
    // JPEG has no alpha, so each pixel is made opaque. Pixel 1 goes from rgb bytes 3 to 5 into
    // rgba bytes 4 to 6, with 255 in byte 7.
    for (std::size_t i = 0; i < width * height; ++i) {
        rgba[i * 4 + 0] = rgb[i * 3 + 0];
        rgba[i * 4 + 1] = rgb[i * 3 + 1];
        rgba[i * 4 + 2] = rgb[i * 3 + 2];
        rgba[i * 4 + 3] = 255;
    }
    return std::make_unique<ZelTexture2D>(static_cast<int>(width), static_cast<int>(height), std::move(rgba));
}

}  // namespace

ZelTexture2D::ZelTexture2D(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

std::unique_ptr<ZelTexture2D> ZelTexture2D::Decode(std::string_view bytes, std::string* error) {
    static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr unsigned char kJpeg[] = {0xFF, 0xD8, 0xFF};
    const auto startsWith = [&](const unsigned char* magic, std::size_t n) {
        // The length is compared first so that memcmp does not read past the end of short input.
        return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
    };
    if (startsWith(kPng, sizeof kPng)) return DecodePng(bytes, error);
    if (startsWith(kJpeg, sizeof kJpeg)) return DecodeJpeg(bytes, error);
    if (error) *error = "not a PNG or JPEG picture";
    return nullptr;
}

}  // namespace zel
