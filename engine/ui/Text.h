#pragma once
// Labels: a text laid out by the text service in the rectangle and drawn from its glyph atlas.
// TextGraphic holds the shared work (rich-text spans, layout cache, glyph quads, preferred
// sizes, rendered bounds); `Text` is the plain label (whole-number size, nine anchors) and
// `RichText` the signed-distance-field label (float size, alignment flags, auto-size, a
// four-corner vertex gradient). Both read the rich-text tags of RichTextParser.h by default.

#include <string>
#include <vector>

#include "engine/scene/TextAnchor.h"
#include "engine/text/TextService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RichTextParser.h"

namespace zel::engine::ui {

template <class C>
class UIProperties;

class TextGraphic : public Graphic, public ILayoutElement {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text);

    float FontSizeValue() const { return fontSize_; }
    bool IsRichText() const { return richText_; }
    void SetRichText(bool rich);

    // The laid-out text for the current rectangle (cached).
    const text::TextLayout& Layout();
    // The size the text was laid out at (after auto-size).
    float AppliedFontSize();
    // The rectangle the glyphs take, in the label's space; an empty text gives a zero rectangle
    // at the alignment point.
    Rect TextBounds();
    // Width and height of the laid-out text.
    Vec2 RenderedSize();
    // The text without tags.
    std::string PlainText() const;

    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }

    void OnRectTransformDimensionsChange() override;

protected:
    // Subclasses keep their vocabulary and map it to these.
    void SetSizeValue(float size);
    void SetBoldValue(bool bold);
    void SetAlign(text::HorizontalAlign h, text::VerticalAlign v);
    void SetWrap(bool wrap);
    void SetOverflow(text::Overflow overflow);
    void SetLineSpacingValue(float spacing);
    void SetAutoSize(bool on, float minSize, float maxSize);
    // Per-glyph corner colours (lower-left, upper-left, upper-right, lower-right), multiplied in.
    void SetCornerColors(bool on, const Color corners[4]);
    void TextChanged();

    void OnPopulateMesh(UIMesh& mesh) override;

private:
    void ParseIfNeeded() const;
    text::LayoutSettings Settings(Vec2 box) const;
    void BuildRuns(float scale, std::vector<text::TextRun>& runs) const;

    std::string text_;
    float fontSize_ = 14.0f;
    bool bold_ = false;
    bool richText_ = true;
    text::HorizontalAlign hAlign_ = text::HorizontalAlign::Left;
    text::VerticalAlign vAlign_ = text::VerticalAlign::Top;
    bool wrap_ = true;
    text::Overflow overflow_ = text::Overflow::Overflow;
    float lineSpacing_ = 1.0f;
    bool autoSize_ = false;
    float minSize_ = 10.0f, maxSize_ = 72.0f;
    bool cornerColors_ = false;
    Color corners_[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};

    mutable std::vector<RichTextSpan> spans_;
    mutable bool spansDirty_ = true;
    text::TextLayout layout_;
    bool layoutValid_ = false;
    Vec2 layoutBox_{-1, -1};
    mutable float preferredWidth_ = -1;
    mutable float preferredHeight_ = -1;
    mutable float preferredHeightForWidth_ = -1;
};

// The plain label.
class Text final : public TextGraphic {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<Text>& p);
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };
    enum class FontStyle { Normal, Bold };

    Text();
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor);
    FontStyle GetFontStyle() const { return style_; }
    void SetFontStyle(FontStyle style);
    HorizontalOverflow GetHorizontalOverflow() const { return hOverflow_; }
    void SetHorizontalOverflow(HorizontalOverflow o);
    VerticalOverflow GetVerticalOverflow() const { return vOverflow_; }
    void SetVerticalOverflow(VerticalOverflow o);
    bool ResizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool on);
    int ResizeTextMinSize() const { return bestMin_; }
    int ResizeTextMaxSize() const { return bestMax_; }
    void SetResizeTextRange(int minSize, int maxSize);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    void SetSupportRichText(bool rich) { SetRichText(rich); }

private:
    void Apply();
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    FontStyle style_ = FontStyle::Normal;
    HorizontalOverflow hOverflow_ = HorizontalOverflow::Wrap;
    VerticalOverflow vOverflow_ = VerticalOverflow::Truncate;
    bool bestFit_ = false;
    int bestMin_ = 10, bestMax_ = 40;
    float lineSpacing_ = 1.0f;
};

// Alignment flags of the signed-distance-field label: a vertical flag plus a horizontal flag.
namespace RichTextAlignment {
constexpr int Left = 1, Center = 2, Right = 4, Justified = 8;
constexpr int Top = 256, Middle = 512, Bottom = 1024, Baseline = 2048, Midline = 4096, Capline = 8192;
constexpr int TopLeft = Top | Left;
constexpr int MidlineJustified = Midline | Justified;
constexpr int MiddleJustified = Middle | Justified;
}  // namespace RichTextAlignment

// The signed-distance-field label.
class RichText final : public TextGraphic {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<RichText>& p);
    enum class OverflowMode { Overflow, Ellipsis, Truncate };
    // Colours of a glyph's corners.
    struct VertexGradient {
        Color topLeft{1, 1, 1, 1}, topRight{1, 1, 1, 1}, bottomLeft{1, 1, 1, 1}, bottomRight{1, 1, 1, 1};
    };

    RichText();
    float FontSize() const { return FontSizeValue(); }
    void SetFontSize(float size);
    // RichTextAlignment flags.
    int Alignment() const { return alignment_; }
    void SetAlignment(int flags);
    bool EnableAutoSizing() const { return autoSize_; }
    void SetEnableAutoSizing(bool on);
    float FontSizeMin() const { return min_; }
    float FontSizeMax() const { return max_; }
    void SetFontSizeMin(float v);
    void SetFontSizeMax(float v);
    bool EnableWordWrapping() const { return wrap_; }
    void SetEnableWordWrapping(bool on);
    OverflowMode GetOverflowMode() const { return overflow_; }
    void SetOverflowMode(OverflowMode mode);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    bool EnableVertexGradient() const { return gradientOn_; }
    void SetEnableVertexGradient(bool on);
    const VertexGradient& ColorGradient() const { return gradient_; }
    void SetColorGradient(const VertexGradient& g);
    // Extra line spacing in hundredths of an em.
    void SetLineSpacing(float hundredths);

private:
    void ApplyAlignment();
    void ApplyGradient();
    int alignment_ = RichTextAlignment::TopLeft;
    bool autoSize_ = false;
    float min_ = 18, max_ = 72;
    bool wrap_ = true;
    OverflowMode overflow_ = OverflowMode::Overflow;
    bool bold_ = false;
    bool gradientOn_ = false;
    VertexGradient gradient_;
};

}  // namespace zel::engine::ui
