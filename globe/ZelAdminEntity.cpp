/*
 * Answers area, point and region questions from the regions and main region that a subclass
 * supplies, and stores the centre in both its forms. Setting the latitude/longitude centre
 * converts it at once, so the two forms agree.
 */
#include "globe/ZelAdminEntity.h"

#include "globe/ZelConversion.h"

#include <algorithm>

namespace zel {

float ZelAdminEntity::mainRegionArea() const {
    const auto region = mainRegion();
    return region ? region->rect2DArea : 0.0f;
}

float ZelAdminEntity::regionsRect2DArea() const { return regionsRect2D_.width * regionsRect2D_.height; }

void ZelAdminEntity::SetLatlonCenter(glm::vec2 center) {
    latlonCenter_ = center;
    sphereCenter_ = ZelConversion::GetSpherePointFromLatLon(center);
}

bool ZelAdminEntity::Contains(glm::vec2 latlon) const {
    const RegionList& list = regions();
    // Null entries are passed over; an empty list contains nothing.
    return std::any_of(list.begin(), list.end(), [latlon](const auto& r) { return r && r->Contains(latlon); });
}

bool ZelAdminEntity::Overlaps(const ZelRegionGeo& region) const {
    const RegionList& list = regions();
    return std::any_of(list.begin(), list.end(), [&region](const auto& r) { return r && r->Intersects(region); });
}

}  // namespace zel
