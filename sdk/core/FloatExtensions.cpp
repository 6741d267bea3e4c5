#include "sdk/core/FloatExtensions.h"

#include <charconv>
#include <cmath>

namespace Corvana {

namespace {

// The shortest round-trip digits of a finite float in fixed notation, sign dropped.
std::string ShortestFixedMagnitude(float value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

}  // namespace

std::string floatExtensions::ToShortestString(float value) {
    if (!std::isfinite(value) || value == 0.0f) return "0";
    return (value < 0 ? "-" : "") + ShortestFixedMagnitude(value);
}

std::string floatExtensions::ToStringWithOneDecimalAtMost(float value) {
    if (!std::isfinite(value)) return "0";
    std::string digits = ShortestFixedMagnitude(value);
    const std::size_t dot = digits.find('.');
    std::string whole = dot == std::string::npos ? digits : digits.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : digits.substr(dot + 1);
    int tenth = fraction.empty() ? 0 : fraction[0] - '0';
    // A half or more at the hundredths rounds the magnitude up, so the sign goes away from zero.
    if (fraction.size() > 1 && fraction[1] >= '5') {
        if (++tenth == 10) {
            tenth = 0;
            int i = static_cast<int>(whole.size()) - 1;
            for (; i >= 0 && whole[static_cast<std::size_t>(i)] == '9'; --i) whole[static_cast<std::size_t>(i)] = '0';
            if (i < 0) whole.insert(whole.begin(), '1');
            else ++whole[static_cast<std::size_t>(i)];
        }
    }
    std::string text = whole;
    if (tenth != 0) text += "." + std::to_string(tenth);
    if (text == "0") return text;
    return (value < 0 ? "-" : "") + text;
}

}  // namespace Corvana
