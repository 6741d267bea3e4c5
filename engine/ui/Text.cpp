/*
 * Turns a label's text into glyph quads for the UI mesh. Setters on TextGraphic store a value and
 * mark what it affects as stale; Layout then parses the text into spans, turns these into runs and
 * lets the text service place the glyphs, and OnPopulateMesh draws the cached result. Preferred
 * sizes are measured apart from that layout and have caches of their own. Text and RichText keep
 * their own settings and translate them into the shared setters, so a changed field has no effect
 * until it is passed down. The DescribeProperties functions connect template property names to
 * those public setters.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIProperties.h"

namespace zel::engine::ui {

// ---- TextGraphic ----

void TextGraphic::SetText(std::string text) {
    // Setting the same string again keeps the parsed spans, the layout and the mesh.
    if (text == text_) return;
    text_ = std::move(text);
    spansDirty_ = true;
    TextChanged();
}

void TextGraphic::SetRichText(bool rich) {
    if (rich == richText_) return;
    // The same string parses differently with tags on or off, so the spans go stale although the
    // text did not change.
    richText_ = rich;
    spansDirty_ = true;
    TextChanged();
}

// For changes that can move glyphs or alter the measured size. Both -1 values mean "not measured";
// the stale preferredHeight_ may stay, because PreferredHeight reuses it only when its width key
// matches.
void TextGraphic::TextChanged() {
    layoutValid_ = false;
    preferredWidth_ = -1;
    preferredHeightForWidth_ = -1;
    SetAllDirty();
}

void TextGraphic::SetSizeValue(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    TextChanged();
}
void TextGraphic::SetBoldValue(bool bold) {
    if (bold == bold_) return;
    bold_ = bold;
    TextChanged();
}
void TextGraphic::SetAlign(text::HorizontalAlign h, text::VerticalAlign v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    // Alignment moves glyphs inside the box but leaves the preferred sizes alone, so their caches
    // survive and only the vertices are marked dirty.
    layoutValid_ = false;
    SetVerticesDirty();
}
void TextGraphic::SetWrap(bool wrap) {
    if (wrap == wrap_) return;
    wrap_ = wrap;
    TextChanged();
}
void TextGraphic::SetOverflow(text::Overflow overflow) {
    if (overflow == overflow_) return;
    overflow_ = overflow;
    TextChanged();
}
void TextGraphic::SetLineSpacingValue(float spacing) {
    if (spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    TextChanged();
}
void TextGraphic::SetAutoSize(bool on, float minSize, float maxSize) {
    if (on == autoSize_ && minSize == minSize_ && maxSize == maxSize_) return;
    autoSize_ = on;
    minSize_ = minSize;
    // The upper limit is never below the lower one: a range of 30 to 20 is stored as 30 to 30.
    maxSize_ = std::max(minSize, maxSize);
    TextChanged();
}
// Corner colours are applied while the mesh is filled, so the layout stays valid. The array must
// hold four colours even when the gradient is being switched off, since they are copied either
// way.
void TextGraphic::SetCornerColors(bool on, const Color corners[4]) {
    cornerColors_ = on;
    for (int i = 0; i < 4; ++i) corners_[i] = corners[i];
    SetVerticesDirty();
}

// Const because measuring and PlainText need the spans too; the spans and their dirty flag are
// mutable for this. Parsing waits for the first reader, so several changes in a row cost one
// parse.
void TextGraphic::ParseIfNeeded() const {
    if (!spansDirty_) return;
    spans_ = ParseRichText(text_, richText_);
    spansDirty_ = false;
}

std::string TextGraphic::PlainText() const {
    ParseIfNeeded();
    std::string out;
    for (const auto& s : spans_) out += s.text;
    return out;
}

text::LayoutSettings TextGraphic::Settings(Vec2 box) const {
    text::LayoutSettings s;
    s.box = box;
    s.horizontal = hAlign_;
    s.vertical = vAlign_;
    s.wrap = wrap_;
    s.overflow = overflow_;
    s.lineSpacing = lineSpacing_;
    s.autoSize = autoSize_;
    s.minSize = minSize_;
    s.maxSize = maxSize_;
    return s;
}

// Makes one run per span, in order. An empty result means there is nothing to lay out, and callers
// handle that without calling the text service.
void TextGraphic::BuildRuns(float scale, std::vector<text::TextRun>& runs) const {
    ParseIfNeeded();
    runs.clear();
    runs.reserve(spans_.size());
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        const RichTextSpan& s = spans_[i];
        text::TextRun run;
        run.utf8 = s.text;
        run.style.size = s.SizeFor(fontSize_) * scale;
        // Bold adds up: a bold label makes each span bold, and a bold span stays bold in a normal
        // label.
        run.style.bold = bold_ || s.bold;
        // The tag carries the span's index through the layout, so OnPopulateMesh can find the
        // colour of each glyph's span.
        run.tag = static_cast<std::uint32_t>(i);
        runs.push_back(run);
    }
}

// The cache holds for one box size and is checked against the current rectangle on each call. A
// label without a RectTransform is laid out in a zero box. The returned reference is to the
// member, so a later call may overwrite what it shows.
const text::TextLayout& TextGraphic::Layout() {
    const Vec2 box = GetRectTransform() ? GetRectTransform()->GetRect().Size() : Vec2(0);
    if (layoutValid_ && box == layoutBox_) return layout_;
    std::vector<text::TextRun> runs;
    BuildRuns(1.0f, runs);
    layout_ = runs.empty() ? text::TextLayout{} : text::TextService::Get().Layout(runs, Settings(box));
    // With no runs the service never picks a size, so AppliedFontSize reports the label's set
    // size.
    if (runs.empty()) layout_.appliedSize = fontSize_;
    layoutBox_ = box;
    layoutValid_ = true;
    return layout_;
}

float TextGraphic::AppliedFontSize() { return Layout().appliedSize; }

Vec2 TextGraphic::RenderedSize() { return Layout().size; }

Rect TextGraphic::TextBounds() {
    const text::TextLayout& l = Layout();
    const ui::Rect r = GetRectTransform() ? GetRectTransform()->GetRect() : ui::Rect{};
    // Without glyphs there is no extent, so the result is a zero-size rectangle at the point the
    // alignment selects. With y pointing up, Top is yMax. In a rectangle from (0, 0) to (100, 40),
    // Center with Middle gives (50, 20); Justified also uses the centre.
    if (l.glyphs.empty()) {
        float x = r.xMin(), y = r.yMax();
        if (hAlign_ == text::HorizontalAlign::Center || hAlign_ == text::HorizontalAlign::Justified) x = r.Center().x;
        if (hAlign_ == text::HorizontalAlign::Right) x = r.xMax();
        if (vAlign_ == text::VerticalAlign::Middle) y = r.Center().y;
        if (vAlign_ == text::VerticalAlign::Bottom) y = r.yMin();
        return {x, y, 0, 0};
    }
    // Starting from the opposite extremes lets the first glyph set both corners.
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const auto& g : l.glyphs) {
        lo = glm::min(lo, g.position);
        hi = glm::max(hi, g.position + g.size);
    }
    // Glyph positions are relative to the rectangle's lower-left corner, so its origin is added to
    // bring them into the label's space.
    return ui::Rect::MinMax(r.x + lo.x, r.y + lo.y, r.x + hi.x, r.y + hi.y);
}

// The width does not depend on the rectangle, so one cached value lasts until TextChanged resets
// it.
float TextGraphic::PreferredWidth() const {
    if (preferredWidth_ >= 0) return preferredWidth_;
    std::vector<text::TextRun> runs;
    BuildRuns(1.0f, runs);
    if (runs.empty()) return preferredWidth_ = 0;
    text::LayoutSettings s = Settings({0, 0});
    // Without wrapping the width is that of the unbroken lines, and without auto-size it is
    // measured at the set font size and not at a fitted one.
    s.wrap = false;
    s.autoSize = false;
    preferredWidth_ = text::TextService::Get().Layout(runs, s).size.x;
    return preferredWidth_;
}

float TextGraphic::PreferredHeight() const {
    const float width = GetRectTransform() ? GetRectTransform()->GetRect().width : 0;
    // Wrapped text grows taller as it gets narrower, so the cached height counts only for the
    // width it was measured at.
    if (preferredHeightForWidth_ == width && preferredHeight_ >= 0) return preferredHeight_;
    std::vector<text::TextRun> runs;
    BuildRuns(1.0f, runs);
    if (runs.empty()) {
        preferredHeight_ = 0;
    } else {
        // The real width matters only when wrapping. Auto-size and cutting are off, so the result
        // is the height the whole text wants at its set size.
        text::LayoutSettings s = Settings({wrap_ ? width : 0.0f, 0});
        s.autoSize = false;
        s.overflow = text::Overflow::Overflow;
        preferredHeight_ = text::TextService::Get().Layout(runs, s).size.y;
    }
    preferredHeightForWidth_ = width;
    return preferredHeight_;
}

void TextGraphic::OnRectTransformDimensionsChange() {
    Graphic::OnRectTransformDimensionsChange();
    // The preferred sizes need no reset here: the width ignores the rectangle and the height
    // compares its own width key.
    layoutValid_ = false;
}

void TextGraphic::OnPopulateMesh(UIMesh& mesh) {
    // Must come before spans_ is read: a stale layout is rebuilt here, which also parses the spans
    // that the glyph tags point into.
    const text::TextLayout& l = Layout();
    if (l.glyphs.empty()) return;
    const ui::Rect r = GetRectTransform() ? GetRectTransform()->GetRect() : ui::Rect{};
    const Color base = GetColor();
    const float baseSize = text::TextService::Get().Atlas().BaseSize();
    for (const auto& g : l.glyphs) {
        Color c = base;
        if (g.tag < spans_.size()) {
            const RichTextSpan& s = spans_[g.tag];
            // A span colour replaces the label's red, green and blue but multiplies its alpha, so
            // fading the label fades coloured spans too: label alpha 0.5 with span alpha 0.5 draws
            // at 0.25. The tint is multiplied in afterwards, with or without a span colour.
            if (s.color) c = {s.color->r, s.color->g, s.color->b, base.a * s.color->a};
            c = Multiply(c, s.tint);
        }
        // Ratio of the drawn size to the size the atlas glyphs were made at: a glyph of size 24
        // from an atlas of base size 48 passes 0.5. A base size of zero gives 0 and avoids the
        // division.
        const float scale = baseSize > 0 ? g.fontSize / baseSize : 0.0f;
        const Vec2 lo = r.Min() + g.position;
        const Vec2 hi = lo + g.size;
        // The atlas page is chosen per glyph, because one label's glyphs may lie on different
        // pages.
        mesh.BeginPart({nullptr, g.atlasPage});
        if (cornerColors_) {
            // Corners run lower-left, upper-left, upper-right, lower-right, matching corners_. In
            // uv, x and y belong to the lower-left corner, z and w to the upper-right.
            mesh.AddQuad({{lo.x, lo.y}, {g.uv.x, g.uv.y}, Multiply(c, corners_[0]), scale},
                         {{lo.x, hi.y}, {g.uv.x, g.uv.w}, Multiply(c, corners_[1]), scale},
                         {{hi.x, hi.y}, {g.uv.z, g.uv.w}, Multiply(c, corners_[2]), scale},
                         {{hi.x, lo.y}, {g.uv.z, g.uv.y}, Multiply(c, corners_[3]), scale});
        } else {
            mesh.AddRect(lo, hi, g.uv, c, scale);
        }
    }
}

// ---- Text ----

Text::Text() { Apply(); }

// Passes all settings down after any change; the shared setters compare before marking anything
// stale. The constructor needs it as well, because this label's defaults differ from the base: it
// truncates vertically where TextGraphic overflows.
void Text::Apply() {
    using H = text::HorizontalAlign;
    using V = text::VerticalAlign;
    // Relies on the anchors being numbered 0 to 8, row by row from the top and left to right in a
    // row. Value 5 gives column 5 % 3 = 2, Right, and row 5 / 3 = 1, Middle.
    const int a = static_cast<int>(alignment_);
    static const H hs[3] = {H::Left, H::Center, H::Right};
    static const V vs[3] = {V::Top, V::Middle, V::Bottom};
    SetAlign(hs[a % 3], vs[a / 3]);
    SetSizeValue(static_cast<float>(fontSize_));
    SetBoldValue(style_ == FontStyle::Bold);
    SetWrap(hOverflow_ == HorizontalOverflow::Wrap);
    SetOverflow(vOverflow_ == VerticalOverflow::Truncate ? text::Overflow::Truncate : text::Overflow::Overflow);
    SetAutoSize(bestFit_, static_cast<float>(bestMin_), static_cast<float>(bestMax_));
    SetLineSpacingValue(lineSpacing_);
}

void Text::SetFontSize(int size) {
    fontSize_ = std::max(0, size);
    Apply();
}
void Text::SetAlignment(TextAnchor anchor) {
    alignment_ = anchor;
    Apply();
}
void Text::SetFontStyle(FontStyle style) {
    style_ = style;
    Apply();
}
void Text::SetHorizontalOverflow(HorizontalOverflow o) {
    hOverflow_ = o;
    Apply();
}
void Text::SetVerticalOverflow(VerticalOverflow o) {
    vOverflow_ = o;
    Apply();
}
void Text::SetResizeTextForBestFit(bool on) {
    bestFit_ = on;
    Apply();
}
// The getters return the numbers as given, while the base raises the maximum to the minimum: after
// (20, 10) ResizeTextMaxSize is 10 but the layout uses 20 to 20.
void Text::SetResizeTextRange(int minSize, int maxSize) {
    bestMin_ = minSize;
    bestMax_ = maxSize;
    Apply();
}
void Text::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    Apply();
}

// ---- RichText ----

RichText::RichText() {
    // Replaces the base's default of 14. The other defaults that affect drawing already agree with
    // TextGraphic, and the auto-size range is passed down by the first auto-size setter.
    SetSizeValue(36.0f);
    ApplyAlignment();
}

void RichText::SetFontSize(float size) { SetSizeValue(std::max(0.0f, size)); }

void RichText::SetAlignment(int flags) {
    alignment_ = flags;
    ApplyAlignment();
}

// Later tests win when several flags of one direction are set, and no flag at all means left and
// top. Baseline, Midline and Capline are treated as Middle: Midline | Justified gives Justified
// and Middle.
void RichText::ApplyAlignment() {
    using H = text::HorizontalAlign;
    using V = text::VerticalAlign;
    namespace A = RichTextAlignment;
    H h = H::Left;
    if (alignment_ & A::Center) h = H::Center;
    if (alignment_ & A::Right) h = H::Right;
    if (alignment_ & A::Justified) h = H::Justified;
    V v = V::Top;
    if (alignment_ & (A::Middle | A::Midline | A::Baseline | A::Capline)) v = V::Middle;
    if (alignment_ & A::Bottom) v = V::Bottom;
    SetAlign(h, v);
}

void RichText::SetEnableAutoSizing(bool on) {
    autoSize_ = on;
    // The base takes switch and range together, so each of these three setters sends all of them.
    // A range set while auto-sizing is off is kept for later.
    SetAutoSize(autoSize_, min_, max_);
}
void RichText::SetFontSizeMin(float v) {
    min_ = v;
    SetAutoSize(autoSize_, min_, max_);
}
void RichText::SetFontSizeMax(float v) {
    max_ = v;
    SetAutoSize(autoSize_, min_, max_);
}
void RichText::SetEnableWordWrapping(bool on) {
    // wrap_, overflow_ and bold_ here are this class's own fields, separate from the private ones
    // of the same name in TextGraphic. They serve the getters, so both copies must be updated
    // together.
    wrap_ = on;
    SetWrap(on);
}
void RichText::SetOverflowMode(OverflowMode mode) {
    overflow_ = mode;
    SetOverflow(mode == OverflowMode::Ellipsis   ? text::Overflow::Ellipsis
                : mode == OverflowMode::Truncate ? text::Overflow::Truncate
                                                 : text::Overflow::Overflow);
}
void RichText::SetBold(bool bold) {
    bold_ = bold;
    SetBoldValue(bold);
}
void RichText::SetEnableVertexGradient(bool on) {
    gradientOn_ = on;
    ApplyGradient();
}
void RichText::SetColorGradient(const VertexGradient& g) {
    gradient_ = g;
    ApplyGradient();
}
void RichText::ApplyGradient() {
    // Reorders the named corners into the order SetCornerColors expects. The colours are stored
    // even while the gradient is off, so switching it on later needs no new colours.
    const Color corners[4] = {gradient_.bottomLeft, gradient_.topLeft, gradient_.topRight, gradient_.bottomRight};
    SetCornerColors(gradientOn_, corners);
}
// Converts to the base's line factor: 0 gives 1.0, 20 gives 1.2 and -10 gives 0.9.
void RichText::SetLineSpacing(float hundredths) { SetLineSpacingValue(1.0f + hundredths / 100.0f); }

// ---- Template properties ----

void Text::DescribeProperties(UIProperties<Text>& p) {
    Graphic::DescribeProperties(p);
    p.With<std::string>("text", [](Text& x, std::string s) { x.SetText(std::move(s)); });
    p.Call("fontSize", &Text::SetFontSize).Call("alignment", &Text::SetAlignment);
    p.With<bool>("bold", [](Text& x, bool b) { x.SetFontStyle(b ? Text::FontStyle::Bold : Text::FontStyle::Normal); });
    p.With<bool>("richText", [](Text& x, bool b) { x.SetSupportRichText(b); });
    p.With<bool>("wrap", [](Text& x, bool b) { x.SetHorizontalOverflow(b ? Text::HorizontalOverflow::Wrap : Text::HorizontalOverflow::Overflow); });
    p.With<bool>("truncate", [](Text& x, bool b) { x.SetVerticalOverflow(b ? Text::VerticalOverflow::Truncate : Text::VerticalOverflow::Overflow); });
    p.Call("bestFit", &Text::SetResizeTextForBestFit);
    // Fractions are cut off, not rounded: (10.9, 40.2) sets 10 to 40.
    p.With<Vec2>("bestFitRange", [](Text& x, Vec2 r) { x.SetResizeTextRange(static_cast<int>(r.x), static_cast<int>(r.y)); });
    p.Call("lineSpacing", &Text::SetLineSpacing);
}

void RichText::DescribeProperties(UIProperties<RichText>& p) {
    Graphic::DescribeProperties(p);
    p.With<std::string>("text", [](RichText& x, std::string s) { x.SetText(std::move(s)); });
    p.Call("fontSize", &RichText::SetFontSize);
    p.Custom("alignment", [](RichText& x, const TemplateJson& v, TemplateBuild& b) {
        // "<Vertical><Horizontal>": Top, Middle, Bottom, Baseline, Midline, Capline with Left, Center, Right, Justified.
        std::string s;
        if (!b.ReadString(v, s, b.Property())) return false;
        const std::pair<const char*, int> vertical[] = {{"Top", RichTextAlignment::Top},         {"Middle", RichTextAlignment::Middle},
                                                        {"Bottom", RichTextAlignment::Bottom},   {"Baseline", RichTextAlignment::Baseline},
                                                        {"Midline", RichTextAlignment::Midline}, {"Capline", RichTextAlignment::Capline}};
        const std::pair<const char*, int> horizontal[] = {{"Left", RichTextAlignment::Left},
                                                          {"Center", RichTextAlignment::Center},
                                                          {"Right", RichTextAlignment::Right},
                                                          {"Justified", RichTextAlignment::Justified}};
        // Compares the whole string, case included, with each vertical and horizontal pair.
        // "MiddleCenter" gives 512 | 2 = 514; "Center" alone matches nothing and ends in the
        // warning, leaving the alignment as it was.
        for (const auto& [vn, vf] : vertical)
            for (const auto& [hn, hf] : horizontal)
                if (s == std::string(vn) + hn) {
                    x.SetAlignment(vf | hf);
                    return true;
                }
        b.Warn(std::string(b.Property()) + ": '" + s + "' is not an alignment such as \"MiddleCenter\"");
        return false;
    });
    p.Call("autoSize", &RichText::SetEnableAutoSizing).Call("fontSizeMin", &RichText::SetFontSizeMin).Call("fontSizeMax", &RichText::SetFontSizeMax);
    p.Call("wrap", &RichText::SetEnableWordWrapping).Call("bold", &RichText::SetBold).Call("lineSpacing", &RichText::SetLineSpacing);
    // The names stand in the order in which OverflowMode declares its values; keep the two in
    // step.
    p.Enum<RichText::OverflowMode>("overflow", {"Overflow", "Ellipsis", "Truncate"}, [](RichText& x, RichText::OverflowMode m) { x.SetOverflowMode(m); });
    // Corner colours [top-left, top-right, bottom-left, bottom-right].
    p.Custom("gradient", [](RichText& x, const TemplateJson& v, TemplateBuild& b) {
        if (!v.is_array() || v.size() != 4) {
            b.Warn(std::string(b.Property()) + " wants four colours");
            return false;
        }
        // Colours are read into a local value first, so one unreadable entry returns before the
        // label is touched.
        RichText::VertexGradient g;
        // Maps the template's order, top row first, to the named corners; ApplyGradient later
        // reorders them for the mesh.
        Color* corners[4] = {&g.topLeft, &g.topRight, &g.bottomLeft, &g.bottomRight};
        for (int i = 0; i < 4; ++i)
            if (!b.ReadColor(v[static_cast<std::size_t>(i)], *corners[i], b.Property())) return false;
        x.SetColorGradient(g);
        // Giving colours also switches the gradient on, so a template needs no second property.
        x.SetEnableVertexGradient(true);
        return true;
    });
}

}  // namespace zel::engine::ui
