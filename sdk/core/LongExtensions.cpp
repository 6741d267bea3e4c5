/*
 * Turns 64-bit integers into short text for display. Each of the three methods picks a unit by the
 * size of the number, then hands digits to a helper: Shortest for storage sizes, D for whole
 * counts, FixedTwo for millions and billions. Nothing is kept between calls.
 */
#include "sdk/core/LongExtensions.h"

#include <charconv>
#include <cmath>

namespace Corvana {

namespace {

std::string Shortest(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Two decimals, a half rounded away from zero on the value's exact decimal expansion.
std::string FixedTwo(float value) {
    char buf[128];
    // Sixty decimals keep the point in the text, so dot is always found, and show the exact binary
    // value that decides the rounding.
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, 60);
    std::string s(buf, r.ptr);
    bool negative = !s.empty() && s[0] == '-';
    if (negative) s.erase(0, 1);
    size_t dot = s.find('.');
    std::string head = s.substr(0, dot + 3);  // integer part, point, two decimals
    bool roundUp = s.size() > dot + 3 && s[dot + 3] >= '5';
    if (roundUp) {
        // Carries leftwards past the point: 9.999f is cut to "9.99", the next digit rounds it up,
        // both nines and the 9 in front turn to 0, and the inserted 1 gives "10.00".
        int i = static_cast<int>(head.size()) - 1;
        for (; i >= 0; --i) {
            if (head[i] == '.') continue;
            if (head[i] == '9') {
                head[i] = '0';
            } else {
                ++head[i];
                break;
            }
        }
        if (i < 0) head.insert(head.begin(), '1');
    }
    return (negative ? "-" : "") + head;
}

std::string D(int64_t v) { return std::to_string(v); }

}  // namespace

std::string longExtensions::GetHumanReadableStorageSize(int64_t byteCount) {
    static constexpr const char* kUnits[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};
    if (byteCount == 0) return "0B";
    // As a double, so the most negative count has a magnitude too.
    double magnitude = std::fabs(static_cast<double>(byteCount));
    int unit = static_cast<int>(std::floor(std::log(magnitude) / std::log(1024.0)));
    if (unit < 0) unit = 0;
    if (unit > 6) unit = 6;
    double value = magnitude / std::pow(1024.0, unit);
    value = std::nearbyint(value * 10.0) / 10.0;
    if (byteCount < 0) value = -value;
    return Shortest(value) + kUnits[unit];
}

std::string longExtensions::GetNumberInChinese(int64_t n) {
    if (n < k10Thousands) return D(n);
    if (n < k100Thousands) {
        int64_t r = n % k10Thousands;
        return r >= kThousand ? D(n / k10Thousands) + "万" + D(r / kThousand) + "千" : D(n / k10Thousands) + "万";
    }
    if (n < kMillion) return D(n / k10Thousands) + "万";
    if (n < k10Millions) {
        int64_t r = n % kMillion;
        if (r >= k100Thousands) return D(n / kMillion) + "百" + D(r / k10Thousands) + "万";
        // 零 stands for the empty hundred-thousands place: 1050000 gives "1百零5万".
        if (r >= k10Thousands) return D(n / kMillion) + "百零" + D(r / k10Thousands) + "万";
        return D(n / kMillion) + "百万";
    }
    if (n < k100Millions) {
        int64_t r = n % k10Millions;
        return r >= kMillion ? D(n / k10Millions) + "千" + D(r / kMillion) + "百万" : D(n / k10Millions) + "千万";
    }
    int64_t r = n % k100Millions;
    if (r >= k10Millions) return D(n / k100Millions) + "亿" + D(r / k10Millions) + "千万";
    // Single millions are shown only below a billion: 1005000000 gives just "10亿".
    if (n < kBillion && r >= kMillion) return D(n / k100Millions) + "亿" + D(r / kMillion) + "百万";
    return D(n / k100Millions) + "亿";
}

std::string longExtensions::GetNumberInEnglish(int64_t n) {
    // Negative counts end here too: -5000 gives "-5000". Thousands below are cut, not rounded:
    // 1999 gives "1 k".
    if (n / kThousand <= 0) return D(n);
    if (n / kMillion > 0) {
        if (n / kBillion > 0) return FixedTwo(static_cast<float>(n) / static_cast<float>(kBillion)) + " billion";
        return FixedTwo(static_cast<float>(n) / static_cast<float>(kMillion)) + " million";
    }
    return D(n / kThousand) + " k";
}

}  // namespace Corvana
