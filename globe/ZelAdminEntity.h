#pragma once
// An administrative entity (a country, or a historical country of the atlas) made of polygon regions.

#include "globe/Rect.h"
#include "globe/ZelRegionGeo.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace zel {

class IZelAdminEntity {
public:
    virtual ~IZelAdminEntity() = default;

    virtual const std::string& name() const = 0;
    virtual void SetName(std::string name) = 0;
    virtual const RegionList& regions() const = 0;
    virtual void SetRegions(RegionList regions) = 0;
    virtual glm::vec2 latlonCenter() const = 0;
    virtual void SetLatlonCenter(glm::vec2 center) = 0;
    virtual glm::vec3 sphereCenter() const = 0;
    virtual int mainRegionIndex() const = 0;
    virtual void SetMainRegionIndex(int index) = 0;
    virtual float mainRegionArea() const = 0;
    virtual const Rect& regionsRect2D() const = 0;
    virtual void SetRegionsRect2D(const Rect& rect) = 0;
    virtual float regionsRect2DArea() const = 0;
};

class ZelAdminEntity : public IZelAdminEntity {
public:
    const std::string& name() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }
    int mainRegionIndex() const override { return mainRegionIndex_; }
    void SetMainRegionIndex(int index) override { mainRegionIndex_ = index; }

    virtual std::shared_ptr<ZelRegionGeo> mainRegion() const = 0;
    // The main region's rect2DArea; 0 without a main region.
    float mainRegionArea() const override;
    const Rect& regionsRect2D() const override { return regionsRect2D_; }
    void SetRegionsRect2D(const Rect& rect) override { regionsRect2D_ = rect; }
    // Width x height of regionsRect2D.
    float regionsRect2DArea() const override;
    glm::vec2 latlonCenter() const override { return latlonCenter_; }
    // Also sets the sphere centre.
    void SetLatlonCenter(glm::vec2 center) override;
    glm::vec3 sphereCenter() const override { return sphereCenter_; }

    // True when any region contains the pair.
    bool Contains(glm::vec2 latlon) const;
    // True when any region intersects the given region.
    bool Overlaps(const ZelRegionGeo& region) const;

    // A hidden entity is skipped by the country-under-point search.
    bool hidden = false;

protected:
    explicit ZelAdminEntity(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
    int mainRegionIndex_ = 0;
    Rect regionsRect2D_;
    glm::vec2 latlonCenter_{0.0f, 0.0f};
    glm::vec3 sphereCenter_{0.0f, 0.0f, 0.0f};
};

}  // namespace zel
