/*
 * Trimming and comparing decode UTF-8 to code points first, so a multi-byte space or letter is
 * handled as one unit, while splitting works directly on the bytes. The conversions themselves are
 * passed on to engine::utf, and nothing is kept between calls.
 */
#include "content/ZelContentText.h"

#include "engine/core/Utf.h"

#include <locale>

namespace zel {

namespace {

bool IsSpace(char32_t cp) {
    switch (cp) {
        case U' ': case U'\t': case U'\n': case U'\v': case U'\f': case U'\r':
        case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            // The range takes in the zero-width space U+200B's neighbours up to U+200A, but not
            // U+200B itself, so that one survives trimming.
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

}  // namespace

std::u32string ZelContentText::Utf8ToCodePoints(std::string_view text) { return engine::utf::Utf8ToCodePoints(text); }
std::string ZelContentText::CodePointsToUtf8(std::u32string_view text) { return engine::utf::CodePointsToUtf8(text); }
std::u16string ZelContentText::Utf8ToUtf16(std::string_view text) { return engine::utf::Utf8ToUtf16(text); }
std::string ZelContentText::Utf16ToUtf8(std::u16string_view text) { return engine::utf::Utf16ToUtf8(text); }

std::string ZelContentText::Trim(std::string_view text) {
    std::u32string cps = Utf8ToCodePoints(text);
    std::size_t begin = 0;
    std::size_t end = cps.size();
    while (begin < end && IsSpace(cps[begin])) ++begin;
    while (end > begin && IsSpace(cps[end - 1])) --end;
    // For text of white space alone the first loop stops with begin == end, so this gives an empty
    // string.
    return CodePointsToUtf8(std::u32string_view(cps).substr(begin, end - begin));
}

std::vector<std::string> ZelContentText::Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would be found at start every time without moving it on, so the loop
    // would never end; the whole text is returned as one piece.
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // With "a," start is 2, the text's length, which substr still accepts, so the last
            // piece is empty; empty text likewise gives one empty piece.
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

int ZelContentText::CompareCultureAware(std::string_view a, std::string_view b) {
    // wchar_t holds a whole code point on the platforms we build for.
    static_assert(sizeof(wchar_t) == 4);
    const std::u32string ua = Utf8ToCodePoints(a);
    const std::u32string ub = Utf8ToCodePoints(b);
    // Each code point becomes one wchar_t, which relies on the size asserted above.
    const std::wstring wa(ua.begin(), ua.end());
    const std::wstring wb(ub.begin(), ub.end());
    const auto& collate = std::use_facet<std::collate<wchar_t>>(std::locale());
    return collate.compare(wa.data(), wa.data() + wa.size(), wb.data(), wb.data() + wb.size());
}

}  // namespace zel
