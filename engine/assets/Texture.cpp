/*
 * Holds RGBA pixels in one of two places: in rgba_, or in a shared Deferred that makes them on the
 * first read or in a task from PixelTask. Readers go through Rgba(), which picks the place, while
 * writers first call OwnPixels to move a deferred texture over to rgba_. From then on
 * ReleasePixels has nothing to let go, so written pixels are not lost to a remake. Sizes below 0
 * become 0, and a render target keeps a size with no bytes.
 */
#include "engine/assets/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/core/Log.h"

namespace zel::engine {
namespace {
// Clamping first keeps the cast from wrapping; 0.5 becomes 127.5, which lround takes up to 128,
// and ToFloat gives that back as about 0.502.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
float ToFloat(std::uint8_t b) { return static_cast<float>(b) / 255.0f; }
}  // namespace

// The byte count reads width_ and height_, so they must stay declared before rgba_ in the class:
// members are initialised in declaration order.
Texture::Texture(int width, int height, bool readable)
    : width_(std::max(0, width)), height_(std::max(0, height)), readable_(readable),
      rgba_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, bool readable)
    : width_(std::max(0, width)), height_(std::max(0, height)), readable_(readable), rgba_(std::move(rgba)) {
    rgba_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

// Made once, by whichever comes first: a task on another thread or the first read.
struct Texture::Deferred {
    std::mutex mutex;
    std::atomic<bool> made{false};
    std::function<std::vector<std::uint8_t>()> make;
    std::size_t bytes = 0;
    std::vector<std::uint8_t> pixels;

    // Kept to make the pixels again after a release.
    bool remakeable = false;

    // Double-checked: the acquire load pairs with the release store, so a thread that sees made as
    // true also sees finished pixels and takes no lock. Others queue on the mutex and look again.
    // If make throws, made stays false and the next read tries again.
    const std::vector<std::uint8_t>& Pixels() {
        if (!made.load(std::memory_order_acquire)) {
            std::lock_guard lock(mutex);
            if (!made.load(std::memory_order_relaxed)) {
                std::vector<std::uint8_t> out = make ? make() : std::vector<std::uint8_t>();
                out.resize(bytes, 0);
                pixels = std::move(out);
                // Dropping a one-time maker frees whatever it captured.
                if (!remakeable) make = nullptr;
                made.store(true, std::memory_order_release);
            }
        }
        return pixels;
    }
    bool Release() {
        std::lock_guard lock(mutex);
        if (!remakeable || !make) return false;
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        std::vector<std::uint8_t>().swap(pixels);
        made.store(false, std::memory_order_release);
        return true;
    }
};

std::shared_ptr<Texture> Texture::MakeRemakeable(int width, int height, std::vector<std::uint8_t> rgba, bool readable,
                                                 std::function<std::vector<std::uint8_t>()> remake) {
    auto texture = MakeDeferred(width, height, readable, std::move(remake), true);
    Deferred& d = *texture->deferred_;
    rgba.resize(d.bytes, 0);
    d.pixels = std::move(rgba);
    // Marked as made, so remake is first called after a ReleasePixels.
    d.made.store(true, std::memory_order_release);
    return texture;
}

bool Texture::ReleasePixels() { return deferred_ && deferred_->Release(); }

std::size_t Texture::ByteSize() const { return deferred_ ? deferred_->bytes : rgba_.size(); }

std::shared_ptr<Texture> Texture::MakeDeferred(int width, int height, bool readable, std::function<std::vector<std::uint8_t>()> make,
                                               bool remakeable) {
    auto texture = std::make_shared<Texture>();
    texture->width_ = std::max(0, width);
    texture->height_ = std::max(0, height);
    texture->readable_ = readable;
    texture->deferred_ = std::make_shared<Deferred>();
    texture->deferred_->make = std::move(make);
    // Widened before multiplying: 20000 by 30000 pixels need 2,400,000,000 bytes, more than a
    // 32-bit int holds.
    texture->deferred_->bytes = static_cast<std::size_t>(texture->width_) * static_cast<std::size_t>(texture->height_) * 4;
    texture->deferred_->remakeable = remakeable;
    return texture;
}

std::function<void()> Texture::PixelTask() const {
    if (!deferred_ || deferred_->made.load(std::memory_order_acquire)) return nullptr;
    // The task shares ownership of the Deferred, so it may outlive the texture.
    return [deferred = deferred_] { (void)deferred->Pixels(); };
}

const std::vector<std::uint8_t>& Texture::Rgba() const { return deferred_ ? deferred_->Pixels() : rgba_; }

void Texture::OwnPixels() {
    if (!deferred_) return;
    // Copied, not moved, since a pending task may still share the Deferred.
    rgba_ = deferred_->Pixels();
    deferred_.reset();
}

std::shared_ptr<Texture> Texture::MakeRenderTarget(int width, int height) {
    auto texture = std::make_shared<Texture>();
    texture->width_ = std::max(0, width);
    texture->height_ = std::max(0, height);
    texture->readable_ = false;
    texture->renderTarget_ = true;
    return texture;
}

void Texture::SetRenderTargetSize(int width, int height) {
    if (!renderTarget_) return;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
}

bool Texture::Readable() const {
    if (readable_) return true;
    if (!warned_) {
        warned_ = true;
        Log::Error("Texture '" + name + "' is not readable; make a readable copy to read its pixels");
    }
    return false;
}

Color Texture::GetPixel(int x, int y) const {
    if (!Readable() || width_ == 0 || height_ == 0) return Color(0, 0, 0, 0);
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &Rgba()[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Color(ToFloat(p[0]), ToFloat(p[1]), ToFloat(p[2]), ToFloat(p[3]));
}

std::vector<Color> Texture::GetPixels() const {
    std::vector<Color> out;
    if (!Readable()) return std::vector<Color>(static_cast<std::size_t>(width_) * height_, Color(0, 0, 0, 0));
    out.reserve(static_cast<std::size_t>(width_) * height_);
    const std::vector<std::uint8_t>& rgba = Rgba();
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        out.emplace_back(ToFloat(rgba[i]), ToFloat(rgba[i + 1]), ToFloat(rgba[i + 2]), ToFloat(rgba[i + 3]));
    return out;
}

// Pixel centres lie at half steps, hence the 0.5 taken off. With a width of 4, u = 0.5 gives x =
// 1.5, an even mix of columns 1 and 2. At u = 0, x is -0.5 and both columns clamp to 0 in
// GetPixel, so the edge keeps its own colour. wrapU plays no part here.
Color Texture::GetPixelBilinear(float u, float v) const {
    if (!Readable() || width_ == 0 || height_ == 0) return Color(0, 0, 0, 0);
    float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(width_) - 0.5f;
    float y = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(height_) - 0.5f;
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0);
    float fy = y - static_cast<float>(y0);
    auto lerp = [](Color a, Color b, float t) {
        return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
    };
    Color bottom = lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
    Color top = lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
    return lerp(bottom, top, fy);
}

void Texture::SetPixel(int x, int y, Color c) {
    // Writes outside are dropped, where GetPixel clamps reads to the edge; returning before
    // OwnPixels also avoids making deferred pixels for nothing.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    OwnPixels();
    std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture::SetPixels(const std::vector<Color>& pixels) {
    // Surplus colours are ignored, and with too few the remaining pixels keep their values.
    const std::size_t n = std::min(pixels.size(), static_cast<std::size_t>(width_) * height_);
    OwnPixels();
    for (std::size_t i = 0; i < n; ++i) {
        rgba_[i * 4] = ToByte(pixels[i].r);
        rgba_[i * 4 + 1] = ToByte(pixels[i].g);
        rgba_[i * 4 + 2] = ToByte(pixels[i].b);
        rgba_[i * 4 + 3] = ToByte(pixels[i].a);
    }
}

std::shared_ptr<Texture> Texture::CreateReadableCopy() const {
    auto copy = std::make_shared<Texture>(width_, height_, Rgba(), true);
    copy->name = name;
    copy->Apply();
    return copy;
}

}  // namespace zel::engine
