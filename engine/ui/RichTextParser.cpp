/*
 * Turns markup into spans of text that each carry one complete style, and parses the colours and
 * font material tints the tags refer to. ParseRichText walks the markup once, collecting
 * characters in a pending buffer and keeping the style in force; a tag that changes the style
 * flushes the buffer first, so the text before it keeps the old style. Closing tags restore
 * earlier values from separate stacks for colour, size and font, so these kinds need not nest
 * within each other. Tags it cannot handle stay in the text as written.
 */
#include "engine/ui/RichTextParser.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>

namespace zel::engine::ui {
namespace {

// A local static is built on first use, so a Register call made during static initialisation
// elsewhere still finds the table ready. The transparent comparator allows lookups by string_view
// without a copy.
std::map<std::string, Color, std::less<>>& Materials() {
    static std::map<std::string, Color, std::less<>> materials = {
        // The subtitle highlight: the spoken line at full strength, the rest softened.
        {"Mini J ShaoEr SDF_highlighted_transparent_queue", Color(1, 1, 1, 1)},
        {"Mini J ShaoEr SDF_unhighlighted_transparent_queue", Color(1, 1, 1, 0.45f)},
    };
    return materials;
}

// Returns -1 for a character that is no hex digit, which ParseColor uses to reject the text.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strips spaces and both kinds of quote in any mix, without requiring the quotes to pair up.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for negative char values, which bytes of UTF-8
    // text can be. The length stays the same, so offsets found in the lowered copy also fit the
    // original.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The value of `key=` inside a tag body ("font=\"A\" material=\"B\""), quotes removed.
std::optional<std::string> Attribute(std::string_view body, std::string_view key) {
    std::size_t at = 0;
    while (at < body.size()) {
        const std::size_t found = body.find(key, at);
        if (found == std::string_view::npos) return std::nullopt;
        // The key must start the body or follow a space, so "material" is not found inside a
        // longer word such as "submaterial=".
        const bool boundary = found == 0 || body[found - 1] == ' ';
        const std::size_t eq = found + key.size();
        if (boundary && eq < body.size() && body[eq] == '=') {
            std::size_t start = eq + 1;
            if (start < body.size() && (body[start] == '"' || body[start] == '\'')) {
                const char quote = body[start];
                const std::size_t end = body.find(quote, start + 1);
                // A value whose quote is never closed takes the rest of the body.
                if (end == std::string_view::npos) return std::string(body.substr(start + 1));
                return std::string(body.substr(start + 1, end - start - 1));
            }
            const std::size_t end = body.find(' ', start);
            return std::string(body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        }
        // The match was part of something else, so the search resumes one character further on.
        at = found + 1;
    }
    return std::nullopt;
}

// The style in force while parsing. An absoluteSize of 0 means none was set, and tint is kept
// apart from color so that closing a font tag leaves the colour alone.
struct Style {
    bool bold = false;
    std::optional<Color> color;
    float sizeScale = 1.0f;
    float absoluteSize = 0;
    float sizeOffset = 0;
    Color tint{1, 1, 1, 1};
    std::string material;
};

}  // namespace

// Registering a name again replaces its tint.
void FontMaterials::Register(const std::string& name, Color tint) { Materials()[name] = tint; }

// An unknown name gives white, the same as a material registered as white; IsKnown tells the two
// apart.
Color FontMaterials::TintOf(std::string_view name) {
    auto it = Materials().find(name);
    return it == Materials().end() ? Color(1, 1, 1, 1) : it->second;
}

bool FontMaterials::IsKnown(std::string_view name) { return Materials().count(name) != 0; }

// Accepts # with 3, 6 or 8 hex digits, or a colour name in any case; the result is empty for
// anything else, including blank text.
std::optional<Color> ParseColor(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') {
        text.remove_prefix(1);
        // Checking every digit first means the helpers below never compute with -1.
        for (char c : text)
            if (Hex(c) < 0) return std::nullopt;
        // Two digits make one channel: "80" is 8 * 16 + 0 = 128, about 0.5.
        auto byte = [&](std::size_t i) { return static_cast<float>(Hex(text[i]) * 16 + Hex(text[i + 1])) / 255.0f; };
        if (text.size() == 3) {
            // Multiplying by 17 doubles the digit, so "f" gives 255 and "8" gives 136, the same as
            // "88".
            auto nib = [&](std::size_t i) { return static_cast<float>(Hex(text[i]) * 17) / 255.0f; };
            return Color(nib(0), nib(1), nib(2), 1);
        }
        if (text.size() == 6) return Color(byte(0), byte(2), byte(4), 1);
        if (text.size() == 8) return Color(byte(0), byte(2), byte(4), byte(6));
        return std::nullopt;
    }
    static const std::map<std::string, Color, std::less<>> named = {
        {"black", {0, 0, 0, 1}},      {"white", {1, 1, 1, 1}},   {"red", {1, 0, 0, 1}},          {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"clear", {0, 0, 0, 0}},
    };
    auto it = named.find(Lower(text));
    if (it == named.end()) return std::nullopt;
    return it->second;
}

std::vector<RichTextSpan> ParseRichText(std::string_view markup, bool richText) {
    std::vector<RichTextSpan> spans;
    // With markup off the text stays whole, tags included; empty text yields no span.
    if (!richText) {
        if (!markup.empty()) {
            RichTextSpan plain;
            plain.text = std::string(markup);
            spans.push_back(std::move(plain));
        }
        return spans;
    }
    std::vector<std::optional<Color>> colors;
    std::vector<std::array<float, 3>> sizes;
    std::vector<std::pair<Color, std::string>> fonts;
    int boldDepth = 0;
    std::string pending;
    Style current;

    // Emits the pending text in the current style, or appends it to the last span if the styles
    // match. So "a<b></b>b" ends as the single span "ab".
    auto flush = [&] {
        if (pending.empty()) return;
        if (!spans.empty()) {
            RichTextSpan& last = spans.back();
            // Two absent colours count as equal; the values are compared only when both are
            // present.
            const bool sameColor = last.color.has_value() == current.color.has_value() && (!last.color || *last.color == *current.color);
            if (last.bold == current.bold && sameColor && last.sizeScale == current.sizeScale &&
                last.absoluteSize == current.absoluteSize && last.sizeOffset == current.sizeOffset && last.tint == current.tint && last.material == current.material) {
                last.text += pending;
                pending.clear();
                return;
            }
        }
        spans.push_back({pending, current.bold, current.color, current.sizeScale, current.absoluteSize, current.sizeOffset, current.tint,
                         current.material});
        pending.clear();
    };

    std::size_t i = 0;
    bool noparse = false;
    while (i < markup.size()) {
        const char ch = markup[i];
        if (ch != '<') {
            pending += ch;
            ++i;
            continue;
        }
        const std::size_t close = markup.find('>', i + 1);
        // Without a closing bracket the rest of the markup is plain text.
        if (close == std::string_view::npos) {
            pending += markup.substr(i);
            break;
        }
        const std::string_view body = markup.substr(i + 1, close - i - 1);
        const std::string lower = Lower(body);
        bool handled = true;
        // Inside noparse only its closing tag is recognised; every other tag falls through to the
        // literal text. Neither tag flushes, because the style does not change.
        if (noparse) {
            if (lower == "/noparse")
                noparse = false;
            else
                handled = false;
        } else if (lower == "noparse") {
            noparse = true;
        } else if (lower == "b") {
            flush();
            ++boldDepth;
            current.bold = true;
        } else if (lower == "/b") {
            flush();
            // Counting depth keeps the text bold until the outermost tag closes, and the clamp
            // lets a stray closing tag pass without upsetting later ones.
            boldDepth = std::max(0, boldDepth - 1);
            current.bold = boldDepth > 0;
        } else if (lower == "i" || lower == "/i" || lower == "u" || lower == "/u" || lower == "s" || lower == "/s") {
            // Accepted; drawn plain.
        } else if (lower == "br") {
            pending += '\n';
        } else if (lower.rfind("color=", 0) == 0) {
            auto c = ParseColor(body.substr(6));
            if (c) {
                flush();
                // Saves the previous colour, which may be none, for the closing tag to restore.
                colors.push_back(current.color);
                // An alpha tag after a colour keeps working on it.
                current.color = c;
            } else {
                handled = false;
            }
        } else if (lower == "/color") {
            flush();
            if (!colors.empty()) {
                current.color = colors.back();
                colors.pop_back();
            } else {
                current.color.reset();
            }
        } else if (lower.rfind("alpha=", 0) == 0) {
            auto a = ParseColor(std::string("#000000") + std::string(Trim(body.substr(6))).substr(1));
            if (a && Trim(body.substr(6)).size() == 3) {
                flush();
                // Without a colour the alpha applies to white. Nothing is pushed, so the change
                // lasts until a colour tag replaces or restores the colour.
                Color c = current.color.value_or(Color(1, 1, 1, 1));
                c.a = a->a;
                current.color = c;
            } else {
                handled = false;
            }
        } else if (lower.rfind("size=", 0) == 0) {
            std::string value(Trim(body.substr(5)));
            char* end = nullptr;
            const float v = std::strtof(value.c_str(), &end);
            // No number could be read, so the tag stays in the text and no size is pushed.
            if (end == value.c_str()) {
                handled = false;
            } else {
                flush();
                sizes.push_back({current.sizeScale, current.absoluteSize, current.sizeOffset});
                const std::string rest(end);
                if (rest == "%") {
                    // Percentages multiply when nested: 50% inside 50% gives a scale of 0.25.
                    current.sizeScale *= v / 100.0f;
                } else if (value[0] == '+' || value[0] == '-') {
                    // The parsed value already carries its sign, so "-4" lowers the offset by 4.
                    current.sizeOffset += v;
                } else {
                    current.absoluteSize = v;
                    // An absolute size drops the enclosing scale and offset, so 20 inside 50%
                    // means 20; the closing tag brings them back.
                    current.sizeScale = 1.0f;
                    current.sizeOffset = 0;
                }
            }
        } else if (lower == "/size") {
            flush();
            if (!sizes.empty()) {
                current.sizeScale = sizes.back()[0];
                current.absoluteSize = sizes.back()[1];
                current.sizeOffset = sizes.back()[2];
                sizes.pop_back();
            } else {
                current.sizeScale = 1.0f;
                current.absoluteSize = 0;
                current.sizeOffset = 0;
            }
        } else if (lower.rfind("font=", 0) == 0) {
            flush();
            fonts.emplace_back(current.tint, current.material);
            // Read from the original body, not the lowered copy, because material names are
            // matched by exact case. The font name itself is not used.
            const std::string material = Attribute(body, "material").value_or("");
            current.material = material;
            current.tint = FontMaterials::TintOf(material);
        } else if (lower == "/font") {
            flush();
            if (!fonts.empty()) {
                current.tint = fonts.back().first;
                current.material = fonts.back().second;
                fonts.pop_back();
            } else {
                current.tint = Color(1, 1, 1, 1);
                current.material.clear();
            }
        } else {
            handled = false;
        }
        // Copies the tag from the original markup, brackets and letter case included.
        if (!handled) pending += markup.substr(i, close - i + 1);
        i = close + 1;
    }
    // Text after the last style change is still pending here.
    flush();
    return spans;
}

// Drops only the tags the parser handles: unknown ones remain in the result, and a br tag becomes
// a line break.
std::string StripRichText(std::string_view markup) {
    std::string out;
    for (const auto& s : ParseRichText(markup)) out += s.text;
    return out;
}

}  // namespace zel::engine::ui
