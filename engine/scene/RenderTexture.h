#pragma once
// A texture that cameras draw into (the turntable's mini view, screenshots). The pixels live with
// the renderer; this holds the size and whether it is created, and `Version` grows whenever the
// renderer must make its copy anew (a new size, a release). `ColorTexture` is what materials and
// raw images show: the renderer samples the camera's last drawing through it.

#include <cstdint>
#include <memory>
#include <string>

namespace zel::engine {

class Texture;

class RenderTexture {
public:
    // Sizes below 1 count as 1.
    RenderTexture(int width, int height, int depthBits = 24);
    // One texture, one drawing: a copy would share what the renderer draws into.
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    std::string name;
    int Width() const { return width_; }
    int Height() const { return height_; }
    int DepthBits() const { return depthBits_; }
    // A new size releases the texture first.
    void SetSize(int width, int height);

    // Created by Create or when a camera first draws into it; a released texture is made again on
    // its next use.
    bool IsCreated() const { return created_; }
    void Create();
    void Release();
    std::uint64_t Version() const { return version_; }

    // The texture to sample: one object for the render texture's life (it follows new sizes), so
    // a material or raw image given it once keeps showing what the camera draws.
    const std::shared_ptr<Texture>& ColorTexture() const { return color_; }

private:
    int width_;
    int height_;
    int depthBits_;
    bool created_ = false;
    std::uint64_t version_ = 1;
    std::shared_ptr<Texture> color_;
};

}  // namespace zel::engine
