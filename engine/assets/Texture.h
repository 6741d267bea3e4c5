#pragma once
// A picture in memory: RGBA with 8 bits a channel, rows from the bottom up (pixel (0, 0) is the
// lower-left corner). Content textures are not readable by the program; a readable copy is.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace zel::engine {

// How a texture is sampled across its left and right edges: tiled (the right edge meets the left)
// or clamped (each edge repeats its own texels), as a picture that meets another one there needs.
enum class TextureWrap { Repeat, Clamp };

class Texture {
public:
    Texture() = default;
    // A transparent black texture of the given size (sizes below 0 count as 0).
    Texture(int width, int height, bool readable = true);
    // Takes RGBA rows ordered bottom up; `rgba` must hold width * height * 4 bytes.
    Texture(int width, int height, std::vector<std::uint8_t> rgba, bool readable);
    // What a camera draws into, as a material or a raw image samples it: a size and no bytes, the
    // pixels live with the renderer (see RenderTexture::ColorTexture).
    static std::shared_ptr<Texture> MakeRenderTarget(int width, int height);
    bool IsRenderTarget() const { return renderTarget_; }
    // Follows the render texture's new size (render targets only).
    void SetRenderTargetSize(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::string name;
    // Across u; across v a texture is always clamped.
    TextureWrap wrapU = TextureWrap::Repeat;

    // Whether GetPixel and GetPixels may be used; a loaded content texture is not readable.
    bool IsReadable() const { return readable_; }
    // The texture's pixels; an unreadable texture answers transparent black (and logs once).
    Color GetPixel(int x, int y) const;
    std::vector<Color> GetPixels() const;
    // Bilinear sample at texture coordinates (0..1), clamped at the edges.
    Color GetPixelBilinear(float u, float v) const;
    void SetPixel(int x, int y, Color c);
    void SetPixels(const std::vector<Color>& pixels);
    // Marks the written pixels as uploaded; counted so tests can tell.
    void Apply() { ++applyCount_; }
    int ApplyCount() const { return applyCount_; }

    // Raw RGBA bytes, bottom row first.
    const std::vector<std::uint8_t>& Rgba() const { return rgba_; }
    // Bytes the pixels take.
    std::size_t ByteSize() const { return rgba_.size(); }

    // A readable texture of the same size and pixels (linear colour, no mip levels).
    std::shared_ptr<Texture> CreateReadableCopy() const;

private:
    bool Readable() const;
    int width_ = 0;
    int height_ = 0;
    bool readable_ = true;
    bool renderTarget_ = false;
    mutable bool warned_ = false;
    int applyCount_ = 0;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace zel::engine
