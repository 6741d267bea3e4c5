#pragma once
// The globe scene's cities: one city item per city of the content, made when the scene starts, and
// at every full transform step of the surface items (every third frame while the globe moves) the
// set of visible cities, the name signs limited to the pool's size nearest the middle of the
// visible hemisphere, and the overlap step that pushes overlapping signs apart (going on once the
// globe is still, until no two signs overlap or the signs reach their limits).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelSingletonManager.h"
#include "globe/Rect.h"
#include "sdk/core/CvnObjectPool.h"

namespace zel::engine {
class Transform;
}

namespace zel {

class ZelCityData;
class ZelCitySurfaceItem;
class ZelCitySurfaceItemsFadingControl;

class ZelCitySurfaceItemsManager : public ZelSingletonManager<ZelCitySurfaceItemsManager> {
public:
    // Editor-set: the city item template, the root the city items hang under (under the globe),
    // and the pool of name signs, whose amountToPool is the most signs ever shown.
    std::string citySurfaceItemTemplate = "CitySurfaceItem";
    engine::Transform* citySurfaceItemsRoot = nullptr;
    engine::WeakRef<Corvana::Core::CvnObjectPool> citySignagesPool;
    // The city layer's fading control (editor-set, may be absent): it shows the cities' root while
    // its alpha is above 0 and fades the signs of the signed cities with the dots.
    engine::WeakRef<ZelCitySurfaceItemsFadingControl> cityItemsFadingControl;
    // Whether the cities are made from the content at creation (a test makes its own).
    bool createCitiesFromContent = true;

    // Every city item, in creation order.
    std::vector<ZelCitySurfaceItem*> allCitySurfaceItems;
    // The cities that carry (or may carry) a sign, in the order they joined.
    std::vector<ZelCitySurfaceItem*> lastVisibleCitySurfaceItems;
    // Working lists of the overlap step, kept between steps so that a step allocates nothing.
    std::vector<std::pair<ZelCitySurfaceItem*, Rect>> CurrentVisibleItemRects;
    std::vector<std::vector<ZelCitySurfaceItem*>> CurrentOverlappingClusters;

    // The handle height change per place in a cluster, nearest the camera first: (i - 0.5) x this.
    static constexpr float kOverlapHeightStep = 0.5f;
    // After the globe stops, the overlap step goes on every third frame while it still moves a sign,
    // up to this many steps (signs that keep trading places in clusters cannot run it for ever).
    static constexpr int kSettleFrames = 3;
    static constexpr int kMaxSettleSteps = 200;

    void OnCreated() override;
    void AddListeners() override;

    // Makes a city item from the template under the root, facing the globe's surface at scale 1.
    ZelCitySurfaceItem* AddCitySurfaceItem(const ZelCityData& record, bool shown);
    // The city steps of a full transform step: visibility, the sign cap, signs, overlaps.
    void UpdateVisibleCities();
    // Returns whether it moved a sign.
    bool OptimizeVisibleCitySurfaceItemsOverlaps();
    void CalculateMergedOverlappingClusters();
    // Whether the overlap step still runs without the globe moving.
    bool IsSettlingSigns() const { return framesUntilSettle_ > 0; }
    void OnFrame() override;

private:
    void UpdateOnReceiveTransformUpdate(ItemsTransformUpdateRule rule, float zoomLevel);
    int SignCap() const;

    // Working lists of the cluster step.
    std::vector<std::vector<ZelCitySurfaceItem*>> overlappedPairs_;
    std::vector<std::pair<ZelCitySurfaceItem*, Rect>> processedItems_;
    // Cluster lists no longer in use, kept with their room.
    std::vector<std::vector<ZelCitySurfaceItem*>> spareClusters_;
    void KeepClusters(std::size_t count);
    std::vector<std::pair<float, ZelCitySurfaceItem*>> byDistance_;
    std::size_t clusterCount_ = 0;
    std::size_t pairCount_ = 0;
    // Frames until the next overlap step of its own (0: none due), and its steps since the last
    // full step.
    int framesUntilSettle_ = 0;
    int settleSteps_ = 0;
};

}  // namespace zel
