#pragma once
// Base record of everything the globe places by latitude and longitude.

#include <limits>
#include <string>

#include <glm/vec3.hpp>

namespace zel {

class ZelLatLonItemData {
public:
    ZelLatLonItemData() = default;
    virtual ~ZelLatLonItemData() = default;

    // Unique within the record's kind; forms asset and clip keys.
    std::string itemID;
    std::string nameEN;
    // Degrees, north and east positive.
    float latitude = 0.0f;
    float longitude = 0.0f;

    // Negative when this record sorts before the other, zero alike, positive after; none sorts
    // first (1). Keys are compared in the culture-aware order of the current locale.
    virtual int CompareTo(const ZelLatLonItemData* other) const;
    // The comparison key: an item whose English name begins with "The " sorts without the first
    // three characters of its identifier.
    const std::string& ItemIdForComparer() const;
    // The point on the radius-0.5 globe sphere, recomputed only when the coordinates changed.
    glm::vec3 GetSpherePoint() const;

private:
    // Caches: filled on first use, never part of the authored data.
    mutable std::string _itemIdForComparer;
    mutable float _cachedSpherePointLatitude = std::numeric_limits<float>::infinity();
    mutable float _cachedSpherePointLongitude = std::numeric_limits<float>::infinity();
    mutable glm::vec3 _cachedSpherePoint{0.0f, 0.0f, 0.0f};
};

}  // namespace zel
