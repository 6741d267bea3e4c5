#pragma once
// What a globe item asks of the per-frame transform broadcast, and the theme and map-mode
// conditions under which items and groups of items are drawn. An item's flags sit one bit above
// its group's: bit 0 of an item's theme or mode condition hands the decision to the group.

#include <cstdint>
#include <type_traits>

#include "content/ZelContentEnums.h"
#include "frame/ZelSharedEnums.h"

namespace zel {

// Which broadcasts re-place an item (see ZelItemWithTransform::UpdateOnReceiveTransformUpdate).
enum class ItemUpdateTransformCondition : std::uint32_t {
    Essential = 0,
    Visible = 1,
    Invisible = 2,
    AlwaysClean = 3,
};

enum class eTriStateBoolean : int {
    NotSet = 0,
    False = 1,
    True = 2,
};

enum class eIndividualSurfaceItemThemeDrawCondition : int {
    UseMasterSetting = 1,
    KnowledgeEarth = 2,
    GeographyEarth = 4,
    HistoryEarth = 8,
    PrimordialEarth = 16,
};

// eIndividualSurfaceItemGeographyEarthModeDrawCondition comes with the content records (geography
// places carry one), with its own | and &.

enum class eGroupSurfaceItemThemeDrawCondition : int {
    KnowledgeEarth = 1,
    GeographyEarth = 2,
    HistoryEarth = 4,
    PrimordialEarth = 8,
    UseChildrenSetting = 1 << 30,
};

enum class eGroupSurfaceItemGeographyEarthModeDrawCondition : int {
    PoliticalMapMode = 1,
    SatelliteMapMode = 2,
    NightMapMode = 4,
    WaterMapMode = 8,
    TwelveMonthsMapMode = 16,
    UseChildrenSetting = 1 << 30,
};

// Flag sets are combined with | and tested with HasFlags.
template <class E>
concept DrawConditionOrFlags = std::is_same_v<E, eIndividualSurfaceItemThemeDrawCondition> ||
                               std::is_same_v<E, eGroupSurfaceItemThemeDrawCondition> ||
                               std::is_same_v<E, eGroupSurfaceItemGeographyEarthModeDrawCondition>;
template <class E>
concept DrawConditionFlags = DrawConditionOrFlags<E> || std::is_same_v<E, eIndividualSurfaceItemGeographyEarthModeDrawCondition>;

template <DrawConditionOrFlags E>
constexpr E operator|(E a, E b) {
    return static_cast<E>(static_cast<int>(a) | static_cast<int>(b));
}

// True when every bit of `flags` lies in `condition`.
template <DrawConditionFlags E>
constexpr bool HasFlags(E condition, E flags) {
    return (static_cast<int>(flags) & ~static_cast<int>(condition)) == 0;
}

namespace detail {
// The group flag of a theme or mode; 0 for values without a flag (Count, None).
constexpr int GroupFlagOf(eEarthTheme theme) {
    const int i = static_cast<int>(theme);
    return i >= 0 && i < static_cast<int>(eEarthTheme::Count) ? 1 << i : 0;
}
constexpr int GroupFlagOf(eGeographyEarthMode mode) {
    const int i = static_cast<int>(mode);
    return i >= 0 && i < static_cast<int>(eGeographyEarthMode::Count) ? 1 << i : 0;
}
// A value without a flag makes every test false.
constexpr bool FlagInside(int flag, int condition) { return flag != 0 && (flag & ~condition) == 0; }
}  // namespace detail

struct GroupSurfaceItemThemeDrawConditionExtension {
    static constexpr bool HasEarthThemeFlag(eGroupSurfaceItemThemeDrawCondition condition, eEarthTheme theme) {
        return detail::FlagInside(detail::GroupFlagOf(theme), static_cast<int>(condition));
    }
};

struct GroupSurfaceItemGeographyEarthModeDrawConditionExtension {
    static constexpr bool HasGeographyEarthModeFlag(eGroupSurfaceItemGeographyEarthModeDrawCondition condition, eGeographyEarthMode mode) {
        return detail::FlagInside(detail::GroupFlagOf(mode), static_cast<int>(condition));
    }
};

struct IndividualSurfaceItemThemeDrawConditionExtension {
    static constexpr bool HasEarthThemeFlag(eIndividualSurfaceItemThemeDrawCondition condition, eEarthTheme theme) {
        return detail::FlagInside(detail::GroupFlagOf(theme) << 1, static_cast<int>(condition));
    }
};

struct IndividualSurfaceItemGeographyEarthModeDrawConditionExtension {
    static constexpr bool HasGeographyEarthModeFlag(eIndividualSurfaceItemGeographyEarthModeDrawCondition condition,
                                                    eGeographyEarthMode mode) {
        return detail::FlagInside(detail::GroupFlagOf(mode) << 1, static_cast<int>(condition));
    }
};

}  // namespace zel
