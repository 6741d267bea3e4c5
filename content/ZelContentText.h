#pragma once
// Text helpers of the content records: UTF-8 and UTF-16 conversion (lengths of shown texts count
// UTF-16 units), trimming, and the culture-aware order of the current locale.

#include <string>
#include <string_view>
#include <vector>

namespace zel {

class ZelContentText {
public:
    ZelContentText() = delete;

    // Invalid UTF-8 bytes become U+FFFD.
    static std::u16string Utf8ToUtf16(std::string_view text);
    static std::string Utf16ToUtf8(std::u16string_view text);
    static std::u32string Utf8ToCodePoints(std::string_view text);
    static std::string CodePointsToUtf8(std::u32string_view text);

    // Removes white space at both ends (ASCII white space, no-break space, ideographic space and
    // the other Unicode space separators).
    static std::string Trim(std::string_view text);
    // Splits at every occurrence of the separator, keeping empty pieces ("a,,b" gives three).
    static std::vector<std::string> Split(std::string_view text, std::string_view separator);


    // The culture-aware order of the process's current C++ locale (std::locale()): negative when
    // a sorts before b, zero when alike, positive after. Under the "C" locale this is the order
    // of Unicode code points.
    static int CompareCultureAware(std::string_view a, std::string_view b);
};

}  // namespace zel
