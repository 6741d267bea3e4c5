#pragma once
// The read-only content catalogue of a game scene: the ten place data sets, the lists every other
// part shows, the lookups by name, abbreviation and country geometry index, the wrap-around
// previous and next of the details windows and the fixed shuffled order of the jigsaw puzzle.
//
// Every list and table it hands out is its own object, shared with all callers: read it, never
// change it (copy it for another order). The records belong to the data sets.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/MaroviDataAssets.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelSingletonManager.h"

namespace zel {

class ZelPlaceModelData;

namespace ZelPersistentDataManagerTypes {
enum class CountryListFilter : int {
    KnowledgeCountries = 0,
    All = 1,
    NoMinimaps = 2,
    AsiaKnowledgeCountries = 3,
    AfricaKnowledgeCountries = 4,
    EuropeKnowledgeCountries = 5,
    NorthAmericaKnowledgeCountries = 6,
    SouthAmericaKnowledgeCountries = 7,
    OceaniaKnowledgeCountries = 8,
};
}  // namespace ZelPersistentDataManagerTypes

class ZelPersistentDataManager : public ZelSingletonManager<ZelPersistentDataManager> {
public:
    using CountryListFilter = ZelPersistentDataManagerTypes::CountryListFilter;
    using CountryList = std::vector<ZelCountryPlaceData*>;
    using PlaceList = std::vector<ZelPlaceData*>;

    ZelPersistentDataManager();
    ~ZelPersistentDataManager() override;

    // The data sets (editor data); a data set left unset counts as empty.
    std::shared_ptr<MaroviCountryDataAsset> countryDataAsset;
    std::shared_ptr<MaroviAnimalDataAsset> animalDataAsset;
    std::shared_ptr<MaroviWonderDataAsset> wonderDataAsset;
    std::shared_ptr<MaroviTransportDataAsset> transportDataAsset;
    std::shared_ptr<MaroviSceneryDataAsset> sceneryDataAsset;
    std::shared_ptr<MaroviCultureDataAsset> cultureDataAsset;
    std::shared_ptr<MaroviPeopleDataAsset> peopleDataAsset;
    std::shared_ptr<MaroviCityDataAsset> cityDataAsset;
    std::shared_ptr<MaroviGeoPlaceDataAsset> geoDataAsset;
    std::shared_ptr<MaroviHistoricalPlaceDataAsset> historicalDataAsset;

    // Seed of the jigsaw order.
    static constexpr std::int32_t ShuffleSeed = 43;

    void OnCreated() override;
    void OnDestroyed() override;

    // ---- Lists ----
    // The list of the filter, or none for a value outside the enumeration.
    const CountryList* GetCountries(CountryListFilter filter);
    // A category's records in Order order.
    const std::vector<ZelAnimalPlaceData*>& GetAnimals();
    const std::vector<ZelWonderPlaceData*>& GetWonders();
    const std::vector<ZelCulturePlaceData*>& GetCultures();
    const std::vector<ZelSceneryPlaceData*>& GetSceneries();
    const std::vector<ZelTransportPlaceData*>& GetTransports();
    const std::vector<ZelPeoplePlaceData*>& GetPeople();
    // The category data set's ordered places (Country uses the country data set), or none.
    const PlaceList* GetOrderedPlacesByCategory(eZelPlaceCategory category);
    // The fixed shuffled order of a non-country category, or none (Country, other values).
    const PlaceList* GetJigsawOrderedPlacesByCategory(eZelPlaceCategory category);
    const PlaceList& JigsawOrderedAnimals();
    const PlaceList& JigsawOrderedWonders();
    const PlaceList& JigsawOrderedCultures();
    const PlaceList& JigsawOrderedSceneries();
    const PlaceList& JigsawOrderedTransports();
    const PlaceList& JigsawOrderedPeople();

    const PlaceList& AllPlaces() const { return allPlaces_; }
    const PlaceList& AllNonCountryPlaces() const { return allNonCountryPlaces_; }
    const std::vector<ZelCityData*>& AllMajorCities() const { return allMajorCities_; }
    const std::vector<ZelCityData*>& CountryCapitals() const { return countryCapitals_; }
    const std::vector<ZelGeoPlaceData*>& AllGeoPlaces() const { return allGeoPlaces_; }
    const std::vector<ZelHistoricalPlaceData*>& AllHistoricalPlaces() const { return allHistoricalPlaces_; }
    const std::vector<ZelPlaceModelData*>& AllPlaceModels() const { return allPlaceModels_; }
    // All historical places by start year; places of one year come in no fixed order.
    const std::vector<ZelHistoricalPlaceData*>& OrderedHistoricalPlaces();

    // ---- Lookups (none when nothing is found; exact comparison) ----
    // By English name or any alias (an alias equal to another country's name wins).
    ZelCountryPlaceData* GetCountryByEnglishName(const std::string& name);
    ZelCountryPlaceData* GetCountryByChineseName(const std::string& name);
    ZelCountryPlaceData* GetCountryByAbbreviation(const std::string& abbreviation);
    // By the index of a country geometry among the earth geo manager's collected geometries.
    ZelCountryPlaceData* GetCountryByCountryGeoIndex(std::int32_t index);
    ZelPlaceData* GetNonCountryPlaceByChineseName(const std::string& name);
    ZelPlaceData* GetPlaceByModelName(const std::string& modelName);
    ZelAnimalPlaceData* GetAnimal(const std::string& itemID);
    ZelWonderPlaceData* GetWonder(const std::string& itemID);

    // ---- Navigation, wrapping around ----
    ZelCountryPlaceData* GetNextCountry(const ZelCountryPlaceData* country);
    ZelCountryPlaceData* GetPreviousCountry(const ZelCountryPlaceData* country);
    ZelPlaceData* GetNextOrderedPlace(const ZelPlaceData* place);
    ZelPlaceData* GetPreviousOrderedPlace(const ZelPlaceData* place);
    // Skips label entries; none when every entry is a label.
    ZelHistoricalPlaceData* GetNextOrderedNonLabelHistoricalPlace(const ZelHistoricalPlaceData* place);
    ZelHistoricalPlaceData* GetPreviousOrderedNonLabelHistoricalPlace(const ZelHistoricalPlaceData* place);

    // Wrap-around steps over a list of n items from the position of an item (-1 when absent):
    // next (i + 1) mod n, previous (i - 1 + n) mod n; an absent item's next is the first item,
    // its previous the one before the last. Empty lists give -1.
    static int NextIndex(int index, int count);
    static int PreviousIndex(int index, int count);

private:
    void BuildCountryLists();
    template <class Record, class DataSet>
    const std::vector<Record*>& CategoryList(std::optional<std::vector<Record*>>& list, const std::shared_ptr<DataSet>& dataSet);
    const PlaceList& JigsawOrder(std::optional<PlaceList>& order, eZelPlaceCategory category);
    const PlaceList& OrderedPlacesOf(MaroviDataAssetBase* dataSet);
    void BuildEnglishNameTable();
    void LogContentCounts() const;

    bool countryListsBuilt_ = false;
    CountryList orderedKnowledgeCountries, orderedAllCountries, orderedNoMinimapCountries, orderedAsiaKnowledgeCountries,
        orderedAfricaKnowledgeCountries, orderedEuropeKnowledgeCountries, orderedNorthAmericaKnowledgeCountries,
        orderedSouthAmericaKnowledgeCountries, orderedOceaniaKnowledgeCountries;

    std::optional<std::vector<ZelAnimalPlaceData*>> orderedAnimals;
    std::optional<std::vector<ZelTransportPlaceData*>> orderedTransports;
    std::optional<std::vector<ZelPeoplePlaceData*>> orderedPeople;
    std::optional<std::vector<ZelSceneryPlaceData*>> orderedSceneries;
    std::optional<std::vector<ZelWonderPlaceData*>> orderedWonders;
    std::optional<std::vector<ZelCulturePlaceData*>> orderedCultures;

    std::optional<PlaceList> _JigsawOrderedAnimals, _JigsawOrderedTransports, _JigsawOrderedSceneries, _JigsawOrderedPeople,
        _JigsawOrderedWonders, _JigsawOrderedCultures;

    std::optional<std::unordered_map<std::string, ZelCountryPlaceData*>> countryDictionaryByNameEN;
    std::optional<std::unordered_map<std::string, ZelCountryPlaceData*>> countryDictionaryByNameCN;
    std::optional<std::unordered_map<std::string, ZelCountryPlaceData*>> countryDictionaryByAbbreviation;
    std::optional<std::unordered_map<std::int32_t, ZelCountryPlaceData*>> countryDictionaryByCountryGeoIndex;
    std::optional<std::unordered_map<std::string, ZelPlaceData*>> nonCountryPlaceDictionaryByNameCN;

    PlaceList allPlaces_;
    PlaceList allNonCountryPlaces_;
    std::vector<ZelCityData*> allMajorCities_;
    std::vector<ZelCityData*> countryCapitals_;
    std::vector<ZelGeoPlaceData*> allGeoPlaces_;
    std::vector<ZelHistoricalPlaceData*> allHistoricalPlaces_;
    std::optional<std::vector<ZelHistoricalPlaceData*>> _OrderedHistoricalPlaceData;
    std::vector<std::unique_ptr<ZelPlaceModelData>> placeModels_;
    std::vector<ZelPlaceModelData*> allPlaceModels_;
    // A data set that is not set reads as this empty list.
    const PlaceList emptyPlaces_{};
};

}  // namespace zel
