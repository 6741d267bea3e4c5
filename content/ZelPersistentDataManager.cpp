/*
 * Turns the loaded data sets into one catalogue of places, with ordered lists, lookups by name,
 * abbreviation or index, and next and previous steps that wrap around. OnCreated fills the flat
 * lists at once and links cities to countries and places to their model records; the category
 * lists, shuffles and lookup tables are built on first request and then kept. The data sets must
 * therefore be assigned before the first call, since a kept list built without its data set stays
 * empty. The lists hold plain pointers to records owned elsewhere, mostly by the data sets, so
 * they must not be used after their owners are gone.
 */
#include "content/ZelPersistentDataManager.h"

#include <algorithm>

#include "content/ZelCityData.h"
#include "content/ZelContentServices.h"
#include "content/ZelContentText.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPackagedFiles.h"
#include "content/ZelPlaceData.h"
#include "engine/core/Log.h"
#include "frame/ListExtensions.h"
#include "frame/ZelConstants.h"

namespace zel {

using zel::engine::Log;

namespace {

// Finds the record by address, not by content, so a copy of a record is not found. The result is
// -1 when it is absent.
template <class T>
int IndexOf(const std::vector<T*>& list, const T* item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) return static_cast<int>(i);
    return -1;
}

// An item that is not in the list has index -1, which NextIndex turns into 0, so the step starts
// at the first entry. An empty list gives null.
template <class T>
T* NextOf(const std::vector<T*>& list, const T* item) {
    const int i = ZelPersistentDataManager::NextIndex(IndexOf(list, item), static_cast<int>(list.size()));
    return i < 0 ? nullptr : list[static_cast<std::size_t>(i)];
}

// Mirrors NextOf: the entry before the first is the last one, and an empty list gives null.
template <class T>
T* PreviousOf(const std::vector<T*>& list, const T* item) {
    const int i = ZelPersistentDataManager::PreviousIndex(IndexOf(list, item), static_cast<int>(list.size()));
    return i < 0 ? nullptr : list[static_cast<std::size_t>(i)];
}

// Fills a table keyed by one text of each record: the first record of a key wins, and every later
// record with the same key is reported once (keys are unique in correct data).
template <class Record, class Key>
void AddFirstWins(std::unordered_map<std::string, Record*>& table, Record* record, Key key, const char* what) {
    // When the key is taken, emplace changes nothing and `at` points to the earlier record, which
    // is how the message can name both.
    auto [at, inserted] = table.emplace(key(*record), record);
    if (!inserted)
        Log::Error(std::string("[ZelPersistentDataManager] '") + at->second->itemID + "' and '" + record->itemID +
                   "' share the " + what + " '" + at->first + "'; lookups find '" + at->second->itemID + "'");
}

}  // namespace

ZelPersistentDataManager::ZelPersistentDataManager() = default;
ZelPersistentDataManager::~ZelPersistentDataManager() = default;

// Wraps at the end: with a count of 5, index 4 gives 0 and index 2 gives 3. With nothing to step
// through the result is -1, which callers must test before indexing.
int ZelPersistentDataManager::NextIndex(int index, int count) {
    if (count <= 0) return -1;
    return (index + 1) % count;
}

// Wraps at the start: with a count of 5, index 0 becomes -1 and then 4.
int ZelPersistentDataManager::PreviousIndex(int index, int count) {
    if (count <= 0) return -1;
    int j = index - 1;
    if (j < 0) j += count;
    // The remainder of a negative number is negative or zero in C++, so adding count and reducing
    // again keeps the result within 0 to count - 1.
    return ((j % count) + count) % count;
}

// The order of the steps matters: the model records are made from allPlaces_, which needs the
// category and country lists, and the counts are logged once the lists are full.
void ZelPersistentDataManager::OnCreated() {
    ZelSingletonManager<ZelPersistentDataManager>::OnCreated();
    if (Instance != this) return;
    ZelPackagedFiles::Initialize();

    // Knowledge places: the six categories in this order, each in Order order.
    allNonCountryPlaces_.clear();
    for (ZelPlaceData* p : GetWonders()) allNonCountryPlaces_.push_back(p);
    for (ZelPlaceData* p : GetCultures()) allNonCountryPlaces_.push_back(p);
    for (ZelPlaceData* p : GetAnimals()) allNonCountryPlaces_.push_back(p);
    for (ZelPlaceData* p : GetTransports()) allNonCountryPlaces_.push_back(p);
    for (ZelPlaceData* p : GetPeople()) allNonCountryPlaces_.push_back(p);
    for (ZelPlaceData* p : GetSceneries()) allNonCountryPlaces_.push_back(p);
    allPlaces_.clear();
    // Countries come before the other places. Only those on the knowledge lists enter, so a
    // country marked OnlyForGeoPoliticalMap is not in allPlaces_ and gets no model record below.
    for (ZelPlaceData* p : *GetCountries(CountryListFilter::KnowledgeCountries)) allPlaces_.push_back(p);
    allPlaces_.insert(allPlaces_.end(), allNonCountryPlaces_.begin(), allNonCountryPlaces_.end());

    allMajorCities_.clear();
    countryCapitals_.clear();
    if (cityDataAsset) {
        for (const auto& city : cityDataAsset->MajorCities) {
            allMajorCities_.push_back(city.get());
            // The lookup knows names and aliases; a city whose country is not found keeps a null
            // countryData, so readers must test it.
            city->countryData = GetCountryByEnglishName(city->countryEN);
            if (city->cityType == CityType::country_capital) countryCapitals_.push_back(city.get());
        }
    }

    placeModels_.clear();
    allPlaceModels_.clear();
    for (ZelPlaceData* place : allPlaces_) {
        // A place without a model name gets no record, so allPlaceModels_ can be shorter than
        // allPlaces_.
        if (place->TurnTableModelName.empty()) continue;
        // The record is held through a unique_ptr, so its address stays the same when placeModels_
        // grows; the place and allPlaceModels_ both keep that address.
        placeModels_.push_back(std::make_unique<ZelPlaceModelData>(place));
        place->ModelData = placeModels_.back().get();
        allPlaceModels_.push_back(place->ModelData);
    }

    allGeoPlaces_.clear();
    // Without its data set the list just stays empty; the same holds for the historical places
    // below.
    if (geoDataAsset)
        for (const auto& p : geoDataAsset->GeoPlaces) allGeoPlaces_.push_back(p.get());
    allHistoricalPlaces_.clear();
    if (historicalDataAsset)
        for (const auto& p : historicalDataAsset->HistoricalPlaces) allHistoricalPlaces_.push_back(p.get());

    LogContentCounts();
}

void ZelPersistentDataManager::OnDestroyed() {
    // The model records die with the catalogue; the places may outlive it with their data sets.
    for (const auto& model : placeModels_)
        if (model->PlaceData && model->PlaceData->ModelData == model.get()) model->PlaceData->ModelData = nullptr;
    ZelSingletonManager<ZelPersistentDataManager>::OnDestroyed();
}

void ZelPersistentDataManager::LogContentCounts() const {
    // Counts the raw data set, while the other numbers come from the built lists; the country
    // lists must already exist, which OnCreated ensures.
    const std::size_t countries = countryDataAsset ? countryDataAsset->Countries.size() : 0;
    Log::Info("[ZelPersistentDataManager] content: " + std::to_string(countries) + " countries (" +
              std::to_string(orderedKnowledgeCountries.size()) + " on the knowledge lists, " +
              std::to_string(orderedNoMinimapCountries.size()) + " without a mini map), " +
              std::to_string(allNonCountryPlaces_.size()) + " knowledge places, " + std::to_string(allMajorCities_.size()) +
              " cities (" + std::to_string(countryCapitals_.size()) + " capitals), " + std::to_string(allGeoPlaces_.size()) +
              " geography places, " + std::to_string(allHistoricalPlaces_.size()) + " historical places, " +
              std::to_string(allPlaceModels_.size()) + " place models");
}

// ---- Lists ----

void ZelPersistentDataManager::BuildCountryLists() {
    if (countryListsBuilt_) return;
    // Set before the work and not reset here, so the lists are built once per object and a data
    // set assigned later does not change them.
    countryListsBuilt_ = true;
    ZelPackagedFiles::Initialize();
    for (CountryList* list : {&orderedKnowledgeCountries, &orderedAllCountries, &orderedNoMinimapCountries,
                              &orderedAsiaKnowledgeCountries, &orderedAfricaKnowledgeCountries, &orderedEuropeKnowledgeCountries,
                              &orderedNorthAmericaKnowledgeCountries, &orderedSouthAmericaKnowledgeCountries,
                              &orderedOceaniaKnowledgeCountries})
        list->clear();
    // The order of this table is also the order of the continents in orderedKnowledgeCountries,
    // from Asia to Oceania; moving a row moves its countries in next and previous navigation.
    const std::pair<const std::string*, CountryList*> continents[] = {
        {&ZelConstants::kAsiaContinent, &orderedAsiaKnowledgeCountries},
        {&ZelConstants::kAfricaContinent, &orderedAfricaKnowledgeCountries},
        {&ZelConstants::kEuropeContinent, &orderedEuropeKnowledgeCountries},
        {&ZelConstants::kNorthAmericaContinent, &orderedNorthAmericaKnowledgeCountries},
        {&ZelConstants::kSouthAmericaContinent, &orderedSouthAmericaKnowledgeCountries},
        {&ZelConstants::kOceaniaContinent, &orderedOceaniaKnowledgeCountries},
    };
    for (ZelPlaceData* place : OrderedPlacesOf(countryDataAsset.get())) {
        // The cast is unchecked and relies on the country data set holding nothing but
        // ZelCountryPlaceData records.
        auto* country = static_cast<ZelCountryPlaceData*>(place);
        // A country kept for the geopolitical map, or one whose Continent equals none of the six
        // names, joins no continent list, yet it still enters orderedAllCountries and can be found
        // by the lookups.
        if (!country->OnlyForGeoPoliticalMap)
            for (const auto& [name, list] : continents)
                if (country->Continent == *name) list->push_back(country);
        orderedAllCountries.push_back(country);
        // Asks the file system once per country, which is one reason to build these lists a single
        // time.
        if (!ZelPackagedFiles::Exists(country->MiniMapRelativePath())) orderedNoMinimapCountries.push_back(country);
    }
    for (const auto& [name, list] : continents) {
        // Sorted by English name inside each continent, unlike orderedAllCountries, which keeps
        // the data set's own order. Countries whose names compare equal may come out in either
        // order, as std::sort is not stable.
        std::sort(list->begin(), list->end(), [](const ZelCountryPlaceData* a, const ZelCountryPlaceData* b) {
            return ZelContentText::CompareCultureAware(a->nameEN, b->nameEN) < 0;
        });
        // Appends after sorting, so the joined list is grouped by continent and alphabetical only
        // within a group.
        orderedKnowledgeCountries.insert(orderedKnowledgeCountries.end(), list->begin(), list->end());
    }
}

const ZelPersistentDataManager::CountryList* ZelPersistentDataManager::GetCountries(CountryListFilter filter) {
    // Builds on demand, so the lists may be asked for before OnCreated has run. The pointers lead
    // to members and stay valid as long as the manager.
    BuildCountryLists();
    switch (filter) {
        case CountryListFilter::KnowledgeCountries: return &orderedKnowledgeCountries;
        case CountryListFilter::All: return &orderedAllCountries;
        case CountryListFilter::NoMinimaps: return &orderedNoMinimapCountries;
        case CountryListFilter::AsiaKnowledgeCountries: return &orderedAsiaKnowledgeCountries;
        case CountryListFilter::AfricaKnowledgeCountries: return &orderedAfricaKnowledgeCountries;
        case CountryListFilter::EuropeKnowledgeCountries: return &orderedEuropeKnowledgeCountries;
        case CountryListFilter::NorthAmericaKnowledgeCountries: return &orderedNorthAmericaKnowledgeCountries;
        case CountryListFilter::SouthAmericaKnowledgeCountries: return &orderedSouthAmericaKnowledgeCountries;
        case CountryListFilter::OceaniaKnowledgeCountries: return &orderedOceaniaKnowledgeCountries;
    }
    // Reached only with a value outside the enumeration.
    return nullptr;
}

// Lets callers loop without a null test: a missing data set reads as the shared empty list.
const ZelPersistentDataManager::PlaceList& ZelPersistentDataManager::OrderedPlacesOf(MaroviDataAssetBase* dataSet) {
    return dataSet ? dataSet->OrderedPlaces() : emptyPlaces_;
}

// Makes a typed copy of the data set's ordered list on the first call. The optional tells "not
// built yet" from "built and empty", so an empty category is not rebuilt on every call. The cast
// is unchecked: each list must be paired with the data set of its own record type, as the getters
// below do.
template <class Record, class DataSet>
const std::vector<Record*>& ZelPersistentDataManager::CategoryList(std::optional<std::vector<Record*>>& list,
                                                                   const std::shared_ptr<DataSet>& dataSet) {
    if (!list) {
        list.emplace();
        for (ZelPlaceData* place : OrderedPlacesOf(dataSet.get())) list->push_back(static_cast<Record*>(place));
    }
    return *list;
}

const std::vector<ZelAnimalPlaceData*>& ZelPersistentDataManager::GetAnimals() { return CategoryList(orderedAnimals, animalDataAsset); }
const std::vector<ZelWonderPlaceData*>& ZelPersistentDataManager::GetWonders() { return CategoryList(orderedWonders, wonderDataAsset); }
const std::vector<ZelCulturePlaceData*>& ZelPersistentDataManager::GetCultures() { return CategoryList(orderedCultures, cultureDataAsset); }
const std::vector<ZelSceneryPlaceData*>& ZelPersistentDataManager::GetSceneries() {
    return CategoryList(orderedSceneries, sceneryDataAsset);
}
const std::vector<ZelTransportPlaceData*>& ZelPersistentDataManager::GetTransports() {
    return CategoryList(orderedTransports, transportDataAsset);
}
const std::vector<ZelPeoplePlaceData*>& ZelPersistentDataManager::GetPeople() { return CategoryList(orderedPeople, peopleDataAsset); }

// Returns the data set's own list, not the typed copies kept by CategoryList. For Country this is
// the order of the data set with all countries in it, not the continent order of GetCountries.
const ZelPersistentDataManager::PlaceList* ZelPersistentDataManager::GetOrderedPlacesByCategory(eZelPlaceCategory category) {
    switch (category) {
        case eZelPlaceCategory::Country: return &OrderedPlacesOf(countryDataAsset.get());
        case eZelPlaceCategory::Animal: return &OrderedPlacesOf(animalDataAsset.get());
        case eZelPlaceCategory::Wonder: return &OrderedPlacesOf(wonderDataAsset.get());
        case eZelPlaceCategory::Culture: return &OrderedPlacesOf(cultureDataAsset.get());
        case eZelPlaceCategory::Scenery: return &OrderedPlacesOf(sceneryDataAsset.get());
        case eZelPlaceCategory::Transport: return &OrderedPlacesOf(transportDataAsset.get());
        case eZelPlaceCategory::People: return &OrderedPlacesOf(peopleDataAsset.get());
    }
    return nullptr;
}

// Shuffles once per category and keeps the result, so repeated calls return the same list. The
// category must be a valid one, because the pointer returned for it is dereferenced without a
// test.
const ZelPersistentDataManager::PlaceList& ZelPersistentDataManager::JigsawOrder(std::optional<PlaceList>& order,
                                                                                  eZelPlaceCategory category) {
    if (!order) {
        // A copy: the data set's own ordered list keeps its order.
        order.emplace(*GetOrderedPlacesByCategory(category));
        // The same order on every run and every device.
        ListExtensions::DeterminstricShuffle(*order, ShuffleSeed);
    }
    return *order;
}

const ZelPersistentDataManager::PlaceList& ZelPersistentDataManager::JigsawOrderedAnimals() {
    return JigsawOrder(_JigsawOrderedAnimals, eZelPlaceCategory::Animal);
}
const ZelPersistentDataManager::PlaceList& ZelPersistentDataManager::JigsawOrderedWonders() {
    return JigsawOrder(_JigsawOrderedWonders, eZelPlaceCategory::Wonder);
}
const ZelPersistentDataManager::PlaceList& ZelPersistentDataManager::JigsawOrderedCultures() {
    return JigsawOrder(_JigsawOrderedCultures, eZelPlaceCategory::Culture);
}
const ZelPersistentDataManager::PlaceList& ZelPersistentDataManager::JigsawOrderedSceneries() {
    return JigsawOrder(_JigsawOrderedSceneries, eZelPlaceCategory::Scenery);
}
const ZelPersistentDataManager::PlaceList& ZelPersistentDataManager::JigsawOrderedTransports() {
    return JigsawOrder(_JigsawOrderedTransports, eZelPlaceCategory::Transport);
}
const ZelPersistentDataManager::PlaceList& ZelPersistentDataManager::JigsawOrderedPeople() {
    return JigsawOrder(_JigsawOrderedPeople, eZelPlaceCategory::People);
}

// Each case builds its shuffle on first use, so asking for one category does not shuffle the
// others.
const ZelPersistentDataManager::PlaceList* ZelPersistentDataManager::GetJigsawOrderedPlacesByCategory(eZelPlaceCategory category) {
    switch (category) {
        case eZelPlaceCategory::Animal: return &JigsawOrderedAnimals();
        case eZelPlaceCategory::Wonder: return &JigsawOrderedWonders();
        case eZelPlaceCategory::Culture: return &JigsawOrderedCultures();
        case eZelPlaceCategory::Scenery: return &JigsawOrderedSceneries();
        case eZelPlaceCategory::Transport: return &JigsawOrderedTransports();
        case eZelPlaceCategory::People: return &JigsawOrderedPeople();
        // Countries have no jigsaw order, so callers must be ready for null here.
        case eZelPlaceCategory::Country: return nullptr;
    }
    return nullptr;
}

// Copies allHistoricalPlaces_ on the first call and sorts the copy by start year, leaving the
// original in data set order. Call it only after OnCreated has filled that list, because the copy
// is not refreshed. Entries of the same year have no fixed order among themselves.
const std::vector<ZelHistoricalPlaceData*>& ZelPersistentDataManager::OrderedHistoricalPlaces() {
    if (!_OrderedHistoricalPlaceData) {
        _OrderedHistoricalPlaceData = allHistoricalPlaces_;
        std::sort(_OrderedHistoricalPlaceData->begin(), _OrderedHistoricalPlaceData->end(),
                  [](const ZelHistoricalPlaceData* a, const ZelHistoricalPlaceData* b) { return a->startTime.year < b->startTime.year; });
    }
    return *_OrderedHistoricalPlaceData;
}

// ---- Lookups ----

void ZelPersistentDataManager::BuildEnglishNameTable() {
    if (countryDictionaryByNameEN) return;
    // The table is filled from orderedAllCountries, so this has to run first; it returns at once
    // when the lists exist.
    BuildCountryLists();
    auto& table = countryDictionaryByNameEN.emplace();
    // All names go in before the first alias, so a clash between two names is reported, while an
    // alias overwrites silently and the last one written wins.
    for (ZelCountryPlaceData* c : orderedAllCountries)
        AddFirstWins(table, c, [](const ZelCountryPlaceData& r) { return r.nameEN; }, "English name");
    // An alias may replace a name or an earlier alias.
    for (ZelCountryPlaceData* c : orderedAllCountries)
        for (const std::string& alias : c->NameEnAliases) table[alias] = c;
}

// Matches the exact text, with case and spaces, against names and aliases alike; null means no
// such country.
ZelCountryPlaceData* ZelPersistentDataManager::GetCountryByEnglishName(const std::string& name) {
    BuildEnglishNameTable();
    auto found = countryDictionaryByNameEN->find(name);
    return found == countryDictionaryByNameEN->end() ? nullptr : found->second;
}

// Works like the English lookup but without aliases: when two countries share a Chinese name, the
// one earlier in the data set's order is found.
ZelCountryPlaceData* ZelPersistentDataManager::GetCountryByChineseName(const std::string& name) {
    if (!countryDictionaryByNameCN) {
        BuildCountryLists();
        auto& table = countryDictionaryByNameCN.emplace();
        for (ZelCountryPlaceData* c : orderedAllCountries)
            AddFirstWins(table, c, [](const ZelCountryPlaceData& r) { return r.NameCN; }, "Chinese name");
    }
    auto found = countryDictionaryByNameCN->find(name);
    return found == countryDictionaryByNameCN->end() ? nullptr : found->second;
}

// Built on first use from all countries, including those kept off the knowledge lists; the text
// must match exactly.
ZelCountryPlaceData* ZelPersistentDataManager::GetCountryByAbbreviation(const std::string& abbreviation) {
    if (!countryDictionaryByAbbreviation) {
        BuildCountryLists();
        auto& table = countryDictionaryByAbbreviation.emplace();
        for (ZelCountryPlaceData* c : orderedAllCountries)
            AddFirstWins(table, c, [](const ZelCountryPlaceData& r) { return r.Abbreviation; }, "abbreviation");
    }
    auto found = countryDictionaryByAbbreviation->find(abbreviation);
    return found == countryDictionaryByAbbreviation->end() ? nullptr : found->second;
}

// The index is a position in the collected geometry names, not in a country list. With three names
// of which the second matches no country, indices 0 and 2 are found and index 1 gives null.
ZelCountryPlaceData* ZelPersistentDataManager::GetCountryByCountryGeoIndex(std::int32_t index) {
    if (!countryDictionaryByCountryGeoIndex) {
        // Built once the country geometry exists; asked before, it answers none without building.
        const auto& collected = ZelContentServices::Get().collectedCountryGeoNames;
        if (!collected) return nullptr;
        const std::vector<std::string> names = collected();
        // No names yet means no table is made, so a later call tries again; once built, the table
        // is fixed.
        if (names.empty()) return nullptr;
        auto& table = countryDictionaryByCountryGeoIndex.emplace();
        // Going through the English lookup lets the geometry use an alias. A name without a
        // country is skipped, but the index still advances, so later positions stay right.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (ZelCountryPlaceData* c = GetCountryByEnglishName(names[i])) table.emplace(static_cast<std::int32_t>(i), c);
    }
    auto found = countryDictionaryByCountryGeoIndex->find(index);
    return found == countryDictionaryByCountryGeoIndex->end() ? nullptr : found->second;
}

// Covers the six knowledge categories but no countries. The table is made from
// allNonCountryPlaces_ at the first call and kept, so that call must come after OnCreated. A name
// shared across categories finds the place of the earlier one, for instance a wonder before an
// animal.
ZelPlaceData* ZelPersistentDataManager::GetNonCountryPlaceByChineseName(const std::string& name) {
    if (!nonCountryPlaceDictionaryByNameCN) {
        auto& table = nonCountryPlaceDictionaryByNameCN.emplace();
        for (ZelPlaceData* p : allNonCountryPlaces_)
            AddFirstWins(table, p, [](const ZelPlaceData& r) { return r.NameCN; }, "Chinese name");
    }
    auto found = nonCountryPlaceDictionaryByNameCN->find(name);
    return found == nonCountryPlaceDictionaryByNameCN->end() ? nullptr : found->second;
}

ZelPlaceData* ZelPersistentDataManager::GetPlaceByModelName(const std::string& modelName) {
    if (modelName.empty()) return nullptr;
    // Searches in the order of allPlaces_, so if two places name the same model the first one is
    // returned, and a country comes before any other place.
    for (ZelPlaceModelData* model : allPlaceModels_)
        if (model->PlaceData->TurnTableModelName == modelName) return model->PlaceData;
    return nullptr;
}

// Walks the category list from the start, so the cost grows with its length; null means no animal
// has this identifier.
ZelAnimalPlaceData* ZelPersistentDataManager::GetAnimal(const std::string& itemID) {
    for (ZelAnimalPlaceData* a : GetAnimals())
        if (a->itemID == itemID) return a;
    return nullptr;
}

// The same walk over the wonders; identifiers are compared only within this category, so an animal
// with an equal one does not interfere.
ZelWonderPlaceData* ZelPersistentDataManager::GetWonder(const std::string& itemID) {
    for (ZelWonderPlaceData* w : GetWonders())
        if (w->itemID == itemID) return w;
    return nullptr;
}

// ---- Navigation ----

ZelCountryPlaceData* ZelPersistentDataManager::GetNextCountry(const ZelCountryPlaceData* country) {
    // Steps through the grouped knowledge order: after the last country of one continent comes the
    // first of the next, and after the very last the first again. Null, or a country not on these
    // lists, gives the first entry.
    return NextOf(*GetCountries(CountryListFilter::KnowledgeCountries), country);
}

ZelCountryPlaceData* ZelPersistentDataManager::GetPreviousCountry(const ZelCountryPlaceData* country) {
    // From the first knowledge country this wraps to the last one.
    return PreviousOf(*GetCountries(CountryListFilter::KnowledgeCountries), country);
}

// Stays inside the category of the place and wraps there. A country passed here follows the data
// set's order, so its neighbour can differ from the one GetNextCountry gives.
ZelPlaceData* ZelPersistentDataManager::GetNextOrderedPlace(const ZelPlaceData* place) {
    if (place == nullptr) return nullptr;
    const PlaceList* list = GetOrderedPlacesByCategory(place->GetPlaceCategory());
    return list ? NextOf(*list, place) : nullptr;
}

// The backward counterpart, with the same list and the same null results for a null place or an
// empty category.
ZelPlaceData* ZelPersistentDataManager::GetPreviousOrderedPlace(const ZelPlaceData* place) {
    if (place == nullptr) return nullptr;
    const PlaceList* list = GetOrderedPlacesByCategory(place->GetPlaceCategory());
    return list ? PreviousOf(*list, place) : nullptr;
}

namespace {

// Steps from the item's position until an entry that is not a label; at most one round, so a list of
// labels only gives none.
ZelHistoricalPlaceData* StepToNonLabel(const std::vector<ZelHistoricalPlaceData*>& list, const ZelHistoricalPlaceData* place,
                                      int (*step)(int, int)) {
    const int n = static_cast<int>(list.size());
    int i = IndexOf(list, place);
    // The n-th step lands on the starting entry again, so a place that is the only non-label in
    // the list is returned itself. In a list of label, A, label, B the next after B is A: index 0
    // is passed over and index 1 is taken.
    for (int steps = 0; steps < n; ++steps) {
        i = step(i, n);
        // The step functions give -1 only for an empty list, which the loop bound already rules
        // out; the test guards the indexing below.
        if (i < 0) return nullptr;
        if (!list[static_cast<std::size_t>(i)]->IsLabel()) return list[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

}  // namespace

// Label entries are passed over as destinations but may serve as the starting point. A null place
// starts the search at the front of the year order.
ZelHistoricalPlaceData* ZelPersistentDataManager::GetNextOrderedNonLabelHistoricalPlace(const ZelHistoricalPlaceData* place) {
    return StepToNonLabel(OrderedHistoricalPlaces(), place, &NextIndex);
}

// Walks the year order backwards, so from the earliest entry it wraps to the latest that is not a
// label.
ZelHistoricalPlaceData* ZelPersistentDataManager::GetPreviousOrderedNonLabelHistoricalPlace(const ZelHistoricalPlaceData* place) {
    return StepToNonLabel(OrderedHistoricalPlaces(), place, &PreviousIndex);
}

}  // namespace zel
