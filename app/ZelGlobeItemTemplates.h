#pragma once
// The templates of the items that stand on the globe: cities with their name signs, geography
// places, the earth glow; and the seam that gives each country label its surface item.

#include "engine/core/Templates.h"

namespace zel::engine {
class GameObject;
class Transform;
}  // namespace zel::engine

namespace zel {
class ZelCountryPlaceData;
class ZelGeoPlaceData;
}  // namespace zel

namespace zel::app {

// Template names the surface item manager's fields refer to.
inline constexpr const char* kCitySurfaceItemTemplate = "CitySurfaceItem";
inline constexpr const char* kCitySignageTemplate = "CitySignage";
inline constexpr const char* kGeoPlaceItemTemplate = "GeoPlaceItem";
inline constexpr const char* kEarthGlowTemplate = "EarthGlow";
// The globe scene's cities: their manager with the pool of name signs, under the globe.
inline constexpr const char* kCitySurfaceItemsTemplate = "CitySurfaceItems";
// The screen-space items' manager with its pools, and the history atlas label it pools.
inline constexpr const char* kScreenSpaceItemManagerTemplate = "ScreenSpaceItemManager";
inline constexpr const char* kHistoryAtlasLabelTemplate = "HistoryAtlasLabel";
inline constexpr int kHistoryAtlasLabelCount = 40;
// The most city names shown at once: the names nearest the visible middle of a close view lie
// within a few degrees of each other, and more of them cannot be spread apart to be read.
inline constexpr int kCitySignCount = 4;

void RegisterCityAndPlaceTemplates(engine::TemplateRegistry& templates);
// The geographic names placed on the globe (under its transform), as the scene's author sets them.
engine::GameObject* BuildGeoLabels(engine::Transform& earth);
// The surface item that carries a grid line's draw conditions (the line never needs re-placing).
void AddGridLineSurfaceItem(engine::GameObject& line);
// Gives a new geography place item its record, and a new country label its surface item.
void BindGeoPlaceItem(engine::GameObject& object, ZelGeoPlaceData& record);
void MakeCountryLabelItem(engine::GameObject& label, ZelCountryPlaceData* record);
// Hands the geographic names and the country labels to the surface item manager's groups, and
// sets the groups of the cities, names, labels and geography places.
void ConnectLabelsToSurfaceItems(engine::GameObject& geoLabelsRoot);

}  // namespace zel::app
