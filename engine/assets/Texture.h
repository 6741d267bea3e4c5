#pragma once
// A picture in memory: RGBA with 8 bits a channel, rows from the bottom up (pixel (0, 0) is the
// lower-left corner). Content textures are not readable by the program; a readable copy is.

#include <cstdint>
#include <functional>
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
    // A texture whose pixels are made when they are first read (a picture decoded only once
    // something draws or reads it): its size is known now. `make` gives the RGBA rows, bottom up;
    // what it does not give (all of it when it fails) reads as transparent black. `remakeable`:
    // `make` is kept to make them again after ReleasePixels.
    static std::shared_ptr<Texture> MakeDeferred(int width, int height, bool readable, std::function<std::vector<std::uint8_t>()> make,
                                                 bool remakeable = false);
    // A texture whose pixels are given now and can be made again by `remake` (a decoded picture
    // that keeps its file): once a renderer holds its copy, they can be let go (ReleasePixels).
    static std::shared_ptr<Texture> MakeRemakeable(int width, int height, std::vector<std::uint8_t> rgba, bool readable,
                                                   std::function<std::vector<std::uint8_t>()> remake);
    // For a deferred texture whose pixels are not made yet: a task that makes them, safe to run on
    // any thread ahead of the first read (which then waits for it, or finds them made); else none.
    std::function<void()> PixelTask() const;
    // Lets go of the pixels of a texture that can make them again (they are made again when next
    // read); false, and nothing changes, for any other texture. Main thread only, and no reference
    // from Rgba() may be held across it.
    bool ReleasePixels();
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

    // Raw RGBA bytes, bottom row first (a deferred texture's are made now).
    const std::vector<std::uint8_t>& Rgba() const;
    // Bytes the pixels take (whether or not a deferred texture's are made now).
    std::size_t ByteSize() const;

    // A readable texture of the same size and pixels (linear colour, no mip levels).
    std::shared_ptr<Texture> CreateReadableCopy() const;

private:
    struct Deferred;
    bool Readable() const;
    // A deferred texture about to be written takes its pixels as its own.
    void OwnPixels();
    int width_ = 0;
    int height_ = 0;
    bool readable_ = true;
    bool renderTarget_ = false;
    mutable bool warned_ = false;
    int applyCount_ = 0;
    std::vector<std::uint8_t> rgba_;
    // Set for a deferred texture: the pixels live there, shared with the tasks that make them.
    std::shared_ptr<Deferred> deferred_;
};

}  // namespace zel::engine
