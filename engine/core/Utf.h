#pragma once
// UTF-8, UTF-16 and code-point conversions. Malformed input never fails: an invalid UTF-8
// sequence, a lone surrogate or a value outside Unicode becomes U+FFFD.

#include <string>
#include <string_view>

namespace zel::engine::utf {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
std::u32string Utf8ToCodePoints(std::string_view text);
// The number of code points Utf8ToCodePoints would give, without making them.
std::size_t CodePointCount(std::string_view text);
std::string CodePointsToUtf8(std::u32string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace zel::engine::utf
