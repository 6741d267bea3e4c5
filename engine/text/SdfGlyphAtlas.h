#pragma once
// The glyph atlas behind the font-backed text service: distance fields of glyphs at one base size,
// shelf-packed into square 8-bit pages, cached by (font, glyph id).
//
// Threads: glyphs are added on the main thread (during layout). The reading members are safe from
// any thread while no glyph is being added; a thread other than the main one (an uploader) takes
// a consistent picture of a page with CopyPage, which waits for an addition under way. A page's
// pixels never move once the page exists, so a pointer from PagePixels stays valid for the atlas's
// life.

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "engine/text/SdfGenerator.h"
#include "engine/text/TextService.h"

namespace zel::engine::text {

// Where one glyph's field is and how it sits on the pen.
struct AtlasGlyph {
    // The field's rectangle in its page, in pixels from the bottom-left; page -1 for a glyph without
    // ink (a space), which takes no room.
    int page = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The rectangle's bottom-left corner relative to the glyph's origin on the baseline, in
    // base-size pixels, y up (the field's padding included).
    float left = 0;
    float bottom = 0;
};

class SdfGlyphAtlas final : public GlyphAtlas {
public:
    // (font slot, glyph id) packed into one key.
    static std::uint64_t Key(std::uint32_t font, std::uint32_t glyph) { return (std::uint64_t{font} << 32) | glyph; }

    SdfGlyphAtlas(int pageSize, float baseSize, float spread);

    int PageCount() const override;
    int PageSize() const override { return pageSize_; }
    const std::uint8_t* PagePixels(int page) const override;
    std::uint64_t PageVersion(int page) const override;
    float Spread() const override { return spread_; }
    float BaseSize() const override { return baseSize_; }
    std::uint64_t CopyPage(int page, std::vector<std::uint8_t>& out) const override;

    // The cached glyph, or null when it was never added. The pointer stays valid.
    const AtlasGlyph* Find(std::uint64_t key) const;
    // Packs a field (rows top down, as made) and caches it; `left` and `top` place the field's
    // top-left corner relative to the glyph's origin in base-size pixels, y up. An empty field
    // caches a glyph without ink. A field larger than a page is refused (logged) and cached as
    // without ink, so it is not tried again.
    const AtlasGlyph& Add(std::uint64_t key, const DistanceField& field, float left, float top);
    // Number of cached glyphs, with ink or without.
    std::size_t GlyphCount() const;

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct Page {
        std::vector<std::uint8_t> pixels;
        std::uint64_t version = 0;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
    };
    bool Place(int width, int height, int& page, int& x, int& y);
    bool PlaceOnPage(Page& page, int width, int height, int& x, int& y) const;

    int pageSize_;
    float baseSize_;
    float spread_;
    mutable std::shared_mutex mutex_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace zel::engine::text
