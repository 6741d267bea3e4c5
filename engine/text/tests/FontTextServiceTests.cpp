// The font-backed text service over the system's Noto Sans CJK SC: measuring, wrapping, the
// punctuation rules of Chinese lines, alignment, overflow, auto-size and byte clusters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Utf.h"
#include "engine/text/FontTextService.h"
#include "engine/text/TextRasterizer.h"

namespace zel::engine::text {
namespace {

// Allowed rounding error in layout units, for positions and extents that should otherwise be
// equal.
constexpr float kTolerance = 1e-3f;

// Mixes what the wrapping tests need: closing and opening marks, quotation marks, a doubled dash
// and a doubled ellipsis, digits, and Latin words with spaces between them.
const char* const kParagraph =
    "长城是中国古代的军事防御工程，是一道高大、坚固而且连绵不断的长垣，用以限隔敌骑的行动。长城不是一道单纯孤立的城墙，"
    "而是以城墙为主体，同大量的城、障、亭、标相结合的防御体系。“万里长城”——这是人们对它的称呼……（英文：The Great "
    "Wall）全长约21196千米。";

// One service is created for the whole suite and shared by its tests, so glyphs that one test adds
// to the atlas are still there for the next. Tests may therefore compare glyphs within the atlas
// but should not count on its pages being empty.
class FontTextServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service_ = std::make_unique<FontTextService>();
        ASSERT_TRUE(service_->HasFont()) << "Noto Sans CJK SC is missing (Debian package fonts-noto-cjk)";
    }
    static void TearDownTestSuite() { service_.reset(); }

    static FontTextService& Service() { return *service_; }

    // The box height of 0 does no harm here: the default overflow mode keeps lines past the box,
    // so only the width shapes the result.
    static TextLayout Wrapped(std::string_view text, float width, float size = 20) {
        LayoutSettings settings;
        settings.box = {width, 0};
        return Service().Layout(text, FontStyle{size}, settings);
    }

    // The text of each line of a one-run layout, without its trailing spaces and line break.
    static std::vector<std::string> LinesOf(const TextLayout& layout, std::string_view text) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            const auto& line = layout.lines[i];
            if (line.glyphCount == 0) {
                lines.emplace_back();
                continue;
            }
            const std::size_t from = static_cast<std::size_t>(layout.glyphs[line.firstGlyph].byteOffset);
            std::size_t to = text.size();
            // A line's text runs up to the first byte of the next line that has glyphs. In
            // "第一行\n第二行" the second line starts at byte 10, so the first piece is bytes 0 to 9 and
            // loses its line break below. Offsets count within a run, which is why the layout must
            // have just one.
            for (std::size_t j = i + 1; j < layout.lines.size(); ++j) {
                if (layout.lines[j].glyphCount > 0) {
                    to = static_cast<std::size_t>(layout.glyphs[layout.lines[j].firstGlyph].byteOffset);
                    break;
                }
            }
            std::string piece(text.substr(from, to - from));
            while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\n')) piece.pop_back();
            lines.push_back(piece);
        }
        return lines;
    }

    static inline std::unique_ptr<FontTextService> service_;
};

TEST_F(FontTextServiceTest, MeasureGrowsWithText) {
    const FontStyle style{20};
    const char* const growing[] = {"中", "中华", "中华人民共和国", "中华人民共和国 PRC"};
    float previous = 0;
    for (const char* text : growing) {
        const Vec2 size = Service().Measure(text, style);
        EXPECT_GT(size.x, previous) << text;
        // The height of a single line depends on the style alone, not on which characters or
        // scripts are in it.
        EXPECT_NEAR(size.y, Service().LineHeight(style), kTolerance) << text;
        previous = size.x;
    }
    // Empty text has no line at all, so its height is 0 and not one line height.
    EXPECT_EQ(Service().Measure("", style), Vec2(0, 0));
    // A CJK character is one em; a bigger size scales the extent.
    EXPECT_NEAR(Service().Measure("中", style).x, 20, 0.5f);
    EXPECT_NEAR(Service().Measure("中华", FontStyle{40}).x, 2 * Service().Measure("中华", style).x, kTolerance);
    // Each line break adds one line; a trailing one too (the details texts end in "\n\n").
    EXPECT_NEAR(Service().Measure("第一行\n第二行", style).y, 2 * Service().LineHeight(style), kTolerance);
    EXPECT_NEAR(Service().Measure("正文\n\n", style).y, 3 * Service().LineHeight(style), kTolerance);
    // Wrapping trades width for height.
    const Vec2 wrapped = Service().Measure(kParagraph, style, 300);
    EXPECT_LE(wrapped.x, 300 + kTolerance);
    // At size 20 a width of 300 holds 15 full-width characters, so the paragraph needs well over
    // three lines.
    EXPECT_GT(wrapped.y, 3 * Service().LineHeight(style));
    EXPECT_GT(Service().LineHeight(FontStyle{20, true}), 0);
}

// Runs Chinese, English and mixed text through widths from just over two characters to more than
// thirty-six at size 20, and checks that the lines partition the glyphs and the text without loss.
TEST_F(FontTextServiceTest, WrappedLinesNeverExceedTheBoxAndKeepEveryCharacter) {
    const std::string texts[] = {kParagraph, "The quick brown fox jumps over the lazy dog again and again.",
                                 "北京Beijing是中国的首都，上海Shanghai是最大的城市。"};
    for (const auto& text : texts) {
        for (float width : {45.0f, 90.0f, 137.0f, 251.0f, 400.0f, 733.0f}) {
            const TextLayout layout = Wrapped(text, width);
            ASSERT_FALSE(layout.lines.empty());
            EXPECT_LE(layout.size.x, width + kTolerance) << text << " at " << width;
            int glyphs = 0;
            for (const auto& line : layout.lines) {
                EXPECT_LE(line.width, width + kTolerance) << text << " at " << width;
                // Each line must start where the previous one stopped, so the lines cover the
                // glyph list with no gap or overlap. The sum after the loop proves that no glyph
                // is left over at the end.
                EXPECT_EQ(line.firstGlyph, glyphs);
                glyphs += line.glyphCount;
            }
            EXPECT_EQ(glyphs, static_cast<int>(layout.glyphs.size()));
            // Lines follow each other down the box, and their glyphs stay in text order.
            for (std::size_t i = 1; i < layout.lines.size(); ++i) {
                EXPECT_LT(layout.lines[i].baseline, layout.lines[i - 1].baseline);
            }
            for (std::size_t i = 1; i < layout.glyphs.size(); ++i) {
                // Equal offsets are allowed because several glyphs can come from one cluster of
                // characters.
                EXPECT_GE(layout.glyphs[i].byteOffset, layout.glyphs[i - 1].byteOffset);
            }
            std::string joined;
            for (const auto& line : LinesOf(layout, text)) joined += line;
            std::string spaceless = text;
            // LinesOf trims the spaces at a line's end, so a space at a break is gone from
            // `joined`. Removing all spaces from both sides leaves only the characters that must
            // survive.
            std::erase(spaceless, ' ');
            std::erase(joined, ' ');
            EXPECT_EQ(joined, spaceless) << "characters lost at width " << width;
        }
    }
}

struct WrapCase {
    const char* name;
    const char* text;
    // The box is as wide as this prefix of the text (all CJK characters and marks are one em).
    const char* fits;
    // The expected lines in the form LinesOf returns them, so a space at a break does not appear:
    // "hello world again" gives "hello world" and "again".
    std::vector<std::string> lines;
};

// Each case is sized so that the plain break would fall in a forbidden place. "你好。世界" in a box two
// characters wide could hold "你好", but then "。" would start the next line, so "好" moves down with
// it and the lines are "你", "好。" and "世界".
TEST_F(FontTextServiceTest, ChineseLinesKeepPunctuationRules) {
    const WrapCase cases[] = {
        {"a full stop never starts a line", "你好。世界", "你好", {"你", "好。", "世界"}},
        {"closing title mark goes with its word", "我爱《红楼梦》。", "我爱《红楼梦", {"我爱《红楼", "梦》。"}},
        {"an opening bracket never ends a line", "今天（星期一）下雨", "今天（", {"今天", "（星期", "一）下", "雨"}},
        {"two closing marks stay together", "真的吗？！", "真的吗？", {"真的", "吗？！"}},
        {"an ellipsis is never split", "他说……好", "他说…", {"他说", "……好"}},
        {"commas and enumeration commas", "猫、狗，还有鸟。", "猫、狗", {"猫、", "狗，还", "有鸟。"}},
        {"Latin breaks at spaces", "hello world again", "hello world", {"hello world", "again"}},
        {"line breaks are kept", "第一行\n第二行", "第一行第二行", {"第一行", "第二行"}},
    };
    for (const auto& c : cases) {
        // The extra half unit keeps rounding from pushing the last character of the prefix out of
        // the box. It is far less than one character of 20 units, so nothing more fits.
        const float width = Service().Measure(c.fits, FontStyle{20}).x + 0.5f;
        const TextLayout layout = Wrapped(c.text, width);
        EXPECT_EQ(LinesOf(layout, c.text), c.lines) << c.name;
    }
}

// Sweeps the width instead of tracing single breaks. The step of 17 is not a multiple of the
// 20-unit character, so both the number of characters a line holds and the slack left at its end
// keep changing, which brings many different marks to the line ends.
TEST_F(FontTextServiceTest, NoLineOfAParagraphStartsWithClosingOrEndsWithOpeningPunctuation) {
    const std::u32string closing = U"，。、！？：；）》」』”";
    const std::u32string opening = U"（《「『“";
    for (float width = 60; width <= 420; width += 17) {
        const TextLayout layout = Wrapped(kParagraph, width);
        for (const auto& line : LinesOf(layout, kParagraph)) {
            const std::u32string text = utf::Utf8ToCodePoints(line);
            // Must come before front and back, which are undefined on an empty string. It also
            // states that wrapping this paragraph never yields a blank line.
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(closing.find(text.front()), std::u32string::npos) << line << " at " << width;
            EXPECT_EQ(opening.find(text.back()), std::u32string::npos) << line << " at " << width;
        }
    }
}

// The word has no space to break at, so the breaks have to fall between letters. Each line must
// still respect the box.
TEST_F(FontTextServiceTest, AWordTooLongForTheBoxBreaksWhereTheLineIsFull) {
    const std::string word = "Pneumonoultramicroscopicsilicovolcanoconiosis";
    const TextLayout layout = Wrapped(word, 80);
    EXPECT_GT(layout.lines.size(), 2u);
    for (const auto& line : layout.lines) EXPECT_LE(line.width, 80 + kTolerance);
    // A box narrower than one character still gets one character a line.
    const TextLayout narrow = Wrapped("中国", 5);
    // Each character is 20 units wide in a box of 5. A line must take at least one character even
    // when it does not fit, or wrapping would never advance.
    ASSERT_EQ(narrow.lines.size(), 2u);
    EXPECT_EQ(narrow.lines[0].glyphCount, 1);
}

TEST_F(FontTextServiceTest, AlignmentPlacesLinesInTheBox) {
    const Vec2 box{300, 200};
    const float textWidth = Service().Measure("中国", FontStyle{20}).x;
    struct Case {
        HorizontalAlign align;
        float x;
    };
    // With a text about 40 wide in the 300 box, the expected starts are 0, 130 and 260.
    for (const Case c : {Case{HorizontalAlign::Left, 0}, Case{HorizontalAlign::Center, (300 - textWidth) / 2},
                         Case{HorizontalAlign::Right, 300 - textWidth}}) {
        LayoutSettings settings;
        settings.box = box;
        settings.horizontal = c.align;
        const TextLayout layout = Service().Layout("中国", FontStyle{20}, settings);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_NEAR(layout.lines[0].x, c.x, kTolerance);
        // Compares the pen origin and not the quad's position, because the quad is offset from the
        // pen by the glyph's own margins.
        EXPECT_NEAR(layout.glyphs[0].origin.x, c.x, kTolerance);
    }
    const float ascent = [&] {
        LayoutSettings settings;
        settings.box = box;
        return Service().Layout("中国", FontStyle{20}, settings).lines[0].ascent;
    }();
    const float height = Service().LineHeight(FontStyle{20});
    // `top` is the expected upper edge of the text, with y up from the bottom of the box. For a
    // line height of 30 in the 200 box, Middle gives (200 + 30) / 2 = 115, so the text spans 85 to
    // 115 around the centre at 100. The baseline lies one ascent below that edge.
    struct VCase {
        VerticalAlign align;
        float top;
    };
    for (const VCase c : {VCase{VerticalAlign::Top, 200}, VCase{VerticalAlign::Middle, (200 + height) / 2},
                          VCase{VerticalAlign::Bottom, height}}) {
        LayoutSettings settings;
        settings.box = box;
        settings.vertical = c.align;
        const TextLayout layout = Service().Layout("中国", FontStyle{20}, settings);
        EXPECT_NEAR(layout.lines[0].baseline, c.top - ascent, kTolerance);
    }
}

// The text holds three paragraphs: a long mixed one, one too short to fill a line, and an English
// one whose slack has to go between words. No paragraph is blank, so every line has a first glyph
// to look up.
TEST_F(FontTextServiceTest, JustifiedLinesFillTheBoxExceptEachParagraphsLast) {
    LayoutSettings settings;
    settings.box = {310, 0};
    settings.horizontal = HorizontalAlign::Justified;
    const std::string text = std::string(kParagraph) + "\n短行。\nThe last paragraph has words spread to the edge of the box.";
    const TextLayout layout = Service().Layout(text, FontStyle{20}, settings);
    ASSERT_GT(layout.lines.size(), 5u);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const auto& line = layout.lines[i];
        ASSERT_GT(line.glyphCount, 0);
        // A line ends a paragraph if it is the last one or if the byte just before the next line's
        // first glyph is a line break. Otherwise wrapping made the break and the line must be
        // stretched.
        const bool endsParagraph =
            i + 1 == layout.lines.size() || text[layout.glyphs[layout.lines[i + 1].firstGlyph].byteOffset - 1] == '\n';
        float right = 0;
        bool natural = true;
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            const PlacedGlyph& glyph = layout.glyphs[g];
            // Glyphs without ink are skipped, so a space left at the end of a wrapped line does
            // not count as its right edge.
            if (glyph.size.x > 0) right = glyph.origin.x + glyph.advance;
            if (g > line.firstGlyph) {
                const PlacedGlyph& before = layout.glyphs[g - 1];
                // Spacing is natural as long as each glyph starts exactly where the previous
                // advance ended; one widened gap makes this false for the whole line.
                natural = natural && std::abs(before.origin.x + before.advance - glyph.origin.x) < kTolerance;
            }
        }
        if (endsParagraph) {
            EXPECT_TRUE(natural) << "line " << i << " ends a paragraph and keeps its natural spacing";
        } else {
            EXPECT_NEAR(right, 310, 0.01f) << "line " << i;
        }
    }
}

TEST_F(FontTextServiceTest, LineSpacingScalesTheLineAdvance) {
    for (float spacing : {1.0f, 1.5f, 2.0f}) {
        LayoutSettings settings;
        // The box stays at its default of zero, which means no width limit, so the three lines
        // come from the line breaks alone.
        settings.lineSpacing = spacing;
        const TextLayout layout = Service().Layout("一\n二\n三", FontStyle{24}, settings);
        ASSERT_EQ(layout.lines.size(), 3u);
        EXPECT_NEAR(layout.lines[0].baseline - layout.lines[1].baseline, spacing * Service().LineHeight(FontStyle{24}), kTolerance);
        // Spacing applies between baselines only. Three lines have two advances, and the outer
        // edges add the plain ascent of the first line and descent of the last; at 1.5 that is
        // ascent + 3 line heights + descent.
        EXPECT_NEAR(layout.size.y, layout.lines[0].ascent + 2 * spacing * Service().LineHeight(FontStyle{24}) + layout.lines[2].descent,
                    kTolerance);
    }
}

TEST_F(FontTextServiceTest, OverflowModesDropLinesPastTheBoxHeight) {
    const float line = Service().LineHeight(FontStyle{20});
    const std::string text = "第一行的文字\n第二行的文字\n第三行的文字\n第四行的文字";
    struct Case {
        Overflow mode;
        std::size_t lines;
        bool truncated;
    };
    for (const Case c : {Case{Overflow::Overflow, 4, false}, Case{Overflow::Truncate, 2, true}, Case{Overflow::Ellipsis, 2, true}}) {
        LayoutSettings settings;
        // Room for two and a half lines: the third would end at three line heights, so the
        // dropping modes keep two of the four.
        settings.box = {400, 2.5f * line};
        settings.overflow = c.mode;
        const TextLayout layout = Service().Layout(text, FontStyle{20}, settings);
        EXPECT_EQ(layout.lines.size(), c.lines);
        EXPECT_EQ(layout.truncated, c.truncated);
        if (c.mode != Overflow::Overflow) {
            EXPECT_LE(layout.size.y, settings.box.y);
        }
    }
    // In both dropping modes the ellipsis ends the last kept line and stands for the text from the
    // first dropped line on: dropped text always leaves its sign.
    for (const Overflow mode : {Overflow::Truncate, Overflow::Ellipsis}) {
        LayoutSettings settings;
        settings.box = {400, 2.5f * line};
        settings.overflow = mode;
        const TextLayout layout = Service().Layout(text, FontStyle{20}, settings);
        const PlacedGlyph& dots = layout.glyphs.back();
        // Lines count from 0, so this is the second and last kept line.
        EXPECT_EQ(dots.line, 1);
        EXPECT_GT(dots.size.x, 0);
        // Each line is six characters of 3 bytes plus a line break, 19 bytes, so the third starts
        // at byte 38. The ellipsis carries that offset, which lets a caller find where the dropped
        // text begins.
        EXPECT_EQ(static_cast<std::size_t>(dots.byteOffset), text.find("第三行"));
    }
    LayoutSettings settings;
    settings.box = {400, 2.5f * line};
    settings.overflow = Overflow::Ellipsis;
    // A box too low for even one line keeps the first line.
    settings.box = {400, 5};
    EXPECT_EQ(Service().Layout(text, FontStyle{20}, settings).lines.size(), 1u);
}

// The name has 13 characters, about 260 units at size 20, in a box of 120. With wrapping off it
// cannot continue below, so it is cut to at most five characters plus an ellipsis one em wide.
TEST_F(FontTextServiceTest, EllipsisCutsALineTooWideForTheBox) {
    const std::string name = "大不列颠及北爱尔兰联合王国";
    LayoutSettings settings;
    settings.box = {120, 40};
    settings.wrap = false;
    settings.overflow = Overflow::Ellipsis;
    const TextLayout layout = Service().Layout(name, FontStyle{20}, settings);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.truncated);
    EXPECT_LE(layout.size.x, 120 + kTolerance);
    const PlacedGlyph& dots = layout.glyphs.back();
    // The line's width includes the ellipsis, so aligning the line takes it into account.
    EXPECT_NEAR(dots.origin.x + dots.advance, layout.lines[0].width, kTolerance);
    // Every glyph before the ellipsis is from the text's start, in order.
    for (std::size_t i = 0; i + 1 < layout.glyphs.size(); ++i) EXPECT_EQ(layout.glyphs[i].byteOffset, static_cast<int>(3 * i));
    // The ellipsis points at the first character it replaces. After five kept characters of 3
    // bytes that is byte 15.
    EXPECT_EQ(dots.byteOffset, static_cast<int>(3 * (layout.glyphs.size() - 1)));
    // A name that fits is left alone.
    const TextLayout shortName = Service().Layout("中国", FontStyle{20}, settings);
    EXPECT_FALSE(shortName.truncated);
    EXPECT_EQ(shortName.glyphs.size(), 2u);
}

// A name too long for its box, as in the heading window (370 x 96 at 46): shrunk within the
// label's auto-size limits it is laid out whole; at a fixed size, or when even the smallest size
// is too large, what does not fit is replaced by "…". No glyph leaves the box, so a mask around
// it never cuts a character.
TEST_F(FontTextServiceTest, ATextThatDoesNotFitShrinksThenEndsInAnEllipsis) {
    const std::string name = "马尔维纳斯群岛（福克兰群岛）";
    const std::u32string chars = utf::Utf8ToCodePoints(name);
    struct Case {
        const char* what;
        bool autoSize;
        // The fixed-size case sets this to 46, the same as maxSize, so the two bounds on
        // appliedSize below pin it to exactly 46.
        float minSize;
        bool whole;  // every character laid out, no "…"
    };
    // The name has 14 characters and needs two lines in every case, since even at 30 it is 14 * 30
    // = 420 wide against 370. What decides the outcome is therefore whether two lines fit the
    // height of 96.
    const Case cases[] = {
        {"fixed size: the second line is dropped with its sign", false, 46, false},
        {"auto-size within 30..46: laid out whole", true, 30, true},
        {"auto-size that cannot shrink enough: the smallest size with its sign", true, 44, false},
    };
    for (const Case& c : cases) {
        LayoutSettings settings;
        settings.box = {370, 96};
        settings.overflow = Overflow::Truncate;
        settings.autoSize = c.autoSize;
        settings.minSize = c.minSize;
        settings.maxSize = 46;
        const TextLayout layout = Service().Layout(name, FontStyle{46, true}, settings);
        EXPECT_GE(layout.appliedSize, c.minSize) << c.what;
        EXPECT_LE(layout.appliedSize, 46) << c.what;
        EXPECT_EQ(layout.truncated, !c.whole) << c.what;
        // Every character's em box and every line lie inside the box.
        for (const PlacedGlyph& g : layout.glyphs) {
            EXPECT_GE(g.origin.x, -kTolerance) << c.what;
            EXPECT_LE(g.origin.x + g.advance, 370 + kTolerance) << c.what;
        }
        for (const LineInfo& l : layout.lines) {
            // The box of a line reaches from its descent below the baseline to its ascent above
            // it; both ends must stay between 0 and 96.
            EXPECT_GE(l.baseline - l.descent, -kTolerance) << c.what;
            EXPECT_LE(l.baseline + l.ascent, 96 + kTolerance) << c.what;
        }
        if (c.whole) {
            EXPECT_EQ(layout.glyphs.size(), chars.size()) << c.what;
        } else {
            ASSERT_FALSE(layout.glyphs.empty()) << c.what;
            // The glyphs before the "…" are the name's first characters, whole and in order.
            for (std::size_t i = 0; i + 1 < layout.glyphs.size(); ++i) EXPECT_EQ(layout.glyphs[i].byteOffset, static_cast<int>(3 * i)) << c.what;
            EXPECT_LT(layout.glyphs.size(), chars.size()) << c.what;
            // The ellipsis is laid out alone at the same size and weight to learn its atlas
            // rectangle. A glyph has one atlas entry, so equal uv means the same glyph, and no
            // glyph ids are needed.
            const TextLayout dots = Service().Layout("…", FontStyle{layout.appliedSize, true}, LayoutSettings{});
            ASSERT_EQ(dots.glyphs.size(), 1u);
            EXPECT_EQ(layout.glyphs.back().uv, dots.glyphs[0].uv) << c.what << ": the last glyph is the ellipsis";
        }
    }
}

struct FitCase {
    const char* name;
    const char* text;
    Vec2 box;
    bool wrap;
};

// The boxes make different sides the limit. Seven characters in a width of 300 cannot go past 42,
// because 7 * 43 = 301, while three characters in a box 400 wide and 30 high are held back by the
// height.
TEST_F(FontTextServiceTest, AutoSizePicksTheLargestWholeSizeThatFits) {
    const FitCase cases[] = {
        {"one line in a wide box", "中华人民共和国", {300, 60}, false},
        {"a paragraph in a box", kParagraph, {400, 300}, true},
        {"a tall narrow box", "南极洲", {50, 400}, true},
        {"a short box", "太平洋", {400, 30}, false},
    };
    for (const auto& c : cases) {
        LayoutSettings settings;
        settings.box = c.box;
        settings.wrap = c.wrap;
        settings.autoSize = true;
        settings.minSize = 8;
        settings.maxSize = 90;
        const TextLayout layout = Service().Layout(c.text, FontStyle{20}, settings);
        const float size = layout.appliedSize;
        EXPECT_EQ(size, std::floor(size)) << c.name;
        EXPECT_LE(layout.size.x, c.box.x + kTolerance) << c.name;
        EXPECT_LE(layout.size.y, c.box.y + kTolerance) << c.name;
        EXPECT_EQ(Service().FitSize(c.text, FontStyle{20}, c.wrap ? c.box : Vec2(c.box.x, c.box.y), 8, 90), size) << c.name;
        // Fitting alone would also be true of a size that is too small, so the next whole size
        // must overflow in width or height. At 90 the limit itself stops the growth and there is
        // no larger size to test.
        if (size < 90) {
            const Vec2 bigger = Service().Measure(c.text, FontStyle{size + 1}, c.wrap ? c.box.x : 0);
            EXPECT_TRUE(bigger.x > c.box.x || bigger.y > c.box.y) << c.name << ": " << size + 1 << " fits too";
        }
    }
    // Everything fits: the largest size; nothing fits: the smallest.
    EXPECT_EQ(Service().FitSize("中", FontStyle{20}, {1000, 1000}, 10, 72), 72);
    // The smallest size is returned although the text does not fit at it, so callers must not take
    // the result as proof of a fit.
    EXPECT_EQ(Service().FitSize(kParagraph, FontStyle{20}, {30, 30}, 10, 72), 10);
    // Sizes advance in whole steps from 10, so a limit of 40.6 gives 40 even though the box has
    // room for more.
    EXPECT_EQ(Service().FitSize("中", FontStyle{20}, {1000, 1000}, 10, 40.6f), 40);
    // A huge or unbounded largest size still ends, at the size that fits.
    const float fit = Service().FitSize("中国", FontStyle{20}, {100, 100}, 10, 300);
    // Shows that the box decided the size and not the limit. Only then do the next two checks mean
    // something: raising the limit further must not change the answer or keep the search running.
    EXPECT_LT(fit, 300);
    EXPECT_EQ(Service().FitSize("中国", FontStyle{20}, {100, 100}, 10, 1e9f), fit);
    EXPECT_EQ(Service().FitSize("中国", FontStyle{20}, {100, 100}, 10, std::numeric_limits<float>::infinity()), fit);
    LayoutSettings unbounded;
    unbounded.box = {100, 100};
    unbounded.autoSize = true;
    // Comparisons with NaN are false, so a search bounded by it could run on or return NaN. The
    // test asks only for a finite size, not for a particular one.
    unbounded.maxSize = std::nanf("");
    const TextLayout fallback = Service().Layout("中国", FontStyle{20}, unbounded);
    EXPECT_TRUE(std::isfinite(fallback.appliedSize));
}

// The first run is the reference: at an applied size s the second run, half as large, is set at s
// / 2. On one line that makes 2 * s + 4 * s / 2 = 4 * s, so the width of 150 allows at most 37.
TEST_F(FontTextServiceTest, AutoSizeScalesEveryRunByTheSameFactor) {
    const TextRun runs[] = {{"标题", FontStyle{40, true}}, {"小字说明", FontStyle{20}}};
    LayoutSettings settings;
    settings.box = {150, 100};
    settings.autoSize = true;
    settings.wrap = false;
    settings.minSize = 4;
    settings.maxSize = 200;
    const TextLayout layout = Service().Layout(runs, settings);
    ASSERT_EQ(layout.glyphs.size(), 6u);
    EXPECT_LE(layout.size.x, 150 + kTolerance);
    EXPECT_NEAR(layout.glyphs[0].fontSize, layout.appliedSize, kTolerance);
    // Glyphs 0 and 1 belong to the first run, so index 2 is the first glyph of the second.
    EXPECT_NEAR(layout.glyphs[2].fontSize, layout.appliedSize / 2, kTolerance);
}

// The literals are split after some escapes because a hex escape takes in every hex digit that
// follows, and the letters b and c would be read as part of it.
TEST_F(FontTextServiceTest, GlyphsMapBackToTheBytesOfTheirRun) {
    // a (1 byte), 中 (3), é (2), 𝄞 (4, not in the font), b, then a malformed byte.
    const std::string first = "a中é\xF0\x9D\x84\x9E" "b\xFF" "c";
    const std::string second = "国x";
    const TextRun runs[] = {{first, FontStyle{20}, {1, 0, 0, 1}, 7}, {second, FontStyle{20, true}, {0, 0, 1, 1}, 9}};
    const TextLayout layout = Service().Layout(runs, LayoutSettings{});
    std::vector<std::pair<int, int>> sources;
    for (const auto& g : layout.glyphs) sources.emplace_back(g.run, g.byteOffset);
    // Offsets begin again at 0 in the second run. The malformed byte at 11 has a glyph of its own
    // and does not swallow the c at 12.
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 4}, {0, 6}, {0, 10}, {0, 11}, {0, 12}, {1, 0}, {1, 3}};
    EXPECT_EQ(sources, expected);
    EXPECT_EQ(layout.glyphs[0].tag, 7u);
    EXPECT_EQ(layout.glyphs[8].tag, 9u);
    EXPECT_EQ(layout.glyphs[8].color, Color(0, 0, 1, 1));
    // A combining accent shares its letter's cluster.
    const std::string decomposed = "e\xCC\x81x";
    const TextLayout accent = Service().Layout(decomposed, FontStyle{20}, LayoutSettings{});
    // The letter and its accent take bytes 0 to 2 and x is byte 3. Whether they are drawn as one
    // glyph or two, none may report offset 1, the middle of the cluster.
    for (const auto& g : accent.glyphs) EXPECT_TRUE(g.byteOffset == 0 || g.byteOffset == 3) << g.byteOffset;
}

TEST_F(FontTextServiceTest, GlyphsPutInkWhereTheTextIs) {
    LayoutSettings settings;
    settings.box = {200, 60};
    settings.horizontal = HorizontalAlign::Center;
    settings.vertical = VerticalAlign::Middle;
    const TextRun run{"中国", FontStyle{40}, Color(0, 0, 0, 1)};
    const TextLayout layout = Service().Layout(std::span<const TextRun>(&run, 1), settings);
    // At the default of one pixel a unit, layout coordinates can be used directly as pixel
    // coordinates.
    const auto picture = RenderText(layout, Service().Atlas(), 200, 60, Color(1, 1, 1, 1));
    const auto inked = [&](float x0, float x1) {
        int count = 0;
        for (int y = 0; y < 60; ++y) {
            // Black text on white paper: a red value below one half means the pixel is more than
            // half covered.
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) count += picture->GetPixel(x, y).r < 0.5f;
        }
        return count;
    };
    // Two characters at 40 in a box of 200 start at about 60. The ink is then sought in columns 62
    // to 97 and 102 to 137, and none is allowed before 58 or from 142 on. The margin of 2 leaves
    // out the soft edges and the gap between the characters.
    const float left = layout.lines[0].x;
    const float em = 40;
    // Both characters have plenty of ink in their own em; outside the text there is none.
    EXPECT_GT(inked(left + 2, left + em - 2), 200);
    EXPECT_GT(inked(left + em + 2, left + 2 * em - 2), 200);
    EXPECT_EQ(inked(0, left - 2), 0);
    EXPECT_EQ(inked(left + 2 * em + 2, 200), 0);
}

TEST_F(FontTextServiceTest, AMissingGlyphIsAHollowBoxWithInk) {
    const std::string missing = "\xF4\x8F\xBF\xBD";  // U+10FFFD, a private-use character no font has
    // The rest of the test depends on this: with a real glyph for the character, no box would be
    // drawn.
    ASSERT_FALSE(Service().HasGlyphs(missing));
    EXPECT_TRUE(Service().HasGlyphs("中国 ABC，。"));
    const TextRun run{missing, FontStyle{60}, Color(0, 0, 0, 1)};
    const TextLayout layout = Service().Layout(std::span<const TextRun>(&run, 1), LayoutSettings{});
    ASSERT_EQ(layout.glyphs.size(), 1u);
    const PlacedGlyph& box = layout.glyphs[0];
    ASSERT_GT(box.size.x, 0);
    const auto picture = RenderText(layout, Service().Atlas(), 80, 100, Color(1, 1, 1, 1));
    int ink = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 80; ++x) ink += picture->GetPixel(x, y).r < 0.5f;
    }
    EXPECT_GT(ink, 100);
    // Hollow: the middle of the box is paper.
    const Vec2 centre = box.position + box.size / 2.0f;
    // The ink count above would also accept a solid block, so a pixel in the middle has to be
    // almost pure white.
    EXPECT_GT(picture->GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)).r, 0.9f);
}

TEST_F(FontTextServiceTest, LettersTheCjkFaceLacksComeFromTheFallbackFace) {
    FontTextServiceOptions without;
    // An empty family name gives a second service without the fallback face, to show which letters
    // depend on it.
    without.glyphFallbackFamily.clear();
    FontTextService boxesOnly(without);
    ASSERT_TRUE(boxesOnly.HasFont());
    // The box a missing Latin letter gets, to tell a real glyph from it.
    const auto boxUv = [](FontTextService& service) {
        return service.Layout("\xF4\x8F\xBF\xBD", FontStyle{20}, LayoutSettings{}).glyphs.at(0).uv;
    };
    const auto boxes = [](const TextLayout& layout, Vec4 box) {
        return std::count_if(layout.glyphs.begin(), layout.glyphs.end(), [&](const PlacedGlyph& g) { return g.uv == box; });
    };
    struct Case {
        const char* name;
        const char* text;
        int glyph;  // the glyph that needs the fallback face
        int boxesWithout;  // boxes without the fallback face (the CJK face sets İ as I and a loose dot)
    };
    const Case cases[] = {
        {"s with cedilla", "Bucure\xC5\x9Fti", 6, 1},
        {"s with comma below", "Bra\xC8\x99ov", 3, 1},
        {"capital I with dot", "\xC4\xB0stanbul", 0, 0},
        {"decomposed s with comma below, set as one", "Bras\xCC\xA6ov", 3, 1},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Service().HasGlyphs(c.text)) << c.name;
        EXPECT_TRUE(Service().HasGlyphs(c.text, true)) << c.name;
        EXPECT_FALSE(boxesOnly.HasGlyphs(c.text)) << c.name;
        for (bool bold : {false, true}) {
            const TextLayout layout = Service().Layout(c.text, FontStyle{20, bold}, LayoutSettings{});
            EXPECT_EQ(boxes(layout, boxUv(Service())), 0) << c.name << (bold ? " (bold)" : "");
            const PlacedGlyph& g = layout.glyphs.at(static_cast<std::size_t>(c.glyph));
            EXPECT_GT(g.size.x, 0) << c.name;
            // A letter's width, not a box's em.
            EXPECT_GT(g.advance, 0.25f * 20) << c.name;
            // The bounds are 5 and 16 units at size 20, while a box would advance the full 20.
            EXPECT_LT(g.advance, 0.8f * 20) << c.name;
        }
        EXPECT_EQ(boxes(boxesOnly.Layout(c.text, FontStyle{20}, LayoutSettings{}), boxUv(boxesOnly)), c.boxesWithout) << c.name;
    }
}

// Zero, negative and NaN sizes must not throw or spread NaN into positions. Glyphs may still be
// listed, so byte lookups keep working, but they have no size and the rasterizer skips them.
TEST_F(FontTextServiceTest, BadSizesAndEmptyRunsGiveEmptyButValidLayouts) {
    EXPECT_TRUE(Service().Layout(std::span<const TextRun>(), LayoutSettings{}).glyphs.empty());
    // No lines at all, which agrees with Measure giving a height of 0 for empty text.
    EXPECT_TRUE(Service().Layout("", FontStyle{20}, LayoutSettings{}).lines.empty());
    for (float size : {0.0f, -5.0f, std::nanf("")}) {
        LayoutSettings settings;
        settings.box = {100, 100};
        const TextLayout layout = Service().Layout("中国", FontStyle{size}, settings);
        for (const auto& g : layout.glyphs) {
            EXPECT_EQ(g.size, Vec2(0, 0));
            EXPECT_TRUE(std::isfinite(g.position.x) && std::isfinite(g.position.y));
        }
        EXPECT_EQ(Service().LineHeight(FontStyle{size}), 0);
    }
}

}  // namespace
}  // namespace zel::engine::text
