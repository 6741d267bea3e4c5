#pragma once
// The content data sets: one per record kind, each owning its records in authored order. The seven
// knowledge place sets share a base that also gives their records ordered by Order.

#include <memory>
#include <string>
#include <vector>

namespace zel {

class ZelPlaceData;
class ZelCountryPlaceData;
class ZelAnimalPlaceData;
class ZelWonderPlaceData;
class ZelCulturePlaceData;
class ZelSceneryPlaceData;
class ZelTransportPlaceData;
class ZelPeoplePlaceData;
class ZelCityData;
class ZelGeoPlaceData;
class ZelHistoricalPlaceData;
class ZelDinosaurPlaceData;
class ZelPrimordialMapEventData;

// Where the editor imported a data set from; never read at run time.
class ImportExportSetting {
public:
    std::string CSVFile;
};

class MaroviDataAssetBase {
public:
    MaroviDataAssetBase();
    virtual ~MaroviDataAssetBase();
    MaroviDataAssetBase(const MaroviDataAssetBase&) = delete;
    MaroviDataAssetBase& operator=(const MaroviDataAssetBase&) = delete;

    ImportExportSetting importExportSetting;

    // The records as knowledge places, in data set order; built on first use and the same list on
    // every later call (callers that reorder it copy it first).
    const std::vector<ZelPlaceData*>& Places();
    // The same records stably sorted by Order: equal Orders keep their data set order.
    const std::vector<ZelPlaceData*>& OrderedPlaces();

protected:
    // Copies the typed list into _places, same order.
    virtual void CachePlacesList() = 0;
    std::vector<ZelPlaceData*> _places;

private:
    std::vector<ZelPlaceData*> _orderedPlaces;
    bool placesCached_ = false;
    bool orderedCached_ = false;
};

// A knowledge place data set of one record type.
template <class Record>
class MaroviTypedDataAsset : public MaroviDataAssetBase {
public:
    using RecordType = Record;
    std::vector<std::unique_ptr<Record>>& Records() { return records_; }
    const std::vector<std::unique_ptr<Record>>& Records() const { return records_; }

protected:
    void CachePlacesList() override;
    std::vector<std::unique_ptr<Record>> records_;
};

class MaroviCountryDataAsset final : public MaroviTypedDataAsset<ZelCountryPlaceData> {
public:
    MaroviCountryDataAsset();
    ~MaroviCountryDataAsset() override;
    std::vector<std::unique_ptr<ZelCountryPlaceData>>& Countries;
};

class MaroviAnimalDataAsset final : public MaroviTypedDataAsset<ZelAnimalPlaceData> {
public:
    MaroviAnimalDataAsset();
    ~MaroviAnimalDataAsset() override;
    std::vector<std::unique_ptr<ZelAnimalPlaceData>>& Animals;
};

class MaroviWonderDataAsset final : public MaroviTypedDataAsset<ZelWonderPlaceData> {
public:
    MaroviWonderDataAsset();
    ~MaroviWonderDataAsset() override;
    std::vector<std::unique_ptr<ZelWonderPlaceData>>& Wonders;
};

class MaroviCultureDataAsset final : public MaroviTypedDataAsset<ZelCulturePlaceData> {
public:
    MaroviCultureDataAsset();
    ~MaroviCultureDataAsset() override;
    std::vector<std::unique_ptr<ZelCulturePlaceData>>& Cultures;
};

class MaroviSceneryDataAsset final : public MaroviTypedDataAsset<ZelSceneryPlaceData> {
public:
    MaroviSceneryDataAsset();
    ~MaroviSceneryDataAsset() override;
    std::vector<std::unique_ptr<ZelSceneryPlaceData>>& Sceneries;
};

class MaroviTransportDataAsset final : public MaroviTypedDataAsset<ZelTransportPlaceData> {
public:
    MaroviTransportDataAsset();
    ~MaroviTransportDataAsset() override;
    std::vector<std::unique_ptr<ZelTransportPlaceData>>& Transports;
};

class MaroviPeopleDataAsset final : public MaroviTypedDataAsset<ZelPeoplePlaceData> {
public:
    MaroviPeopleDataAsset();
    ~MaroviPeopleDataAsset() override;
    std::vector<std::unique_ptr<ZelPeoplePlaceData>>& PeopleList;
};

class MaroviCityDataAsset final {
public:
    MaroviCityDataAsset();
    ~MaroviCityDataAsset();
    ImportExportSetting importExportSetting;
    std::vector<std::unique_ptr<ZelCityData>> MajorCities;
};

class MaroviGeoPlaceDataAsset final {
public:
    MaroviGeoPlaceDataAsset();
    ~MaroviGeoPlaceDataAsset();
    ImportExportSetting importExportSetting;
    std::vector<std::unique_ptr<ZelGeoPlaceData>> GeoPlaces;
};

class MaroviHistoricalPlaceDataAsset final {
public:
    MaroviHistoricalPlaceDataAsset();
    ~MaroviHistoricalPlaceDataAsset();
    ImportExportSetting importExportSetting;
    std::vector<std::unique_ptr<ZelHistoricalPlaceData>> HistoricalPlaces;
};

class ZelDinosaurPlaceDataAsset final {
public:
    ZelDinosaurPlaceDataAsset();
    ~ZelDinosaurPlaceDataAsset();
    ImportExportSetting importExportSetting;
    std::vector<std::unique_ptr<ZelDinosaurPlaceData>> dinosaurPlaces;
};

class ZelPrimordialMapEventDataAsset final {
public:
    ZelPrimordialMapEventDataAsset();
    ~ZelPrimordialMapEventDataAsset();
    ImportExportSetting importExportSetting;
    std::vector<std::unique_ptr<ZelPrimordialMapEventData>> events;
};

}  // namespace zel
