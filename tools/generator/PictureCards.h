#pragma once
// Picture cards of the sample content: an item's Chinese name under a glyph of the colour emoji
// font, drawn plainly as an illustration (a "示意图" tag in the corner), and round markers with the
// same glyph. The glyphs come from the CBDT bitmap font at its fixed strike, the names from the
// CJK font.

#include "tools/generator/Raster.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zel::tools {

struct PictureFonts {
    std::filesystem::path emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    std::filesystem::path cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
};

class PictureCards {
public:
    // None with the reason when a font is missing or unreadable.
    static std::optional<PictureCards> Open(const PictureFonts& fonts, std::string* error);

    PictureCards(PictureCards&&) noexcept;
    PictureCards& operator=(PictureCards&&) noexcept;
    ~PictureCards();

    // Whether the emoji font draws this glyph (one code point, an optional U+FE0F after it).
    bool HasGlyph(const std::string& glyph) const;

    // A 512 x 384 card: the glyph on a soft field tinted by the tint colour, the title on a band below.
    // None when the font lacks the glyph.
    std::optional<Canvas> Card(const std::string& glyph, const std::string& title, Rgba tint) const;
    // The same card without a title: the glyph alone, larger, on its disc.
    std::optional<Canvas> UntitledCard(const std::string& glyph, Rgba tint) const;
    // A grey card for a thing no glyph shows (a pyramid, a horned dinosaur): its name alone, its first
    // character large in the disc and the whole name on the band.
    Canvas NeutralCard(const std::string& title) const;
    // The marker of such a thing: the first character of its name in the disc.
    Canvas NeutralMarker(const std::string& title) const;
    // A 128 x 128 round marker with the glyph in a white disc ringed by the tint colour.
    std::optional<Canvas> Marker(const std::string& glyph, Rgba tint) const;
    // A 320 x 240 stand-in for a flag the flag set does not have: grey, crossed out and labelled "暂无旗帜".
    Canvas MissingFlag() const;

    // Draws the glyph scaled to the given height, centred at (cx, cy). False when the font lacks it.
    bool DrawGlyph(Canvas& canvas, const std::string& glyph, double cx, double cy, double height) const;
    // Draws one line of text centred on cx with its baseline at baselineY, shrunk until it fits maxWidth.
    void DrawText(Canvas& canvas, const std::string& text, double cx, double baselineY, int pixelSize, Rgba colour,
                  int maxWidth) const;

private:
    // The card around its centre: the tinted field and disc, the name band and the "示意图" tag; none
    // when drawCentre cannot draw.
    std::optional<Canvas> FramedCard(const std::string& title, Rgba tint, const std::function<bool(Canvas&)>& drawCentre) const;

    struct Fonts;
    explicit PictureCards(std::unique_ptr<Fonts> fonts);
    std::unique_ptr<Fonts> fonts_;
};

}  // namespace zel::tools
