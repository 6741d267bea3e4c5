/*
 * Turns styled UTF-8 runs into placed glyphs that point into a distance field atlas. Shape decodes
 * and shapes the runs once into clusters measured in em, BreakLines groups these into lines at a
 * given scale, and Arrange drops or shortens lines, aligns them and places each glyph. Auto-size
 * repeats only the line breaking for each size it tries, never the shaping. All steps pass their
 * results through the one Work object, so Shape must come first, each new text overwrites the
 * last, and calls on one service must not overlap. Without a usable face the same path runs with
 * boxes.
 */
#include "engine/text/FontTextService.h"

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/Log.h"
#include "engine/text/LineBreaking.h"

namespace zel::engine::text {
namespace {

// Metrics of the faces we ship with, used for the boxes when no face could be opened, so that a
// missing font changes what is drawn, not where.
constexpr float kFallbackAscent = 1.16f;
constexpr float kFallbackDescent = 0.288f;
constexpr float kNarrowBoxAdvance = 0.5f;
constexpr float kWideBoxAdvance = 1.0f;
constexpr float kSpaceAdvance = 0.25f;

// Auto-size never goes above this, whatever the largest size asked for.
constexpr float kLargestAutoSize = 4096.0f;

// Box glyphs of the box slot.
constexpr std::uint32_t kNarrowBox = 0;
constexpr std::uint32_t kWideBox = 1;
// Leads to an atlas entry without a picture, so the character still gets a placed glyph with its
// byte offset and advance.
constexpr std::uint32_t kNoInk = 2;

bool IsNewline(char32_t c) { return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029; }

// Characters that are never drawn and never make a box (format controls, variation selectors).
bool IsInvisible(char32_t c) {
    return c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 || c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0100 && c <= 0xE01EF) || c == 0x00AD;
}

// The two control ranges and DEL. Shape turns these characters into spaces, so a tab takes the
// width of a space and does not show as a missing glyph.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Negative, infinite and NaN sizes become 0, which keeps them out of the sums and comparisons of
// the layout.
float SafeSize(float size) { return std::isfinite(size) && size > 0 ? size : 0.0f; }

// Slack for rounding when a width or height is held against a limit: 0.05 for an extent of 500,
// and 0.0001 for extents up to 1.
float Tolerance(float extent) { return 1e-4f * std::max(1.0f, extent); }

}  // namespace

// Working storage reused from call to call. The lists refer to each other by index: a line spans
// clusters, a cluster spans characters and glyphs, and both characters and clusters name their
// run.
struct FontTextService::Work {
    struct Char {
        char32_t cp = 0;
        int run = 0;
        // Counted from the start of the character's own run, not of the whole text.
        int byteOffset = 0;
    };
    struct Glyph {
        std::uint32_t slot = 0;
        std::uint32_t glyph = 0;
        float advance = 0;  // em
        float xOffset = 0;
        float yOffset = 0;
    };
    // The smallest piece a line is broken into: the glyphs of one or more characters.
    struct Cluster {
        int firstChar = 0;
        int charCount = 0;
        int firstGlyph = 0;
        int glyphCount = 0;
        int run = 0;
        // Kept in em, so one shaping serves every size; Width multiplies by the run's current
        // size.
        float advance = 0;  // em
        bool space = false;
        bool newline = false;
        bool wide = false;
        bool breakBefore = false;
    };
    struct Line {
        int first = 0;
        int end = 0;         // clusters [first, end), trailing spaces and the newline included
        // For "ab cd " followed by a newline, as one line of seven clusters, `end` is 7 and
        // `contentEnd` is 5. Alignment and fitting look only at the content.
        int contentEnd = 0;  // end without trailing spaces and newline
        float width = 0;     // of [first, contentEnd)
        bool hardEnd = false;
        float ascent = 0;
        float descent = 0;
        float gap = 0;
        // A line followed by dropped lines ends in "…" standing for the text from cluster `dropped`;
        // `ellipsisChar` is the first character the "…" replaces, `ellipsisWidth` its width.
        int dropped = -1;
        int ellipsisChar = -1;
        float ellipsisWidth = 0;
    };

    Work() : decoder(hb_buffer_create()) {}
    ~Work() { hb_buffer_destroy(decoder); }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;

    // Valid only after BreakLines has filled runSizes for the current runs and scale.
    float Width(int cluster) const { return clusters[cluster].advance * runSizes[clusters[cluster].run]; }

    hb_buffer_t* decoder;
    std::vector<Char> chars;
    std::vector<Glyph> glyphs;
    std::vector<Cluster> clusters;
    std::vector<Line> lines;
    std::vector<float> runSizes;
    std::u32string pieceText;
    std::vector<int> pieceClusters;
    std::vector<ShapedGlyph> pieceGlyphs;
    std::vector<std::uint32_t> pieceSlots;  // the face slot of each of pieceGlyphs
};

FontTextService::FontTextService(FontTextServiceOptions options)
    : options_(std::move(options)),
      atlas_(options_.atlasPageSize, static_cast<float>(std::max(options_.baseSize, 8)), std::max(options_.spread, 1.0f)),
      work_(std::make_unique<Work>()) {
    // The same floor is applied where atlas_ is built above. The two must agree, because glyphs
    // are rendered at this size and later scaled by the atlas's base size.
    options_.baseSize = std::max(options_.baseSize, 8);
    // A face that is not found gives null without a message, since the callers below word that
    // case themselves; a file that is found but does not open is logged here.
    auto open = [&](const std::string& family, const std::string& style) -> std::unique_ptr<Font> {
        auto file = FindFontFace(options_.fontDirectories, family, style);
        if (!file) return nullptr;
        std::string error;
        auto font = Font::Open(*file, &error);
        if (!font) Log::Error("text: " + error);
        return font;
    };
    std::string family = options_.family;
    fonts_[kRegular] = open(family, options_.regularStyle);
    if (!fonts_[kRegular] && !options_.fallbackFamily.empty() && options_.fallbackFamily != family) {
        fonts_[kRegular] = open(options_.fallbackFamily, options_.regularStyle);
        if (fonts_[kRegular]) {
            Log::Warning("text: font '" + family + " " + options_.regularStyle + "' not found; using '" +
                         options_.fallbackFamily + "'");
            // The bold face is then looked up in the family really in use, so regular and bold
            // match.
            family = options_.fallbackFamily;
        }
    }
    if (!fonts_[kRegular]) {
        std::string folders;
        for (const auto& dir : options_.fontDirectories) folders += (folders.empty() ? "" : ", ") + dir.string();
        Log::Error("text: font '" + family + " " + options_.regularStyle + "' not found in [" + folders +
                   "]; every character is drawn as a box");
        // Leaves every slot empty, which makes Shape take its box branch and MetricsOf return the
        // fixed values.
        return;
    }
    fonts_[kBold] = open(family, options_.boldStyle);
    if (!fonts_[kBold]) {
        syntheticBold_ = true;
        Log::Warning("text: font '" + family + " " + options_.boldStyle + "' not found; bold text uses the regular face thickened");
    }
    if (!options_.glyphFallbackFamily.empty() && options_.glyphFallbackFamily != family) {
        fallbackFonts_[0] = open(options_.glyphFallbackFamily, options_.glyphFallbackRegularStyle);
        if (fallbackFonts_[0]) {
            // This one may stay null: FontFor then hands out the regular fallback face and
            // GlyphEntry thickens it.
            fallbackFonts_[1] = open(options_.glyphFallbackFamily, options_.glyphFallbackBoldStyle);
        } else {
            Log::Warning("text: font '" + options_.glyphFallbackFamily + " " + options_.glyphFallbackRegularStyle +
                         "' not found; characters '" + family + "' lacks are drawn as boxes");
        }
    }
    // The "…" is shaped once for each style, and Arrange reuses it at any size because its advance
    // is in em. A face without the character leaves the entry as it was, and Arrange then draws a
    // narrow box.
    for (std::uint32_t slot : {kRegular, kBold}) {
        Font* font = FontFor(slot);
        const std::u32string dots = U"…";
        const int cluster = 0;
        work_->pieceGlyphs.clear();
        font->Shape(dots, std::span<const int>(&cluster, 1), work_->pieceGlyphs);
        if (!work_->pieceGlyphs.empty() && work_->pieceGlyphs.front().glyph != 0) ellipsis_[slot] = work_->pieceGlyphs.front();
    }
}

FontTextService::~FontTextService() = default;

std::string FontTextService::FontName(bool bold) const {
    if (!fonts_[kRegular]) return {};
    if (bold && syntheticBold_) return fonts_[kRegular]->Name() + " (thickened)";
    return FontFor(bold ? kBold : kRegular)->Name();
}

// Resolves a slot to the face that really serves it, so a missing bold face yields the regular
// one. The box slot has no face and gives null, as does a fallback slot when no fallback was
// opened; callers must check.
Font* FontTextService::FontFor(std::uint32_t slot) const {
    switch (slot) {
        case kRegular: return fonts_[kRegular].get();
        case kBold: return fonts_[kBold] ? fonts_[kBold].get() : fonts_[kRegular].get();
        case kFallbackRegular: return fallbackFonts_[0].get();
        case kFallbackBold: return fallbackFonts_[1] ? fallbackFonts_[1].get() : fallbackFonts_[0].get();
        default: return nullptr;
    }
}

FontTextService::Metrics FontTextService::MetricsOf(std::uint32_t slot) const {
    if (const Font* font = FontFor(slot)) return {font->Ascent(), font->Descent(), font->LineGap()};
    if (const Font* regular = fonts_[kRegular].get()) return {regular->Ascent(), regular->Descent(), regular->LineGap()};
    return {kFallbackAscent, kFallbackDescent, 0.0f};
}

// Works in three steps: decode all runs into characters, shape each piece between run changes and
// line breaks, then group the glyphs into clusters. Last, it marks where a line may break. The
// result does not depend on size, so sizes can be tried afterwards without shaping again.
void FontTextService::Shape(std::span<const TextRun> runs) {
    Work& w = *work_;
    w.chars.clear();
    w.glyphs.clear();
    w.clusters.clear();
    // HarfBuzz reads the UTF-8 (a malformed byte becomes U+FFFD at its own offset).
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        const std::string_view text = runs[r].utf8;
        if (text.empty()) continue;
        hb_buffer_clear_contents(w.decoder);
        hb_buffer_add_utf8(w.decoder, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(w.decoder, &count);
        // For a buffer that has not been shaped, `codepoint` is still the character and `cluster`
        // its byte offset: "aé中" gives offsets 0, 1 and 3.
        for (unsigned i = 0; i < count; ++i) w.chars.push_back({infos[i].codepoint, r, static_cast<int>(infos[i].cluster)});
    }

    const int charCount = static_cast<int>(w.chars.size());
    for (int start = 0; start < charCount;) {
        const Work::Char& first = w.chars[start];
        if (IsNewline(first.cp)) {
            // "\r\n" is one break.
            const int length = (first.cp == U'\r' && start + 1 < charCount && w.chars[start + 1].cp == U'\n' &&
                                w.chars[start + 1].run == first.run)
                                   ? 2
                                   : 1;
            // A line break becomes a cluster without glyphs or width. It keeps its run, because
            // that run's font and size set the height of an otherwise empty line. A "\r\n" split
            // over two runs counts as two breaks.
            Work::Cluster newline;
            newline.firstChar = start;
            newline.charCount = length;
            newline.firstGlyph = static_cast<int>(w.glyphs.size());
            newline.run = first.run;
            newline.newline = true;
            w.clusters.push_back(newline);
            start += length;
            continue;
        }
        // A piece: one run's characters up to the next line break.
        int end = start;
        while (end < charCount && w.chars[end].run == first.run && !IsNewline(w.chars[end].cp)) ++end;
        const TextRun& run = runs[first.run];
        const std::uint32_t slot = run.style.bold ? kBold : kRegular;
        w.pieceText.clear();
        w.pieceClusters.clear();
        for (int i = start; i < end; ++i) {
            const char32_t c = w.chars[i].cp;
            // One character replaces one, so pieceText keeps the same indices as the characters
            // from `start` on.
            w.pieceText.push_back(IsControl(c) ? U' ' : c);
            w.pieceClusters.push_back(i);
        }
        w.pieceGlyphs.clear();
        w.pieceSlots.clear();
        if (FontFor(slot)) {
            // Characters the main face lacks and the fallback face has are set in the fallback;
            // marks and joiners stay with the character before them.
            const std::uint32_t fallback = slot == kBold ? kFallbackBold : kFallbackRegular;
            hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
            int segment = start;
            std::uint32_t segmentSlot = slot;
            // Shapes the characters from `segment` up to `upTo` with the segment's face. The
            // resize then fills in the slot for just the glyphs this call added, keeping both
            // lists in step.
            auto flush = [&](int upTo) {
                if (upTo <= segment) return;
                const std::size_t from = static_cast<std::size_t>(segment - start), count = static_cast<std::size_t>(upTo - segment);
                FontFor(segmentSlot)->Shape(std::u32string_view(w.pieceText).substr(from, count),
                                            std::span<const int>(w.pieceClusters).subspan(from, count), w.pieceGlyphs);
                w.pieceSlots.resize(w.pieceGlyphs.size(), segmentSlot);
            };
            auto attaches = [&](int i) {
                const char32_t c = w.pieceText[i - start];
                const auto category = hb_unicode_general_category(unicode, c);
                return IsInvisible(c) || category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
                       category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
            };
            // Invisible characters count as covered, so a joiner or variation selector the face
            // lacks does not push its base character to another face.
            auto covers = [&](std::uint32_t face, int from, int to) {
                for (int k = from; k < to; ++k) {
                    const char32_t c = w.pieceText[k - start];
                    if (!IsInvisible(c) && !IsControl(c) && FontFor(face)->GlyphFor(c) == 0) return false;
                }
                return true;
            };
            for (int i = start; i < end;) {
                // A character with the marks on it goes to one face.
                int j = i + 1;
                while (j < end && attaches(j)) ++j;
                // The fallback is used only when it has the whole group. If neither face does, the
                // group stays with the main face and its missing glyphs become boxes, so a letter
                // and its accent are not split over two faces.
                const bool useFallback = FontFor(fallback) && !covers(slot, i, j) && covers(fallback, i, j);
                const std::uint32_t wanted = useFallback ? fallback : slot;
                if (wanted != segmentSlot) {
                    flush(i);
                    segment = i;
                    segmentSlot = wanted;
                }
                i = j;
            }
            flush(end);
        } else {
            // Without a face each character is its own cluster with a fixed advance. pieceSlots
            // stays empty here, and the grouping below reads that as the box slot.
            for (int i = start; i < end; ++i) {
                const char32_t c = w.pieceText[i - start];
                ShapedGlyph g;
                g.cluster = i;
                if (IsInvisible(c)) {
                    g.glyph = kNoInk;
                } else if (IsBreakingSpace(c)) {
                    g.glyph = kNoInk;
                    g.advance = IsWideCharacter(c) ? kWideBoxAdvance : kSpaceAdvance;
                } else {
                    g.glyph = IsWideCharacter(c) ? kWideBox : kNarrowBox;
                    g.advance = IsWideCharacter(c) ? kWideBoxAdvance : kNarrowBoxAdvance;
                }
                w.pieceGlyphs.push_back(g);
            }
        }
        // Glyphs come in cluster order; each distinct cluster value starts a cluster that reaches
        // to the next one.
        for (std::size_t g = 0; g < w.pieceGlyphs.size();) {
            // The first cluster starts at the piece's first character whatever the glyph says, so
            // no leading character is left out.
            const int clusterChar = g == 0 ? start : w.pieceGlyphs[g].cluster;
            std::size_t next = g;
            Work::Cluster cluster;
            cluster.firstChar = clusterChar;
            cluster.firstGlyph = static_cast<int>(w.glyphs.size());
            cluster.run = first.run;
            // Glyph clusters 0, 0, 2 over three characters make two clusters: the first has two
            // glyphs and covers characters 0 and 1, the second covers character 2. A ligature is
            // the reverse case, one glyph covering several characters. Line breaking cannot cut
            // inside either.
            while (next < w.pieceGlyphs.size() && (next == g || w.pieceGlyphs[next].cluster <= w.pieceGlyphs[g].cluster)) {
                const ShapedGlyph& shaped = w.pieceGlyphs[next];
                const std::uint32_t glyphSlot = next < w.pieceSlots.size() ? w.pieceSlots[next] : kBox;
                Work::Glyph glyph{glyphSlot, shaped.glyph, shaped.advance, shaped.xOffset, shaped.yOffset};
                if (glyphSlot != kBox && shaped.glyph == 0) {
                    // The face has no glyph for it: a box as wide as the face's own missing glyph.
                    glyph.slot = kBox;
                    // Only the picture is chosen here. The advance stays that of the face's
                    // missing glyph, so from 0.75 em up the wide box fills it better.
                    glyph.glyph = shaped.advance >= 0.75f ? kWideBox : kNarrowBox;
                }
                w.glyphs.push_back(glyph);
                cluster.advance += glyph.advance;
                ++cluster.glyphCount;
                ++next;
            }
            const int nextChar = next < w.pieceGlyphs.size() ? w.pieceGlyphs[next].cluster : end;
            cluster.charCount = std::max(1, nextChar - clusterChar);
            // A cluster counts as space only if all its characters are breaking or invisible ones;
            // such clusters may hang past the line's end and are left out of its width.
            bool allSpace = true;
            for (int c = clusterChar; c < clusterChar + cluster.charCount; ++c) {
                const char32_t cp = w.pieceText[c - start];
                allSpace = allSpace && (IsBreakingSpace(cp) || IsInvisible(cp));
            }
            cluster.space = allSpace;
            cluster.wide = IsWideCharacter(w.chars[clusterChar].cp);
            w.clusters.push_back(cluster);
            g = next;
        }
        start = end;
    }

    for (std::size_t k = 1; k < w.clusters.size(); ++k) {
        const Work::Cluster& before = w.clusters[k - 1];
        Work::Cluster& after = w.clusters[k];
        if (before.newline || after.newline) continue;
        // Asks about the two characters that meet, the last of one cluster and the first of the
        // next, even when they belong to different runs. Beside a newline the question does not
        // arise, as the line ends there anyway.
        after.breakBefore = CanBreakBetween(w.chars[before.firstChar + before.charCount - 1].cp, w.chars[after.firstChar].cp);
    }
}

// Fills the lines greedily: each takes clusters until one no longer fits, then ends at the last
// allowed break. Needs the clusters of Shape for the same runs. A limit of 0 or less breaks only
// at newlines. It replaces runSizes and the lines on each call, so Fits and LargestFit can call it
// freely before Arrange does.
void FontTextService::BreakLines(std::span<const TextRun> runs, float scale, float limit) {
    Work& w = *work_;
    w.runSizes.resize(runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r) w.runSizes[r] = SafeSize(runs[r].style.size) * scale;
    w.lines.clear();
    const int n = static_cast<int>(w.clusters.size());
    if (n == 0) return;
    const float tolerance = Tolerance(limit);

    int start = 0;
    // `x` is the pen with spaces included and `content` the width up to the last cluster that is
    // not space. The values at the break are kept apart, because by the time a line overflows the
    // pen has moved past it.
    float x = 0, content = 0, contentAtBreak = 0;
    int lastBreak = -1, contentEnd = 0, contentEndAtBreak = 0;
    auto close = [&](int end, int lineContentEnd, float width, bool hard) {
        Work::Line line;
        line.first = start;
        line.end = end;
        line.contentEnd = std::max(start, lineContentEnd);
        line.width = width;
        line.hardEnd = hard;
        w.lines.push_back(line);
    };
    // Recounts the clusters already walked that now belong to the new line, from its start up to
    // the current one.
    auto remeasure = [&](int upTo) {
        x = content = 0;
        contentEnd = start;
        for (int j = start; j < upTo; ++j) {
            x += w.Width(j);
            if (!w.clusters[j].space) {
                content = x;
                contentEnd = j + 1;
            }
        }
    };
    for (int k = 0; k < n; ++k) {
        const Work::Cluster& cluster = w.clusters[k];
        if (cluster.newline) {
            // The newline cluster belongs to the line it ends, but not to that line's content.
            close(k + 1, contentEnd, content, true);
            start = k + 1;
            remeasure(start);
            lastBreak = -1;
            continue;
        }
        const float width = w.Width(k);
        // A break before the line's own first cluster would only make an empty line, so it is not
        // recorded.
        if (k > start && cluster.breakBefore) {
            lastBreak = k;
            contentAtBreak = content;
            contentEndAtBreak = contentEnd;
        }
        // Spaces never push a line over: they hang past its end.
        if (limit > 0 && !cluster.space) {
            // With a limit of 10 and letters 2 wide, in "aaa bbb" the second b would reach 12. The
            // line closes before the first b with a width of 6, and the new line already holds 2.
            // The loop checks again, because what was carried over may itself be too wide with the
            // current cluster. A single cluster wider than the limit stays alone on its line.
            while (k > start && x + width > limit + tolerance) {
                if (lastBreak > start) {
                    close(lastBreak, contentEndAtBreak, contentAtBreak, false);
                    start = lastBreak;
                } else {
                    // Nowhere the rules allow: the line breaks where it is full.
                    close(k, contentEnd, content, false);
                    start = k;
                }
                // The last break was the latest one, so none is left between the new start and the
                // current cluster.
                lastBreak = -1;
                remeasure(k);
            }
        }
        x += width;
        if (!cluster.space) {
            content = x;
            contentEnd = k + 1;
        }
    }
    // Text ending in a newline gets one more, empty line: "a\n" makes two.
    if (start < n || w.clusters.back().newline) close(n, contentEnd, content, true);

    for (auto& line : w.lines) {
        line.ascent = line.descent = line.gap = 0;
        // An empty last line holds no cluster, so it takes its height from the newline just before
        // it.
        const int from = line.first < line.end ? line.first : std::max(0, line.first - 1);
        const int to = line.first < line.end ? line.end : from + 1;
        for (int k = from; k < to; ++k) {
            const auto& cluster = w.clusters[k];
            const float size = w.runSizes[cluster.run];
            // Heights come from the run's main face even where glyphs were set in the fallback, so
            // one fallback character does not move the lines.
            const Metrics m = MetricsOf(runs[cluster.run].style.bold ? kBold : kRegular);
            line.ascent = std::max(line.ascent, m.ascent * size);
            line.descent = std::max(line.descent, m.descent * size);
            line.gap = std::max(line.gap, m.gap * size);
        }
    }
}

// The height runs from the first line's ascent to the last line's descent, and the spacing scales
// only the steps between baselines. Two lines with ascent 10, descent 3 and no gap are 26 high at
// spacing 1 and 32.5 at spacing 1.5. The step must match the one Arrange uses.
Vec2 FontTextService::Extent(float lineSpacing) const {
    const auto& lines = work_->lines;
    if (lines.empty()) return {0, 0};
    float width = 0, height = lines.front().ascent;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        width = std::max(width, lines[i].width + lines[i].ellipsisWidth);
        if (i > 0) {
            height += (lines[i - 1].descent + std::max(lines[i - 1].gap, lines[i].gap) + lines[i].ascent) * lineSpacing;
        }
    }
    return {width, height + lines.back().descent};
}

// A box side of 0 or less sets no limit. The lines it leaves behind belong to the size just tried,
// which is why Arrange breaks them anew.
bool FontTextService::Fits(std::span<const TextRun> runs, float scale, const LayoutSettings& s) {
    const float limit = s.wrap ? s.box.x : 0.0f;
    BreakLines(runs, scale, limit);
    const Vec2 extent = Extent(std::max(s.lineSpacing, 0.0f));
    return (s.box.x <= 0 || extent.x <= s.box.x + Tolerance(s.box.x)) && (s.box.y <= 0 || extent.y <= s.box.y + Tolerance(s.box.y));
}

void FontTextService::Arrange(std::span<const TextRun> runs, float scale, const LayoutSettings& s, TextLayout& out) {
    Work& w = *work_;
    const float lineSpacing = std::max(s.lineSpacing, 0.0f);
    BreakLines(runs, scale, s.wrap ? s.box.x : 0.0f);
    auto& lines = w.lines;

    // Lines past the box's height go in the truncating modes; the first line always stays, so a
    // label too small for its text still shows where its text is.
    if (s.box.y > 0 && s.overflow != Overflow::Overflow && lines.size() > 1) {
        const std::size_t all = lines.size();
        std::size_t keep = 1;
        float height = lines.front().ascent;
        for (std::size_t i = 1; i < all; ++i) {
            height += (lines[i - 1].descent + std::max(lines[i - 1].gap, lines[i].gap) + lines[i].ascent) * lineSpacing;
            if (height + lines[i].descent > s.box.y + Tolerance(s.box.y)) break;
            keep = i + 1;
        }
        if (keep < all) {
            out.truncated = true;
            // Must be read before the resize, which removes the line it comes from.
            const int firstDropped = lines[keep].first;
            lines.resize(keep);
            // Dropped text always leaves its sign: the last kept line ends in "…".
            lines.back().dropped = firstDropped;
        }
    }
    if (s.overflow != Overflow::Overflow) {
        const int clusterCount = static_cast<int>(w.clusters.size());
        for (auto& line : lines) {
            // Only the Ellipsis mode shortens a line for its width. The other truncating modes
            // reach the code below just for the last kept line, when lines after it were dropped.
            const bool tooWide = s.overflow == Overflow::Ellipsis && s.box.x > 0 && line.width > s.box.x + Tolerance(s.box.x);
            if (!tooWide && line.dropped < 0) continue;
            // The "…" takes the style of the text it stands for.
            const int cut = line.dropped >= 0 ? line.dropped : line.contentEnd;
            const int styleRun = w.clusters[std::clamp(cut, 0, clusterCount - 1)].run;
            const std::uint32_t slot = runs[styleRun].style.bold ? kBold : kRegular;
            const float dotsWidth = (FontFor(slot) ? ellipsis_[slot].advance : kNarrowBoxAdvance) * w.runSizes[styleRun];
            int end = line.contentEnd;
            float width = line.width;
            // Takes clusters off the end until the "…" fits, and any spaces before it as well. A
            // line of six clusters, each 2 wide, in a box of 10 with dots 2 wide keeps four. If
            // even the dots alone are too wide, they are all that remains.
            while (end > line.first && s.box.x > 0 && width + dotsWidth > s.box.x + Tolerance(s.box.x)) {
                width -= w.Width(--end);
                while (end > line.first && w.clusters[end - 1].space) width -= w.Width(--end);
            }
            // Repeated subtraction can leave a small rounding error, so an empty line is set to
            // exactly 0.
            if (end == line.first) width = 0;
            out.truncated = true;
            // If clusters were removed, the dots stand for the first of them; otherwise they stand
            // for the text of the dropped lines. The clamp covers a cut just past the last
            // cluster, as with an empty last line.
            const int replaced = end < line.contentEnd ? end : std::clamp(cut, 0, clusterCount - 1);
            line.ellipsisChar = w.clusters[replaced].firstChar;
            // Ends the line at its content, so trailing spaces and the newline are not placed
            // before the dots.
            line.end = line.contentEnd = end;
            line.width = width;
            line.ellipsisWidth = dotsWidth;
        }
    }

    const Vec2 extent = Extent(lineSpacing);
    out.size = extent;
    if (lines.empty()) return;
    // Coordinates go up from the box's lower edge at 0. In a box 100 high, text 40 high has its
    // top at 100, 70 or 40 for top, middle and bottom. Without a box height the text stands on 0.
    float top = extent.y;
    if (s.box.y > 0) {
        switch (s.vertical) {
            case VerticalAlign::Top: top = s.box.y; break;
            case VerticalAlign::Middle: top = (s.box.y + extent.y) / 2; break;
            case VerticalAlign::Bottom: top = extent.y; break;
        }
    }
    const float available = s.box.x > 0 ? s.box.x : extent.x;
    const float pageSize = static_cast<float>(atlas_.PageSize());
    const float baseSize = atlas_.BaseSize();
    float baseline = top - lines.front().ascent;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        if (i > 0) baseline -= (lines[i - 1].descent + std::max(lines[i - 1].gap, line.gap) + line.ascent) * lineSpacing;
        const float lineWidth = line.width + line.ellipsisWidth;
        float x = 0, extra = 0;
        switch (s.horizontal) {
            case HorizontalAlign::Left: break;
            case HorizontalAlign::Center: x = (available - lineWidth) / 2; break;
            case HorizontalAlign::Right: x = available - lineWidth; break;
            case HorizontalAlign::Justified: {
                // Lines that end a paragraph (or the text) stay flush left.
                if (line.hardEnd || i + 1 == lines.size() || line.ellipsisChar >= 0 || available <= lineWidth) break;
                // Space can be added after a space cluster and on either side of a wide character.
                // With 12 units to spare and 4 gaps each gets 3. The placing loop below must use
                // the same test, or the line would miss the right edge.
                int gaps = 0;
                for (int k = line.first; k + 1 < line.contentEnd; ++k) {
                    if (w.clusters[k].space || w.clusters[k].wide || w.clusters[k + 1].wide) ++gaps;
                }
                if (gaps > 0) extra = (available - lineWidth) / static_cast<float>(gaps);
                break;
            }
        }
        LineInfo info;
        info.baseline = baseline;
        info.width = extra > 0 ? available : lineWidth;
        info.ascent = line.ascent;
        info.descent = line.descent;
        info.firstGlyph = static_cast<int>(out.glyphs.size());
        info.x = x;

        // Appends one glyph and moves the pen by its advance. Advance and offsets come in em and
        // are multiplied by the run's size here.
        auto place = [&](std::uint32_t slot, std::uint32_t glyphId, float advance, float xOffset, float yOffset, int run,
                         int byteOffset, float& pen) {
            const TextRun& source = runs[run];
            const float size = w.runSizes[run];
            PlacedGlyph g;
            g.origin = {pen, baseline};
            g.advance = advance * size;
            g.color = source.color;
            g.tag = source.tag;
            g.run = run;
            g.byteOffset = byteOffset;
            g.line = static_cast<int>(i);
            g.fontSize = size;
            const AtlasGlyph& entry = GlyphEntry(slot, glyphId);
            if (entry.page >= 0 && size > 0) {
                // The atlas holds pictures for one base size: with a base of 48, text of size 24
                // uses them at half scale.
                const float k = size / baseSize;
                g.position = {pen + xOffset * size + entry.left * k, baseline + yOffset * size + entry.bottom * k};
                g.size = {static_cast<float>(entry.width) * k, static_cast<float>(entry.height) * k};
                g.uv = {entry.x / pageSize, entry.y / pageSize, (entry.x + entry.width) / pageSize, (entry.y + entry.height) / pageSize};
                g.atlasPage = entry.page;
            } else {
                // A glyph without a picture is still recorded, at the pen and with its advance, so
                // its byte offset is not lost.
                g.position = g.origin;
            }
            out.glyphs.push_back(g);
            pen += g.advance;
        };
        float pen = x;
        for (int k = line.first; k < line.end; ++k) {
            const auto& cluster = w.clusters[k];
            if (cluster.newline) continue;
            // All glyphs of a cluster share the offset of its first character.
            const int byteOffset = w.chars[cluster.firstChar].byteOffset;
            for (int gi = cluster.firstGlyph; gi < cluster.firstGlyph + cluster.glyphCount; ++gi) {
                const auto& glyph = w.glyphs[gi];
                place(glyph.slot, glyph.glyph, glyph.advance, glyph.xOffset, glyph.yOffset, cluster.run, byteOffset, pen);
            }
            if (extra > 0 && k + 1 < line.contentEnd && (cluster.space || cluster.wide || w.clusters[k + 1].wide)) pen += extra;
        }
        if (line.ellipsisChar >= 0) {
            // The dots take color, tag and byte offset from the first character they replace.
            const auto& cut = w.chars[line.ellipsisChar];
            const std::uint32_t slot = runs[cut.run].style.bold ? kBold : kRegular;
            const bool haveDots = FontFor(slot) && ellipsis_[slot].glyph != 0;
            const float size = w.runSizes[cut.run];
            // Turns the width back into em, because `place` multiplies by the size again; a size
            // of 0 must not be divided by.
            const float advance = size > 0 ? line.ellipsisWidth / size : 0.0f;
            place(haveDots ? slot : kBox, haveDots ? ellipsis_[slot].glyph : kNarrowBox, advance, 0, 0, cut.run, cut.byteOffset, pen);
        }
        info.glyphCount = static_cast<int>(out.glyphs.size()) - info.firstGlyph;
        out.lines.push_back(info);
    }
}

// Shapes once, settles the scale and then arranges. The scale multiplies the size of every run, so
// their proportions stay: runs of 20 and 40 with a chosen size of 30 get a scale of 1.5 and come
// out as 30 and 60. No runs give an empty layout.
TextLayout FontTextService::Layout(std::span<const TextRun> runs, const LayoutSettings& settings) {
    TextLayout out;
    if (runs.empty()) return out;
    Shape(runs);
    const float reference = SafeSize(runs.front().style.size);
    float scale = 1.0f;
    if (settings.autoSize) {
        const float unit = reference > 0 ? reference : 1.0f;
        const auto fit = LargestFit(runs, unit, settings);
        // When no size fits, the smallest one is used, and Arrange deals with the overflow.
        const float chosen = fit ? *fit : std::max(std::isfinite(settings.minSize) ? settings.minSize : 0.0f, 0.0f);
        scale = chosen / unit;
    }
    out.appliedSize = settings.autoSize ? scale * (reference > 0 ? reference : 1.0f) : reference;
    Arrange(runs, scale, settings, out);
    return out;
}

// Runs the same shaping and breaking as Layout but places nothing, so no glyph is drawn into the
// atlas. The height is for a line spacing of 1.
Vec2 FontTextService::Measure(std::string_view utf8, FontStyle style, float maxWidth) {
    const TextRun run{utf8, style};
    const std::span<const TextRun> runs(&run, 1);
    Shape(runs);
    BreakLines(runs, 1.0f, maxWidth > 0 ? maxWidth : 0.0f);
    return Extent(1.0f);
}

float FontTextService::FitSize(std::string_view utf8, FontStyle style, Vec2 box, float minSize, float maxSize) {
    LayoutSettings settings;
    settings.box = box;
    settings.wrap = box.x > 0;
    settings.autoSize = true;
    settings.minSize = minSize;
    settings.maxSize = maxSize;
    // With a size of 1 the scale and the font size are the same number, so the caller's own size
    // has no effect.
    style.size = 1.0f;
    const TextRun run{utf8, style};
    const std::span<const TextRun> runs(&run, 1);
    Shape(runs);
    return LargestFit(runs, 1.0f, settings).value_or(minSize);
}

// Expects the clusters of Shape for these runs. `unit` is the size that counts as scale 1, and
// candidate sizes are divided by it. Gives nothing when no whole size in the range fits.
std::optional<float> FontTextService::LargestFit(std::span<const TextRun> runs, float unit, const LayoutSettings& s) {
    // Swapped limits are put in order. An infinite largest size is allowed, since the bound below
    // caps it, but an infinite smallest size or a NaN ends the search.
    const float low = std::min(s.minSize, s.maxSize), high = std::max(s.minSize, s.maxSize);
    if (std::isnan(s.minSize) || std::isnan(s.maxSize) || !std::isfinite(low)) return std::nullopt;
    const Work& w = *work_;
    // No size above these can fit, so the search starts there: the text's widest cluster (its widest
    // line when it does not wrap) against the box's width, its lowest line against the height.
    float bound = std::min(std::isfinite(high) ? high : kLargestAutoSize, kLargestAutoSize);
    if (s.box.x > 0) {
        float widest = 0;
        if (s.wrap) {
            for (const auto& cluster : w.clusters) {
                if (!cluster.space && !cluster.newline) widest = std::max(widest, cluster.advance * SafeSize(runs[cluster.run].style.size));
            }
        } else {
            BreakLines(runs, 1.0f, 0.0f);
            for (const auto& line : w.lines) widest = std::max(widest, line.width);
        }
        // Widths here are at scale 1. With a unit of 20, a cluster 40 wide and a box 100 wide the
        // bound is 50: scale 2.5 makes the cluster just 100 wide.
        if (widest > 0) bound = std::min(bound, s.box.x * unit / widest);
    }
    if (s.box.y > 0) {
        float lowest = 0;
        for (const auto& cluster : w.clusters) {
            const Metrics m = MetricsOf(runs[cluster.run].style.bold ? kBold : kRegular);
            const float height = (m.ascent + m.descent) * SafeSize(runs[cluster.run].style.size);
            // Takes the smallest height, not the largest: any line is at least as high as its
            // lowest cluster, so a size ruled out by this one cannot fit.
            lowest = lowest > 0 ? std::min(lowest, height) : height;
        }
        if (lowest > 0) bound = std::min(bound, s.box.y * unit / lowest);
    }
    // Whole sizes from the largest down (a little over the bound, for rounding); the first that fits wins.
    const long first = static_cast<long>(std::floor(std::min(high, bound * 1.01f + 1.0f)));
    // Rounded up to stay inside the range: a smallest size of 10.5 makes 11 the last one tried. A
    // bound of 50 starts the search at 51.
    const long last = static_cast<long>(std::ceil(std::max(low, 0.0f)));
    for (long size = first; size >= last && size > 0; --size) {
        if (Fits(runs, static_cast<float>(size) / unit, s)) return static_cast<float>(size);
    }
    return std::nullopt;
}

// The distance between two baselines at spacing 1 when both lines have this style alone.
float FontTextService::LineHeight(FontStyle style) {
    const Metrics m = MetricsOf(style.bold ? kBold : kRegular);
    return (m.ascent + m.descent + m.gap) * SafeSize(style.size);
}

// Tells whether the text can be shown without boxes. Characters that draw nothing are skipped, so
// empty text gives true, but with no face at all the answer is false. Only the decoder is reused,
// so shaped text in Work stays intact.
bool FontTextService::HasGlyphs(std::string_view utf8, bool bold) {
    Font* font = FontFor(bold ? kBold : kRegular);
    if (!font) return false;
    Work& w = *work_;
    hb_buffer_clear_contents(w.decoder);
    hb_buffer_add_utf8(w.decoder, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(w.decoder, &count);
    for (unsigned i = 0; i < count; ++i) {
        const char32_t c = infos[i].codepoint;
        if (IsNewline(c) || IsControl(c) || IsInvisible(c)) continue;
        if (font->GlyphFor(c) != 0) continue;
        const Font* fallback = FontFor(bold ? kFallbackBold : kFallbackRegular);
        if (!fallback || fallback->GlyphFor(c) == 0) return false;
    }
    return true;
}

// Draws a glyph the first time it is asked for and afterwards answers from the atlas.
const AtlasGlyph& FontTextService::GlyphEntry(std::uint32_t slot, std::uint32_t glyph) {
    // The slot is part of the key, since one glyph number means different pictures in different
    // faces. It also keeps a thickened regular glyph apart from the plain one.
    const std::uint64_t key = SdfGlyphAtlas::Key(slot, glyph);
    if (const AtlasGlyph* known = atlas_.Find(key)) return *known;
    const int base = options_.baseSize;
    GlyphImage image;
    if (slot == kBox) {
        if (glyph != kNoInk) {
            // A hollow box from the baseline to about the height of a capital.
            const bool wide = glyph == kWideBox;
            // At a base size of 48 the wide box is 38 by 36 pixels and the narrow one 19 by 36.
            const int width = static_cast<int>(std::lround(base * (wide ? 0.8f : 0.4f)));
            const int height = static_cast<int>(std::lround(base * 0.75f));
            image.coverage = MakeBoxCoverage(width, height, std::max(2, base / 16));
            // The margin on both sides fills up the advance: 0.1 + 0.8 + 0.1 is 1 em for the wide
            // box, 0.05 + 0.4 + 0.05 is half an em for the narrow one.
            image.left = static_cast<int>(std::lround(base * (wide ? 0.1f : 0.05f)));
            image.top = height;
        }
    } else if (Font* font = FontFor(slot)) {
        const bool embolden = (slot == kBold && syntheticBold_) || (slot == kFallbackBold && !fallbackFonts_[1]);
        image = font->Render(glyph, base, embolden);
    }
    // Glyphs without ink, such as spaces, are stored as well, so the next request finds them and
    // does not render again.
    if (image.coverage.width == 0 || image.coverage.height == 0) return atlas_.Add(key, DistanceField{}, 0, 0);
    const int padding = static_cast<int>(std::ceil(atlas_.Spread()));
    const DistanceField field = MakeDistanceField(image.coverage, padding, atlas_.Spread());
    // The field is larger than the coverage by the padding on each side, so its corner moves out
    // by as much: with a padding of 6, left 3 becomes -3 and top 30 becomes 36.
    return atlas_.Add(key, field, static_cast<float>(image.left - padding), static_cast<float>(image.top + padding));
}

}  // namespace zel::engine::text
