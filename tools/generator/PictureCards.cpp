/*
 * Draws flash cards, round map-style markers and a placeholder flag from emoji bitmaps and Chinese
 * text. Open loads both fonts through FreeType, and the resulting object owns them for its
 * lifetime. Each picture is painted back to front, with shapes, glyphs and letters passing through
 * Blend, so a later layer covers an earlier one. Drawing methods are const yet reuse the glyph
 * slot of a shared face, and text also changes that face's size, so one object must not draw from
 * two threads at once. Pictures that need an emoji come back as none when it cannot be drawn.
 */
#include "tools/generator/PictureCards.h"

#include <functional>

#include "engine/core/Utf.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zel::tools {

namespace {

// An emoji text may end in this code point, which asks for the colour form and has no picture of
// its own.
constexpr char32_t kVariationSelector16 = 0xFE0F;

// Source-over of a colour with coverage alpha (0..1) onto a canvas pixel.
void Blend(Rgba& dst, double r, double g, double b, double alpha) {
    // Besides saving work, this keeps outAlpha above 0 for the division below; a clear pixel with
    // zero coverage would divide 0 by 0.
    if (alpha <= 0.0) {
        return;
    }
    const double keep = 1.0 - alpha;
    const double dstAlpha = dst.a / 255.0;
    const double outAlpha = alpha + dstAlpha * keep;
    // Canvas pixels hold plain, not premultiplied, colour, so both colours are weighted by their
    // alpha and the sum divided by the new alpha. White at 0.5 over opaque black gives 128; over a
    // clear pixel it stays 255 with alpha 128.
    auto channel = [&](double src, uint8_t d) {
        const double premultiplied = src * alpha + d * dstAlpha * keep;
        return static_cast<uint8_t>(std::clamp(std::lround(premultiplied / outAlpha), 0L, 255L));
    };
    dst = {channel(r, dst.r), channel(g, dst.g), channel(b, dst.b),
           static_cast<uint8_t>(std::clamp(std::lround(outAlpha * 255.0), 0L, 255L))};
}

// Moves each channel the share t of its way to 255: 80 at t = 0.55 becomes 176. The result is
// opaque whatever alpha came in.
Rgba Lighter(Rgba c, double t) {
    auto m = [t](uint8_t x) { return static_cast<uint8_t>(std::lround(x + (255 - x) * t)); };
    return {m(c.r), m(c.g), m(c.b), 255};
}

// Scales each channel toward 0, so 150 at t = 0.5 becomes 75; the result is opaque here too.
Rgba Darker(Rgba c, double t) {
    auto m = [t](uint8_t x) { return static_cast<uint8_t>(std::lround(x * (1.0 - t))); };
    return {m(c.r), m(c.g), m(c.b), 255};
}

// A rectangle with rounded corners, edges smoothed over one pixel.
void FillRoundedRect(Canvas& canvas, double x0, double y0, double x1, double y1, double radius, Rgba colour) {
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(canvas.height, static_cast<int>(std::ceil(y1))); ++y) {
        for (int x = std::max(0, static_cast<int>(x0)); x < std::min(canvas.width, static_cast<int>(std::ceil(x1))); ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            // The nearest point of the rectangle shrunk by the radius on each side. The distance
            // to it minus the radius is below 0 inside the shape, at corners and straight sides
            // alike. Both sides must be at least twice the radius long, or clamp gets its limits
            // in the wrong order.
            const double cx = std::clamp(px, x0 + radius, x1 - radius);
            const double cy = std::clamp(py, y0 + radius, y1 - radius);
            const double outside = std::hypot(px - cx, py - cy) - radius;
            const double edge = std::min({px - x0, x1 - px, py - y0, y1 - py});
            // Coverage is 0.5 when the pixel centre lies on the outline and reaches 1 half a pixel
            // inside it.
            const double coverage = std::clamp(std::min(0.5 - outside, edge + 0.5), 0.0, 1.0);
            Blend(canvas.At(x, y), colour.r, colour.g, colour.b, coverage);
        }
    }
}

// The box is a little larger than the disc so the soft rim is not cut off. With radius 62, a pixel
// centre at distance 61.5 is full, at 62 half and at 62.5 empty.
void FillDisc(Canvas& canvas, double cx, double cy, double radius, Rgba colour) {
    for (int y = std::max(0, static_cast<int>(cy - radius - 1)); y < std::min(canvas.height, static_cast<int>(cy + radius) + 2); ++y) {
        for (int x = std::max(0, static_cast<int>(cx - radius - 1)); x < std::min(canvas.width, static_cast<int>(cx + radius) + 2); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            Blend(canvas.At(x, y), colour.r, colour.g, colour.b, std::clamp(radius - d + 0.5, 0.0, 1.0));
        }
    }
}

// The single code point of an emoji text, its optional presentation selector dropped.
std::optional<char32_t> GlyphCodePoint(const std::string& glyph) {
    std::u32string points = engine::utf::Utf8ToCodePoints(glyph);
    if (!points.empty() && points.back() == kVariationSelector16) {
        points.pop_back();
    }
    // Emoji made of several code points, such as country flags or joined families, are refused,
    // because the font is asked for one character at a time. Empty text gives none as well.
    if (points.size() != 1) {
        return std::nullopt;
    }
    return points.front();
}

}  // namespace

// Owns the FreeType handles. They start as null so that Open can give up at any step and the
// destructor releases just what was opened.
struct PictureCards::Fonts {
    FT_Library library = nullptr;
    FT_Face emoji = nullptr;
    FT_Face cjk = nullptr;

    // The faces go before the library: FT_Done_FreeType also frees the faces that belong to it,
    // and releasing one afterwards would touch freed memory.
    ~Fonts() {
        if (emoji) {
            FT_Done_Face(emoji);
        }
        if (cjk) {
            FT_Done_Face(cjk);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }
};

PictureCards::PictureCards(std::unique_ptr<Fonts> fonts) : fonts_(std::move(fonts)) {}
PictureCards::PictureCards(PictureCards&&) noexcept = default;
PictureCards& PictureCards::operator=(PictureCards&&) noexcept = default;
// The destructor and the moves are defined here, where Fonts is a complete type, because
// unique_ptr needs that to delete it.
PictureCards::~PictureCards() = default;

// FreeType calls return 0 on success, so a true condition means failure. The error pointer must
// not be null, as the reasons are written without a test.
std::optional<PictureCards> PictureCards::Open(const PictureFonts& paths, std::string* error) {
    auto fonts = std::make_unique<Fonts>();
    if (FT_Init_FreeType(&fonts->library)) {
        *error = "FreeType did not start";
        return std::nullopt;
    }
    // The colour font holds bitmaps of fixed sizes, so one is selected instead of setting a pixel
    // size, and DrawGlyph scales it. The order of the tests matters: the face may be read only
    // after it has opened.
    if (FT_New_Face(fonts->library, paths.emoji.c_str(), 0, &fonts->emoji) || fonts->emoji->num_fixed_sizes < 1 ||
        FT_Select_Size(fonts->emoji, 0)) {
        *error = "cannot read the colour emoji font " + paths.emoji.string() + " (fonts-noto-color-emoji)";
        return std::nullopt;
    }
    // The collection holds one face per region; the names are drawn in the Simplified Chinese one.
    FT_Face probe = nullptr;
    // Index -1 opens the file just to learn how many faces it holds; this probe is released before
    // the search.
    if (FT_New_Face(fonts->library, paths.cjk.c_str(), -1, &probe)) {
        *error = "cannot read the CJK font " + paths.cjk.string() + " (fonts-noto-cjk)";
        return std::nullopt;
    }
    const FT_Long faces = probe->num_faces;
    FT_Done_Face(probe);
    for (FT_Long i = 0; i < faces && !fonts->cjk; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(fonts->library, paths.cjk.c_str(), i, &face)) {
            continue;
        }
        // The first face with a matching family name is kept and ends the loop; others are closed
        // at once, and one that does not open is passed over.
        if (face->family_name && std::strstr(face->family_name, "CJK SC")) {
            fonts->cjk = face;
        } else {
            FT_Done_Face(face);
        }
    }
    if (!fonts->cjk) {
        *error = paths.cjk.string() + " has no Simplified Chinese face";
        return std::nullopt;
    }
    return PictureCards(std::move(fonts));
}

bool PictureCards::HasGlyph(const std::string& glyph) const {
    const auto cp = GlyphCodePoint(glyph);
    // FreeType gives index 0 for a character the font lacks.
    return cp && FT_Get_Char_Index(fonts_->emoji, *cp) != 0;
}

// Fits the glyph's bitmap to the given height, centred on cx and cy, with the width following its
// proportions. Each false return comes before the first pixel is drawn, so a failed call leaves
// the canvas unchanged.
bool PictureCards::DrawGlyph(Canvas& canvas, const std::string& glyph, double cx, double cy, double height) const {
    const auto cp = GlyphCodePoint(glyph);
    const FT_UInt index = cp ? FT_Get_Char_Index(fonts_->emoji, *cp) : 0;
    // Bitmaps in another pixel mode are refused because the texel reader below expects four bytes
    // per pixel.
    if (index == 0 || FT_Load_Glyph(fonts_->emoji, index, FT_LOAD_COLOR) ||
        fonts_->emoji->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
        return false;
    }
    const FT_Bitmap& bitmap = fonts_->emoji->glyph->bitmap;
    const int sw = static_cast<int>(bitmap.width);
    const int sh = static_cast<int>(bitmap.rows);
    if (sw == 0 || sh == 0) {
        return false;
    }
    const double scale = height / sh;
    const double width = sw * scale;
    const double left = cx - width * 0.5;
    const double top = cy - height * 0.5;
    // Premultiplied BGRA texel, zero outside the bitmap.
    auto texel = [&](int x, int y, int channel) -> double {
        if (x < 0 || y < 0 || x >= sw || y >= sh) {
            return 0.0;
        }
        // Rows are pitch bytes apart, which can be more than the width times four.
        return bitmap.buffer[static_cast<size_t>(y) * static_cast<size_t>(bitmap.pitch) + static_cast<size_t>(x) * 4 + channel];
    };
    // Each target pixel averages a grid of bilinear samples, so the glyph reads well scaled up or down.
    const int samples = std::max(1, static_cast<int>(std::ceil(1.0 / scale)));
    for (int y = std::max(0, static_cast<int>(top)); y < std::min(canvas.height, static_cast<int>(std::ceil(top + height))); ++y) {
        for (int x = std::max(0, static_cast<int>(left)); x < std::min(canvas.width, static_cast<int>(std::ceil(left + width))); ++x) {
            double acc[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Maps the sample back into the bitmap. Texel centres lie at half positions,
                    // hence the last 0.5: at scale 1 with left = 0, pixel 3 gives u = 3 and reads
                    // texel 3 unmixed.
                    const double u = (x + (sx + 0.5) / samples - left) / scale - 0.5;
                    const double v = (y + (sy + 0.5) / samples - top) / scale - 0.5;
                    // Floor, not a plain cast, because u can be slightly negative at the left
                    // border: -0.3 must give -1 with fraction 0.7, not 0 with a negative fraction.
                    const int u0 = static_cast<int>(std::floor(u));
                    const int v0 = static_cast<int>(std::floor(v));
                    const double fu = u - u0;
                    const double fv = v - v0;
                    for (int c = 0; c < 4; ++c) {
                        // The mixing is done on premultiplied values, so clear texels add no
                        // colour and the glyph gets no dark fringe.
                        acc[c] += (texel(u0, v0, c) * (1 - fu) + texel(u0 + 1, v0, c) * fu) * (1 - fv) +
                                  (texel(u0, v0 + 1, c) * (1 - fu) + texel(u0 + 1, v0 + 1, c) * fu) * fv;
                    }
                }
            }
            const double n = samples * samples;
            const double alpha = acc[3] / n / 255.0;
            // Also keeps the divisions by alpha below away from zero.
            if (alpha <= 0.0) {
                continue;
            }
            // Un-premultiply for the blend: channels are B, G, R.
            Blend(canvas.At(x, y), acc[2] / n / alpha, acc[1] / n / alpha, acc[0] / n / alpha, alpha);
        }
    }
    return true;
}

// Centres the text on cx and shrinks it to fit maxWidth. Characters are placed one by one by their
// advance, without kerning, and the alpha of the colour is not used.
void PictureCards::DrawText(Canvas& canvas, const std::string& text, double cx, double baselineY, int pixelSize, Rgba colour,
                            int maxWidth) const {
    const std::u32string points = engine::utf::Utf8ToCodePoints(text);
    FT_Face face = fonts_->cjk;
    // Measuring also sets the size of the shared face, so the last call decides the size the
    // letters are drawn in. Advances are in 1/64 pixel. A character that does not load adds no
    // width, and the drawing loop skips it too.
    auto measure = [&](int size) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        long advance = 0;
        for (char32_t cp : points) {
            if (!FT_Load_Char(face, cp, FT_LOAD_DEFAULT)) {
                advance += face->glyph->advance.x;
            }
        }
        return advance / 64.0;
    };
    int size = pixelSize;
    double width = measure(size);
    while (width > maxWidth && size > 8) {
        // Scales the size by the excess: size 50 at width 600 for a limit of 432 gives 36. Letter
        // widths do not shrink quite evenly, so one more pixel comes off if the text is still too
        // wide. The loop ends at 8 or 7, even when very long text still overflows.
        size = std::max(8, static_cast<int>(size * maxWidth / width));
        width = measure(size);
        if (width > maxWidth) {
            --size;
            width = measure(size);
        }
    }
    double pen = cx - width * 0.5;
    for (char32_t cp : points) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int x0 = static_cast<int>(std::lround(pen)) + slot->bitmap_left;
        // bitmap_top counts upward from the baseline while canvas rows run down, so it is
        // subtracted.
        const int y0 = static_cast<int>(std::lround(baselineY)) - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = x0 + static_cast<int>(col);
                const int y = y0 + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) {
                    continue;
                }
                const double coverage = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col] / 255.0;
                Blend(canvas.At(x, y), colour.r, colour.g, colour.b, coverage);
            }
        }
        // The pen keeps its fraction and is rounded separately for each letter, so rounding errors
        // do not add up along the line.
        pen += slot->advance.x / 64.0;
    }
}

namespace {

// The first character of a UTF-8 text.
std::string FirstCharacter(const std::string& text) {
    if (text.empty()) {
        return text;
    }
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    // The lead byte of a UTF-8 character tells its length: a common Chinese character starts with
    // 0xE4, for instance, and takes three bytes. The text must be valid UTF-8.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return text.substr(0, length);
}

}  // namespace

// Shared frame of Card and NeutralCard, which differ in what drawCentre paints on the disc. When
// that returns false the half-drawn card is dropped.
std::optional<Canvas> PictureCards::FramedCard(const std::string& title, Rgba tint, const std::function<bool(Canvas&)>& drawCentre) const {
    constexpr int kWidth = 512;
    constexpr int kHeight = 384;
    Canvas canvas(kWidth, kHeight, Lighter(tint, 0.82));
    // A lighter disc behind the glyph and a white name band, like a flash card.
    FillDisc(canvas, kWidth * 0.5, 150, 118, Lighter(tint, 0.55));
    if (!drawCentre(canvas)) {
        return std::nullopt;
    }
    FillRoundedRect(canvas, 24, 284, kWidth - 24, kHeight - 20, 22, {255, 255, 255, 255});
    // The limit of 432 pixels leaves 16 on each side of the 464 wide band; longer titles shrink.
    DrawText(canvas, title, kWidth * 0.5, 350, 50, Darker(tint, 0.65), kWidth - 80);
    // Says plainly that this is a drawing, not a photograph of the place.
    FillRoundedRect(canvas, 12, 12, 100, 44, 10, {255, 255, 255, 255});
    DrawText(canvas, "示意图", 56, 36, 22, {110, 110, 110, 255}, 80);
    return canvas;
}

std::optional<Canvas> PictureCards::UntitledCard(const std::string& glyph, Rgba tint) const {
    constexpr int kWidth = 512;
    constexpr int kHeight = 384;
    Canvas canvas(kWidth, kHeight, Lighter(tint, 0.82));
    // No name on it: the card is what a guessing round shows, and its answer is the name.
    FillDisc(canvas, kWidth * 0.5, kHeight * 0.5, 150, Lighter(tint, 0.55));
    // A square glyph 210 high reaches about 148.5 pixels from the centre at its corners, just
    // inside the disc's radius of 150.
    if (!DrawGlyph(canvas, glyph, kWidth * 0.5, kHeight * 0.5, 210)) {
        return std::nullopt;
    }
    FillRoundedRect(canvas, 12, 12, 100, 44, 10, {255, 255, 255, 255});
    DrawText(canvas, "示意图", 56, 36, 22, {110, 110, 110, 255}, 80);
    return canvas;
}

std::optional<Canvas> PictureCards::Card(const std::string& glyph, const std::string& title, Rgba tint) const {
    // Row 150 is also the centre of the disc in FramedCard, so the two must be moved together.
    return FramedCard(title, tint, [&](Canvas& canvas) { return DrawGlyph(canvas, glyph, canvas.width * 0.5, 150, 168); });
}

Canvas PictureCards::NeutralCard(const std::string& title) const {
    // No glyph shows the thing: the name stands alone, large in the disc and once more on the band.
    const Rgba grey{150, 150, 150, 255};
    // Dereferencing is valid only because this function returns true on every path; one that could
    // fail would leave an empty optional here.
    return *FramedCard(title, grey, [&](Canvas& canvas) {
        DrawText(canvas, FirstCharacter(title), canvas.width * 0.5, 196, 130, Darker(grey, 0.5), 200);
        return true;
    });
}

Canvas PictureCards::NeutralMarker(const std::string& title) const {
    Canvas canvas(128, 128);
    const Rgba grey{150, 150, 150, 255};
    // The smaller white disc on top leaves a ring 8 pixels wide; Marker uses the same sizes, so
    // both kinds match.
    FillDisc(canvas, 64, 64, 62, Darker(grey, 0.15));
    FillDisc(canvas, 64, 64, 54, {255, 255, 255, 255});
    DrawText(canvas, FirstCharacter(title), 64, 90, 64, Darker(grey, 0.5), 90);
    return canvas;
}

std::optional<Canvas> PictureCards::Marker(const std::string& glyph, Rgba tint) const {
    Canvas canvas(128, 128);
    FillDisc(canvas, 64, 64, 62, Darker(tint, 0.15));
    FillDisc(canvas, 64, 64, 54, {255, 255, 255, 255});
    // A missing glyph drops the whole marker; NeutralMarker is the form that needs no emoji.
    if (!DrawGlyph(canvas, glyph, 64, 64, 78)) {
        return std::nullopt;
    }
    return canvas;
}

Canvas PictureCards::MissingFlag() const {
    Canvas canvas(320, 240, {236, 236, 236, 255});
    const Rgba line{196, 196, 196, 255};
    // Thick diagonals: the picture stands for a flag that is not there.
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Distance in pixels from a diagonal of the 320 x 240 picture; 400 is the length of
            // that diagonal. Pixel (160, 100) gives 6400 / 400 = 16 and stays background, while
            // anything under 5 is painted, for lines about 10 pixels thick.
            const double d1 = std::abs(x * 240.0 - y * 320.0) / 400.0;
            const double d2 = std::abs((320 - x) * 240.0 - y * 320.0) / 400.0;
            if (std::min(d1, d2) < 5.0) {
                canvas.At(x, y) = line;
            }
        }
    }
    // The box covers the crossing of the diagonals, so the words stand on plain white.
    FillRoundedRect(canvas, 70, 92, 250, 148, 12, {255, 255, 255, 255});
    DrawText(canvas, "暂无旗帜", 160, 132, 34, {90, 90, 90, 255}, 170);
    return canvas;
}

}  // namespace zel::tools
