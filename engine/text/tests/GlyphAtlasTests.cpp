// Distance fields, the glyph atlas and its pages, finding the faces, and a missing font.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Utf.h"
#include "engine/text/Font.h"
#include "engine/text/FontLocator.h"
#include "engine/text/FontTextService.h"
#include "engine/text/SdfGenerator.h"
#include "engine/text/TextRasterizer.h"
#include "engine/testing/TempFolder.h"

namespace zel::engine::text {
namespace {

namespace fs = std::filesystem;

using zel::engine::testing::TempFolder;

long long PageInk(const GlyphAtlas& atlas, int page) {
    const std::uint8_t* pixels = atlas.PagePixels(page);
    const std::size_t count = static_cast<std::size_t>(atlas.PageSize()) * atlas.PageSize();
    return std::accumulate(pixels, pixels + count, 0LL);
}

TEST(SdfGeneratorTest, FieldIsPositiveInsideNegativeOutsideAndEdgedAt128) {
    CoverageBitmap square;
    square.width = square.height = 20;
    square.pixels.assign(400, 0);
    for (int y = 5; y < 15; ++y) {
        for (int x = 5; x < 15; ++x) square.pixels[y * 20 + x] = 255;
    }
    // The padding of 4 is added on each side, so 20 pixels become 20 + 2 * 4 = 28. The spread of 4
    // pixels covers half the byte range, which makes one pixel of distance worth 128 / 4 = 32
    // steps.
    const DistanceField field = MakeDistanceField(square, 4, 4.0f);
    ASSERT_EQ(field.width, 28);
    ASSERT_EQ(field.height, 28);
    // Takes coordinates of the source square and shifts them by the padding, so valid values run
    // from -4 to 23 and at(-4, -4) is the first byte of the field.
    auto at = [&](int x, int y) { return static_cast<int>(field.pixels[static_cast<std::size_t>(y + 4) * 28 + (x + 4)]); };
    // The centre of pixel 10 is at 10.5, 4.5 from the edge at 15. That would be 128 + 4.5 * 32 =
    // 272, so the byte saturates at 255.
    EXPECT_EQ(at(10, 10), 255) << "deep inside, clamped at the spread";
    EXPECT_EQ(at(-4, -4), 0) << "far outside";
    // One pixel in from the edge is half a pixel inside; one out is half a pixel outside.
    EXPECT_NEAR(at(5, 10), 128 + 0.5 * 128 / 4, 20);
    // The expected value is 112, but the tolerance of 20 reaches up to 132, past the edge value.
    // The strict comparisons with 128 that follow are what pin down the sign on each side.
    EXPECT_NEAR(at(4, 10), 128 - 0.5 * 128 / 4, 20);
    EXPECT_GT(at(5, 10), 128);
    EXPECT_LT(at(4, 10), 128);
    // Fields grow steadily outward from the edge.
    EXPECT_LT(at(2, 10), at(3, 10));
    // Pixels 2, 3 and 4 lie 2.5, 1.5 and 0.5 outside the edge. All are within the spread of 4, so
    // none is clamped to 0 and the strict order can hold.
    EXPECT_LT(at(3, 10), at(4, 10));
}

TEST(SdfGeneratorTest, BoxCoverageIsAHollowFrame) {
    const CoverageBitmap box = MakeBoxCoverage(10, 8, 2);
    // With a thickness of 2 the frame takes rows and columns 0 and 1, so the corner and its
    // diagonal neighbour are both solid, while column 5 of row 4 falls in the hollow.
    EXPECT_EQ(box.pixels[0], 255);
    EXPECT_EQ(box.pixels[1 * 10 + 1], 255);
    EXPECT_EQ(box.pixels[4 * 10 + 5], 0);
}

TEST(GlyphAtlasTest, NewGlyphsAddPixelsAndBumpTheirPageVersionOnce) {
    FontTextService service;
    ASSERT_TRUE(service.HasFont());
    GlyphAtlas& atlas = service.Atlas();
    // Pages are made on demand: opening the fonts makes none, and the first glyph with ink brings
    // in page 0.
    EXPECT_EQ(atlas.PageCount(), 0);
    service.Layout("中", FontStyle{20}, LayoutSettings{});
    ASSERT_EQ(atlas.PageCount(), 1);
    EXPECT_EQ(atlas.PageSize(), 2048);
    EXPECT_EQ(atlas.PageVersion(0), 1u);
    const long long ink = PageInk(atlas, 0);
    EXPECT_GT(ink, 0);
    // The same glyph at another size or colour comes from the same entry.
    const TextRun again{"中", FontStyle{64}, Color(1, 0, 0, 1)};
    // Neither size nor colour is part of a glyph's key, as one distance field serves every scale.
    // An unchanged version tells a reader that its copy of the page is still current.
    service.Layout(std::span<const TextRun>(&again, 1), LayoutSettings{});
    EXPECT_EQ(atlas.PageVersion(0), 1u);
    // Two new glyphs and a space (which has no ink): two more versions.
    service.Layout("国 人中", FontStyle{20}, LayoutSettings{});
    EXPECT_EQ(atlas.PageVersion(0), 3u);
    EXPECT_GT(PageInk(atlas, 0), ink);
    // Bold is a face of its own.
    service.Layout("中", FontStyle{20, true}, LayoutSettings{});
    EXPECT_EQ(atlas.PageVersion(0), 4u);
    std::vector<std::uint8_t> copy;
    // CopyPage returns the version that belongs to the bytes it copied, and sizes the vector
    // itself to one byte per pixel.
    EXPECT_EQ(atlas.CopyPage(0, copy), 4u);
    EXPECT_EQ(copy.size(), 2048u * 2048u);
    EXPECT_EQ(atlas.PagePixels(1), nullptr);
}

TEST(GlyphAtlasTest, PageInkLiesInsideTheGlyphsRectanglesRightWayUp) {
    FontTextServiceOptions options;
    options.atlasPageSize = 256;
    FontTextService service(options);
    ASSERT_TRUE(service.HasFont());
    const TextLayout layout = service.Layout("T中，", FontStyle{48}, LayoutSettings{});
    const GlyphAtlas& atlas = service.Atlas();
    ASSERT_EQ(atlas.PageCount(), 1);
    const int size = atlas.PageSize();
    const std::uint8_t* page = atlas.PagePixels(0);
    std::vector<bool> covered(static_cast<std::size_t>(size) * size, false);
    for (const PlacedGlyph& glyph : layout.glyphs) {
        ASSERT_GT(glyph.size.x, 0);
        // The uv rectangle holds the minimum corner in x and y and the maximum in z and w, as
        // fractions of the page. Rounding matters because a product such as 16.9999 would be cut
        // to 16 by a plain cast and shift the rectangle by a pixel.
        const int x0 = static_cast<int>(std::lround(glyph.uv.x * size)), x1 = static_cast<int>(std::lround(glyph.uv.z * size));
        const int y0 = static_cast<int>(std::lround(glyph.uv.y * size)), y1 = static_cast<int>(std::lround(glyph.uv.w * size));
        int inside = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                covered[static_cast<std::size_t>(y) * size + x] = true;
                // Bytes above 128 are inside the outline, so this counts the pixels of the glyph's
                // body and leaves out the soft falloff around it.
                inside += page[static_cast<std::size_t>(y) * size + x] > 128;
            }
            // The field's padding keeps the rectangle's border outside the glyph.
            EXPECT_LT(page[static_cast<std::size_t>(y) * size + x0], 128);
            EXPECT_LT(page[static_cast<std::size_t>(y) * size + x1 - 1], 128);
        }
        EXPECT_GT(inside, 40) << "glyph at byte " << glyph.byteOffset;
    }
    // Whatever no quad claims must still be zero. ASSERT ends the test at the first stray byte
    // instead of reporting thousands of them.
    for (std::size_t i = 0; i < covered.size(); ++i) {
        if (!covered[i]) {
            ASSERT_EQ(page[i], 0) << "stray field byte at " << i % size << ", " << i / size;
        }
    }
    // Rows run bottom up: the T's bar is at the top of its quad, the comma sits low on the line.
    const auto picture = RenderText(layout, atlas, static_cast<int>(layout.size.x) + 1, static_cast<int>(layout.size.y) + 1,
                                    Color(0, 0, 0, 0));
    const PlacedGlyph& t = layout.glyphs[0];
    // Counts the inked pixels of one picture row across the T's quad. The picture is cleared to
    // transparent, so alpha alone tells ink from background.
    const auto rowInk = [&](float y) {
        int count = 0;
        for (int x = static_cast<int>(t.position.x); x < static_cast<int>(t.position.x + t.size.x); ++x) {
            count += picture->GetPixel(x, static_cast<int>(y)).a > 0.5f;
        }
        return count;
    };
    const float capHeight = 0.73f * 48;
    // y grows upward from the baseline at origin.y. The cap height is 0.73 * 48, about 35, so the
    // first row is some 32 pixels up, in the bar, and the second is 3 pixels up, where only the
    // stem is cut. A flipped glyph would swap the two counts.
    EXPECT_GT(rowInk(t.origin.y + capHeight - 3), 2 * rowInk(t.origin.y + 3));
    const PlacedGlyph& comma = layout.glyphs[2];
    // The top of the comma's quad must stay below 0.4 * 48 = 19.2 pixels above the baseline.
    EXPECT_LT(comma.position.y + comma.size.y, comma.origin.y + 0.4f * 48);
}

TEST(GlyphAtlasTest, GlyphsFillNewPagesWhenOneIsFull) {
    FontTextServiceOptions options;
    options.atlasPageSize = 160;
    FontTextService service(options);
    ASSERT_TRUE(service.HasFont());
    const std::string text = "天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳";
    const TextLayout layout = service.Layout(text, FontStyle{30}, LayoutSettings{});
    const GlyphAtlas& atlas = service.Atlas();
    ASSERT_GT(atlas.PageCount(), 2);
    std::uint64_t versions = 0;
    for (int page = 0; page < atlas.PageCount(); ++page) {
        versions += atlas.PageVersion(page);
        EXPECT_GT(PageInk(atlas, page), 0);
    }
    const std::u32string characters = utf::Utf8ToCodePoints(text);
    // Each added glyph raises its page's version by one, so the versions of all pages add up to
    // the number of glyphs stored. The set makes a repeated character count once.
    EXPECT_EQ(versions, std::set<char32_t>(characters.begin(), characters.end()).size()) << "one version per distinct glyph";
    // Every quad's texture rectangle lies inside its page, and no two quads of a page overlap.
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        const PlacedGlyph& a = layout.glyphs[i];
        EXPECT_GE(a.uv.x, 0);
        EXPECT_GE(a.uv.y, 0);
        EXPECT_LE(a.uv.z, 1);
        EXPECT_LE(a.uv.w, 1);
        for (std::size_t j = i + 1; j < layout.glyphs.size(); ++j) {
            const PlacedGlyph& b = layout.glyphs[j];
            // Equal rectangles on one page mean a repeated character sharing its atlas entry,
            // which is no collision. Rectangles on different pages can't collide.
            if (a.atlasPage != b.atlasPage || a.uv == b.uv) continue;
            // Two rectangles are apart when one ends before the other begins on either axis.
            // Touching edges are allowed, hence <=.
            const bool apart = a.uv.z <= b.uv.x || b.uv.z <= a.uv.x || a.uv.w <= b.uv.y || b.uv.w <= a.uv.y;
            EXPECT_TRUE(apart) << "glyphs " << i << " and " << j;
        }
    }
    // Text drawn from several pages still reads: each character has ink in its own em.
    const auto picture = RenderText(layout, atlas, static_cast<int>(layout.size.x) + 1, static_cast<int>(layout.size.y) + 1,
                                    Color(0, 0, 0, 0));
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        int ink = 0;
        const int x0 = static_cast<int>(layout.glyphs[i].origin.x);
        for (int y = 0; y < picture->Height(); ++y) {
            // Looks at columns 3 to 26 of the 30-pixel em, leaving a margin so that a neighbour's
            // ink isn't counted. The full height is scanned, which relies on the text staying on a
            // single line.
            for (int x = x0 + 3; x < x0 + 27; ++x) ink += picture->GetPixel(x, y).a > 0.5f;
        }
        EXPECT_GT(ink, 40) << "glyph " << i;
    }
}

TEST(GlyphAtlasTest, PagesCanBeCopiedFromAnotherThreadWhileGlyphsAreAdded) {
    FontTextServiceOptions options;
    options.atlasPageSize = 256;
    FontTextService service(options);
    ASSERT_TRUE(service.HasFont());
    std::atomic<bool> done{false};
    std::atomic<bool> versionsRose{true};
    // The main thread must not leave the test before the join below, so no ASSERT belongs in
    // between: its early return would destroy a joinable thread, which ends the whole process.
    std::thread uploader([&] {
        std::vector<std::uint8_t> copy;
        std::vector<std::uint64_t> seen;
        while (!done) {
            const GlyphAtlas& atlas = service.Atlas();
            const int pages = atlas.PageCount();
            // Growing the vector keeps the versions already seen and starts new pages at 0. The
            // max keeps a negative count from turning into a huge size.
            seen.resize(static_cast<std::size_t>(std::max(pages, 0)), 0);
            for (int page = 0; page < pages; ++page) {
                const std::uint64_t version = atlas.CopyPage(page, copy);
                // An equal version is fine, since the page may not have changed between two
                // passes; only a drop clears the flag.
                if (version < seen[page]) versionsRose = false;
                seen[page] = version;
            }
        }
    });
    const std::u32string characters = U"春眠不觉晓处处闻啼鸟夜来风雨声花落知多少床前明月光疑是地上霜举头望低思故乡白日依山尽黄河入海流";
    // One layout call per character spreads the additions over many calls, giving the copying
    // thread chances to run between them.
    for (char32_t c : characters) {
        std::string one;
        utf::AppendUtf8(one, c);
        service.Layout(one, FontStyle{24}, LayoutSettings{});
    }
    // Must come before the join, as the thread loops until it sees this flag.
    done = true;
    uploader.join();
    EXPECT_TRUE(versionsRose);
    EXPECT_GT(service.Atlas().PageCount(), 1);
}

TEST(FontLocatorTest, PicksTheSimplifiedChineseFaceOfTheCollectionByName) {
    TempFolder folder;
    const auto system = FindFontFace(DefaultFontDirectories(), "Noto Sans CJK SC", "Bold");
    ASSERT_TRUE(system) << "Noto Sans CJK SC is missing (Debian package fonts-noto-cjk)";
    // A font folder of our own, a level deep, under a name that gives nothing away.
    fs::create_directories(folder.Path() / "cjk");
    // The search has to follow the link, and the path it reports is that of the link, not of its
    // target.
    fs::create_symlink(system->path, folder.Path() / "cjk" / "collection.ttc");
    const auto found = FindFontFace({folder.Path()}, "Noto Sans CJK SC", "Bold");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, folder.Path() / "cjk" / "collection.ttc");
    std::string error;
    const auto font = Font::Open(*found, &error);
    ASSERT_TRUE(font) << error;
    // A collection keeps several faces in one file, so the path alone can't show that the right
    // one was picked; the opened font's full name does.
    EXPECT_EQ(font->Name(), "Noto Sans CJK SC Bold");
    EXPECT_FALSE(FindFontFace({folder.Path()}, "Noto Sans CJK SC", "Thin"));
    // A folder that doesn't exist gives an empty result, just like a style that isn't there.
    EXPECT_FALSE(FindFontFace({folder.Path() / "absent"}, "Noto Sans CJK SC", "Bold"));
}

TEST(FontLocatorTest, TheFontFolderFromTheEnvironmentComesFirst) {
    const char* before = std::getenv("ZEL_FONT_DIR");
    // The text is copied because setenv may invalidate the pointer from getenv. After that the
    // pointer serves only to tell an unset variable from an empty one.
    const std::string saved = before ? before : "";
    ::setenv("ZEL_FONT_DIR", "/opt/zel-fonts", 1);
    const auto folders = DefaultFontDirectories();
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front(), fs::path("/opt/zel-fonts"));
    // The folder from the environment is added in front of the system folders and doesn't replace
    // them.
    EXPECT_NE(std::find(folders.begin(), folders.end(), fs::path("/usr/share/fonts")), folders.end());
    if (before) {
        ::setenv("ZEL_FONT_DIR", saved.c_str(), 1);
    } else {
        ::unsetenv("ZEL_FONT_DIR");
    }
}

TEST(FontLocatorTest, TheFamilyComesFromTheSettingsAndAMissingOneFallsBackToTheDefault) {
    const char* env = std::getenv("ZEL_FONT_FAMILY");
    const std::string savedEnv = env ? env : "";
    ::unsetenv("ZEL_FONT_FAMILY");
    // Settings are shared by the whole process, so a copy is kept and put back before the service
    // is built.
    const Settings savedSettings = Settings::Current();
    Settings settings;
    settings.Set("fontFamily", "Some Other Sans");
    Settings::SetCurrent(settings);
    EXPECT_EQ(DefaultFontFamily(), "Some Other Sans");
    ::setenv("ZEL_FONT_FAMILY", "Env Sans", 1);
    EXPECT_EQ(DefaultFontFamily(), "Env Sans") << "the environment wins over the settings file";
    ::unsetenv("ZEL_FONT_FAMILY");
    Settings::SetCurrent(Settings{});
    EXPECT_EQ(DefaultFontFamily(), kDefaultFontFamily);
    Settings::SetCurrent(savedSettings);
    if (env) ::setenv("ZEL_FONT_FAMILY", savedEnv.c_str(), 1);

    // Must exist before the service, because the fonts are looked up and the warning logged while
    // the service is constructed.
    LogCapture log;
    FontTextServiceOptions options;
    options.family = "Some Other Sans";
    FontTextService service(options);
    ASSERT_TRUE(service.HasFont());
    EXPECT_EQ(service.FontName(false), "Noto Sans CJK SC Regular");
    EXPECT_EQ(service.FontName(true), "Noto Sans CJK SC Bold");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Some Other Sans"), 1);
    // Regular and bold both fall back, yet there is one warning for the family and not one per
    // face.
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(service.HasGlyphs("中国"));
}

TEST(MissingFontTest, WithoutTheBoldFaceBoldTextIsTheRegularFaceThickened) {
    LogCapture log;
    FontTextServiceOptions options;
    // Only the bold lookup fails here, so the regular face is still found and can stand in for it.
    options.boldStyle = "No Such Weight";
    FontTextService service(options);
    ASSERT_TRUE(service.HasFont());
    EXPECT_EQ(service.FontName(true), "Noto Sans CJK SC Regular (thickened)");
    EXPECT_EQ(log.Count(LogLevel::Warning, "No Such Weight"), 1);
    // Draws black text on white at the given weight and counts the dark pixels. The 100 by 70
    // picture leaves room for two characters of 40.
    const auto ink = [&](bool bold) {
        const TextRun run{"中国", FontStyle{40, bold}, Color(0, 0, 0, 1)};
        const TextLayout layout = service.Layout(std::span<const TextRun>(&run, 1), LayoutSettings{});
        const auto picture = RenderText(layout, service.Atlas(), 100, 70, Color(1, 1, 1, 1));
        int count = 0;
        for (int y = 0; y < 70; ++y) {
            for (int x = 0; x < 100; ++x) count += picture->GetPixel(x, y).r < 0.5f;
        }
        return count;
    };
    const int regular = ink(false);
    EXPECT_GT(regular, 200);
    // Thickening must add more than a fifth. Multiplying first matters in integers: 201 * 6 / 5 is
    // 241, while 201 * (6 / 5) would stay 201.
    EXPECT_GT(ink(true), regular * 6 / 5);
}

TEST(MissingFontTest, EveryCharacterIsABoxAndTheLossIsLoggedOnce) {
    TempFolder empty;
    LogCapture log;
    FontTextServiceOptions options;
    // Replaces the search folders with one empty folder, so the lookup fails even on a machine
    // that has the fonts installed.
    options.fontDirectories = {empty.Path()};
    FontTextService service(options);
    EXPECT_FALSE(service.HasFont());
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "not found"), 1);

    const TextRun run{"中国 ABC", FontStyle{40}, Color(0, 0, 0, 1)};
    LayoutSettings settings;
    settings.box = {400, 60};
    const TextLayout layout = service.Layout(std::span<const TextRun>(&run, 1), settings);
    // The six are two ideographs, a space and three letters. The space keeps its place at index 2,
    // with an advance but no quad.
    ASSERT_EQ(layout.glyphs.size(), 6u);
    for (int i : {0, 1, 3, 4, 5}) EXPECT_GT(layout.glyphs[i].size.x, 0) << "glyph " << i;
    EXPECT_EQ(layout.glyphs[2].size.x, 0) << "a space has no box";
    // Wide characters get wide boxes.
    EXPECT_GT(layout.glyphs[0].advance, layout.glyphs[3].advance);
    const auto picture = RenderText(layout, service.Atlas(), 400, 60, Color(1, 1, 1, 1));
    int ink = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 400; ++x) ink += picture->GetPixel(x, y).r < 0.5f;
    }
    EXPECT_GT(ink, 300);
    // Measuring and fitting still work, and nothing more is logged.
    EXPECT_GT(service.Measure("中国人", FontStyle{20}).x, service.Measure("中国", FontStyle{20}).x);
    EXPECT_GT(service.LineHeight(FontStyle{20}), 20);
    // The result is the upper limit of 40, not the style's 20: at 40 the two characters still fit
    // the 100 by 100 box.
    EXPECT_EQ(service.FitSize("中国", FontStyle{20}, {100, 100}, 10, 40), 40);
    // Boxes are drawn for these characters, but they don't count as having glyphs.
    EXPECT_FALSE(service.HasGlyphs("中"));
    // None of these characters was laid out before, so a message logged per new character or per
    // call would show up in the count below.
    service.Layout("更多的文字", FontStyle{20}, settings);
    EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace
}  // namespace zel::engine::text
