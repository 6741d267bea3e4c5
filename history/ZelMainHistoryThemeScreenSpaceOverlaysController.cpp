#include "history/ZelMainHistoryThemeScreenSpaceOverlaysController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelSceneSettings.h"
#include "frame/ZelSignals.h"
#include "globe/ZelConversion.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelHistoryLabelScreenSpaceItem.h"
#include "interaction/ZelMainSceneScreenSpaceItemManager.h"
#include "ui/frame/ZelUIFind.h"

using namespace zel::engine;

namespace zel {

namespace {

using Self = ZelMainHistoryThemeScreenSpaceOverlaysController;

ZelMainSceneSettings* Settings() {
    const ZelMainSceneGameManager* game = ZelMainSceneGameManager::Instance;
    return game ? game->MainSceneSettings : nullptr;
}

Corvana::Core::CvnObjectPool* Pool(WeakRef<Corvana::Core::CvnObjectPool> ZelMainSceneScreenSpaceItemManager::*which) {
    ZelMainSceneScreenSpaceItemManager* items = ZelMainSceneScreenSpaceItemManager::Instance;
    return items ? (items->*which).Get() : nullptr;
}

}  // namespace

ZelPlaceBoxSpreading::Place Self::PlaceOf(const ZelHistoricalPlaceData& place) {
    return {place.latitude, place.longitude, place.GetSpherePoint()};
}

bool Self::Overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool Self::AcceptLabel(const ui::Rect& candidate, std::vector<ui::Rect>& accepted) {
    for (const ui::Rect& r : accepted)
        if (Overlap(candidate, r)) return false;
    accepted.push_back(candidate);
    return true;
}

void Self::OnCreation() {
    GameObject& self = GetGameObject();
    if (GameObject* o = ui_find::Object(self, "#labelsRoot")) thisYearLabelsRoot = &o->GetTransform();
    if (GameObject* o = ui_find::Object(self, "#placeItemBoxesRoot")) {
        thisYearPlaceItemBoxesRoot = &o->GetTransform();
        thisYearPlaceItemBoxesCanvasGroup = o->GetComponent<ui::CanvasGroup>();
    }
    ZelPanelController::OnCreated();
}

void Self::AddListeners() {
    ZelPanelController::AddListeners();
    Signals::Get<HistoryAtlasWantsToDrawLabelsSignal>().AddListener(this, &Self::UpdateOnHistoryAtlasWantsToDrawLabels);
    Signals::Get<HistoryAtlasNavigatedToDisplayYearSignal>().AddListener(this, &Self::OnHistoryAtlasNavigatedToDisplayYear);
    Signals::Get<EarthInteractionSingleTouchMovedSignal>().AddListener(this, [this] { SetBoxesBlockTouches(false); });
    Signals::Get<EarthInteractionSingleTouchEndedSignal>().AddListener(this, [this] { SetBoxesBlockTouches(true); });
    Signals::Get<EarthInteractionPinchStartedSignal>().AddListener(this, [this] { SetBoxesBlockTouches(false); });
    Signals::Get<EarthInteractionPinchEndedSignal>().AddListener(this, [this] { SetBoxesBlockTouches(true); });
}

void Self::SetBoxesBlockTouches(bool block) {
    if (thisYearPlaceItemBoxesCanvasGroup) thisYearPlaceItemBoxesCanvasGroup->blocksRaycasts = block;
}

void Self::StartOnGameInstance(Routine routine) {
    // The persistent game instance runs it, so a hidden panel still finishes its repopulation.
    Component* host = ZelGameInstance::Instance ? static_cast<Component*>(ZelGameInstance::Instance) : this;
    host->StartRoutineWhenActive(std::move(routine));
}

void Self::UpdateOnHistoryAtlasWantsToDrawLabels(const std::vector<ZelDbRecordHistoryAtlasLabel>& rows) {
    displayedLabelRows_ = rows;
    StartOnGameInstance(RepopulateLabels(WeakRef<Self>(this), rows));
}

Routine Self::RepopulateLabels(WeakRef<Self> ref, std::vector<ZelDbRecordHistoryAtlasLabel> rows) {
    auto pool = [] { return Pool(&ZelMainSceneScreenSpaceItemManager::historyAtlasLabelsPool); };
    while (ref.Get() && pool() && !pool()->HasSpawnedPool()) co_await NextFrame();
    Self* self = ref.Get();
    Corvana::Core::CvnObjectPool* labels = pool();
    if (!self || !labels) co_return;
    self->sortedValid_ = false;
    while (self->uiLabels.size() > rows.size()) {
        labels->SetPooledObjectNotInUse(&self->uiLabels.back()->GetGameObject());
        self->uiLabels.pop_back();
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i >= self->uiLabels.size()) {
            GameObject* object = labels->GetPooledObject(true);
            auto* label = object ? object->GetComponent<ZelHistoryLabelScreenSpaceItem>() : nullptr;
            if (!label) break;
            object->SetActive(true);
            self->uiLabels.push_back(label);
        }
        ZelHistoryLabelScreenSpaceItem* label = self->uiLabels[i];
        label->SetUp(rows[i]);
        if (self->thisYearLabelsRoot) label->GetTransform().SetParent(self->thisYearLabelsRoot, false);
        // Placed by its lower-left corner from the lower-left corner of the screen: the rectangle
        // the thinning tests is the one drawn.
        if (ui::RectTransform* rect = label->LabelRt.Get()) {
            rect->SetAnchors(Vec2(0, 0), Vec2(0, 0));
            rect->SetPivot(Vec2(0, 0));
        }
    }
    // Logged once the labels have been laid out and thinned (their texts measure a frame later).
    self->logPending_ = 2;
    Signals::Get<HistoryAtlasDrawLabelsCompletedSignal>().Dispatch(self->uiLabels);
}

void Self::OnHistoryAtlasNavigatedToDisplayYear(const std::string& key, const std::vector<std::string>& allowedIds) {
    yearToLog_ = key.empty() ? std::string("mixed") : key;
    if (allowedIds.empty()) return;
    std::vector<ZelHistoricalPlaceData*> places;
    if (ZelPersistentDataManager* content = ZelPersistentDataManager::Instance)
        for (ZelHistoricalPlaceData* place : content->AllHistoricalPlaces())
            if (place && !place->IsLabel() && std::find(allowedIds.begin(), allowedIds.end(), place->itemID) != allowedIds.end()) places.push_back(place);
    StartOnGameInstance(RepopulateBoxes(WeakRef<Self>(this), std::move(places)));
}

Routine Self::RepopulateBoxes(WeakRef<Self> ref, std::vector<ZelHistoricalPlaceData*> places) {
    auto pool = [] { return Pool(&ZelMainSceneScreenSpaceItemManager::historyPlaceItemBoxPool); };
    while (ref.Get() && pool() && !pool()->HasSpawnedPool()) co_await NextFrame();
    Self* self = ref.Get();
    Corvana::Core::CvnObjectPool* boxes = pool();
    ZelMainSceneSettings* settings = Settings();
    if (!self || !boxes || !self->thisYearPlaceItemBoxesRoot) co_return;
    static const ZelScreenSpaceItemBoxDrawSetting kDefaults;
    const ZelScreenSpaceItemBoxDrawSetting& s =
        settings && settings->historicalPlaceItemBoxDrawSetting ? *settings->historicalPlaceItemBoxDrawSetting : kDefaults;
    self->placeBoxes.data = std::move(places);
    self->placeBoxes.Repopulate(*boxes, *self->thisYearPlaceItemBoxesRoot, s, &Self::PlaceOf);
    self->boxesShown_ = true;
    self->UpdatePlaceItemBoxes();
    Signals::Get<HistoryAtlasDrawPlaceItemBoxesCompletedSignal>().Dispatch(self->placeBoxes.boxes);
}

const std::vector<int>& Self::SortedUiLabels() {
    if (sortedValid_) return sortedUiLabels_;
    sortedValid_ = true;
    sortedUiLabels_.resize(uiLabels.size());
    for (std::size_t i = 0; i < uiLabels.size(); ++i) sortedUiLabels_[i] = static_cast<int>(i);
    const Vec2 centre = ZelEarthInteraction::Instance ? ZelEarthInteraction::Instance->CenterScreenLatLon() : Vec2(0, 0);
    auto distance = [&](int i) {
        const ZelDbRecordHistoryAtlasLabel& row = uiLabels[static_cast<std::size_t>(i)]->DbLabel;
        return std::hypot(row.Latitude - centre.x, row.Longitude - centre.y);
    };
    std::sort(sortedUiLabels_.begin(), sortedUiLabels_.end(), [&](int a, int b) { return distance(a) < distance(b); });
    return sortedUiLabels_;
}

void Self::OnFrame() {
    UpdateLabels();
    UpdatePlaceItemBoxes();
    if (logPending_ > 0 && --logPending_ == 0) LogYearOnce();
}

void Self::UpdateLabels() {
    labelVisibilityMap.assign(uiLabels.size(), 0);
    labelRects.clear();
    const ZelEarthInteraction* globe = ZelEarthInteraction::Instance;
    ZelCameraController* cameras = ZelEarthInteraction::MainCameraController;
    Camera* camera = cameras ? cameras->MainCamera() : nullptr;
    if (!globe || !camera) return;
    ZelMainSceneSettings* settings = Settings();
    const float dot = settings && settings->historicalPlaceLabelDrawSetting ? settings->historicalPlaceLabelDrawSetting->LabelDisappearDot() : -0.1736f;
    const Transform* body = globe->EarthRigidBody ? &globe->EarthRigidBody->GetTransform() : nullptr;
    for (std::size_t i = 0; i < uiLabels.size(); ++i) {
        ZelHistoryLabelScreenSpaceItem* label = uiLabels[i];
        const Vec3 sphere = ZelConversion::GetSpherePointFromLatLon(label->DbLabel.Latitude, label->DbLabel.Longitude, 0.0f);
        const Vec3 world = body ? body->TransformPoint(sphere) : sphere;
        if (!globe->CheckVisibilityFromPosition(world, dot)) continue;
        ui::RectTransform* rect = label->LabelRt.Get();
        const Vec3 s = camera->WorldToScreenPoint(world);
        Vec2 anchored;
        if (rect && ZelScreenSpaceBoxWithLineLocatorWidget::ScreenToAnchored(*rect, Vec2(s.x, s.y), anchored)) rect->SetAnchoredPosition(anchored);
        labelVisibilityMap[i] = 1;
    }
    for (int i : SortedUiLabels()) {
        if (!labelVisibilityMap[static_cast<std::size_t>(i)]) continue;
        ZelHistoryLabelScreenSpaceItem* label = uiLabels[static_cast<std::size_t>(i)];
        ui::RectTransform* rect = label->LabelRt.Get();
        ui::Text* text = label->labelText.Get();
        if (!rect || !text) continue;
        const Vec2 at = rect->AnchoredPosition();
        const Vec2 size = text->RenderedSize();
        if (!AcceptLabel(ui::Rect(at.x, at.y, size.x, size.y), labelRects)) labelVisibilityMap[static_cast<std::size_t>(i)] = 0;
    }
    const float zoom = ZelMainSceneGameManager::Instance ? ZelMainSceneGameManager::Instance->GetZoomLevel() : 0.0f;
    for (std::size_t i = 0; i < uiLabels.size(); ++i) {
        GameObject& object = uiLabels[i]->GetGameObject();
        const bool visible = labelVisibilityMap[i] != 0;
        if (object.IsActiveSelf() != visible) object.SetActive(visible);
        uiLabels[i]->UpdateAppearance(zoom);
    }
}

void Self::UpdatePlaceItemBoxes() {
    const ZelEarthInteraction* globe = ZelEarthInteraction::Instance;
    ZelMainSceneSettings* settings = Settings();
    if (!globe || !settings || !settings->historicalPlaceItemBoxDrawSetting) return;
    const float zoom = ZelMainSceneGameManager::Instance ? ZelMainSceneGameManager::Instance->GetZoomLevel() : 0.0f;
    placeBoxes.Place(*globe, zoom, *settings->historicalPlaceItemBoxDrawSetting, &Self::PlaceOf);
}

void Self::LogYearOnce() {
    const auto shown = std::count(labelVisibilityMap.begin(), labelVisibilityMap.end(), 1);
    char line[160];
    std::snprintf(line, sizeof line, "[HistoryOverlays] %s: %d of %d labels shown, %d place boxes", yearToLog_.c_str(), static_cast<int>(shown),
                  static_cast<int>(uiLabels.size()), static_cast<int>(placeBoxes.boxes.size()));
    Log::Info(line);
}

}  // namespace zel
