#include "interaction/ZelCitySurfaceItemsManager.h"

#include <algorithm>

#include "content/ZelCityData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"
#include "engine/ui/UISystem.h"
#include "frame/ZelSignals.h"
#include "interaction/ZelCitySurfaceItem.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelFadableObject.h"

namespace zel {

using engine::GameObject;
using engine::Vec3;

namespace {

// Nearest first, ties in their present order; an insertion sort, which needs no buffer (the lists
// hold the visible cities only).
void SortByDistance(std::vector<std::pair<float, ZelCitySurfaceItem*>>& list) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        const auto entry = list[i];
        std::size_t j = i;
        for (; j > 0 && list[j - 1].first > entry.first; --j) list[j] = list[j - 1];
        list[j] = entry;
    }
}

bool Contains(const std::vector<ZelCitySurfaceItem*>& list, const ZelCitySurfaceItem* city) {
    return std::find(list.begin(), list.end(), city) != list.end();
}

// Each rectangle's right edge strictly right of the other's left edge, and each top edge strictly
// above the other's bottom edge.
bool Overlap(const Rect& a, const Rect& b) {
    return a.xMax() > b.xMin() && b.xMax() > a.xMin() && a.yMax() > b.yMin() && b.yMax() > a.yMin();
}

}  // namespace

void ZelCitySurfaceItemsManager::OnCreated() {
    if (!ClaimSingleton(this)) return;
    ZelManagerBase::OnCreated();
    if (!citySurfaceItemsRoot) citySurfaceItemsRoot = &engine::Objects::Create("CitySurfaceItems", &GetTransform())->GetTransform();
    if (ZelCitySurfaceItemsFadingControl* fading = cityItemsFadingControl.Get()) {
        if (!fading->markersRoot) fading->markersRoot = &citySurfaceItemsRoot->GetGameObject();
        fading->setVisibleSignsAlpha = [this](float alpha) {
            for (ZelCitySurfaceItem* city : lastVisibleCitySurfaceItems) city->SetSignageAlpha(alpha);
        };
    }
    if (!createCitiesFromContent) return;
    const ZelPersistentDataManager* content = ZelPersistentDataManager::Instance;
    if (!content) {
        engine::Log::Warning("[Cities] no content records: the globe shows no cities");
        return;
    }
    const auto& cities = content->AllMajorCities();
    allCitySurfaceItems.reserve(cities.size());
    lastVisibleCitySurfaceItems.reserve(cities.size());
    CurrentVisibleItemRects.reserve(cities.size());
    for (const ZelCityData* record : cities)
        if (record) AddCitySurfaceItem(*record, true);
    // The fading control shows the cities once their alpha for the zoom is known.
    if (cityItemsFadingControl.Get()) citySurfaceItemsRoot->GetGameObject().SetActive(false);
}

void ZelCitySurfaceItemsManager::AddListeners() {
    ZelSingletonManager::AddListeners();
    engine::Signals::Get<SurfaceItemsReceiveTransformUpdateSignal>().AddListener(this, &ZelCitySurfaceItemsManager::UpdateOnReceiveTransformUpdate);
}

ZelCitySurfaceItem* ZelCitySurfaceItemsManager::AddCitySurfaceItem(const ZelCityData& record, bool shown) {
    GameObject* object = engine::Engine::Get().Templates().Instantiate(citySurfaceItemTemplate, citySurfaceItemsRoot);
    ZelCitySurfaceItem* city = object ? object->GetComponent<ZelCitySurfaceItem>() : nullptr;
    if (!city) {
        engine::Log::Warning("[Cities] template '" + citySurfaceItemTemplate + "' makes no city item; " + record.nameEN + " is not shown");
        if (object) engine::Objects::Destroy(object);
        return nullptr;
    }
    object->SetName(record.nameEN + "_SurfaceItem");
    city->SetLatlong({record.latitude, record.longitude});
    city->CityData = &record;
    engine::Transform& transform = object->GetTransform();
    const Vec3 at = city->DefaultSphereLocation();
    transform.SetLocalPosition(at);
    // Facing the globe's centre (this manager's position), so the sign reads from outside.
    const Vec3 towardsCentre = GetTransform().Position() - transform.Position();
    if (glm::dot(towardsCentre, towardsCentre) > 1e-12f) transform.SetRotation(engine::math::LookRotation(towardsCentre, GetTransform().Up()));
    transform.SetLocalScale(Vec3(1.0f));
    allCitySurfaceItems.push_back(city);
    object->SetActive(shown);
    return city;
}

void ZelCitySurfaceItemsManager::UpdateOnReceiveTransformUpdate(ItemsTransformUpdateRule rule, float /*zoomLevel*/) {
    // The in-between frames re-place only the essential items; the city steps run with the full
    // steps, which carry the dirty level that movement or a change raised.
    if (rule == ItemsTransformUpdateRule::EssentialAndVisibleItemsToUpdate || rule == ItemsTransformUpdateRule::AllItemsExceptAlwaysCleanToUpdate)
        UpdateVisibleCities();
}

int ZelCitySurfaceItemsManager::SignCap() const {
    const Corvana::Core::CvnObjectPool* pool = citySignagesPool.Get();
    return pool ? pool->amountToPool : 0;
}

void ZelCitySurfaceItemsManager::UpdateVisibleCities() {
    for (ZelCitySurfaceItem* city : allCitySurfaceItems) {
        const auto at = std::find(lastVisibleCitySurfaceItems.begin(), lastVisibleCitySurfaceItems.end(), city);
        const bool member = at != lastVisibleCitySurfaceItems.end();
        if (city->IsVisible()) {
            if (!member) lastVisibleCitySurfaceItems.push_back(city);
        } else if (member) {
            lastVisibleCitySurfaceItems.erase(at);
            city->RemoveSignage();
        }
    }

    // With the city layer switched off, the set is kept but no sign is given or moved.
    if (const ZelCitySurfaceItemsFadingControl* fading = cityItemsFadingControl.Get(); fading && !fading->IsActiveAndEnabled()) return;

    // More visible cities than signs: the nearest the middle of the visible hemisphere keep them.
    const auto cap = static_cast<std::size_t>(SignCap());
    if (lastVisibleCitySurfaceItems.size() > cap) {
        const ZelEarthInteraction* earth = ZelEarthInteraction::Instance;
        const Vec3 middle = earth ? earth->EarthVisibleMiddlePointWorldPostion() : Vec3(0);
        byDistance_.clear();
        for (ZelCitySurfaceItem* city : lastVisibleCitySurfaceItems)
            byDistance_.emplace_back(glm::distance(city->GetTransform().Position(), middle), city);
        SortByDistance(byDistance_);
        lastVisibleCitySurfaceItems.clear();
        for (std::size_t i = 0; i < byDistance_.size(); ++i) {
            if (i < cap) lastVisibleCitySurfaceItems.push_back(byDistance_[i].second);
            else byDistance_[i].second->RemoveSignage();
        }
    }

    bool signGiven = false;
    for (ZelCitySurfaceItem* city : lastVisibleCitySurfaceItems) {
        if (city->attachedSignage.Get()) continue;
        city->AttachSignage();
        signGiven = signGiven || city->attachedSignage.Get();
    }
    // The UI lays signs out in the render step: a sign given just now still has the layout it had
    // in the pool (a new one none at all, its corners on one point), so its rectangle would miss
    // the overlap step below. It is laid out under its city first.
    if (signGiven)
        if (engine::ui::UISystem* ui = engine::ui::UISystem::Find()) ui->Refresh();
    // Signs still moving apart go on doing so once the globe is still; one frame more than the
    // full steps' spacing, so that a step of its own never falls in a frame with a full step.
    settleSteps_ = 0;
    framesUntilSettle_ = OptimizeVisibleCitySurfaceItemsOverlaps() ? kSettleFrames + 1 : 0;
}

void ZelCitySurfaceItemsManager::OnFrame() {
    if (framesUntilSettle_ == 0 || --framesUntilSettle_ > 0) return;
    if (const ZelCitySurfaceItemsFadingControl* fading = cityItemsFadingControl.Get(); fading && !fading->IsActiveAndEnabled()) return;
    // The signs moved by the last step are laid out by the render step between the two.
    if (OptimizeVisibleCitySurfaceItemsOverlaps() && ++settleSteps_ < kMaxSettleSteps) framesUntilSettle_ = kSettleFrames;
}

bool ZelCitySurfaceItemsManager::OptimizeVisibleCitySurfaceItemsOverlaps() {
    if (lastVisibleCitySurfaceItems.size() < 2) return false;
    CurrentVisibleItemRects.clear();
    for (ZelCitySurfaceItem* city : lastVisibleCitySurfaceItems) CurrentVisibleItemRects.emplace_back(city, city->GetSignageScreenSpaceRect());
    CalculateMergedOverlappingClusters();

    const engine::Camera* camera = engine::Camera::Main();
    const Vec3 eye = camera ? camera->GetTransform().Position() : Vec3(0);
    bool moved = false;
    for (std::size_t c = 0; c < clusterCount_; ++c) {
        byDistance_.clear();
        for (ZelCitySurfaceItem* city : CurrentOverlappingClusters[c])
            byDistance_.emplace_back(glm::distance(city->GetTransform().Position(), eye), city);
        SortByDistance(byDistance_);
        for (std::size_t i = 0; i < byDistance_.size(); ++i) {
            ZelCitySurfaceItem* city = byDistance_[i].second;
            const float before = city->GetCurrentHeight();
            city->ApplyOffsetToCurrentHeight((static_cast<float>(i) - 0.5f) * kOverlapHeightStep);
            moved = moved || city->GetCurrentHeight() != before;
        }
    }
    return moved;
}

void ZelCitySurfaceItemsManager::CalculateMergedOverlappingClusters() {
    // The working lists keep their capacity from step to step.
    clusterCount_ = 0;
    pairCount_ = 0;
    processedItems_.clear();
    if (CurrentVisibleItemRects.empty()) {
        KeepClusters(0);
        return;
    }
    processedItems_.push_back(CurrentVisibleItemRects.front());
    for (std::size_t e = 1; e < CurrentVisibleItemRects.size(); ++e) {
        const auto& entry = CurrentVisibleItemRects[e];
        for (const auto& processed : processedItems_) {
            if (!Overlap(processed.second, entry.second)) continue;
            std::vector<ZelCitySurfaceItem*>* holder = nullptr;
            for (std::size_t p = 0; p < pairCount_ && !holder; ++p)
                if (Contains(overlappedPairs_[p], processed.first)) holder = &overlappedPairs_[p];
            if (holder) {
                if (!Contains(*holder, entry.first)) holder->push_back(entry.first);
            } else {
                if (pairCount_ == overlappedPairs_.size()) overlappedPairs_.emplace_back();
                std::vector<ZelCitySurfaceItem*>& pair = overlappedPairs_[pairCount_++];
                pair.clear();
                pair.push_back(processed.first);
                pair.push_back(entry.first);
            }
        }
        processedItems_.push_back(entry);
    }
    if (pairCount_ == 0) {
        KeepClusters(0);
        return;
    }
    // One pass: each pair set joins the first cluster it shares a city with, or starts one.
    auto newCluster = [this](const std::vector<ZelCitySurfaceItem*>& from) {
        if (clusterCount_ == CurrentOverlappingClusters.size()) {
            if (spareClusters_.empty()) {
                CurrentOverlappingClusters.emplace_back();
            } else {
                CurrentOverlappingClusters.push_back(std::move(spareClusters_.back()));
                spareClusters_.pop_back();
            }
        }
        std::vector<ZelCitySurfaceItem*>& cluster = CurrentOverlappingClusters[clusterCount_++];
        cluster.assign(from.begin(), from.end());
    };
    newCluster(overlappedPairs_[0]);
    for (std::size_t p = 1; p < pairCount_; ++p) {
        const auto& pair = overlappedPairs_[p];
        std::vector<ZelCitySurfaceItem*>* target = nullptr;
        for (std::size_t c = 0; c < clusterCount_ && !target; ++c)
            for (ZelCitySurfaceItem* city : pair)
                if (Contains(CurrentOverlappingClusters[c], city)) {
                    target = &CurrentOverlappingClusters[c];
                    break;
                }
        if (!target) {
            newCluster(pair);
            continue;
        }
        for (ZelCitySurfaceItem* city : pair)
            if (!Contains(*target, city)) target->push_back(city);
    }
    KeepClusters(clusterCount_);
}

void ZelCitySurfaceItemsManager::KeepClusters(std::size_t count) {
    // The lists past the count keep their room for later steps.
    while (CurrentOverlappingClusters.size() > count) {
        spareClusters_.push_back(std::move(CurrentOverlappingClusters.back()));
        CurrentOverlappingClusters.pop_back();
    }
}

}  // namespace zel
