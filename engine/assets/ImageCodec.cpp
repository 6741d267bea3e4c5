/*
 * Turns PNG bytes (through libpng's simplified API) and JPEG bytes (through libjpeg) into RGBA
 * textures, and texture pixels back into either format. The file's first bytes choose the decoder,
 * which checks the picture's size before the pixel buffer is allocated. Failures travel up as
 * false with a reason, and the public decoders turn them into a null texture. A texture made by
 * the deferred or file-keeping path carries a closure that owns the file's bytes and can decode
 * them again. Texture rows run bottom up while both file formats run top down, so reading and
 * writing each flip the rows.
 */
#include "engine/assets/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "engine/core/Log.h"

namespace zel::engine::image {
namespace {

// Both sides are bounded before they are multiplied, and in 64 bits, so the product cannot
// overflow. The pixel limit bites well before two full sides: 16384x4096 is exactly 67108864
// pixels and passes, 16384x4097 is refused. At four bytes a pixel this caps a decoded buffer at
// 256 MiB.
bool SizeAllowed(long long w, long long h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels; }

// The size of a PNG from its header; false with a reason when it does not read or is too large.
bool ReadPngSize(std::string_view bytes, int& width, int& height, std::string& reason) {
    png_image img;
    // libpng wants the struct zeroed and its version set before the first call; it refuses a
    // mismatched version.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        reason = std::string("not a readable PNG: ") + img.message;
        return false;
    }
    // Frees only libpng's internal read state; width and height are plain fields of the struct and
    // stay readable below.
    png_image_free(&img);
    if (!SizeAllowed(img.width, img.height)) {
        reason = "PNG of " + std::to_string(img.width) + "x" + std::to_string(img.height) + " pixels is too large";
        return false;
    }
    width = static_cast<int>(img.width);
    height = static_cast<int>(img.height);
    return true;
}

// Decodes a whole PNG to 8-bit RGBA, bottom row first. The outputs width and height are set only
// on success, while rgba may already be resized when the pixel data turns out to be damaged, so
// callers must ignore it on false.
bool DecodePngInto(std::string_view bytes, std::vector<std::uint8_t>& rgba, int& width, int& height, std::string& reason) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        reason = std::string("not a readable PNG: ") + img.message;
        return false;
    }
    if (!SizeAllowed(img.width, img.height)) {
        // A successful begin holds read state that finish_read would normally release; leaving
        // before that call means freeing it here.
        png_image_free(&img);
        reason = "PNG of " + std::to_string(img.width) + "x" + std::to_string(img.height) + " pixels is too large";
        return false;
    }
    // The format must be set before the size and stride macros are used, since both count channels
    // from it. Asking for RGBA also makes libpng expand palette, grey and 16-bit pictures.
    img.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(img), 0);
    // A negative stride stores the rows bottom up, the texture's order.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(img));
    if (!png_image_finish_read(&img, nullptr, rgba.data(), stride, nullptr)) {
        reason = std::string("damaged PNG: ") + img.message;
        png_image_free(&img);
        return false;
    }
    width = static_cast<int>(img.width);
    height = static_cast<int>(img.height);
    return true;
}

std::shared_ptr<Texture> DecodePng(std::string_view bytes, bool readable, std::string* error) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    std::string reason;
    if (!DecodePngInto(bytes, rgba, width, height, reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    return std::make_shared<Texture>(width, height, std::move(rgba), readable);
}

// libjpeg knows only about the mgr part. It must stay the first member, because the error handler
// casts the library's pointer to it back to the whole struct to reach the jump target and the
// message.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler does not return. The text is formatted into the decoder's own
// JpegError, which is still alive after the jump, and setjmp there then returns 1.
void OnJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Replaces libjpeg's printing of warnings and trace messages to stderr. Warnings do not stop
// decoding: a picture with damage the library can recover from still counts as decoded.
void OnJpegMessage(j_common_ptr, int) {}

// The buffer is sized before decoding starts; only C structures live in this frame across setjmp.
bool DecodeJpegInto(std::string_view bytes, std::vector<std::uint8_t>& rgba, int& width, int& height, std::string& reason) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    // The handlers go in before jpeg_create_decompress, as that call can already report an error
    // through them.
    err.mgr.error_exit = OnJpegError;
    err.mgr.emit_message = OnJpegMessage;
    err.message[0] = 0;
    // Reached a second time, with a non-zero value, when any libjpeg call below fails; destroying
    // the decompressor releases all of the library's memory, including its row buffers.
    if (setjmp(err.jump)) {
        reason = std::string("damaged JPEG: ") + err.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // libjpeg does not convert CMYK to RGB. It does turn YCCK into CMYK, so both kinds are read as
    // four channels and converted by hand in the loop further down.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    if (!SizeAllowed(info.image_width, info.image_height)) {
        reason = "JPEG of " + std::to_string(info.image_width) + "x" + std::to_string(info.image_height) + " pixels is too large";
        jpeg_destroy_decompress(&info);
        return false;
    }
#ifdef JCS_EXTENSIONS
    // The library writes RGBA itself, straight into the texture's rows (no copy, no per-pixel loop).
    if (!cmyk) info.out_color_space = JCS_EXT_RGBA;
#endif
    // Filling with 255 makes each pixel opaque in advance: the per-pixel loop below writes only
    // red, green and blue and leaves the alpha byte alone.
    rgba.assign(static_cast<std::size_t>(info.image_width) * info.image_height * 4, 255);
    jpeg_start_decompress(&info);
    // No scaling is requested, so the output size equals the header size the buffer was allocated
    // for.
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
#ifdef JCS_EXTENSIONS
    // CMYK pictures skip this branch and take the row-by-row conversion below. With a height of 4,
    // scanline 0 lands in row 3 and scanline 3 in row 0.
    if (info.out_color_space == JCS_EXT_RGBA) {
        while (info.output_scanline < info.output_height) {
            // JPEG rows run top down; the texture's bottom up.
            JSAMPROW out = rgba.data() + static_cast<std::size_t>(height - 1 - static_cast<int>(info.output_scanline)) * width * 4;
            jpeg_read_scanlines(&info, &out, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        return true;
    }
#endif
    const int comps = info.output_components;
    // The row comes from libjpeg's image pool, so the library frees it with the decompressor; a
    // longjmp out of the loop would skip the destructor of a C++ buffer declared here.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(width * comps), 1);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const int y = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, row, 1);
        // JPEG rows run top down; the texture's bottom up.
        std::uint8_t* out = rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        const unsigned char* in = row[0];
        for (int x = 0; x < width; ++x, out += 4, in += comps) {
            if (cmyk) {
                // Adobe writes CMYK inverted: the stored values are 255 - ink.
                out[0] = static_cast<std::uint8_t>(in[0] * in[3] / 255);
                // Stored values are already inverted, so colour times black gives the light that
                // remains: a stored 200 with a stored black of 128 gives 200 * 128 / 255 = 100.
                out[1] = static_cast<std::uint8_t>(in[1] * in[3] / 255);
                out[2] = static_cast<std::uint8_t>(in[2] * in[3] / 255);
            } else {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The size of a JPEG from its header; false with a reason when it does not read or is too large.
bool ReadJpegSize(std::string_view bytes, int& width, int& height, std::string& reason) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    err.mgr.emit_message = OnJpegMessage;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        reason = std::string("damaged JPEG: ") + err.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    // TRUE makes a file that holds only tables and no picture an error, which arrives at the
    // setjmp above.
    jpeg_read_header(&info, TRUE);
    const long long w = info.image_width, h = info.image_height;
    jpeg_destroy_decompress(&info);
    if (!SizeAllowed(w, h)) {
        reason = "JPEG of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::shared_ptr<Texture> DecodeJpeg(std::string_view bytes, bool readable, std::string* error) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    std::string reason;
    if (!DecodeJpegInto(bytes, rgba, width, height, reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    return std::make_shared<Texture>(width, height, std::move(rgba), readable);
}

struct JpegWriteError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Keeps no message, unlike the decoding handler: an encoding failure reaches the caller only as
// false, and then as an empty string.
void OnJpegWriteError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegWriteError*>(info->err)->jump, 1); }

// Compresses the texture row by row, dropping alpha since JPEG has none. On success buffer points
// to memory libjpeg allocated, and the caller must free it.
bool EncodeJpegInto(const Texture& texture, int quality, unsigned char*& buffer, unsigned long& size) {
    jpeg_compress_struct info;
    JpegWriteError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegWriteError;
    err.mgr.emit_message = OnJpegMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(texture.Width());
    info.image_height = static_cast<JDIMENSION>(texture.Height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and resets the quality, so jpeg_set_quality has to
    // follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality < 1 ? 1 : (quality > 100 ? 100 : quality), TRUE);
    jpeg_start_compress(&info, TRUE);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(texture.Width() * 3), 1);
    const std::uint8_t* rgba = texture.Rgba().data();
    while (info.next_scanline < info.image_height) {
        // The file's top row is the texture's last: with a height of 4, scanline 0 reads row 3.
        const std::size_t y = texture.Height() - 1 - info.next_scanline;
        const std::uint8_t* in = rgba + y * texture.Width() * 4;
        for (int x = 0; x < texture.Width(); ++x) {
            row[0][x * 3] = in[x * 4];
            row[0][x * 3 + 1] = in[x * 4 + 1];
            row[0][x * 3 + 2] = in[x * 4 + 2];
        }
        jpeg_write_scanlines(&info, row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

ImageFormat DetectFormat(std::string_view bytes) {
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first so that a short or empty input is never read past its end.
    if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0) return ImageFormat::Png;
    // The casts matter where char is signed: a byte 0xFF would then compare as -1 and never match.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8 &&
        static_cast<unsigned char>(bytes[2]) == 0xFF)
        return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

std::shared_ptr<Texture> Decode(std::string_view bytes, bool readable, std::string* error) {
    switch (DetectFormat(bytes)) {
        case ImageFormat::Png:
            return DecodePng(bytes, readable, error);
        case ImageFormat::Jpeg:
            return DecodeJpeg(bytes, readable, error);
        case ImageFormat::Unknown:
            break;
    }
    if (error) *error = "neither a PNG nor a JPEG picture";
    return nullptr;
}

namespace {

// Decodes the picture's pixels again (a deferred or released texture's), logging a failure.
std::function<std::vector<std::uint8_t>()> Remake(std::string bytes, std::string label, ImageFormat format, int width, int height) {
    return [bytes = std::move(bytes), label = std::move(label), format, width, height]() {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        std::string why;
        const bool ok = format == ImageFormat::Png ? DecodePngInto(bytes, rgba, w, h, why) : DecodeJpegInto(bytes, rgba, w, h, why);
        // The texture's size was fixed when it was made, so pixels of another size cannot be used
        // even if they decoded cleanly; a non-empty reason then takes the same failure path.
        if (ok && (w != width || h != height)) why = "its pixels are not the size its header gives";
        if (!ok || !why.empty()) {
            Log::Warning("picture '" + label + "' does not decode: " + why + "; it is drawn transparent");
            rgba.clear();
        }
        return rgba;
    };
}

}  // namespace

std::shared_ptr<Texture> DecodeLater(std::string bytes, std::string label, bool readable, std::string* error) {
    const ImageFormat format = DetectFormat(bytes);
    int width = 0, height = 0;
    std::string reason;
    bool sized = false;
    switch (format) {
        case ImageFormat::Png: sized = ReadPngSize(bytes, width, height, reason); break;
        case ImageFormat::Jpeg: sized = ReadJpegSize(bytes, width, height, reason); break;
        case ImageFormat::Unknown: reason = "neither a PNG nor a JPEG picture"; break;
    }
    if (!sized) {
        if (error) *error = reason;
        return nullptr;
    }
    // The bytes are moved last, once the format and size have been read from them. From here on
    // the closure is their owner.
    return Texture::MakeDeferred(width, height, readable, Remake(std::move(bytes), std::move(label), format, width, height), true);
}

// Unlike DecodeLater, this finds damage in the picture's body at once and reports it through
// error. The price is holding both the pixels and the file's bytes.
std::shared_ptr<Texture> DecodeKeepingFile(std::string bytes, std::string label, bool readable, std::string* error) {
    const ImageFormat format = DetectFormat(bytes);
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    std::string reason;
    bool ok = false;
    switch (format) {
        case ImageFormat::Png: ok = DecodePngInto(bytes, rgba, width, height, reason); break;
        case ImageFormat::Jpeg: ok = DecodeJpegInto(bytes, rgba, width, height, reason); break;
        case ImageFormat::Unknown: reason = "neither a PNG nor a JPEG picture"; break;
    }
    if (!ok) {
        if (error) *error = reason;
        return nullptr;
    }
    return Texture::MakeRemakeable(width, height, std::move(rgba), readable, Remake(std::move(bytes), std::move(label), format, width, height));
}

std::string EncodePng(const Texture& texture) {
    if (texture.Width() == 0 || texture.Height() == 0) return {};
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(texture.Width());
    img.height = static_cast<png_uint_32>(texture.Height());
    img.format = PNG_FORMAT_RGBA;
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(img));
    png_alloc_size_t size = 0;
    // With no memory given, this call only measures: it stores the encoded length in size, and the
    // second call writes into a string of that length.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, texture.Rgba().data(), stride, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, texture.Rgba().data(), stride, nullptr)) return {};
    out.resize(size);
    return out;
}

std::string EncodeJpeg(const Texture& texture, int quality) {
    if (texture.Width() == 0 || texture.Height() == 0) return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::string out;
    if (EncodeJpegInto(texture, quality, buffer, size)) out.assign(reinterpret_cast<const char*>(buffer), size);
    // libjpeg allocates this buffer with malloc, so it is released with free, after its bytes were
    // copied into the string.
    std::free(buffer);
    return out;
}

}  // namespace zel::engine::image
