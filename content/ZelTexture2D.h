#pragma once
// A picture decoded into memory (8-bit RGBA rows, top row first). Owned by whoever loaded it;
// weak references read as gone once it is destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace zel {

class ZelTexture2D final : public zel::engine::EngineObject {
public:
    ZelTexture2D(int width, int height, std::vector<std::uint8_t> rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return rgba_; }
    std::string name;

    // Decodes PNG or JPEG bytes; none (with the reason) for anything else or a broken picture.
    static std::unique_ptr<ZelTexture2D> Decode(std::string_view bytes, std::string* error = nullptr);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace zel
