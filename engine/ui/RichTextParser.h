#pragma once
// Rich-text markup to styled spans. Tags: <b> </b>, <i> </i>, <u> </u>, <s> </s> (italic, underline
// and strike are accepted and drawn plain), <color=#RGB|#RRGGBB|#RRGGBBAA|name> </color>,
// <alpha=#AA>, <size=N> <size=N%> <size=+N> <size=-N> </size>, <font="Name" material="Material">
// </font> (the subtitle highlight marks: the material picks a tint, see FontMaterials), <br> and
// <noparse> </noparse>. Anything else in angle brackets is text, as written.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace zel::engine::ui {

struct RichTextSpan {
    std::string text;
    bool bold = false;
    // A colour tag's colour, none for the label's own colour.
    std::optional<Color> color;
    // Size relative to the label's size.
    float sizeScale = 1.0f;
    // An absolute size from a size tag, 0 for none; and a +/- offset in size units. The span's
    // size is (absoluteSize or the label's size) * sizeScale + sizeOffset.
    float absoluteSize = 0;
    float sizeOffset = 0;
    // Tint of the font material named by a font tag (white for none).
    Color tint{1, 1, 1, 1};
    // The font material's name, empty for the default.
    std::string material;

    float SizeFor(float labelSize) const { return std::max(1.0f, (absoluteSize > 0 ? absoluteSize : labelSize) * sizeScale + sizeOffset); }
};

// Font materials by name, each drawn with a tint multiplied into the glyphs' colour.
class FontMaterials {
public:
    static void Register(const std::string& name, Color tint);
    // White (no change) for an unknown name.
    static Color TintOf(std::string_view name);
    static bool IsKnown(std::string_view name);
};

// Parses markup into spans (consecutive text of one style joins one span). Without
// `richText`, the text is one plain span.
std::vector<RichTextSpan> ParseRichText(std::string_view markup, bool richText = true);
// The text without its tags (what the parser would show).
std::string StripRichText(std::string_view markup);
// "#RGB", "#RRGGBB", "#RRGGBBAA" or a few colour names.
std::optional<Color> ParseColor(std::string_view text);

}  // namespace zel::engine::ui
