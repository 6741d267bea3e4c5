#include "engine/text/LineBreaking.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zel::engine::text {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

template <std::size_t N>
bool InRanges(const std::array<Range, N>& ranges, char32_t c) {
    return std::any_of(ranges.begin(), ranges.end(), [c](const Range& r) { return c >= r.first && c <= r.last; });
}

bool InSet(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

// Sentence marks, closing brackets and quotes, the middle dot of foreign names, connecting and
// separating marks, and the signs that follow a number.
constexpr std::u32string_view kClosing =
    U"，。、！？：；）」』》】〕〉〗〙〛｝］”’．｡､·・～〜–／％‰℃°»›〞〟﹚﹜﹞,.!?;:)]}%";

constexpr std::u32string_view kOpening = U"（「『《【〔〈〖〘〚｛［“‘«‹〝﹙﹛﹝([{￥¥";

// A run of these is one mark ("……", "——") and is never split.
constexpr std::u32string_view kInseparable = U"…—⋯‥";

constexpr std::array<Range, 22> kWide = {{
    {0x1100, 0x115F}, {0x2E80, 0x2FFF}, {0x3000, 0x303F}, {0x3040, 0x30FF}, {0x3100, 0x31FF},
    {0x3200, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F000, 0x1F02F},
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD}, {0x2600, 0x26FF},
}};

// Combining marks, variation selectors, emoji modifiers and the kana voicing marks: they belong to
// the character before them.
constexpr std::array<Range, 10> kAttaching = {{
    {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F},
    {0xFE00, 0xFE0F}, {0xE0100, 0xE01EF}, {0x1F3FB, 0x1F3FF}, {0x3099, 0x309A}, {0x200D, 0x200D},
}};

// No-break space, word joiner, zero-width no-break space, figure space, non-breaking hyphen.
constexpr std::u32string_view kGlue = U"\u00A0\u202F\u2060\uFEFF\u2007\u2011";

bool IsAttaching(char32_t c) { return InRanges(kAttaching, c); }
bool IsGlue(char32_t c) { return InSet(kGlue, c); }
bool IsHyphen(char32_t c) { return c == U'-' || c == 0x2010; }
bool IsLetterOrDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c < 0x2000 && c != 0xD7 && c != 0xF7);
}

}  // namespace

bool IsBreakingSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x200B || c == 0x205F || (c >= 0x2000 && c <= 0x200A && c != 0x2007);
}

bool IsClosingPunctuation(char32_t c) { return InSet(kClosing, c); }

bool IsOpeningPunctuation(char32_t c) { return InSet(kOpening, c); }

bool IsWideCharacter(char32_t c) { return InRanges(kWide, c); }

bool CanBreakBetween(char32_t before, char32_t after) {
    if (IsAttaching(after) || before == 0x200D || IsGlue(before) || IsGlue(after)) return false;
    // Spaces stay at the end of the line they follow.
    if (IsBreakingSpace(after)) return false;
    if (IsClosingPunctuation(after) || IsOpeningPunctuation(before)) return false;
    if (IsBreakingSpace(before)) return true;
    if (before == after && InSet(kInseparable, before)) return false;
    if (IsWideCharacter(before) || IsWideCharacter(after)) return true;
    return IsHyphen(before) && IsLetterOrDigit(after);
}

}  // namespace zel::engine::text
