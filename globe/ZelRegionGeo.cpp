/*
 * Keeps one polygon in two matching forms, flat (latitude, longitude) vertices and points on the
 * globe; setting either form derives the other through ZelConversion. The rectangle, its area and
 * the centre are separate state, which the two vertex setters leave as it was until UpdateRect
 * fits it again. The containment and intersection tests look at the rectangle before the vertices,
 * so a stale rectangle can reject points that the ring itself contains.
 */
#include "globe/ZelRegionGeo.h"

#include "globe/ZelConversion.h"

#include <algorithm>

namespace zel {

ZelRegionGeo::ZelRegionGeo(IZelAdminEntity* entityIn, int regionIndexIn) : entity(entityIn), regionIndex(regionIndexIn) {}

void ZelRegionGeo::SetLatlon(std::vector<glm::vec2> latlon) {
    latlon_ = std::move(latlon);
    // With an unchanged vertex count the existing array is reused; the loop overwrites each
    // element, so no old point survives.
    if (spherePoints_.size() != latlon_.size()) {
        spherePoints_ = std::vector<glm::vec3>(latlon_.size());
    }
    for (size_t i = 0; i < latlon_.size(); ++i) {
        spherePoints_[i] = ZelConversion::GetSpherePointFromLatLon(latlon_[i]);
    }
}

// The given points are stored exactly as passed, and the flat vertices, which the region tests
// read, are derived from them. Both arrays must keep the same length and order, since index i
// means the same vertex in each.
void ZelRegionGeo::SetSpherePoints(std::vector<glm::vec3> spherePoints) {
    spherePoints_ = std::move(spherePoints);
    if (latlon_.size() != spherePoints_.size()) {
        latlon_ = std::vector<glm::vec2>(spherePoints_.size());
    }
    for (size_t i = 0; i < spherePoints_.size(); ++i) {
        latlon_[i] = ZelConversion::GetLatLonFromSpherePoint(spherePoints_[i]);
    }
}

void ZelRegionGeo::SetLatlonCenter(glm::vec2 center) {
    latlonCenter_ = center;
    sphereCenter_ = ZelConversion::GetSpherePointFromLatLon(center);
}

void ZelRegionGeo::SetLatlonRect2D(const Rect& rect) {
    latlonRect2D_ = rect;
    rect2Dbillboard_ = ZelConversion::GetBillboardRectFromLatLonRect(rect);
}

// Casts a ray from the point towards higher latitude and flips the answer at each edge it meets.
// For the square (0,0), (0,10), (10,10), (10,0) and the point (5,5), two edges span longitude 5,
// at latitudes 0 and 10; only 5 < 10 holds, so one flip leaves it inside. An empty ring never
// enters the loop and gives false.
bool ZelRegionGeo::CrossingCountIsOdd(float px, float py) const {
    bool inside = false;
    const size_t n = latlon_.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = latlon_[i].x;
        const float yi = latlon_[i].y;
        const float xj = latlon_[j].x;
        const float yj = latlon_[j].y;
        // The half-open longitude test never admits an edge with yi == yj, so no division by zero.
        if (((yi <= py && py < yj) || (yj <= py && py < yi)) && px < xi + (py - yi) * (xj - xi) / (yj - yi)) {
            inside = !inside;
        }
    }
    return inside;
}

bool ZelRegionGeo::Contains(float lat, float lon) const {
    if (!latlonRect2D_.Contains({lat, lon})) {
        return false;
    }
    if (latlon_.empty()) {
        return false;
    }
    return CrossingCountIsOdd(lat, lon);
}

bool ZelRegionGeo::Contains(const ZelRegionGeo& other) const {
    if (!latlonRect2D_.Overlaps(other.latlonRect2D_)) {
        return false;
    }
    return std::all_of(other.latlon_.begin(), other.latlon_.end(), [this](glm::vec2 p) { return Contains(p); });
}

bool ZelRegionGeo::Intersects(const ZelRegionGeo& other) const {
    const Rect& a = latlonRect2D_;
    const Rect& b = other.latlonRect2D_;
    // The comparisons are strict, so ranges that merely touch go on to the vertex tests: with 0 to
    // 10 against 10 to 20, 10 > 10 is false.
    if (b.xMin() > a.xMax() || b.xMax() < a.xMin() || b.yMin() > a.yMax() || b.yMax() < a.yMin()) {
        return false;
    }
    if (!latlon_.empty()) {
        for (const glm::vec2 p : other.latlon_) {
            if (CrossingCountIsOdd(p.x, p.y)) {
                return true;
            }
        }
    }
    // When this region lies wholly within the other, the first loop finds none of the other's
    // vertices in here, so the roles have to be swapped.
    if (!other.latlon_.empty()) {
        for (const glm::vec2 p : latlon_) {
            if (other.CrossingCountIsOdd(p.x, p.y)) {
                return true;
            }
        }
    }
    return false;
}

void ZelRegionGeo::UpdatePointsAndRect(std::vector<glm::vec2> latlon) {
    sanitized = false;
    // UpdateRect reads latlon_, so the vertices have to be stored first.
    SetLatlon(std::move(latlon));
    UpdateRect();
}

void ZelRegionGeo::UpdateRect() {
    if (latlon_.empty()) {
        SetLatlonRect2D(Rect{});
        rect2DArea = 0.0f;
        SetLatlonCenter({0.0f, 0.0f});
        return;
    }
    // Starting from a real vertex rather than zero keeps the box from stretching to the origin.
    // Latitudes 10 to 20 and longitudes 30 to 50 give a 10 by 20 rectangle with area 200.
    glm::vec2 lo = latlon_.front();
    glm::vec2 hi = latlon_.front();
    for (const glm::vec2 p : latlon_) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Rect rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    SetLatlonRect2D(rect);
    rect2DArea = rect.width * rect.height;
    SetLatlonCenter(rect.center());
}

void ZelRegionGeo::Clear() {
    latlon_.clear();
    spherePoints_.clear();
    SetLatlonRect2D(Rect{});
    rect2DArea = 0.0f;
}

// Copies the fields directly instead of calling the setters, so neither point form is recomputed
// and both stay exactly equal to the source. A field added to the class has to be added here too,
// or clones get its default.
std::shared_ptr<ZelRegionGeo> ZelRegionGeo::Clone() const {
    auto copy = std::make_shared<ZelRegionGeo>(entity, regionIndex);
    copy->latlon_ = latlon_;
    copy->spherePoints_ = spherePoints_;
    copy->latlonCenter_ = latlonCenter_;
    copy->sphereCenter_ = sphereCenter_;
    copy->latlonRect2D_ = latlonRect2D_;
    copy->rect2Dbillboard_ = rect2Dbillboard_;
    copy->rect2DArea = rect2DArea;
    copy->customMaterial = customMaterial;
    copy->customTextureScale = customTextureScale;
    copy->customTextureOffset = customTextureOffset;
    copy->customTextureRotation = customTextureRotation;
    copy->sanitized = sanitized;
    return copy;
}

}  // namespace zel
