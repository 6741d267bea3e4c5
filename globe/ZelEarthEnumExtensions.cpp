/*
 * Gives the display names of three enumerations by using each value as a position in a fixed
 * table, so the order of a table must follow the numbers of its enumeration.
 */
#include "globe/ZelEarthEnumExtensions.h"

#include <array>

namespace zel {

namespace {

template <std::size_t N, class E>
std::string NameOf(const std::array<const char*, N>& names, E value) {
    const int index = static_cast<int>(value);
    // With four names, 0 to 3 give a name, while -1 and 4 give "Error".
    if (index < 0 || static_cast<std::size_t>(index) >= N) return "Error";
    return names[static_cast<std::size_t>(index)];
}

}  // namespace

std::string EarthThemeExtensions::GetDisplayName(eEarthTheme theme) {
    static constexpr std::array<const char*, 4> kNames{"知识", "地理", "历史", "恐龙"};
    return NameOf(kNames, theme);
}

std::string GeographyEarthModeExtensions::GetDisplayName(eGeographyEarthMode mode) {
    static constexpr std::array<const char*, 5> kNames{"行政地图", "自然地貌", "夜景模式", "水文地图", "季节地貌"};
    return NameOf(kNames, mode);
}

std::string PlaceCategoryExtensions::GetDisplayName(eZelPlaceCategory category) {
    static constexpr std::array<const char*, 7> kNames{"国家", "动物", "奇迹", "文化", "奇景", "交通", "名人"};
    return NameOf(kNames, category);
}

}  // namespace zel
