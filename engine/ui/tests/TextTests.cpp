/*
 * Follows text from markup to styled spans, then to coloured glyph quads and to the sizes that
 * layout asks for. The parser tests need no scene objects, while the others build labels under the
 * fixture's canvas and read the mesh or the preferred size after a change. Sizes rest on two
 * numbers: a character is as wide as the font size, and a line is 1.2 times as high.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RichTextParser.h"
#include "engine/ui/Text.h"

using namespace zel::engine;
using namespace zel::engine::ui;
using zel::engine::ui::testing::UITest;

namespace {

struct TextTest : UITest {};

// Writes a style only where it differs from the default, so a plain span shows just its text and
// an unwanted style breaks the comparison. Of a colour only the red channel appears, rounded to
// 0..255: #800000 gives c128. The plus sign is fixed, hence "+-4" for a size of -4.
std::string Describe(const std::vector<RichTextSpan>& spans) {
    std::string out;
    for (const auto& s : spans) {
        out += "[" + s.text;
        if (s.bold) out += "|b";
        if (s.color) out += "|c" + std::to_string(static_cast<int>(s.color->r * 255 + 0.5f));
        if (s.absoluteSize > 0) out += "|s" + std::to_string(static_cast<int>(s.absoluteSize));
        if (s.sizeScale != 1) out += "|x" + std::to_string(static_cast<int>(s.sizeScale * 100));
        if (s.sizeOffset != 0) out += "|+" + std::to_string(static_cast<int>(s.sizeOffset));
        if (!s.material.empty()) out += "|m" + s.material;
        out += "]";
    }
    return out;
}

}  // namespace

TEST_F(TextTest, MarkupBecomesStyledSpans) {
    struct Row {
        const char* markup;
        const char* spans;
    };
    // Tags may overlap: in the row with 粗, closing the bold leaves the colour running, so three
    // spans result. Unknown tags and a lone "<" stay as text, whereas a closing tag with nothing
    // open is dropped.
    const Row rows[] = {
        {"长江", "[长江]"},
        {"<b>黄河</b>长", "[黄河|b][长]"},
        {"<color=#FF0000>红</color>色", "[红|c255][色]"},
        {"<color=#f00>红</color>", "[红|c255]"},
        {"<size=40>大</size><size=150%>中</size><size=-4>小</size>", "[大|s40][中|x150][小|+-4]"},
        {"<b>粗<color=#800000>红</b>红</color>", "[粗|b][红|b|c128][红|c128]"},
        {"a<unknown>b", "[a<unknown>b]"},
        {"<noparse><b></noparse>", "[<b>]"},
        {"1 < 2", "[1 < 2]"},
        {"a<br>b", "[a\nb]"},
        {"<font=\"NotoSans SDF\" material=\"Highlight\">亮</font>暗", "[亮|mHighlight][暗]"},
        {"</b>stray", "[stray]"},
    };
    for (const Row& row : rows) EXPECT_EQ(Describe(ParseRichText(row.markup)), row.spans) << row.markup;
    EXPECT_EQ(Describe(ParseRichText("<b>as is</b>", false)), "[<b>as is</b>]") << "without rich text";
    EXPECT_EQ(StripRichText("<color=#fff>地</color><b>球</b>"), "地球");
}

TEST_F(TextTest, ColoursParseInEveryForm) {
    EXPECT_EQ(ParseColor("#FF000080"), Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(ParseColor("white"), Color(1, 1, 1, 1));
    // Failure is an empty optional, not a default colour: here five digits fit no form, then G is
    // no hex digit, then there is no text at all.
    EXPECT_FALSE(ParseColor("#12345").has_value());
    EXPECT_FALSE(ParseColor("#GG0000").has_value());
    EXPECT_FALSE(ParseColor("").has_value());
}

TEST_F(TextTest, GlyphsTakeTheirSpansColourAndTheHighlightTint) {
    FontMaterials::Register("Highlight", {1, 0.5f, 0, 1});
    auto* label = MakeWith<RichText>("Subtitle", nullptr, {400, 100});
    label->SetColor({1, 1, 1, 0.5f});
    label->SetText("<font=\"Sans\" material=\"Highlight\">亮</font><color=#0000FF>蓝</color>白");
    // A glyph has four vertices, so 0, 4 and 8 are the first corners of the three characters.
    // Their alpha of 0.5 comes from the label.
    const UIMesh& m = label->GetMesh();
    ASSERT_EQ(m.QuadCount(), 3u) << "one quad per character, no tags";
    EXPECT_EQ(m.vertices[0].color, Color(1, 0.5f, 0, 0.5f)) << "tinted by the highlight material";
    EXPECT_EQ(m.vertices[4].color, Color(0, 0, 1, 0.5f)) << "a colour tag keeps the label's alpha";
    EXPECT_EQ(m.vertices[8].color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(label->PlainText(), "亮蓝白");

    RichText::VertexGradient g;
    g.topLeft = g.topRight = {1, 0, 0, 1};
    g.bottomLeft = g.bottomRight = {0, 1, 0, 1};
    label->SetColorGradient(g);
    label->SetEnableVertexGradient(true);
    const UIMesh& gm = label->GetMesh();
    // The gradient multiplies what the glyph already had: white at alpha 0.5 times green gives (0,
    // 1, 0, 0.5). A quad's vertices run from lower-left to upper-left, hence 8 and 9.
    EXPECT_EQ(gm.vertices[8].color, Color(0, 1, 0, 0.5f)) << "lower-left corner of the last glyph";
    EXPECT_EQ(gm.vertices[9].color, Color(1, 0, 0, 0.5f)) << "upper-left corner";
}

TEST_F(TextTest, PreferredSizesFollowTheTextAndItsWidth) {
    auto* label = MakeWith<Text>("Label", nullptr, {100, 20});
    label->SetFontSize(20);
    label->SetText("中国地图上的山川河流");  // ten characters of 20 units
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 200) << "on one line";
    // Five characters of 20 fit into 100, so ten take two lines of 24. The preferred width above
    // ignores the box; the height depends on it.
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 48) << "two lines at the current width of 100";
    label->GetRectTransform()->SetSizeDelta({40, 20});
    // Now two characters fit on a line, which makes five lines.
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 5 * 24);
    label->SetText("<size=40>大</size>");
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 40) << "size tags count";
    label->SetText("");
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 0);
    EXPECT_EQ(label->GetMesh().QuadCount(), 0u);
}

TEST_F(TextTest, BestFitShrinksTheTextIntoItsBox) {
    auto* label = MakeWith<Text>("Title", nullptr, {100, 30});
    label->SetFontSize(40);
    label->SetResizeTextRange(10, 40);
    label->SetResizeTextForBestFit(true);
    label->SetText("退出地球仪");  // five characters: fit 100 units on one 30-unit line
    // At 20 the five characters fill the 100 units exactly and the line of 24 fits into 30. Two
    // lines would need 2.4 times the size in height, which allows no more than 12.5.
    EXPECT_FLOAT_EQ(label->AppliedFontSize(), 20);
    label->SetResizeTextForBestFit(false);
    // The fitted size is kept apart from the font size that was set, so switching best fit off
    // brings 40 back.
    EXPECT_FLOAT_EQ(label->AppliedFontSize(), 40);
}

TEST_F(TextTest, ATextChangeReachesTheLayoutInTheNextFrame) {
    auto* row = Make("Row", nullptr, {600, 40});
    auto* group = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    // Without this the label could be stretched over the row's 600 units, and its width would say
    // nothing about the text.
    group->childForceExpandWidth = false;
    auto* label = MakeWith<Text>("Label", row);
    label->SetFontSize(20);
    label->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    label->SetText("长江");
    Frame();
    EXPECT_FLOAT_EQ(label->GetRectTransform()->GetRect().width, 40);
    label->SetText("长江黄河");
    // The new width is checked after a frame has run: four characters of 20 make 80.
    Frame();
    EXPECT_FLOAT_EQ(label->GetRectTransform()->GetRect().width, 80);
}
