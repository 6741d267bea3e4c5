#pragma once
// Units of geologic time (eons, eras, periods, epochs) of the primordial earth, and the data set
// that holds them all and links each unit to the unit that contains it.

#include <memory>
#include <string>
#include <vector>

#include "content/MaroviDataAssets.h"
#include "content/ZelContentEnums.h"

namespace zel {

class ZelGeochronologicUnit {
public:
    virtual ~ZelGeochronologicUnit() = default;

    // A unit without an English name counts as not valid.
    std::string nameEn;
    std::string nameCn;
    // Million years before today: the beginning is the older, larger bound.
    float startMillionYears = 0.0f;
    float endMillionYears = 0.0f;
    std::string descCn;

    bool IsValid() const { return !nameEn.empty(); }
    // Whether this unit lies within the other, to within 0.01 million years at each bound.
    bool IsContainedIn(const ZelGeochronologicUnit& parent) const;
};

class ZelGeochronologicUnit_Eon final : public ZelGeochronologicUnit {
public:
    ZelGeochronologicEnum_Eons eonEnum = ZelGeochronologicEnum_Eons::Hadean;
};

class ZelGeochronologicUnit_Era final : public ZelGeochronologicUnit {
public:
    ZelGeochronologicEnum_Eras eraEnum = ZelGeochronologicEnum_Eras::Eoarchean;
    // Set by UpdateParentUnit.
    ZelGeochronologicUnit_Eon* ParentEon = nullptr;
};

class ZelGeochronologicUnit_Period final : public ZelGeochronologicUnit {
public:
    ZelGeochronologicEnum_Periods periodEnum = ZelGeochronologicEnum_Periods::Siderian;
    ZelGeochronologicUnit_Era* ParentEra = nullptr;
};

class ZelGeochronologicUnit_Epoch final : public ZelGeochronologicUnit {
public:
    ZelGeochronologicEnum_Epochs epochEnum = ZelGeochronologicEnum_Epochs::EarlyTriassic;
    ZelGeochronologicUnit_Period* ParentPeriod = nullptr;
};

class ZelGeochronologicUnitsDataAsset {
public:
    ImportExportSetting EonsSetting;
    ImportExportSetting ErasSetting;
    ImportExportSetting PeriodsSetting;
    ImportExportSetting EpochsSetting;
    std::vector<std::unique_ptr<ZelGeochronologicUnit_Eon>> allEons;
    std::vector<std::unique_ptr<ZelGeochronologicUnit_Era>> allEras;
    std::vector<std::unique_ptr<ZelGeochronologicUnit_Period>> allPeriods;
    std::vector<std::unique_ptr<ZelGeochronologicUnit_Epoch>> allEpochs;

    // Links every epoch to the first containing period, every period to the first containing era
    // and every era to the first containing eon, in list order; a unit contained in none keeps its
    // link as it was.
    void UpdateParentUnit();
};

}  // namespace zel
