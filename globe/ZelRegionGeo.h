#pragma once
// One polygon region of an administrative entity: its (latitude, longitude) vertices, the matching
// points on the radius-0.5 globe, its bounding rectangles and centre, with the even-odd point test.

#include "globe/Rect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace zel {

class IZelAdminEntity;

class ZelRegionGeo {
public:
    // The entity is not owned: it owns its regions and outlives them.
    explicit ZelRegionGeo(IZelAdminEntity* entity = nullptr, int regionIndex = 0);

    // Vertices in order; the polygon closes from the last vertex back to the first.
    const std::vector<glm::vec2>& latlon() const { return latlon_; }
    // Stores the vertices and recomputes the sphere points.
    void SetLatlon(std::vector<glm::vec2> latlon);
    const std::vector<glm::vec3>& spherePoints() const { return spherePoints_; }
    // Stores the sphere points and recomputes the vertices.
    void SetSpherePoints(std::vector<glm::vec3> spherePoints);

    glm::vec2 latlonCenter() const { return latlonCenter_; }
    void SetLatlonCenter(glm::vec2 center);  // also sets sphereCenter
    glm::vec3 sphereCenter() const { return sphereCenter_; }

    const Rect& latlonRect2D() const { return latlonRect2D_; }
    void SetLatlonRect2D(const Rect& rect);  // also sets rect2Dbillboard
    const Rect& rect2Dbillboard() const { return rect2Dbillboard_; }

    // Point in polygon for (latitude, longitude): false outside latlonRect2D, otherwise the even-odd
    // crossing count. A point on the northern or eastern bounding edge is outside.
    bool Contains(float lat, float lon) const;
    bool Contains(glm::vec2 latlon) const { return Contains(latlon.x, latlon.y); }
    // True when the rectangles overlap and every vertex of the other region is inside this one.
    bool Contains(const ZelRegionGeo& other) const;
    // True when the ranges meet and a vertex of either region lies inside the other.
    bool Intersects(const ZelRegionGeo& other) const;

    // Replaces the vertices, then fits the rectangles, area and centre to them (clears sanitized).
    void UpdatePointsAndRect(std::vector<glm::vec2> latlon);
    // Exact bounding box of the vertices; area and centre follow.
    void UpdateRect();
    void Clear();
    // Own copies of both point arrays, the same entity, index, centres, rectangles and texture settings,
    // and no neighbours.
    std::shared_ptr<ZelRegionGeo> Clone() const;

    // Width x height of latlonRect2D in square degrees; whoever sets the rectangle sets the area.
    float rect2DArea = 0.0f;
    // Per-region texture settings; carried along by Clone, otherwise unused.
    std::string customMaterial;
    glm::vec2 customTextureScale{1.0f, 1.0f};
    glm::vec2 customTextureOffset{0.0f, 0.0f};
    float customTextureRotation = 0.0f;
    std::vector<ZelRegionGeo*> neighbours;
    IZelAdminEntity* entity = nullptr;
    // Index given by the data set; names the region's surface.
    int regionIndex = 0;
    bool sanitized = true;

private:
    // The crossing count of the point test without the rectangle test.
    bool CrossingCountIsOdd(float px, float py) const;

    std::vector<glm::vec2> latlon_;
    std::vector<glm::vec3> spherePoints_;
    glm::vec2 latlonCenter_{0.0f, 0.0f};
    glm::vec3 sphereCenter_{0.0f, 0.0f, 0.0f};
    Rect latlonRect2D_;
    Rect rect2Dbillboard_;
};

using RegionList = std::vector<std::shared_ptr<ZelRegionGeo>>;

}  // namespace zel
