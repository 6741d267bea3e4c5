/*
 * Holds a label's settings and derives its plain text, drawn size and glyph layout on demand. Each
 * setter raises one version counter, and the fitted size and the layout each remember the version
 * they were made for, so repeated queries between changes cost nothing more. Layout asks
 * AppliedFontSize first, which in turn measures the text without its tags. The text service does
 * the measuring and placing.
 */
#include "engine/scene/Text3D.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/scene/MeshRenderer.h"

namespace zel::engine {

void Text3D::OnCreated() {
    // Reuses a renderer that is already there, then links it back to this text so that it draws
    // the label.
    MeshRenderer* renderer = GetGameObject().GetComponent<MeshRenderer>();
    if (!renderer) renderer = GetGameObject().AddComponent<MeshRenderer>();
    renderer->text_ = this;
}

void Text3D::SetText(std::string text) {
    text_ = std::move(text);
    // Raised even when the value is the same, so setting an equal text still causes a new fit and
    // layout.
    Changed();
}

void Text3D::SetFontSize(float size) {
    fontSize_ = size;
    Changed();
}

void Text3D::SetAutoSize(bool on) {
    autoSize_ = on;
    Changed();
}

void Text3D::SetFontSizeMin(float size) {
    fontSizeMin_ = size;
    Changed();
}

void Text3D::SetFontSizeMax(float size) {
    fontSizeMax_ = size;
    Changed();
}

void Text3D::SetRectSize(Vec2 size) {
    rectSize_ = size;
    Changed();
}

void Text3D::SetAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    Changed();
}

void Text3D::SetColor(Color color) {
    color_ = color;
    Changed();
}

void Text3D::SetWordWrapping(bool wrap) {
    wordWrapping_ = wrap;
    Changed();
}

void Text3D::SetRichText(bool rich) {
    richText_ = rich;
    Changed();
}

void Text3D::SetBold(bool bold) {
    bold_ = bold;
    Changed();
}

std::optional<Bounds> Text3D::LocalBounds() const {
    if (text_.empty()) return std::nullopt;
    // The box is the rectangle itself, centred on the pivot, so asking for it needs no layout.
    return Bounds(Vec3(0), Vec3(rectSize_, 0));
}

namespace {

// The tags the labels use; anything else in angle brackets is text ("<3", "a < b > c").
bool IsRichTag(std::string_view inside) {
    // Dropping the slash lets a closing tag match the same names as its opening one.
    if (!inside.empty() && inside.front() == '/') inside.remove_prefix(1);
    // Cuts off a value or attribute: "color=#FF0000" is looked up as "color". For "a < b > c" the
    // inside starts with a space, so the name is empty and the brackets stay text.
    const std::size_t end = inside.find_first_of("= ");
    const std::string_view tag = inside.substr(0, end);
    static constexpr std::array<std::string_view, 12> kTags{"b", "i", "u", "s", "color", "size", "alpha", "mark", "sup", "sub", "font", "nobr"};
    return std::find(kTags.begin(), kTags.end(), tag) != kTags.end();
}

text::HorizontalAlign Horizontal(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft: return text::HorizontalAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: return text::HorizontalAlign::Right;
        default: return text::HorizontalAlign::Center;
    }
}

text::VerticalAlign Vertical(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight: return text::VerticalAlign::Top;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight: return text::VerticalAlign::Bottom;
        default: return text::VerticalAlign::Middle;
    }
}

}  // namespace

std::string Text3D::PlainText() const {
    if (!richText_) return text_;
    std::string out;
    out.reserve(text_.size());
    std::size_t i = 0;
    while (i < text_.size()) {
        if (text_[i] == '<') {
            const std::size_t close = text_.find('>', i + 1);
            // When the brackets hold no tag, just the '<' is copied and the scan goes on behind
            // it. In "<3 <b>x" the first '<' pairs with the later '>', is refused as "3", and <b>
            // is still found and dropped.
            if (close != std::string::npos && IsRichTag(std::string_view(text_).substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        out += text_[i++];
    }
    return out;
}

text::LayoutSettings Text3D::Settings() const {
    text::LayoutSettings s;
    s.box = rectSize_;
    s.horizontal = Horizontal(alignment_);
    s.vertical = Vertical(alignment_);
    s.wrap = wordWrapping_;
    return s;
}

float Text3D::AppliedFontSize() const {
    if (!autoSize_) return fontSize_;
    if (appliedVersion_ != version_) {
        const float maxSize = fontSizeMax_;
        // std::clamp needs its lower bound not above the upper one; a minimum of 90 with a maximum
        // of 72 becomes 72.
        const float minSize = std::min(fontSizeMin_, maxSize);
        const std::string plain = PlainText();
        // An empty text has nothing to measure and takes the maximum.
        appliedSize_ = plain.empty() ? maxSize
                                     : std::clamp(text::TextService::Get().FitSize(plain, {maxSize, bold_}, rectSize_, minSize, maxSize),
                                                  minSize, maxSize);
        appliedVersion_ = version_;
    }
    return appliedSize_;
}

const text::TextLayout& Text3D::Layout() const {
    if (layoutVersion_ != version_) {
        const std::string plain = PlainText();
        // Uses the tagless text that was also measured, as one run with one style and colour.
        text::TextRun run{plain, {AppliedFontSize(), bold_}, color_};
        // The size is fitted already; the service only places the glyphs.
        layout_ = text::TextService::Get().Layout(std::span<const text::TextRun>(&run, 1), Settings());
        // Marked after the layout is stored; the next change makes a later call overwrite layout_,
        // which ends the use of references handed out before.
        layoutVersion_ = version_;
    }
    return layout_;
}

Vec2 Text3D::RenderedSize() const {
    const std::string plain = PlainText();
    if (plain.empty()) return {0, 0};
    // Measured anew on each call, unlike the size it uses; a width of 0 stands for no wrapping.
    return text::TextService::Get().Measure(plain, {AppliedFontSize(), bold_}, wordWrapping_ ? rectSize_.x : 0.0f);
}

}  // namespace zel::engine
