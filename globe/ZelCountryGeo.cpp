/*
 * Builds a country's geometry, bounds-checks the lookup of its main region, and makes partly
 * shared copies.
 */
#include "globe/ZelCountryGeo.h"

namespace zel {

ZelCountryGeo::ZelCountryGeo(std::string nameIn, std::string continentIn)
    : ZelAdminEntity(std::move(nameIn)), continent(std::move(continentIn)) {}

std::shared_ptr<ZelRegionGeo> ZelCountryGeo::mainRegion() const {
    const int index = mainRegionIndex();
    if (index < 0 || static_cast<size_t>(index) >= regions_.size()) {
        return nullptr;
    }
    return regions_[static_cast<size_t>(index)];
}

std::shared_ptr<ZelCountryGeo> ZelCountryGeo::Clone() const {
    auto copy = std::make_shared<ZelCountryGeo>(name(), continent);
    copy->SetLatlonCenter(latlonCenter());
    copy->hidden = hidden;
    // Only the list of pointers is copied: replacing the clone's list leaves this country alone,
    // but editing a region changes both.
    copy->SetRegions(regions_);
    return copy;
}

}  // namespace zel
