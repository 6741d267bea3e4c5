#pragma once
// The text service over real fonts: HarfBuzz shaping, line breaking for Chinese and Latin text,
// alignment, overflow and auto-size, and signed-distance-field glyphs in an SdfGlyphAtlas.
//
// Faces: Noto Sans CJK SC Regular and Bold (or the family of the settings, falling back to Noto Sans
// CJK SC when that one is missing), picked by name from the font folders. Without the bold
// face, bold text uses the regular one thickened. Characters the faces lack come from DejaVu Sans
// when it has them, else they are boxes. Without any face, the service still lays out text
// with the font's usual metrics and draws every visible character as a box (logged once).
//
// Used from the main thread; see SdfGlyphAtlas for reading the atlas from another.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/SdfGlyphAtlas.h"
#include "engine/text/TextService.h"

namespace zel::engine::text {

struct FontTextServiceOptions {
    // Where the faces are looked for, in order (DefaultFontDirectories() by default).
    std::vector<std::filesystem::path> fontDirectories = DefaultFontDirectories();
    std::string family = DefaultFontFamily();
    // Tried when `family` has no regular face (a misspelt setting still gets Chinese text).
    std::string fallbackFamily = std::string(kDefaultFontFamily);
    std::string regularStyle = "Regular";
    std::string boldStyle = "Bold";
    // Faces for the characters the main family lacks (accented Latin letters such as ş, ș, İ of
    // place names); empty for none.
    std::string glyphFallbackFamily = "DejaVu Sans";
    std::string glyphFallbackRegularStyle = "Book";
    std::string glyphFallbackBoldStyle = "Bold";
    int atlasPageSize = 2048;
    // The em size in pixels glyph fields are made at, and their spread in pixels.
    int baseSize = 48;
    float spread = 6.0f;
};

class FontTextService final : public TextService {
public:
    explicit FontTextService(FontTextServiceOptions options = {});
    ~FontTextService() override;

    using TextService::Layout;
    TextLayout Layout(std::span<const TextRun> runs, const LayoutSettings& settings) override;
    Vec2 Measure(std::string_view utf8, FontStyle style, float maxWidth = 0) override;
    float FitSize(std::string_view utf8, FontStyle style, Vec2 box, float minSize, float maxSize) override;
    float LineHeight(FontStyle style) override;
    bool HasGlyphs(std::string_view utf8, bool bold = false) override;
    GlyphAtlas& Atlas() override { return atlas_; }

    // Whether the regular face was found (without it every glyph is a box).
    bool HasFont() const { return fonts_[0] != nullptr; }
    // The faces in use, for a start-up log line ("Noto Sans CJK SC Regular"), empty when missing.
    std::string FontName(bool bold) const;

    // Glyph slots of the atlas: the two faces, the boxes drawn for missing glyphs, and the two
    // fallback faces.
    enum Slot : std::uint32_t { kRegular = 0, kBold = 1, kBox = 2, kFallbackRegular = 3, kFallbackBold = 4 };

private:
    struct Work;
    struct Metrics {
        float ascent = 0;
        float descent = 0;
        float gap = 0;
    };
    void Shape(std::span<const TextRun> runs);
    // Lines of the shaped text at `scale` (run sizes times scale), wrapped at `limit` when > 0.
    void BreakLines(std::span<const TextRun> runs, float scale, float limit);
    // Extent of the broken lines: widest line and total height.
    Vec2 Extent(float lineSpacing) const;
    bool Fits(std::span<const TextRun> runs, float scale, const LayoutSettings& settings);
    // The largest whole size in [minSize, maxSize] at which the shaped text fits the box, the runs'
    // sizes scaled by size / unit; none when no size does.
    std::optional<float> LargestFit(std::span<const TextRun> runs, float unit, const LayoutSettings& settings);
    void Arrange(std::span<const TextRun> runs, float scale, const LayoutSettings& settings, TextLayout& out);
    const AtlasGlyph& GlyphEntry(std::uint32_t slot, std::uint32_t glyph);
    Font* FontFor(std::uint32_t slot) const;
    Metrics MetricsOf(std::uint32_t slot) const;

    FontTextServiceOptions options_;
    std::array<std::unique_ptr<Font>, 2> fonts_;
    std::array<std::unique_ptr<Font>, 2> fallbackFonts_;
    bool syntheticBold_ = false;
    std::array<ShapedGlyph, 2> ellipsis_{};
    SdfGlyphAtlas atlas_;
    std::unique_ptr<Work> work_;
};

}  // namespace zel::engine::text
