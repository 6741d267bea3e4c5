// Placeholder metrics until the font-backed service lands: every ASCII character is 0.55 em wide,
// every other character 1 em, lines 1.2 em; no glyphs are rasterised.
#include "engine/text/TextService.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Utf.h"

namespace zel::engine::text {
namespace {

class EmptyAtlas final : public GlyphAtlas {
public:
    int PageCount() const override { return 0; }
    int PageSize() const override { return 0; }
    const std::uint8_t* PagePixels(int) const override { return nullptr; }
    std::uint64_t PageVersion(int) const override { return 0; }
    float Spread() const override { return 0; }
    float BaseSize() const override { return 0; }
};

float Advance(char32_t c, float size) { return (c < 0x80 ? 0.55f : 1.0f) * size; }

class ApproximateTextService final : public TextService {
public:
    using TextService::Layout;
    TextLayout Layout(std::span<const TextRun> runs, const LayoutSettings& s) override {
        TextLayout out;
        float scale = 1.0f;
        const float reference = runs.empty() ? 16.0f : runs.front().style.size;
        if (s.autoSize && !runs.empty()) {
            std::string all;
            for (const auto& r : runs) all += r.utf8;
            scale = FitSize(all, runs.front().style, s.box, s.minSize, s.maxSize) / reference;
        }
        out.appliedSize = reference * scale;
        float x = 0, lineWidth = 0;
        int line = 0;
        const float lineHeight = 1.2f * reference * scale * s.lineSpacing;
        std::vector<float> widths{0};
        for (int ri = 0; ri < static_cast<int>(runs.size()); ++ri) {
            const auto& run = runs[ri];
            const float size = run.style.size * scale;
            int offset = 0;
            for (char32_t c : utf::Utf8ToCodePoints(run.utf8)) {
                const int bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
                if (c == U'\n' || (s.wrap && s.box.x > 0 && x + Advance(c, size) > s.box.x && x > 0)) {
                    ++line;
                    widths.push_back(0);
                    x = 0;
                    if (c == U'\n') {
                        offset += bytes;
                        continue;
                    }
                }
                PlacedGlyph g;
                g.position = {x, -static_cast<float>(line + 1) * lineHeight};
                g.size = {Advance(c, size), size};
                g.color = run.color;
                g.tag = run.tag;
                g.run = ri;
                g.byteOffset = offset;
                g.line = line;
                g.fontSize = size;
                out.glyphs.push_back(g);
                x += Advance(c, size);
                widths.back() = x;
                offset += bytes;
            }
        }
        for (float w : widths) lineWidth = std::max(lineWidth, w);
        out.size = {lineWidth, lineHeight * static_cast<float>(widths.size())};
        const float top = s.box.y > 0 ? s.box.y : out.size.y;
        for (auto& g : out.glyphs) g.position.y += top;
        for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
            LineInfo info;
            info.width = widths[i];
            info.baseline = top - static_cast<float>(i + 1) * lineHeight;
            out.lines.push_back(info);
        }
        return out;
    }
    Vec2 Measure(std::string_view utf8, FontStyle style, float maxWidth) override {
        LayoutSettings s;
        s.box = {maxWidth, 0};
        s.wrap = maxWidth > 0;
        return Layout(utf8, style, s).size;
    }
    float FitSize(std::string_view utf8, FontStyle style, Vec2 box, float minSize, float maxSize) override {
        for (float size = maxSize; size > minSize; size -= 1.0f) {
            style.size = size;
            Vec2 m = Measure(utf8, style, box.x);
            if ((box.x <= 0 || m.x <= box.x) && (box.y <= 0 || m.y <= box.y)) return size;
        }
        return minSize;
    }
    float LineHeight(FontStyle style) override { return 1.2f * style.size; }
    bool HasGlyphs(std::string_view, bool) override { return true; }
    GlyphAtlas& Atlas() override { return atlas_; }

private:
    EmptyAtlas atlas_;
};

std::mutex gMutex;
std::shared_ptr<TextService> gOverride;

}  // namespace

TextService& TextService::Get() {
    std::lock_guard lock(gMutex);
    if (gOverride) return *gOverride;
    static ApproximateTextService service;
    return service;
}

void TextService::SetForTesting(std::shared_ptr<TextService> service) {
    std::lock_guard lock(gMutex);
    gOverride = std::move(service);
}

}  // namespace zel::engine::text
