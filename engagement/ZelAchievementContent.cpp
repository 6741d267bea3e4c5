// The items a view-all-items achievement needs when its definition names none: the content of its
// id, read from the content catalogue, the geography items on the globe and the primordial earth.

#include "engagement/ZelAchievement.h"

#include "content/MaroviDataAssets.h"
#include "content/ZelPrimordialPlaceData.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "frame/ZelConstants.h"
#include "history/ZelPrimordialEarthManager.h"
#include "interaction/ZelGeoPlaceItem.h"
#include "interaction/ZelSurfaceItemDrawConditions.h"

namespace zel {

using AchievementIds = ZelUserActivityManagerTypes::AchievementIds;
using CountryListFilter = ZelPersistentDataManagerTypes::CountryListFilter;

namespace {

// Keeps the records' order and any repeated id, and skips null entries: records A, null, B give
// the ids of A and B. An empty input gives an empty list, which is still a value and differs from
// the "none" that callers return when content is absent.
template <class Records>
std::vector<std::string> ItemIds(const Records& records) {
    std::vector<std::string> out;
    out.reserve(records.size());
    for (const auto* r : records)
        if (r) out.push_back(r->itemID);
    return out;
}

// A null list from the data manager becomes none, while a list that exists but holds no countries
// becomes an empty list, so the caller can tell the two apart.
std::optional<std::vector<std::string>> Countries(ZelPersistentDataManager& data, CountryListFilter filter) {
    const auto* list = data.GetCountries(filter);
    if (!list) return std::nullopt;
    return ItemIds(*list);
}

// Geography places whose own globe item draws itself in the mode (not hidden, not left to its group).
std::vector<std::string> GeoPlacesDrawnIn(ZelPersistentDataManager& data, eGeographyEarthMode mode) {
    // The result follows the globe items that exist at the time of the call, in the order of
    // AllGeoPlaces.
    std::vector<std::string> out;
    for (const ZelGeoPlaceData* place : data.AllGeoPlaces()) {
        // A null place, or one whose globe item does not resolve, is left out.
        const ZelGeoPlaceItem* item = place ? place->placeItem.Get() : nullptr;
        // The answer is three-valued, so it is compared with True explicitly; an undecided answer
        // excludes the place just as a refusal does.
        if (item && item->ShouldDrawForThemeForSelf(eEarthTheme::GeographyEarth, mode) == eTriStateBoolean::True)
            out.push_back(place->itemID);
    }
    return out;
}

}  // namespace

// Solar terms and dinosaurs are answered before the data manager is looked up, so those two ids
// work while it does not exist. The other ids with a rule need it and give none without it.
std::optional<std::vector<std::string>> ZelAchievementContent::ItemIdsNeeded(AchievementIds id) {
    if (id == AchievementIds::ACHV_GEO_ALL_SOLAR_TERMS) return ZelConstants::solarTermsList;
    if (id == AchievementIds::ACHV_DINO_ALL_DINOSAURS) {
        ZelPrimordialEarthManager* primordial = ZelPrimordialEarthManager::Instance;
        // Both the manager and its asset must be there; otherwise the answer is none rather than
        // an empty list.
        if (!primordial || !primordial->dinosaurPlaceDataAsset) return std::nullopt;
        std::vector<std::string> out;
        for (const auto& d : primordial->dinosaurPlaceDataAsset->dinosaurPlaces)
            if (d) out.push_back(d->itemID);
        return out;
    }
    ZelPersistentDataManager* data = ZelPersistentDataManager::Instance;
    if (!data) return std::nullopt;
    switch (id) {
        // These categories pass through whole, less null records; the country cases below go
        // through Countries because their list can be null.
        case AchievementIds::ACHV_KNOW_WONDERS: return ItemIds(data->GetWonders());
        case AchievementIds::ACHV_KNOW_TRANSPORTS: return ItemIds(data->GetTransports());
        case AchievementIds::ACHV_KNOW_CULTURES: return ItemIds(data->GetCultures());
        case AchievementIds::ACHV_KNOW_ANIMALS: return ItemIds(data->GetAnimals());
        case AchievementIds::ACHV_KNOW_PEOPLE: return ItemIds(data->GetPeople());
        case AchievementIds::ACHV_KNOW_SCENERIES: return ItemIds(data->GetSceneries());
        case AchievementIds::ACHV_KNOW_ASIA_COUNTRIES: return Countries(*data, CountryListFilter::AsiaKnowledgeCountries);
        case AchievementIds::ACHV_KNOW_AFRICA_COUNTRIES: return Countries(*data, CountryListFilter::AfricaKnowledgeCountries);
        case AchievementIds::ACHV_KNOW_EUROPE_COUNTRIES: return Countries(*data, CountryListFilter::EuropeKnowledgeCountries);
        case AchievementIds::ACHV_KNOW_NORTH_AMERICA_COUNTRIES:
            return Countries(*data, CountryListFilter::NorthAmericaKnowledgeCountries);
        case AchievementIds::ACHV_KNOW_SOUTH_AMERICA_COUNTRIES:
            return Countries(*data, CountryListFilter::SouthAmericaKnowledgeCountries);
        case AchievementIds::ACHV_KNOW_OCEANIA_COUNTRIES: return Countries(*data, CountryListFilter::OceaniaKnowledgeCountries);
        // Greetings use the filter for knowledge countries as a whole, not one continent's filter
        // as in the cases above.
        case AchievementIds::ACHV_KNOW_ALL_GREETINGS: return Countries(*data, CountryListFilter::KnowledgeCountries);
        case AchievementIds::ACHV_GEO_ALL_SATELLITE_PLACES: return GeoPlacesDrawnIn(*data, eGeographyEarthMode::SatelliteMapMode);
        case AchievementIds::ACHV_GEO_ALL_WATER_PLACES: return GeoPlacesDrawnIn(*data, eGeographyEarthMode::WaterMapMode);
        // Historical records that are labels are not counted as events, so their ids never become
        // part of the requirement.
        case AchievementIds::ACHV_HIS_ALL_EVENTS: {
            std::vector<std::string> out;
            for (const ZelHistoricalPlaceData* p : data->AllHistoricalPlaces())
                if (p && !p->IsLabel()) out.push_back(p->itemID);
            return out;
        }
        // The id collected is that of the place the model belongs to, not one of the model itself.
        // Models without a place are skipped, and two models sharing a place put its id in the
        // list twice.
        case AchievementIds::ACHV_KNOW_ALL_MODELS: {
            std::vector<std::string> out;
            for (const ZelPlaceModelData* m : data->AllPlaceModels())
                if (m && m->PlaceData) out.push_back(m->PlaceData->itemID);
            return out;
        }
        // An id without a case here gives none; ACHV_QUIZ_ASK_FOR_HELP, which is tracked by a
        // counter, is one example.
        default: return std::nullopt;
    }
}

}  // namespace zel
