#pragma once
// The place boxes of one overlay (the history places of a year, the events of a primordial map):
// repopulated from a pool once per year or map, spread apart once, and placed every frame by the
// zoom curves. One implementation for both themes; `Box` is the box kind, `Data` its record and
// `PlaceOf` gives a record's latitude, longitude and sphere point in the theme's terms.

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "history/ZelPlaceBoxSpreading.h"
#include "history/ZelThemeDrawSettings.h"
#include "interaction/ZelEarthInteraction.h"
#include "sdk/core/CvnObjectPool.h"

namespace zel {

template <class Box, class Data>
class ZelPlaceBoxLayer {
public:
    using PlaceOf = std::function<ZelPlaceBoxSpreading::Place(const Data&)>;

    std::vector<Box*> boxes;
    // The records, northernmost first after a repopulation.
    std::vector<Data*> data;
    // Box index (in `boxes`' order) -> where the spreading moved it (latitude, longitude).
    std::map<int, glm::vec2> newCoordinates;
    std::vector<glm::vec3> clusterCenters;
    std::vector<glm::vec3> ringPositions;

    // Boxes beyond the records go back to the pool (from the end); record i is set up on box i,
    // reused or taken from the pool; then the sibling order (southern boxes over northern ones),
    // the walking order by longitude and the spreading.
    void Repopulate(Corvana::Core::CvnObjectPool& pool, engine::Transform& root, const ZelScreenSpaceItemBoxDrawSetting& settings, const PlaceOf& placeOf) {
        while (boxes.size() > data.size()) {
            pool.SetPooledObjectNotInUse(&boxes.back()->GetGameObject());
            boxes.pop_back();
        }
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (i >= boxes.size()) {
                engine::GameObject* object = pool.GetPooledObject(true);
                Box* box = object ? object->GetComponent<Box>() : nullptr;
                if (!box) break;
                object->SetActive(true);
                boxes.push_back(box);
            }
            boxes[i]->SetUp(*data[i]);
            boxes[i]->GetTransform().SetParent(&root, false);
        }
        std::stable_sort(data.begin(), data.end(), [&](const Data* a, const Data* b) { return placeOf(*a).latitude > placeOf(*b).latitude; });
        for (std::size_t i = 0; i < data.size(); ++i)
            for (Box* box : boxes)
                if (box->ItemData == data[i]) {
                    box->GetTransform().SetSiblingIndex(static_cast<int>(i));
                    break;
                }
        std::stable_sort(boxes.begin(), boxes.end(), [&](const Box* a, const Box* b) { return placeOf(*a->ItemData).longitude < placeOf(*b->ItemData).longitude; });
        Spread(settings, placeOf);
    }

    void Spread(const ZelScreenSpaceItemBoxDrawSetting& settings, const PlaceOf& placeOf) {
        std::vector<ZelPlaceBoxSpreading::Place> order, boxPlaces;
        for (const Data* d : data) order.push_back(placeOf(*d));
        for (const Box* b : boxes) boxPlaces.push_back(placeOf(*b->ItemData));
        ZelPlaceBoxSpreading::Result result = ZelPlaceBoxSpreading::Spread(order, boxPlaces, settings);
        newCoordinates = std::move(result.newCoordinates);
        clusterCenters = std::move(result.clusterCenters);
        ringPositions = std::move(result.ringPositions);
    }

    // Where box i is drawn this frame: its spread position, or its place lifted by the latitude
    // offset of the zoom curve.
    glm::vec2 DrawingLatLon(std::size_t i, float latitudeOffset, const PlaceOf& placeOf) const {
        if (auto at = newCoordinates.find(static_cast<int>(i)); at != newCoordinates.end()) return at->second;
        const ZelPlaceBoxSpreading::Place p = placeOf(*boxes[i]->ItemData);
        return glm::vec2(p.latitude + latitudeOffset, p.longitude);
    }

    void Place(const ZelEarthInteraction& globe, float zoomLevel, ZelScreenSpaceItemBoxDrawSetting& s, const PlaceOf& placeOf) {
        if (data.empty()) return;
        auto at = [zoomLevel](const auto& curve, float fallback) { return curve ? curve->curve.Evaluate(zoomLevel) : fallback; };
        const float elevation = at(s.eventBoxZoomLevelElevationCurve, 0.0f);
        const float latitudeOffset = at(s.eventBoxZoomLevelLatitudeOffsetCurve, 0.0f);
        const float scaling = at(s.eventBoxZoomLevelScalingCurve, 1.0f);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (!boxes[i]->ItemData) continue;
            const glm::vec2 ll = DrawingLatLon(i, latitudeOffset, placeOf);
            boxes[i]->UpdateAppearance(globe, placeOf(*boxes[i]->ItemData).spherePoint, ll.x, ll.y, elevation, scaling,
                                       s.eventBoxCameraZDepthScalingCurve.get());
        }
    }
};

}  // namespace zel
