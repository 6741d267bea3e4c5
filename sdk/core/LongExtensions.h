#pragma once
// Number-to-text conversions on 64-bit integers: storage sizes and counts in Chinese and English.

#include <cstdint>
#include <string>

namespace Corvana {

class longExtensions {
public:
    static constexpr int64_t kThousand = 1000;
    static constexpr int64_t k10Thousands = 10000;
    static constexpr int64_t k100Thousands = 100000;
    static constexpr int64_t kMillion = 1000000;
    static constexpr int64_t k10Millions = 10000000;
    static constexpr int64_t k100Millions = 100000000;
    static constexpr int64_t kBillion = 1000000000;

    // B to EB in powers of 1024 with one decimal (ties to even), shortest form: 1536 gives "1.5KB".
    // The unit comes from the unrounded value, so 2^40 - 1 gives "1024GB".
    static std::string GetHumanReadableStorageSize(int64_t byteCount);
    // Digits with the Chinese units: 12345 gives "1万2千", 105 million "1亿5百万".
    static std::string GetNumberInChinese(int64_t number);
    // "999", "1 k", "2.50 million", "1.20 billion".
    static std::string GetNumberInEnglish(int64_t number);
};

}  // namespace Corvana
