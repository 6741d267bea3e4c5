#pragma once
// Pixel operations of the jigsaw engine on textures and on plain colour arrays. Colour arrays hold
// RGBA colours (0..1) row by row from the bottom-left pixel; their width and height travel beside
// them. Puzzle cutting uses Scale and Rotate90; the rest is a general image toolbox.
//
// A texture form reads the source's pixels (it must be readable), applies the colour-array form
// and gives a new readable texture of the result's size, applied. Invalid sizes, rectangles and
// canvases log a warning and give no result (none, or an empty pointer).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Tessellor {

using zel::engine::Color;
using zel::engine::Texture;
using ColorArray = std::vector<Color>;
// Hue, saturation, brightness and alpha, each 0..1.
using HSBA = zel::engine::Vec4;

class TextureUtility {
public:
    enum class BooleanOperation { Union = 0, Intersection = 1, Subtraction = 2 };
    enum class Alignment { TopLeft = 0, TopRight = 1, TopCenter = 2, BottomLeft = 3, BottomRight = 4, BottomCenter = 5 };
    enum class BlendMode { Normal = 0, Additive = 1, Subtraction = 2, Multiply = 3, Subdivide = 4, MaskAlpha = 5 };

    // ---- Used by puzzle cutting ----
    // Bilinear rescale from w x h to W x H; the last source column and row are reached only as the
    // second partner of a blend. A source one pixel wide or high keeps reading inside the array.
    static std::optional<ColorArray> Scale(const ColorArray& source, int width, int height, int targetWidth, int targetHeight);
    // Each target pixel (x, y) is the source's bilinear sample at (x / W, y / H).
    static std::shared_ptr<Texture> Scale(const Texture& source, int targetWidth, int targetHeight);
    // The result is h wide and w high.
    static std::optional<ColorArray> Rotate90(const ColorArray& source, int width, int height, bool clockwise);
    static std::shared_ptr<Texture> Rotate90(const Texture& source, bool clockwise);

    // ---- Files ----
    // Writes the texture as "<data folder>/<name>.png". The name is a plain file name of letters,
    // digits, '-' and '_' (anything that could reach another folder is refused).
    static bool SaveAsPNG(const Texture& texture, const std::string& fileName);
    // A picture of the app's own files: "file://" followed by a path inside the packaged or the
    // data folder. Web addresses and paths elsewhere are refused, so no outside input is fetched.
    static std::shared_ptr<Texture> LoadTexture(const std::string& path);

    // ---- Making and filling ----
    static std::shared_ptr<Texture> CreateTexture(int width, int height, Color color);
    static ColorArray CreatePixelArray(int width, int height, Color color);
    static std::shared_ptr<Texture> Clear(const Texture& source, Color color);
    static ColorArray Clear(const ColorArray& source, Color color);

    // ---- Colour changes (texture and array forms) ----
    static std::shared_ptr<Texture> InvertTransparency(const Texture& source);
    static ColorArray InvertTransparency(const ColorArray& source);
    // Pixels equal to the colour (squared difference below 1e-10) become transparent.
    static std::shared_ptr<Texture> MakeColorTransparent(const Texture& source, Color color);
    static ColorArray MakeColorTransparent(const ColorArray& source, Color color);
    // Hue turns round (wrapping), saturation and brightness are shifted and clamped.
    static std::shared_ptr<Texture> ChangeHSB(const Texture& source, float hue, float saturation, float brightness);
    static ColorArray ChangeHSB(const ColorArray& source, float hue, float saturation, float brightness);
    // Colours move away from (contrast > 1) or towards (< 1) the average colour.
    static std::shared_ptr<Texture> Contrast(const Texture& source, float contrast);
    static ColorArray Contrast(const ColorArray& source, float contrast);
    // Keeps the pixels whose hue, saturation and brightness lie between the two colours'.
    static std::shared_ptr<Texture> ColorDiapason(const Texture& source, Color start, Color end);
    static ColorArray ColorDiapason(const ColorArray& source, Color start, Color end);
    static std::shared_ptr<Texture> Colorize(const Texture& source, Color color, float intensity);
    static ColorArray Colorize(const ColorArray& source, Color color, float intensity);
    static std::shared_ptr<Texture> Grayscale(const Texture& source);
    static ColorArray Grayscale(const ColorArray& source);
    static std::shared_ptr<Texture> Negative(const Texture& source);
    static ColorArray Negative(const ColorArray& source);

    // ---- Geometry (texture forms) ----
    static std::shared_ptr<Texture> FlipHorizontally(const Texture& source);
    static std::shared_ptr<Texture> FlipVertically(const Texture& source);
    // A transparent canvas of the new size with the source placed by the alignment.
    static std::shared_ptr<Texture> Expand(const Texture& source, int newWidth, int newHeight, Alignment alignment);
    static std::shared_ptr<Texture> Crop(const Texture& source, zel::engine::PixelRect rect);
    static std::shared_ptr<Texture> AutoCropTransparency(const Texture& source);
    static std::shared_ptr<Texture> AutoCropColor(const Texture& source, Color color);
    // Turned by any angle about the centre, on a canvas that holds the whole turned picture.
    static std::shared_ptr<Texture> Rotate(const Texture& source, float angleDegrees);

    // ---- Combining ----
    // Alpha multiplied by the mask's alpha (sampled at the same normalised position).
    static std::shared_ptr<Texture> ApplyMask(const Texture& source, const Texture& mask);
    // The same into a texture of the pixels' size; false when the sizes disagree.
    static bool ApplyMask(const ColorArray& pixels, const ColorArray& mask, Texture& result);
    // Union, intersection or subtraction of the opaque areas; the addition is placed at the offset.
    static std::shared_ptr<Texture> ApplyBooleanOperation(BooleanOperation operation, const Texture& base, const Texture& addition,
                                                          glm::ivec2 additionOffset);
    // An outline of the thickness (pixels) around the opaque area, blended over the picture.
    static std::shared_ptr<Texture> Stroke(const Texture& source, int thickness, Color color, BlendMode mode);

    // ---- Colours ----
    static Color GetAverageColor(const ColorArray& pixels);
    static Color BlendColors(Color first, Color second, BlendMode mode);
    static HSBA ColorToHSBA(Color color);
    static Color HSBAtoColor(HSBA hsba);
};

}  // namespace Tessellor
