#pragma once
// PNG and JPEG pictures to textures and back.

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Texture.h"

namespace zel::engine::image {

enum class ImageFormat { Unknown, Png, Jpeg };

// The format by the file's first bytes.
ImageFormat DetectFormat(std::string_view bytes);

// Pictures larger than this on a side, or with more pixels than kMaxPixels, are refused.
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

// Decodes a PNG or JPEG picture; on failure gives none and a one-line reason.
std::shared_ptr<Texture> Decode(std::string_view bytes, bool readable, std::string* error);

// Reads the picture's header now and decodes its pixels only when they are first read (see
// Texture::MakeDeferred): nothing is decoded for a picture that is never drawn; once a renderer
// holds its copy, the pixels can be let go and are decoded again when next read. A header that does
// not read gives none and a one-line reason; a body that then does not decode is logged, naming
// `label`, and reads as transparent black.
std::shared_ptr<Texture> DecodeLater(std::string bytes, std::string label, bool readable, std::string* error);
// Decodes the picture now (failing as Decode does) into a texture that keeps the file: its pixels
// can be let go once a renderer holds its own copy, and are decoded again if read after that.
std::shared_ptr<Texture> DecodeKeepingFile(std::string bytes, std::string label, bool readable, std::string* error);

// Encodes a texture's pixels (whatever its readable flag) as PNG or JPEG (quality 1..100).
std::string EncodePng(const Texture& texture);
std::string EncodeJpeg(const Texture& texture, int quality = 90);

}  // namespace zel::engine::image
