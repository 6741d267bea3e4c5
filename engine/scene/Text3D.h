#pragma once
// A text in the 3D scene (country and place labels): the text, its font size or an auto-size
// range, the rectangle it is fitted into, its alignment and colour. This holds only the data; the
// renderer draws the layout the text service makes of it (Layout), at the size it fits to. The text lies in the object's xy
// plane, its rectangle centred on the object (the pivot), and reads left to right along +x and
// upwards along +y for a viewer looking along the object's +z.
//
// The text is drawn by the MeshRenderer on the same object (added with the text when missing),
// which carries its material, enabled flag and "seen by a camera" flag.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Bounds.h"
#include "engine/scene/TextAnchor.h"
#include "engine/text/TextService.h"

namespace zel::engine {

class MeshRenderer;

class Text3D : public Component {
public:
    void OnCreated() override;

    // UTF-8; rich-text tags (<b>, <color=#...>, <size=...>) are read by the renderer when richText.
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // In the rectangle's units.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    // When on, the text is drawn at the largest size in [min, max] at which it fits the rectangle;
    // max is the auto-size limit. A min above the max counts as the max.
    bool AutoSize() const { return autoSize_; }
    float FontSizeMin() const { return fontSizeMin_; }
    float FontSizeMax() const { return fontSizeMax_; }
    void SetAutoSize(bool on);
    void SetFontSizeMin(float size);
    void SetFontSizeMax(float size);
    // The rectangle's width and height in the object's units.
    Vec2 RectSize() const { return rectSize_; }
    void SetRectSize(Vec2 size);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    Color TextColor() const { return color_; }
    void SetColor(Color color);
    bool WordWrapping() const { return wordWrapping_; }
    void SetWordWrapping(bool wrap);
    bool RichText() const { return richText_; }
    void SetRichText(bool rich);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);

    // Grows with every change, so the renderer lays the text out again only when it changed.
    std::uint64_t Version() const { return version_; }

    // The rectangle in the object's space (flat in z); none for an empty text.
    std::optional<Bounds> LocalBounds() const;

    // The text without its rich-text tags (the text itself when rich text is off).
    std::string PlainText() const;
    // The size it is drawn at: the font size, or with auto-size the fitted size. Measured by the
    // text service once per change of the text object.
    float AppliedFontSize() const;
    // The glyphs in the rectangle at the applied size, positions relative to the rectangle's
    // bottom-left corner (the renderer shifts them by half the rectangle to centre it on the pivot).
    // Laid out once per change of the text object; the reference holds until the next change.
    const text::TextLayout& Layout() const;
    // Width and height of the laid-out text (at most the rectangle's when it fits).
    Vec2 RenderedSize() const;

private:
    void Changed() { ++version_; }
    text::LayoutSettings Settings() const;
    std::string text_;
    float fontSize_ = 36.0f;
    bool autoSize_ = false;
    float fontSizeMin_ = 18.0f;
    float fontSizeMax_ = 72.0f;
    Vec2 rectSize_{20.0f, 5.0f};
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    Color color_{1, 1, 1, 1};
    bool wordWrapping_ = true;
    bool richText_ = true;
    bool bold_ = false;
    std::uint64_t version_ = 1;
    mutable float appliedSize_ = 0;
    mutable std::uint64_t appliedVersion_ = 0;
    mutable text::TextLayout layout_;
    mutable std::uint64_t layoutVersion_ = 0;
};

}  // namespace zel::engine
