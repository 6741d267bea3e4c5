#pragma once
// A country's geometry: its regions, main region and continent. The English name joins it to the
// country record.

#include "globe/ZelAdminEntity.h"

#include <memory>
#include <string>

namespace zel {

class ZelCountryGeo : public ZelAdminEntity {
public:
    ZelCountryGeo(std::string name, std::string continent);

    const RegionList& regions() const override { return regions_; }
    void SetRegions(RegionList regions) override { regions_ = std::move(regions); }
    // The region at mainRegionIndex, or none when the index is outside the list.
    std::shared_ptr<ZelRegionGeo> mainRegion() const override;

    // Same name, continent, centre and hidden flag, sharing the same region objects.
    std::shared_ptr<ZelCountryGeo> Clone() const;

    std::string continent;

private:
    RegionList regions_;
};

}  // namespace zel
