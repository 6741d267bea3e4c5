#pragma once
// One font face: shaping with HarfBuzz and glyph outlines rendered with FreeType. Metrics are in em
// (a font size of 1), y up.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontLocator.h"
#include "engine/text/SdfGenerator.h"

namespace zel::engine::text {

// A shaped glyph in em units; `cluster` is the caller's index of the first character it comes from.
struct ShapedGlyph {
    std::uint32_t glyph = 0;
    int cluster = 0;
    float advance = 0;
    float xOffset = 0;
    float yOffset = 0;
};

// A glyph's coverage and where its top-left pixel sits from the glyph's origin (pixels, y up).
struct GlyphImage {
    CoverageBitmap coverage;
    int left = 0;
    int top = 0;
};

class Font {
public:
    // Opens a face; on failure gives none and a one-line reason.
    static std::unique_ptr<Font> Open(const FontFile& file, std::string* error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }
    float LineGap() const { return lineGap_; }
    const std::string& Name() const { return name_; }

    // The glyph of a character, 0 when the face has none.
    std::uint32_t GlyphFor(char32_t c) const;
    // Shapes one styled piece of a paragraph, left to right, split by script; `clusters[i]` is the
    // caller's index of `text[i]`. Appends to `out`.
    void Shape(std::u32string_view text, std::span<const int> clusters, std::vector<ShapedGlyph>& out);
    // The glyph's anti-aliased coverage at `pixelSize` pixels an em, thickened for a synthetic bold
    // face when `embolden`. An empty image for a glyph without ink.
    GlyphImage Render(std::uint32_t glyph, int pixelSize, bool embolden);

private:
    struct Handles;
    explicit Font(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
    float ascent_ = 0;
    float descent_ = 0;
    float lineGap_ = 0;
    float unitsPerEm_ = 1000;
    int pixelSize_ = 0;
    std::string name_;
};

}  // namespace zel::engine::text
