/*
 * Gives the typed place data sets one common view as plain place pointers, in authored order and
 * sorted by Order. Both lists are built on first request and then kept, the sorted one from the
 * unsorted one. They do not own the records; the typed lists do. The constructors, destructors and
 * template code sit here because they need the full record types, which the header only declares.
 */
#include "content/MaroviDataAssets.h"

#include <algorithm>

#include "content/ZelCityData.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialMapEventData.h"
#include "content/ZelPrimordialPlaceData.h"

namespace zel {

MaroviDataAssetBase::MaroviDataAssetBase() = default;
MaroviDataAssetBase::~MaroviDataAssetBase() = default;

// Builds the list once. The flag is set last, so a build that throws is started afresh on the next
// call, with the partial list cleared. Records added after the first successful call do not
// appear, so the data set must be filled before anyone asks.
const std::vector<ZelPlaceData*>& MaroviDataAssetBase::Places() {
    if (!placesCached_) {
        _places.clear();
        CachePlacesList();
        placesCached_ = true;
    }
    return _places;
}

// Sorts a copy, so the list from Places keeps data set order. Records A, B and C with Orders 2, 1
// and 2 come out as B, A, C. Order values changed after the first call are not picked up.
const std::vector<ZelPlaceData*>& MaroviDataAssetBase::OrderedPlaces() {
    if (!orderedCached_) {
        _orderedPlaces = Places();
        std::stable_sort(_orderedPlaces.begin(), _orderedPlaces.end(),
                         [](const ZelPlaceData* a, const ZelPlaceData* b) { return a->Order < b->Order; });
        orderedCached_ = true;
    }
    return _orderedPlaces;
}

template <class Record>
void MaroviTypedDataAsset<Record>::CachePlacesList() {
    // The pointers aim at the records themselves, not at the slots of the vector, so they stay
    // good if the vector grows, but not if a record is removed.
    _places.reserve(records_.size());
    for (const auto& record : records_) _places.push_back(record.get());
}

// The member above is defined in this source file, so each record type used with the template must
// be instantiated here. A new knowledge place type needs its own line.
template class MaroviTypedDataAsset<ZelCountryPlaceData>;
template class MaroviTypedDataAsset<ZelAnimalPlaceData>;
template class MaroviTypedDataAsset<ZelWonderPlaceData>;
template class MaroviTypedDataAsset<ZelCulturePlaceData>;
template class MaroviTypedDataAsset<ZelSceneryPlaceData>;
template class MaroviTypedDataAsset<ZelTransportPlaceData>;
template class MaroviTypedDataAsset<ZelPeoplePlaceData>;

// Countries is a second name for records_, which the base has already constructed by the time the
// reference is bound. The base forbids copying, so the reference cannot end up aimed at another
// object's list.
MaroviCountryDataAsset::MaroviCountryDataAsset() : Countries(records_) {}
MaroviCountryDataAsset::~MaroviCountryDataAsset() = default;
MaroviAnimalDataAsset::MaroviAnimalDataAsset() : Animals(records_) {}
MaroviAnimalDataAsset::~MaroviAnimalDataAsset() = default;
MaroviWonderDataAsset::MaroviWonderDataAsset() : Wonders(records_) {}
MaroviWonderDataAsset::~MaroviWonderDataAsset() = default;
MaroviCultureDataAsset::MaroviCultureDataAsset() : Cultures(records_) {}
MaroviCultureDataAsset::~MaroviCultureDataAsset() = default;
MaroviSceneryDataAsset::MaroviSceneryDataAsset() : Sceneries(records_) {}
MaroviSceneryDataAsset::~MaroviSceneryDataAsset() = default;
MaroviTransportDataAsset::MaroviTransportDataAsset() : Transports(records_) {}
MaroviTransportDataAsset::~MaroviTransportDataAsset() = default;
MaroviPeopleDataAsset::MaroviPeopleDataAsset() : PeopleList(records_) {}
MaroviPeopleDataAsset::~MaroviPeopleDataAsset() = default;

// These sets stand outside the common base: they hold their lists directly and have no Places or
// OrderedPlaces.
MaroviCityDataAsset::MaroviCityDataAsset() = default;
MaroviCityDataAsset::~MaroviCityDataAsset() = default;
MaroviGeoPlaceDataAsset::MaroviGeoPlaceDataAsset() = default;
MaroviGeoPlaceDataAsset::~MaroviGeoPlaceDataAsset() = default;
MaroviHistoricalPlaceDataAsset::MaroviHistoricalPlaceDataAsset() = default;
MaroviHistoricalPlaceDataAsset::~MaroviHistoricalPlaceDataAsset() = default;
ZelDinosaurPlaceDataAsset::ZelDinosaurPlaceDataAsset() = default;
ZelDinosaurPlaceDataAsset::~ZelDinosaurPlaceDataAsset() = default;
ZelPrimordialMapEventDataAsset::ZelPrimordialMapEventDataAsset() = default;
ZelPrimordialMapEventDataAsset::~ZelPrimordialMapEventDataAsset() = default;

}  // namespace zel
