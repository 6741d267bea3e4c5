#pragma once
// Number-to-text conversions of measurements: the shortest form that reads back as the same
// float, and at most one decimal with halves rounded away from zero.

#include <string>

namespace Corvana {

class floatExtensions {
public:
    // The fewest digits that read back as the same float, in fixed notation: 7.3f gives "7.3"
    // (never "7.300000190734863"), 12.0f gives "12", 0.1f gives "0.1". Negative zero gives "0";
    // a value that is not finite gives "0" too, so a broken record never shows "nan".
    static std::string ToShortestString(float value);

    // The "0.#" form: at most one decimal, a half rounded away from zero, no trailing ".0".
    // Rounding works on the shortest decimal form of the float, the number as it was written:
    // 12.345f gives "12.3", 2.25f gives "2.3", 1.35f gives "1.4", 3.0f gives "3", 0.04f gives "0".
    // A value that rounds to zero gives "0" without a sign; a value that is not finite gives "0".
    static std::string ToStringWithOneDecimalAtMost(float value);
};

}  // namespace Corvana
