#pragma once
// Text shaping, layout and glyphs for everything that writes text: the UI toolkit measures and lays
// out its labels with it, the renderer draws its glyph quads from the glyph atlas, and the globe's
// 3D texts are fitted to their rectangles by it.
//
// Units: layout units (a UI canvas's reference pixels, or billboard-map units for 3D texts); a font
// size is the em size in those units. Coordinates follow the screen convention, y up: a layout's
// origin is the bottom-left corner of its box.
//
// Glyphs are kept as signed distance fields at one base size in the atlas, so a glyph drawn at any
// size comes from the same atlas entry (the renderer scales the quad and thresholds the field).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace zel::engine::text {

struct FontStyle {
    float size = 16.0f;
    bool bold = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// A piece of text in one style; rich text is a list of runs.
struct TextRun {
    std::string_view utf8;
    FontStyle style;
    Color color{1, 1, 1, 1};
    // The caller's own mark, carried to the glyphs (the subtitle highlight, a link...).
    std::uint32_t tag = 0;
};

enum class HorizontalAlign { Left, Center, Right, Justified };
enum class VerticalAlign { Top, Middle, Bottom };
enum class Overflow {
    Overflow,  // lines past the box are kept
    Truncate,  // lines that do not fit the box's height are dropped; the last kept line ends in "…"
    Ellipsis,  // as Truncate, and a line too wide for the box is cut and ends in "…"
};

struct LayoutSettings {
    // Width and height of the box. A width <= 0 means no width limit (no wrapping).
    Vec2 box{0, 0};
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    // Break lines at the box's width: between CJK characters, at spaces, never before closing
    // punctuation (，。、！？：；）」』》 and the like) nor after opening punctuation.
    bool wrap = true;
    Overflow overflow = Overflow::Overflow;
    // Line advance as a multiple of the font's own line height.
    float lineSpacing = 1.0f;
    // Auto-size: the largest size in [minSize, maxSize] (steps of 1) at which the text fits the box;
    // every run's size is scaled by the same factor (the first run's size is the reference).
    bool autoSize = false;
    float minSize = 10.0f;
    float maxSize = 72.0f;
};

// One glyph quad ready to draw. Every shaped glyph is listed, spaces too: a glyph without ink has a
// zero size (nothing to draw) but still its origin and advance, so callers can find where a byte is.
struct PlacedGlyph {
    // Bottom-left corner and size of the quad in layout units, relative to the box's bottom-left.
    Vec2 position{0, 0};
    Vec2 size{0, 0};
    // Texture rectangle in the atlas page: (u0, v0, u1, v1), v up.
    Vec4 uv{0, 0, 0, 0};
    int atlasPage = 0;
    Color color{1, 1, 1, 1};
    std::uint32_t tag = 0;
    // Which run and which byte of that run's text the glyph comes from, and its line.
    int run = 0;
    int byteOffset = 0;
    int line = 0;
    // The font size it was laid out at (after auto-size), for the field's threshold.
    float fontSize = 0;
    // The pen position on the baseline where the glyph was placed, and how far it moves the pen.
    Vec2 origin{0, 0};
    float advance = 0;
};

struct LineInfo {
    float baseline = 0;  // y of the baseline, relative to the box's bottom-left
    float width = 0;
    float ascent = 0;
    float descent = 0;
    int firstGlyph = 0;
    int glyphCount = 0;
    // x of the line's start after alignment, relative to the box's left edge.
    float x = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<LineInfo> lines;
    // Extent of the laid-out text (the preferred size of a label).
    Vec2 size{0, 0};
    // The size of the first run after auto-size (its own size without auto-size).
    float appliedSize = 0;
    // Whether lines were dropped by the overflow mode.
    bool truncated = false;
};

// The glyph atlas: 8-bit signed-distance-field pages, grown page by page. `Version` changes
// whenever pixels were added, so a renderer uploads a page only when it changed.
class GlyphAtlas {
public:
    virtual ~GlyphAtlas() = default;
    virtual int PageCount() const = 0;
    virtual int PageSize() const = 0;
    // One byte a pixel, rows bottom up; 128 is the glyph's edge.
    virtual const std::uint8_t* PagePixels(int page) const = 0;
    virtual std::uint64_t PageVersion(int page) const = 0;
    // The field's spread in atlas pixels and the em size the fields were rendered at. A byte v is a
    // signed distance of (v - 128) / 128 * Spread() atlas pixels from the edge, positive inside.
    virtual float Spread() const = 0;
    virtual float BaseSize() const = 0;
    // Copies a page's pixels and gives the version they are of; unlike PagePixels it may be called
    // from another thread while the main thread adds glyphs.
    virtual std::uint64_t CopyPage(int page, std::vector<std::uint8_t>& out) const {
        const std::uint8_t* pixels = PagePixels(page);
        const std::size_t count = pixels ? static_cast<std::size_t>(PageSize()) * static_cast<std::size_t>(PageSize()) : 0;
        out.assign(pixels, pixels + count);
        return PageVersion(page);
    }
};

class TextService {
public:
    virtual ~TextService() = default;

    // The process-wide service over the system's CJK font (Noto Sans CJK SC, regular and bold).
    // A missing font is logged once; every glyph is then drawn as a box.
    static TextService& Get();
    // Replaces the process-wide service (tests); null restores the default.
    static void SetForTesting(std::shared_ptr<TextService> service);

    virtual TextLayout Layout(std::span<const TextRun> runs, const LayoutSettings& settings) = 0;
    TextLayout Layout(std::string_view utf8, FontStyle style, const LayoutSettings& settings) {
        TextRun run{utf8, style};
        return Layout(std::span<const TextRun>(&run, 1), settings);
    }
    // Width and height of a text on one line, or wrapped at `maxWidth` when it is > 0.
    virtual Vec2 Measure(std::string_view utf8, FontStyle style, float maxWidth = 0) = 0;
    // The largest size in [minSize, maxSize] at which the text fits `box` (minSize when none does).
    virtual float FitSize(std::string_view utf8, FontStyle style, Vec2 box, float minSize, float maxSize) = 0;
    // Line height (ascent + descent + gap) of the font at a size.
    virtual float LineHeight(FontStyle style) = 0;
    // Whether the font has a glyph for every character of the text.
    virtual bool HasGlyphs(std::string_view utf8, bool bold = false) = 0;

    virtual GlyphAtlas& Atlas() = 0;
};

}  // namespace zel::engine::text
