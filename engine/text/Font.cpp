/*
 * Opens one face twice, in FreeType for metrics and glyph images and in HarfBuzz for shaping, and
 * keeps both under one owner. Both read the same file with the same face index, so the glyph
 * numbers Shape gives out are the ones Render takes. Shape cuts its text where the script changes
 * and appends glyphs measured in em, while Render works in pixels and returns a copy of the
 * coverage. Both write to buffers and a glyph slot that belong to the object, so calls on one Font
 * must not overlap.
 */
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <algorithm>
#include <cstring>

namespace zel::engine::text {

struct Font::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbFont = nullptr;
    hb_buffer_t* buffer = nullptr;
    hb_language_t language = nullptr;
    std::vector<hb_codepoint_t> scratch;

    // Runs in reverse order of creation, since the FreeType face belongs to the library and must
    // go before it. The null checks matter because Open may give up halfway and drop a partly
    // filled set.
    ~Handles() {
        if (buffer) hb_buffer_destroy(buffer);
        if (hbFont) hb_font_destroy(hbFont);
        if (hbFace) hb_face_destroy(hbFace);
        if (blob) hb_blob_destroy(blob);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Font::Font(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Open(const FontFile& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Font> {
        if (error) *error = "could not open font '" + file.path.string() + "' face " + std::to_string(file.faceIndex) + ": " + why;
        return nullptr;
    };
    auto handles = std::make_unique<Handles>();
    if (FT_Init_FreeType(&handles->library) != 0) return fail("FreeType did not start");
    if (FT_New_Face(handles->library, file.path.c_str(), file.faceIndex, &handles->face) != 0) return fail("not a font file");
    // A face with bitmaps only has no outline to scale or thicken, and an em size of zero would be
    // divided by in the metrics below.
    if (!FT_IS_SCALABLE(handles->face) || handles->face->units_per_EM == 0) return fail("not an outline font");
    handles->blob = hb_blob_create_from_file_or_fail(file.path.c_str());
    if (!handles->blob) return fail("unreadable");
    handles->hbFace = hb_face_create(handles->blob, static_cast<unsigned>(file.faceIndex));
    handles->hbFont = hb_font_create(handles->hbFace);
    handles->buffer = hb_buffer_create();
    if (!hb_buffer_allocation_successful(handles->buffer)) return fail("out of memory");
    // Simplified Chinese forms wherever a face has regional variants.
    handles->language = hb_language_from_string("zh-Hans", -1);

    std::unique_ptr<Font> font(new Font(std::move(handles)));
    FT_Face face = font->handles_->face;
    font->unitsPerEm_ = static_cast<float>(face->units_per_EM);
    const unsigned upem = face->units_per_EM;
    // With the scale set to the em size, HarfBuzz reports positions in font units and Shape
    // divides them by unitsPerEm_: an advance of 500 in a face of 1000 units becomes 0.5 em.
    hb_font_set_scale(font->handles_->hbFont, static_cast<int>(upem), static_cast<int>(upem));
    font->ascent_ = static_cast<float>(face->ascender) / font->unitsPerEm_;
    // FreeType gives a descender below the baseline as a negative number; the sign is turned so
    // that Descent is a positive distance.
    font->descent_ = -static_cast<float>(face->descender) / font->unitsPerEm_;
    // The height is the distance between baselines, so what ascent and descent leave of it is the
    // gap: 1500 - 1160 - 288 is 52 units. A face with a smaller height gets 0.
    font->lineGap_ = std::max(0.0f, static_cast<float>(face->height - face->ascender + face->descender) / font->unitsPerEm_);
    font->name_ = std::string(face->family_name ? face->family_name : "?") + " " + (face->style_name ? face->style_name : "");
    return font;
}

std::uint32_t Font::GlyphFor(char32_t c) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(handles_->hbFont, c, &glyph) ? glyph : 0;
}

void Font::Shape(std::u32string_view text, std::span<const int> clusters, std::vector<ShapedGlyph>& out) {
    auto& h = *handles_;
    h.scratch.assign(text.begin(), text.end());
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    const auto shapeItem = [&](std::size_t start, std::size_t end, hb_script_t script) {
        hb_buffer_clear_contents(h.buffer);
        // The whole piece goes in as context, so shaping at a script change still sees its neighbours.
        hb_buffer_add_codepoints(h.buffer, h.scratch.data(), static_cast<int>(h.scratch.size()), static_cast<unsigned>(start),
                                 static_cast<int>(end - start));
        hb_buffer_set_direction(h.buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(h.buffer, script);
        hb_buffer_set_language(h.buffer, h.language);
        hb_shape(h.hbFont, h.buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(h.buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(h.buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            ShapedGlyph g;
            g.glyph = infos[i].codepoint;
            // HarfBuzz numbers clusters by position in the whole text, not in the item, so the
            // value indexes `clusters` directly.
            g.cluster = clusters[infos[i].cluster];
            g.advance = static_cast<float>(positions[i].x_advance) / unitsPerEm_;
            g.xOffset = static_cast<float>(positions[i].x_offset) / unitsPerEm_;
            g.yOffset = static_cast<float>(positions[i].y_offset) / unitsPerEm_;
            out.push_back(g);
        }
    };
    // Characters common to all scripts (spaces, digits, punctuation) go with the script before them.
    std::size_t start = 0;
    hb_script_t current = HB_SCRIPT_INVALID;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const hb_script_t script = hb_unicode_script(unicode, text[i]);
        if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN) continue;
        if (current == HB_SCRIPT_INVALID) {
            current = script;
        } else if (script != current) {
            // In "12ab中3" the leading digits join the Latin letters and the last digit joins the
            // Han character, which gives the items "12ab" and "中3".
            shapeItem(start, i, current);
            start = i;
            current = script;
        }
    }
    if (start < text.size()) shapeItem(start, text.size(), current == HB_SCRIPT_INVALID ? HB_SCRIPT_COMMON : current);
}

GlyphImage Font::Render(std::uint32_t glyph, int pixelSize, bool embolden) {
    GlyphImage image;
    FT_Face face = handles_->face;
    if (pixelSize != pixelSize_) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return image;
        pixelSize_ = pixelSize;
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return image;
    FT_GlyphSlot slot = face->glyph;
    if (embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Outline units are 1/64 pixel, so this is 1/24 of the em: 128 units, or 2 pixels, at 48
        // pixels an em.
        const FT_Pos strength = pixelSize * 64 / 24;
        FT_Outline_EmboldenXY(&slot->outline, strength, strength);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return image;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0 || bitmap.pitch <= 0) return image;
    image.coverage.width = static_cast<int>(bitmap.width);
    image.coverage.height = static_cast<int>(bitmap.rows);
    image.coverage.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.rows);
    // FreeType may pad its rows, so the pitch can exceed the width; copying row by row leaves the
    // padding out.
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        std::memcpy(image.coverage.pixels.data() + static_cast<std::size_t>(row) * bitmap.width,
                    bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, bitmap.width);
    }
    image.left = slot->bitmap_left;
    image.top = slot->bitmap_top;
    return image;
}

}  // namespace zel::engine::text
