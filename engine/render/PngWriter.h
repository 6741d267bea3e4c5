#pragma once
// Writes RGBA pictures as PNG files (libpng, fast compression: a screenshot must not cost frames).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace zel::engine {

// What the file keeps of each pixel: all four channels, or colour without alpha.
enum class PngChannels { Rgba, Rgb };

// `rgba` holds width * height * 4 bytes, rows bottom up (as OpenGL reads them). Writes through a
// temporary next to `path`, so a failed write leaves no half file. False with `error` set on
// failure.
bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba,
              std::string* error = nullptr, PngChannels channels = PngChannels::Rgba);

}  // namespace zel::engine
