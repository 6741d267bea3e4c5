/*
 * Packs glyph distance fields into square byte pages and remembers where each one went. Add is the
 * one writer: it returns the cached entry for a known key, otherwise it takes the lock
 * exclusively, lets Place pick a page and PlaceOnPage a shelf on it, copies the rows in and raises
 * that page's version. The page readers share the lock, but the glyph map is used outside it, so
 * Find and GlyphCount must not overlap an Add on another thread.
 */
#include "engine/text/SdfGlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace zel::engine::text {
namespace {

// Free pixels between neighbouring fields, so bilinear sampling never reads a neighbour.
constexpr int kGutter = 1;

}  // namespace

SdfGlyphAtlas::SdfGlyphAtlas(int pageSize, float baseSize, float spread)
    : pageSize_(std::max(pageSize, 16)), baseSize_(baseSize), spread_(spread) {}

int SdfGlyphAtlas::PageCount() const {
    std::shared_lock lock(mutex_);
    return static_cast<int>(pages_.size());
}

const std::uint8_t* SdfGlyphAtlas::PagePixels(int page) const {
    std::shared_lock lock(mutex_);
    if (page < 0 || page >= static_cast<int>(pages_.size())) return nullptr;
    return pages_[page]->pixels.data();
}

std::uint64_t SdfGlyphAtlas::PageVersion(int page) const {
    std::shared_lock lock(mutex_);
    if (page < 0 || page >= static_cast<int>(pages_.size())) return 0;
    return pages_[page]->version;
}

std::uint64_t SdfGlyphAtlas::CopyPage(int page, std::vector<std::uint8_t>& out) const {
    std::shared_lock lock(mutex_);
    if (page < 0 || page >= static_cast<int>(pages_.size())) {
        out.clear();
        return 0;
    }
    out = pages_[page]->pixels;
    return pages_[page]->version;
}

const AtlasGlyph* SdfGlyphAtlas::Find(std::uint64_t key) const {
    auto it = glyphs_.find(key);
    return it == glyphs_.end() ? nullptr : &it->second;
}

std::size_t SdfGlyphAtlas::GlyphCount() const { return glyphs_.size(); }

bool SdfGlyphAtlas::PlaceOnPage(Page& page, int width, int height, int& x, int& y) const {
    // The shelf that wastes the least height; a much taller shelf is left for taller glyphs.
    Shelf* best = nullptr;
    for (auto& shelf : page.shelves) {
        if (shelf.height < height || shelf.x + width > pageSize_) continue;
        // A field 20 high accepts shelves up to 30 (20 + max(8, 10)), one 10 high up to 18.
        if (shelf.height > height + std::max(8, height / 2)) continue;
        if (!best || shelf.height < best->height) best = &shelf;
    }
    if (!best) {
        if (page.nextShelfY + height > pageSize_ || width > pageSize_) return false;
        // A shelf keeps the height of the field that opened it, so later fields on it can only be
        // as tall or lower.
        page.shelves.push_back({page.nextShelfY, height, 0});
        page.nextShelfY += height + kGutter;
        best = &page.shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += width + kGutter;
    return true;
}

// Expects the caller to hold the lock exclusively. The size test comes first, so a page is never
// created for a field that could not fit even an empty one.
bool SdfGlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
    if (width > pageSize_ || height > pageSize_) return false;
    for (int p = 0; p < static_cast<int>(pages_.size()); ++p) {
        if (PlaceOnPage(*pages_[p], width, height, x, y)) {
            page = p;
            return true;
        }
    }
    auto fresh = std::make_unique<Page>();
    fresh->pixels.assign(static_cast<std::size_t>(pageSize_) * pageSize_, 0);
    pages_.push_back(std::move(fresh));
    page = static_cast<int>(pages_.size()) - 1;
    return PlaceOnPage(*pages_.back(), width, height, x, y);
}

const AtlasGlyph& SdfGlyphAtlas::Add(std::uint64_t key, const DistanceField& field, float left, float top) {
    if (auto* known = Find(key)) return *known;
    AtlasGlyph glyph;
    if (field.width > 0 && field.height > 0) {
        std::unique_lock lock(mutex_);
        int page = 0, x = 0, y = 0;
        if (Place(field.width, field.height, page, x, y)) {
            auto& target = *pages_[page];
            // The field's rows run top down, the page's bottom up.
            for (int row = 0; row < field.height; ++row) {
                // A field 3 rows high placed at y = 10 puts its row 0 in page row 12 and its row 2
                // in page row 10.
                const std::uint8_t* source = field.pixels.data() + static_cast<std::size_t>(row) * field.width;
                std::uint8_t* dest = target.pixels.data() + static_cast<std::size_t>(y + field.height - 1 - row) * pageSize_ + x;
                std::memcpy(dest, source, static_cast<std::size_t>(field.width));
            }
            ++target.version;
            // `top` is the field's upper edge with y up: top 30 and height 40 give bottom -10.
            glyph = {page, x, y, field.width, field.height, left, top - static_cast<float>(field.height)};
        } else {
            lock.unlock();
            Log::Warning("text: a glyph field of " + std::to_string(field.width) + "x" + std::to_string(field.height) +
                         " does not fit an atlas page of " + std::to_string(pageSize_) + "; drawn without ink");
        }
    }
    // References to unordered_map elements survive a rehash, so the returned reference outlives
    // later additions.
    return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace zel::engine::text
