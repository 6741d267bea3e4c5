#pragma once
// Display names of the shared globe enumerations, as the user sees them, and the flag test of the
// globe skin types.

#include <string>

#include "frame/ZelSharedEnums.h"

namespace zel {

struct EarthThemeExtensions {
    // "知识", "地理", "历史", "恐龙"; "Error" for any other value.
    static std::string GetDisplayName(eEarthTheme theme);
};

struct GeographyEarthModeExtensions {
    // "行政地图", "自然地貌", "夜景模式", "水文地图", "季节地貌"; "Error" for any other value.
    static std::string GetDisplayName(eGeographyEarthMode mode);
};

struct PlaceCategoryExtensions {
    // "国家", "动物", "奇迹", "文化", "奇景", "交通", "名人"; "Error" for any other value.
    static std::string GetDisplayName(eZelPlaceCategory category);
};

struct EarthMapTypeFlagExtension {
    using eEarthMapType = ZelEarthGeoManagerTypes::eEarthMapType;
    // True when the set is not empty and holds every bit of the type: an empty set holds nothing,
    // any other set holds None.
    static constexpr bool HasMapType(eEarthMapType set, eEarthMapType type) {
        const int bits = static_cast<int>(set);
        return bits != 0 && (bits & static_cast<int>(type)) == static_cast<int>(type);
    }
};

}  // namespace zel
