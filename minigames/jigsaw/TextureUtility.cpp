/*
 * Edits pictures on the CPU: scaling, turning, cropping, recolouring, masking and combining, plus
 * saving and loading. Pixels lie row by row with row 0 at the bottom, and alpha is kept separate
 * from the colour channels, not multiplied into them. Many operations come in two forms, where the
 * texture form checks the source, runs the array form on its pixels and wraps the result in a new
 * texture. An operation that cannot be done logs a warning and returns null, no value or false, so
 * callers have to test the result.
 */
#include "minigames/jigsaw/TextureUtility.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/assets/ImageCodec.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Tessellor {

namespace {

using zel::engine::Log;

// Does not limit t; the callers clamp it to 0..1 beforehand. Alpha is mixed like the other
// channels.
Color Lerp(Color a, Color b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color Clamped(Color c) { return Color(Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)); }

std::shared_ptr<Texture> MakeTexture(int width, int height, const ColorArray& pixels) {
    auto texture = std::make_shared<Texture>(width, height, true);
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

bool Readable(const Texture& source, const char* operation) {
    // The size test matters as much as readability: later code divides by width and height and
    // indexes the first pixel.
    if (source.IsReadable() && source.Width() > 0 && source.Height() > 0) return true;
    Log::Warning(std::string(operation) + " is impossible! The source texture is empty or not readable");
    return false;
}

// The texture form of a colour-array operation that keeps the size.
std::shared_ptr<Texture> PerPixel(const Texture& source, const char* operation, const std::function<ColorArray(const ColorArray&)>& op) {
    if (!Readable(source, operation)) return nullptr;
    // The new texture takes the source's size, so op has to return exactly as many pixels as it
    // was given.
    return MakeTexture(source.Width(), source.Height(), op(source.GetPixels()));
}

// f sees a single colour without its position, which suits recolouring but not anything that
// depends on neighbours.
ColorArray Map(const ColorArray& source, const std::function<Color(Color)>& f) {
    ColorArray out(source.size());
    std::transform(source.begin(), source.end(), out.begin(), f);
    return out;
}

bool PlainFileName(const std::string& name) {
    // Dots and slashes are refused along with everything else outside the list, so a name can
    // neither lead to another folder nor bring its own extension. The bytes of non-ASCII UTF-8
    // characters fail as well.
    return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// Whether `path` lies inside `folder` once both are made absolute and normal ("." and ".." gone).
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // An empty folder has no components to differ in and would count as containing every path.
    if (folder.empty()) return false;
    std::error_code ec;
    // The weak form also accepts a path whose last parts do not exist, and it resolves symbolic
    // links in the part that does.
    const std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    const std::filesystem::path f = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    // Compares whole path components, not characters: "/data/app" does not contain
    // "/data/app2/x.png", though the text begins alike. The folder lies inside when all its
    // components are matched.
    auto [fi, pi] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    return fi == f.end();
}

}  // namespace

// ---- Used by puzzle cutting ----

std::optional<ColorArray> TextureUtility::Scale(const ColorArray& source, int width, int height, int targetWidth, int targetHeight) {
    if (targetWidth < 1 || targetHeight < 1) {
        Log::Warning("Scale is impossible! Target size should be at least 1x1");
        return std::nullopt;
    }
    // An array longer than the size is accepted and its tail ignored; a shorter one would be read
    // past its end. The product is formed in size_t so that large sizes do not overflow int.
    if (width < 1 || height < 1 || source.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        Log::Warning("Scale is impossible! The source array does not hold its size");
        return std::nullopt;
    }
    // The step spans width - 1, which keeps reads within the last column. From 4 to 8 pixels it is
    // 0.375: target column 7 reads at 2.625, a mix of columns 2 and 3 with weight 0.625 on column
    // 3.
    const float rx = static_cast<float>(width - 1) / static_cast<float>(targetWidth);
    const float ry = static_cast<float>(height - 1) / static_cast<float>(targetHeight);
    ColorArray out(static_cast<std::size_t>(targetWidth) * static_cast<std::size_t>(targetHeight));
    for (int y = 0; y < targetHeight; ++y) {
        const float sy = ry * static_cast<float>(y);
        const int y0 = static_cast<int>(sy);
        // Needed for a source one row high, where y0 + 1 would already lie outside; both rows are
        // then the same.
        const int y1 = std::min(y0 + 1, height - 1);
        const float fy = Clamp01(sy - static_cast<float>(y0));
        for (int x = 0; x < targetWidth; ++x) {
            const float sx = rx * static_cast<float>(x);
            const int x0 = static_cast<int>(sx);
            const int x1 = std::min(x0 + 1, width - 1);
            const float fx = Clamp01(sx - static_cast<float>(x0));
            const Color bottom = Lerp(source[static_cast<std::size_t>(y0) * width + x0], source[static_cast<std::size_t>(y0) * width + x1], fx);
            const Color top = Lerp(source[static_cast<std::size_t>(y1) * width + x0], source[static_cast<std::size_t>(y1) * width + x1], fx);
            out[static_cast<std::size_t>(y) * targetWidth + x] = Lerp(bottom, top, fy);
        }
    }
    return out;
}

// Samples through the texture's own bilinear lookup instead of the array form. The coordinates are
// x / targetWidth, so 4 target columns read at 0, 0.25, 0.5 and 0.75 and 1 is not reached.
std::shared_ptr<Texture> TextureUtility::Scale(const Texture& source, int targetWidth, int targetHeight) {
    if (targetWidth < 1 || targetHeight < 1) {
        Log::Warning("Scale is impossible! Target size should be at least 1x1");
        return nullptr;
    }
    if (!Readable(source, "Scale")) return nullptr;
    ColorArray out(static_cast<std::size_t>(targetWidth) * static_cast<std::size_t>(targetHeight));
    for (int y = 0; y < targetHeight; ++y)
        for (int x = 0; x < targetWidth; ++x)
            out[static_cast<std::size_t>(y) * targetWidth + x] = source.GetPixelBilinear(
                Clamp01(static_cast<float>(x) / static_cast<float>(targetWidth)), Clamp01(static_cast<float>(y) / static_cast<float>(targetHeight)));
    return MakeTexture(targetWidth, targetHeight, out);
}

std::optional<ColorArray> TextureUtility::Rotate90(const ColorArray& source, int width, int height, bool clockwise) {
    // Negative sizes are raised to 0 before the cast, which would otherwise turn them into huge
    // unsigned numbers.
    const std::size_t n = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    if (width < 1 || height < 1 || source.size() < n) {
        Log::Warning("Rotate90 is impossible! The source array does not hold its size");
        return std::nullopt;
    }
    ColorArray out(n);
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j) {
            const std::size_t from = static_cast<std::size_t>(i) * width + j;
            // Source column j of row i lands in column height - 1 - i of row j, a counterclockwise
            // quarter turn. Reading the source from its end adds a half turn, which makes it
            // clockwise. A row A, B becomes a column with A at the bottom, or with B at the bottom
            // when clockwise.
            out[static_cast<std::size_t>(height - 1 - i) + static_cast<std::size_t>(j) * height] = clockwise ? source[n - 1 - from] : source[from];
        }
    return out;
}

std::shared_ptr<Texture> TextureUtility::Rotate90(const Texture& source, bool clockwise) {
    if (!Readable(source, "Rotate90")) return nullptr;
    auto turned = Rotate90(source.GetPixels(), source.Width(), source.Height(), clockwise);
    // A quarter turn swaps the sides, so the old height is the new width.
    return turned ? MakeTexture(source.Height(), source.Width(), *turned) : nullptr;
}

// ---- Files ----

bool TextureUtility::SaveAsPNG(const Texture& texture, const std::string& fileName) {
    if (!PlainFileName(fileName)) {
        Log::Warning("SaveAsPNG refused the file name '" + fileName + "': only letters, digits, '-' and '_' are allowed");
        return false;
    }
    const std::filesystem::path file = zel::engine::Application::DataPath() / (fileName + ".png");
    std::string error;
    if (!zel::engine::files::WriteAtomic(file, zel::engine::image::EncodePng(texture), &error)) {
        Log::Warning("could not write '" + file.string() + "': " + error);
        return false;
    }
    return true;
}

// The checks run from cheap to costly: scheme, folder, reading, decoding. Whichever fails goes
// through refuse, which logs the reason with a hint and yields null.
std::shared_ptr<Texture> TextureUtility::LoadTexture(const std::string& path) {
    static const std::string kFileScheme = "file://";
    auto refuse = [&](const std::string& why) -> std::shared_ptr<Texture> {
        Log::Warning("Probably this is wrong external source: " + why);
        Log::Warning("The path should start with \"file://\" and name a picture of the app's own packaged or data folder");
        return nullptr;
    };
    if (!path.starts_with(kFileScheme)) return refuse("'" + path + "' is not a local file");
    const std::filesystem::path file = path.substr(kFileScheme.size());
    // Has to come before the read, so that a file outside both folders is not opened at all.
    if (!Inside(file, zel::engine::Application::PackagedPath()) && !Inside(file, zel::engine::Application::DataPath()))
        return refuse("'" + file.string() + "' lies outside the app's folders");
    std::optional<std::string> bytes = zel::engine::files::ReadAll(file);
    if (!bytes) return refuse("cannot read '" + file.string() + "'");
    std::string error;
    auto texture = zel::engine::image::Decode(*bytes, true, &error);
    if (!texture) return refuse(error);
    return texture;
}

// ---- Making and filling ----

std::shared_ptr<Texture> TextureUtility::CreateTexture(int width, int height, Color color) {
    if (width < 1 || height < 1) {
        Log::Warning("CreateTexture is impossible! Size should be at least 1x1");
        return nullptr;
    }
    return MakeTexture(width, height, CreatePixelArray(width, height, color));
}

ColorArray TextureUtility::CreatePixelArray(int width, int height, Color color) {
    // An empty array instead of a cast of a negative size to a huge count.
    if (width < 1 || height < 1) return {};
    return ColorArray(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), color);
}

std::shared_ptr<Texture> TextureUtility::Clear(const Texture& source, Color color) {
    return PerPixel(source, "Clear", [color](const ColorArray& p) { return Clear(p, color); });
}

ColorArray TextureUtility::Clear(const ColorArray& source, Color color) { return ColorArray(source.size(), color); }

// ---- Colour changes ----

std::shared_ptr<Texture> TextureUtility::InvertTransparency(const Texture& source) {
    return PerPixel(source, "InvertTransparency", [](const ColorArray& p) { return InvertTransparency(p); });
}

ColorArray TextureUtility::InvertTransparency(const ColorArray& source) {
    return Map(source, [](Color c) { return Color(c.r, c.g, c.b, 1.0f - c.a); });
}

std::shared_ptr<Texture> TextureUtility::MakeColorTransparent(const Texture& source, Color color) {
    return PerPixel(source, "MakeColorTransparent", [color](const ColorArray& p) { return MakeColorTransparent(p, color); });
}

ColorArray TextureUtility::MakeColorTransparent(const ColorArray& source, Color color) {
    return Map(source, [color](Color c) {
        // Alpha takes part in the distance, so half-transparent white does not match opaque white.
        // The limit amounts to 0.00001, far below one 8-bit step of about 0.004, so in practice
        // the colour must match exactly.
        const float d = (c.r - color.r) * (c.r - color.r) + (c.g - color.g) * (c.g - color.g) + (c.b - color.b) * (c.b - color.b) +
                        (c.a - color.a) * (c.a - color.a);
        // Only alpha goes to 0; the colour stays, so it still counts in later operations that read
        // it.
        return d < 1e-10f ? Color(c.r, c.g, c.b, 0.0f) : c;
    });
}

std::shared_ptr<Texture> TextureUtility::ChangeHSB(const Texture& source, float hue, float saturation, float brightness) {
    return PerPixel(source, "ChangeHSB", [=](const ColorArray& p) { return ChangeHSB(p, hue, saturation, brightness); });
}

ColorArray TextureUtility::ChangeHSB(const ColorArray& source, float hue, float saturation, float brightness) {
    return Map(source, [=](Color c) {
        HSBA h = ColorToHSBA(c);
        // Hue is a circle and wraps, while the other two stop at their ends: 0.9 + 0.3 gives 0.2,
        // and 0.1 - 0.3 gives 0.8.
        h.x = h.x + hue - std::floor(h.x + hue);
        h.y = Clamp01(h.y + saturation);
        h.z = Clamp01(h.z + brightness);
        return HSBAtoColor(h);
    });
}

std::shared_ptr<Texture> TextureUtility::Contrast(const Texture& source, float contrast) {
    return PerPixel(source, "Contrast", [contrast](const ColorArray& p) { return Contrast(p, contrast); });
}

ColorArray TextureUtility::Contrast(const ColorArray& source, float contrast) {
    // The pivot is the mean of this very picture, with transparent pixels counted fully, so equal
    // colours in two pictures can come out differently.
    const Color mean = GetAverageColor(source);
    return Map(source, [=](Color c) {
        // Stretches the distance from the mean: at a mean of 0.5 and contrast 2, 0.7 becomes 0.9.
        // A contrast of 1 leaves colours in range as they are and 0 flattens them to the mean.
        return Clamped(Color(mean.r + (c.r - mean.r) * contrast, mean.g + (c.g - mean.g) * contrast, mean.b + (c.b - mean.b) * contrast, c.a));
    });
}

std::shared_ptr<Texture> TextureUtility::ColorDiapason(const Texture& source, Color start, Color end) {
    return PerPixel(source, "ColorDiapason", [=](const ColorArray& p) { return ColorDiapason(p, start, end); });
}

ColorArray TextureUtility::ColorDiapason(const ColorArray& source, Color start, Color end) {
    const HSBA a = ColorToHSBA(start), b = ColorToHSBA(end);
    // Sorted per component, so start and end may be given in either order. The hue range does not
    // wrap: 0.9 and 0.1 select everything from 0.1 to 0.9.
    const HSBA lo = glm::min(a, b), hi = glm::max(a, b);
    return Map(source, [=](Color c) {
        const HSBA h = ColorToHSBA(c);
        // Alpha (w) is left out of the test. Greys have hue 0, so they pass only when the range
        // begins at hue 0.
        const bool inside = h.x >= lo.x && h.x <= hi.x && h.y >= lo.y && h.y <= hi.y && h.z >= lo.z && h.z <= hi.z;
        return inside ? c : Color(c.r, c.g, c.b, 0.0f);
    });
}

std::shared_ptr<Texture> TextureUtility::Colorize(const Texture& source, Color color, float intensity) {
    return PerPixel(source, "Colorize", [=](const ColorArray& p) { return Colorize(p, color, intensity); });
}

ColorArray TextureUtility::Colorize(const ColorArray& source, Color color, float intensity) {
    const float t = Clamp01(intensity);
    return Map(source, [=](Color c) {
        Color tinted = Lerp(c, color, t);
        // The mix above also moved alpha towards the tint's; this puts the pixel's own back. At
        // intensity 0.25 a channel of 0.2 tinted with 1 becomes 0.4.
        tinted.a = c.a;
        return tinted;
    });
}

std::shared_ptr<Texture> TextureUtility::Grayscale(const Texture& source) {
    return PerPixel(source, "Grayscale", [](const ColorArray& p) { return Grayscale(p); });
}

ColorArray TextureUtility::Grayscale(const ColorArray& source) {
    return Map(source, [](Color c) {
        // A plain mean without brightness weights, so pure red, green and blue all turn into the
        // same grey of one third.
        const float m = (c.r + c.g + c.b) / 3.0f;
        return Color(m, m, m, c.a);
    });
}

std::shared_ptr<Texture> TextureUtility::Negative(const Texture& source) {
    return PerPixel(source, "Negative", [](const ColorArray& p) { return Negative(p); });
}

ColorArray TextureUtility::Negative(const ColorArray& source) {
    return Map(source, [](Color c) { return Color(1.0f - c.r, 1.0f - c.g, 1.0f - c.b, c.a); });
}

// ---- Geometry ----

std::shared_ptr<Texture> TextureUtility::FlipHorizontally(const Texture& source) {
    if (!Readable(source, "FlipHorizontally")) return nullptr;
    const int w = source.Width(), h = source.Height();
    const ColorArray in = source.GetPixels();
    ColorArray out(in.size());
    // Column x takes column w - 1 - x; the separate output array keeps the second half of a row
    // from reading pixels already replaced.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out[static_cast<std::size_t>(y) * w + x] = in[static_cast<std::size_t>(y) * w + (w - 1 - x)];
    return MakeTexture(w, h, out);
}

std::shared_ptr<Texture> TextureUtility::FlipVertically(const Texture& source) {
    if (!Readable(source, "FlipVertically")) return nullptr;
    const int w = source.Width(), h = source.Height();
    const ColorArray in = source.GetPixels();
    ColorArray out(in.size());
    // Whole rows are copied, row 0 to row h - 1, so the order within a row stays.
    for (int y = 0; y < h; ++y)
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(y) * w, w, out.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w);
    return MakeTexture(w, h, out);
}

std::shared_ptr<Texture> TextureUtility::Expand(const Texture& source, int newWidth, int newHeight, Alignment alignment) {
    if (!Readable(source, "Expand")) return nullptr;
    const int w = source.Width(), h = source.Height();
    // Growing in one direction only is fine, but neither side may shrink; the row copies below
    // would otherwise run over the edge.
    if (newWidth < w || newHeight < h) {
        Log::Warning("Expand is impossible! New size should be bigger than _source rect");
        return nullptr;
    }
    // The offset starts at the bottom left, and as row 0 is the bottom, the top alignments have to
    // add the free height. Halves are cut to whole pixels: 5 in a width of 8 leaves 1 column on
    // the left and 2 on the right.
    int ox = 0, oy = 0;
    switch (alignment) {
        case Alignment::TopLeft: oy = newHeight - h; break;
        case Alignment::TopRight: ox = newWidth - w; oy = newHeight - h; break;
        case Alignment::TopCenter: ox = (newWidth - w) / 2; oy = newHeight - h; break;
        case Alignment::BottomLeft: break;
        case Alignment::BottomRight: ox = newWidth - w; break;
        case Alignment::BottomCenter: ox = (newWidth - w) / 2; break;
    }
    const ColorArray in = source.GetPixels();
    ColorArray out = CreatePixelArray(newWidth, newHeight, Color(0, 0, 0, 0));
    for (int y = 0; y < h; ++y)
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(y) * w, w, out.begin() + static_cast<std::ptrdiff_t>(y + oy) * newWidth + ox);
    return MakeTexture(newWidth, newHeight, out);
}

std::shared_ptr<Texture> TextureUtility::Crop(const Texture& source, zel::engine::PixelRect rect) {
    if (!Readable(source, "Crop")) return nullptr;
    // Fractions are dropped before the check, so 2.7 means column 2. A rectangle that reaches past
    // the picture is refused, not clipped.
    const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
    const int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
    if (x0 < 0 || y0 < 0 || w < 1 || h < 1 || x0 + w > source.Width() || y0 + h > source.Height()) {
        Log::Warning("Crop is impossible! Crop _rect should be within _source rect");
        return nullptr;
    }
    const ColorArray in = source.GetPixels();
    ColorArray out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(y + y0) * source.Width() + x0, w, out.begin() + static_cast<std::ptrdiff_t>(y) * w);
    return MakeTexture(w, h, out);
}

namespace {

// The smallest rectangle holding every pixel that passes; none when no pixel does.
std::optional<zel::engine::PixelRect> BoundsOf(const Texture& source, const std::function<bool(Color)>& keep) {
    // Starting values lie beyond the opposite edges, so the first passing pixel replaces all four,
    // and a maxX still at -1 means that none passed.
    int minX = source.Width(), minY = source.Height(), maxX = -1, maxY = -1;
    const ColorArray pixels = source.GetPixels();
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x)
            if (keep(pixels[static_cast<std::size_t>(y) * source.Width() + x])) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return std::nullopt;
    // Both ends are included, hence the + 1: columns 3 to 5 give a width of 3.
    return zel::engine::PixelRect{static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
                                  static_cast<float>(maxY - minY + 1)};
}

}  // namespace

std::shared_ptr<Texture> TextureUtility::AutoCropTransparency(const Texture& source) {
    if (!Readable(source, "AutoCropTransparency")) return nullptr;
    // The faintest alpha above 0 counts as content, so a soft, nearly invisible edge is kept.
    auto rect = BoundsOf(source, [](Color c) { return c.a > 0.0f; });
    if (!rect) {
        Log::Warning("AutoCropTransparency is impossible! Every pixel is transparent");
        return nullptr;
    }
    return Crop(source, *rect);
}

std::shared_ptr<Texture> TextureUtility::AutoCropColor(const Texture& source, Color color) {
    if (!Readable(source, "AutoCropColor")) return nullptr;
    auto rect = BoundsOf(source, [color](Color c) {
        // Sums the differences of all four channels, so a pixel that differs from the colour only
        // in alpha still holds the crop open.
        return std::abs(c.r - color.r) + std::abs(c.g - color.g) + std::abs(c.b - color.b) + std::abs(c.a - color.a) > 1e-5f;
    });
    if (!rect) {
        Log::Warning("AutoCropColor is impossible! Every pixel has the colour");
        return nullptr;
    }
    return Crop(source, *rect);
}

std::shared_ptr<Texture> TextureUtility::Rotate(const Texture& source, float angleDegrees) {
    if (!Readable(source, "Rotate")) return nullptr;
    const float radians = angleDegrees * 0.01745329f;
    const float c = std::cos(radians), s = std::sin(radians);
    const int w = source.Width(), h = source.Height();
    // The box that encloses the turned picture. The small deduction absorbs rounding: 100 x 50
    // turned by 90 degrees may come to 50.00002 wide, which ceil would raise to 51.
    const int nw = std::max(1, static_cast<int>(std::ceil(std::abs(w * c) + std::abs(h * s) - 1e-3f)));
    const int nh = std::max(1, static_cast<int>(std::ceil(std::abs(w * s) + std::abs(h * c) - 1e-3f)));
    ColorArray out = CreatePixelArray(nw, nh, Color(0, 0, 0, 0));
    const float cx = w * 0.5f, cy = h * 0.5f, ncx = nw * 0.5f, ncy = nh * 0.5f;
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) {
            // The source point that turns onto this pixel's centre.
            const float dx = x + 0.5f - ncx, dy = y + 0.5f - ncy;
            // Going backwards from target to source gives each target pixel one lookup and so
            // leaves no holes. At 90 degrees the pixel above the centre reads the point to its
            // right, so positive angles turn counterclockwise.
            const float sx = c * dx + s * dy + cx, sy = -s * dx + c * dy + cy;
            // Corners that the turned picture does not cover keep the transparent fill.
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
            out[static_cast<std::size_t>(y) * nw + x] = source.GetPixelBilinear(sx / w, sy / h);
        }
    return MakeTexture(nw, nh, out);
}

// ---- Combining ----

std::shared_ptr<Texture> TextureUtility::ApplyMask(const Texture& source, const Texture& mask) {
    if (!Readable(source, "ApplyMask") || !Readable(mask, "ApplyMask")) return nullptr;
    const int w = source.Width(), h = source.Height();
    ColorArray pixels = source.GetPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<std::size_t>(y) * w + x].a *=
                mask.GetPixelBilinear((x + 0.5f) / static_cast<float>(w), (y + 0.5f) / static_cast<float>(h)).a;
    return MakeTexture(w, h, pixels);
}

bool TextureUtility::ApplyMask(const ColorArray& pixels, const ColorArray& mask, Texture& result) {
    const std::size_t n = static_cast<std::size_t>(result.Width()) * static_cast<std::size_t>(result.Height());
    // Checked before anything is written, so a refused call leaves the result texture as it was.
    // Here nothing is stretched: all three sizes must be equal.
    if (pixels.size() != n || mask.size() != n) {
        Log::Warning("ApplyMask is impossible! The pixels, the mask and the result differ in size");
        return false;
    }
    ColorArray out = pixels;
    for (std::size_t i = 0; i < n; ++i) out[i].a *= mask[i].a;
    result.SetPixels(out);
    result.Apply();
    return true;
}

std::shared_ptr<Texture> TextureUtility::ApplyBooleanOperation(BooleanOperation operation, const Texture& base, const Texture& addition,
                                                               glm::ivec2 additionOffset) {
    if (!Readable(base, "ApplyBooleanOperation") || !Readable(addition, "ApplyBooleanOperation")) return nullptr;
    const int w = base.Width(), h = base.Height();
    ColorArray out = base.GetPixels();
    const ColorArray add = addition.GetPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The offset is where the addition's pixel (0, 0) lies on the base. With an offset of
            // (10, 5), base pixel (12, 5) reads addition pixel (2, 0); whatever sticks out beyond
            // the base is lost.
            const int ax = x - additionOffset.x, ay = y - additionOffset.y;
            const bool inside = ax >= 0 && ay >= 0 && ax < addition.Width() && ay < addition.Height();
            // Outside the addition counts as transparent, so an intersection clears the base there
            // while a subtraction leaves it alone.
            const Color other = inside ? add[static_cast<std::size_t>(ay) * addition.Width() + ax] : Color(0, 0, 0, 0);
            Color& p = out[static_cast<std::size_t>(y) * w + x];
            switch (operation) {
                case BooleanOperation::Union: p = BlendColors(p, other, BlendMode::Normal); break;
                // Takes the smaller alpha, not the product: 0.5 with 0.5 stays 0.5, whereas the
                // subtraction below turns the same pair into 0.25.
                case BooleanOperation::Intersection: p.a = std::min(p.a, other.a); break;
                case BooleanOperation::Subtraction: p.a *= 1.0f - other.a; break;
            }
        }
    return MakeTexture(w, h, out);
}

std::shared_ptr<Texture> TextureUtility::Stroke(const Texture& source, int thickness, Color color, BlendMode mode) {
    if (!Readable(source, "Stroke")) return nullptr;
    if (thickness < 1) {
        Log::Warning("Stroke is impossible! Thickness should be at least 1");
        return nullptr;
    }
    const int w = source.Width(), h = source.Height();
    const ColorArray in = source.GetPixels();
    // Half opacity is the border of the shape, and points outside the picture count as empty. The
    // outline is not drawn beyond the picture, so a shape touching the edge needs a margin first.
    auto opaque = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && in[static_cast<std::size_t>(y) * w + x].a >= 0.5f; };
    ColorArray out = in;
    const int r2 = thickness * thickness;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (opaque(x, y)) continue;
            bool near = false;
            // Searches a disc, not a square: with thickness 1 only the four direct neighbours
            // count, as a diagonal one has 2 > 1. Both loops stop at the first hit, but far from
            // the shape the cost grows with the square of the thickness.
            for (int dy = -thickness; dy <= thickness && !near; ++dy)
                for (int dx = -thickness; dx <= thickness && !near; ++dx) near = dx * dx + dy * dy <= r2 && opaque(x + dx, y + dy);
            // Reads from the untouched input; testing the output instead would let the outline
            // grow from its own pixels.
            if (near) out[static_cast<std::size_t>(y) * w + x] = BlendColors(in[static_cast<std::size_t>(y) * w + x], color, mode);
        }
    return MakeTexture(w, h, out);
}

// ---- Colours ----

Color TextureUtility::GetAverageColor(const ColorArray& pixels) {
    // Avoids a division by zero further down.
    if (pixels.empty()) return Color(0, 0, 0, 0);
    // Summed in double, since a float total over a large picture would swallow small additions.
    // Channels are not weighted by alpha.
    double r = 0, g = 0, b = 0, a = 0;
    for (const Color& c : pixels) {
        r += c.r;
        g += c.g;
        b += c.b;
        a += c.a;
    }
    const double n = static_cast<double>(pixels.size());
    return Color(static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), static_cast<float>(a / n));
}

Color TextureUtility::BlendColors(Color first, Color second, BlendMode mode) {
    switch (mode) {
        case BlendMode::Normal: {
            // The second over the first.
            const float a = second.a + first.a * (1.0f - second.a);
            // Two fully transparent colours would otherwise divide by zero in the next step.
            if (a <= 0.0f) return Color(0, 0, 0, 0);
            // Weights each colour by the opacity it contributes, then divides by the total.
            // Half-opaque white over half-opaque black gives alpha 0.75 and a channel of 0.5 /
            // 0.75, about 0.67.
            auto over = [&](float s, float f) { return (s * second.a + f * first.a * (1.0f - second.a)) / a; };
            return Color(over(second.r, first.r), over(second.g, first.g), over(second.b, first.b), a);
        }
        case BlendMode::Additive: return Clamped(Color(first.r + second.r, first.g + second.g, first.b + second.b, std::max(first.a, second.a)));
        case BlendMode::Subtraction: return Clamped(Color(first.r - second.r, first.g - second.g, first.b - second.b, first.a));
        case BlendMode::Multiply: return Color(first.r * second.r, first.g * second.g, first.b * second.b, first.a * second.a);
        case BlendMode::Subdivide: {
            // A divisor of 0 gives full brightness instead of infinity, and quotients above 1 are
            // cut.
            auto div = [](float a, float b) { return b <= 0.0f ? 1.0f : Clamp01(a / b); };
            return Color(div(first.r, second.r), div(first.g, second.g), div(first.b, second.b), first.a);
        }
        case BlendMode::MaskAlpha: return Color(first.r, first.g, first.b, first.a * second.a);
    }
    return first;
}

HSBA TextureUtility::ColorToHSBA(Color color) {
    const float maxC = std::max({color.r, color.g, color.b});
    const float minC = std::min({color.r, color.g, color.b});
    const float delta = maxC - minC;
    // Grey has no dominant channel and keeps hue 0, which also avoids dividing by a zero delta.
    float hue = 0.0f;
    if (delta > 0.0f) {
        // The strongest channel picks a third of the circle, counted in sixths: red around 0,
        // green around 2, blue around 4. Pure blue gives 4 / 6, about 0.67.
        if (maxC == color.r) hue = (color.g - color.b) / delta;
        else if (maxC == color.g) hue = 2.0f + (color.b - color.r) / delta;
        else hue = 4.0f + (color.r - color.g) / delta;
        hue /= 6.0f;
        // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, which wraps to 0.917.
        if (hue < 0.0f) hue += 1.0f;
    }
    const float saturation = maxC > 0.0f ? delta / maxC : 0.0f;
    return HSBA(hue, saturation, maxC, color.a);
}

Color TextureUtility::HSBAtoColor(HSBA hsba) {
    // The reverse of ColorToHSBA. Hue is wrapped first, so 1.25 means the same as 0.25; saturation
    // and brightness are clamped, alpha passes through.
    const float h = (hsba.x - std::floor(hsba.x)) * 6.0f;
    const float s = Clamp01(hsba.y), v = Clamp01(hsba.z);
    // The remainder covers a tiny negative hue, which rounds to exactly 1 when wrapped and so to
    // sector 6; it then counts as red again.
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    // p is the weakest channel, q falls and t rises through a sector. Hue 0.5 at full saturation
    // and brightness is sector 3 with f = 0, so p = 0 and q = 1 give (0, 1, 1), cyan.
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return Color(v, t, p, hsba.w);
        case 1: return Color(q, v, p, hsba.w);
        case 2: return Color(p, v, t, hsba.w);
        case 3: return Color(p, q, v, hsba.w);
        case 4: return Color(t, p, v, hsba.w);
        default: return Color(v, p, q, hsba.w);
    }
}

}  // namespace Tessellor
