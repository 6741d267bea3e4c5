#include "content/ZelLatLonItemData.h"

#include "content/ZelContentServices.h"
#include "content/ZelContentText.h"
#include "engine/core/Log.h"

namespace zel {

namespace {

constexpr std::size_t kComparerCut = 3;

}  // namespace

const std::string& ZelLatLonItemData::ItemIdForComparer() const {
    if (_itemIdForComparer.empty()) {
        // The test looks at the English name, the cut is made in the identifier. An identifier no
        // longer than the cut keeps its full text, so that such items still sort apart.
        const bool startsWithThe = nameEN.rfind("The ", 0) == 0;
        std::u32string id = ZelContentText::Utf8ToCodePoints(itemID);
        if (startsWithThe && id.size() > kComparerCut)
            _itemIdForComparer = ZelContentText::CodePointsToUtf8(std::u32string_view(id).substr(kComparerCut));
        else
            _itemIdForComparer = itemID;
    }
    return _itemIdForComparer;
}

int ZelLatLonItemData::CompareTo(const ZelLatLonItemData* other) const {
    if (other == nullptr) return 1;
    return ZelContentText::CompareCultureAware(ItemIdForComparer(), other->ItemIdForComparer());
}

glm::vec3 ZelLatLonItemData::GetSpherePoint() const {
    if (_cachedSpherePointLatitude == latitude && _cachedSpherePointLongitude == longitude) return _cachedSpherePoint;
    const ZelContentServices& services = ZelContentServices::Get();
    if (!services.spherePointFromLatLon) {
        if (!services.missingConversionReported) {
            services.missingConversionReported = true;
            zel::engine::Log::Error("[ZelLatLonItemData] no coordinate conversion is installed; sphere points read as the origin");
        }
        return glm::vec3(0.0f);
    }
    _cachedSpherePoint = services.spherePointFromLatLon(latitude, longitude);
    _cachedSpherePointLatitude = latitude;
    _cachedSpherePointLongitude = longitude;
    return _cachedSpherePoint;
}

}  // namespace zel
