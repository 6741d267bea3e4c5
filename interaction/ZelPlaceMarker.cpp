/*
 * Drives the globe's place and dinosaur markers: selection state, breathing and blinking, the
 * heading panel's contents and the way to a details window. A panel click reaches the marker
 * through a weak reference and ends in its own OnHeadingWindowRootButtonClicked. From there the
 * download gate comes first, then the selection, then a navigation signal; a country record goes
 * straight to its signal. The scaling components read isSelected and PlaceData from the marker,
 * and hold off while a selected marker breathes.
 */
#include "interaction/ZelPlaceMarker.h"

#include "content/ZelAddressableManager.h"
#include "content/ZelDownloadGate.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SpriteRenderer.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSignals.h"
#include "interaction/ZelAnimatedObject.h"
#include "interaction/ZelSelectionManager.h"

namespace zel {

using namespace engine;

// ---- shared marker behaviour ----

void ZelMarkerBase::GateOnDownloadSize(Future<std::int64_t> pendingBytes, const char* message, std::function<void()> open) {
    ZelDownloadGate::OpenOrOfferDownload(std::move(pendingBytes), {message, "查看"}, std::move(open));
}

GameObject* ZelMarkerBase::GetSceneObject() { return &GetGameObject(); }

std::function<void()> ZelMarkerBase::HeadingPanelRootButtonClickAction() {
    // The panel may keep this action longer than the marker lives; a click after that does
    // nothing.
    WeakRef<ZelMarkerBase> self(this);
    return [self] {
        if (ZelMarkerBase* marker = self.Get()) marker->OnHeadingWindowRootButtonClicked();
    };
}

void ZelMarkerBase::OnCreated() {
    ZelBillboardSurfaceItem::OnCreated();
    // Either component may be absent, so the breathing and blinking methods check ao and sr before
    // they use them.
    ao = GetGameObject().GetComponent<ZelAnimatedObject>();
    sr = GetGameObject().GetComponent<SpriteRenderer>();
    ScalingComponent = scalingComponent;
}

Renderer* ZelMarkerBase::GetRenderer() const { return sr; }

void ZelMarkerBase::StartBreathing() {
    if (ao) ao->SetEnabled(true);
}

void ZelMarkerBase::StopBreathingAtRestingSize() {
    // Only a flag is set and ao stays enabled, since disabling it here would leave the marker at
    // whatever size it had reached.
    if (ao) ao->bUpdateUntilOriginalSize = true;
}

void ZelMarkerBase::BlinkMarker(float duration, float speed) {
    // A new blink replaces the running one, so two routines do not toggle the renderer against
    // each other.
    StopRoutine(blinkRoutine_);
    if (!sr) return;
    blinkRoutine_ = StartRoutine(BlinkRoutine(duration, speed));
}

Routine ZelMarkerBase::BlinkRoutine(float duration, float speed) {
    const float start = Time::GameTime();
    // The speed is the pause in seconds between toggles, so a larger value blinks more slowly.
    // With duration 1 and speed 0.25 the toggles fall at about 0, 0.25, 0.5 and 0.75 seconds.
    while (Time::GameTime() - start < duration) {
        sr->SetEnabled(!sr->IsEnabled());
        co_await WaitSeconds{speed};
    }
    // Ends visible whatever the number of toggles, an odd number of which would leave the marker
    // hidden.
    sr->SetEnabled(true);
}

// ---- knowledge place markers ----

bool ZelPlaceMarker::HasAnimation() const { return PlaceData && !PlaceData->AnimatedMarkerSprites.empty(); }

void ZelPlaceMarker::OnSelected() {
    isSelected = true;
    // Animated-sprite markers play their frames all the time and do not breathe.
    if (!HasAnimation()) StartBreathing();
}

void ZelPlaceMarker::OnDeselected() {
    isSelected = false;
    if (!HasAnimation()) StopBreathingAtRestingSize();
}

HeadingPanelUiParameters ZelPlaceMarker::ShowInHeadingPanelUiParameters() {
    HeadingPanelUiParameters p;
    // Without a record the panel gets default parameters.
    if (!PlaceData) return p;
    const ZelPlaceData& d = *PlaceData;
    // Countries differ in two fields: their image is not square, and it is the menu thumbnail
    // instead of the still marker sprite.
    const bool country = d.GetPlaceCategory() == eZelPlaceCategory::Country;
    p.titleText = d.NameCN;
    p.willUseSquareImage = !country;
    p.stillMarkerSprite = country ? d.ItemMenuThumbnail : d.StillMarkerSprite;
    p.animatedMarkerSprites = d.AnimatedMarkerSprites;
    p.animatedMarkerIntervalSprite = d.AnimatedMarkerIntervalSprite;
    p.animatedMarkerAnimationSpeed = d.AnimatedMarkerAnimationSpeed;
    p.animatedMarkerMinInterval = d.AnimatedMarkerMinInterval;
    p.animatedMarkerMaxInterval = d.AnimatedMarkerMaxInterval;
    p.spriteFlipX = d.SpriteFlipX;
    p.headingWindowScale = d.HeadingWindowScale;
    p.headingWindowOffsetY = d.HeadingWindowOffsetY;
    p.headingWindowOffsetX = d.HeadingWindowOffsetX;
    p.dataObject = PlaceData;
    return p;
}

void ZelPlaceMarker::OnHeadingWindowRootButtonClicked() {
    if (!PlaceData) return;
    // Countries have a window of their own and open it directly, without the download check that
    // other places go through.
    if (auto* country = dynamic_cast<ZelCountryPlaceData*>(PlaceData)) {
        ZelMainKnowledgeCountryDetailsWindowProperties properties(*country, false);
        Signals::Get<NavigateToKnowledgeCountryDetailsWindowSignal>().Dispatch(properties);
        return;
    }
    OpenDetailsAfterDownloadCheck(*PlaceData);
}

void ZelPlaceMarker::OpenPlaceItemDetailsWindow(ZelPlaceData& place) {
    // Being static, this works from the record alone. The marker may be null: the selection is
    // then made with a null marker and object, and the window still opens.
    ZelPlaceMarker* marker = place.MarkerComponent.Get();
    if (ZelSelectionManager::Instance) {
        ZelSelectionEventData data(ZelSelectionEventData::kNoClick, eSelectionSource::ThroughUI, marker ? &marker->GetGameObject() : nullptr);
        ZelSelectionManager::Instance->Select(marker, data);
    }
    ZelMainKnowledgePlaceDetailsWindowProperties properties(place, false);
    Signals::Get<NavigateToKnowledgePlaceDetailsWindowSignal>().Dispatch(properties);
}

void ZelPlaceMarker::OpenDetailsAfterDownloadCheck(ZelPlaceData& place) {
    // The callback holds a bare pointer, so the record must outlive any wait at the gate. The
    // marker is not captured and may be gone by then.
    ZelPlaceData* record = &place;
    GateOnDownloadSize(ZelDownloadGate::PendingBytes(place.ContentImageAddressableKey()), "需要下载知识包才可以查看", [record] { OpenPlaceItemDetailsWindow(*record); });
}

// ---- dinosaur markers ----

void ZelDinosaurPlaceMarker::OnSelected() {
    // Unlike place markers, these have no frame animation to check for, so selection alone starts
    // the breathing.
    isSelected = true;
    StartBreathing();
}

void ZelDinosaurPlaceMarker::OnDeselected() {
    isSelected = false;
    StopBreathingAtRestingSize();
}

std::pair<ZelSpriteAsset, ZelSpriteAsset> ZelDinosaurPlaceMarker::DietBadges(eDinosaurDiet diet, const DietSprites* sprites) {
    if (!sprites) return {};
    switch (diet) {
        // Only an omnivore fills both badges, plants first and meat second. The other diets fill
        // the first and leave the second unset, and an unlisted value leaves both unset.
        case eDinosaurDiet::omnivorous: return {sprites->herbivoreSprite, sprites->carnivoreSprite};
        case eDinosaurDiet::piscivorous: return {sprites->piscivoreSprite, {}};
        case eDinosaurDiet::carnivorous: return {sprites->carnivoreSprite, {}};
        case eDinosaurDiet::herbivorous: return {sprites->herbivoreSprite, {}};
        default: return {};
    }
}

HeadingPanelUiParameters ZelDinosaurPlaceMarker::ShowInHeadingPanelUiParameters() {
    HeadingPanelUiParameters p;
    if (!PlaceData) return p;
    const ZelDinosaurPlaceData& d = *PlaceData;
    p.titleText = d.nameCN;
    p.willUseSquareImage = true;
    // The panel gets the key of the picture here, not a sprite as for places.
    p.markerSpriteReference = d.MarkerImageAddressableKey();
    p.headingWindowScale = d.HeadingWindowScale;
    p.headingWindowOffsetY = d.HeadingWindowOffsetY;
    p.headingWindowOffsetX = d.HeadingWindowOffsetX;
    const auto& dietSprites = ZelDinosaurPlaceMarkerServices::Get().dietSprites;
    // The provider is an optional callback; when it is not set, DietBadges receives null and
    // returns two unset badges.
    const auto badges = DietBadges(d.diet, dietSprites ? dietSprites() : nullptr);
    p.bottomRightImageSprite1 = badges.first;
    p.bottomRightImageSprite2 = badges.second;
    p.dataObject = PlaceData;
    return p;
}

void ZelDinosaurPlaceMarker::OnHeadingWindowRootButtonClicked() {
    if (PlaceData) OpenDetailsAfterDownloadCheck(*PlaceData);
}

void ZelDinosaurPlaceMarker::BindData(ZelDinosaurPlaceData& data) {
    // Set before the load starts, because the load takes its key from the record. The marker keeps
    // only a pointer, so the record must outlive its use here.
    PlaceData = &data;
    StartLoadingMarkerSprite();
}

void ZelDinosaurPlaceMarker::StartLoadingMarkerSprite() {
    ZelAddressableManager* assets = ZelAddressableManager::Instance;
    // With no asset manager the marker keeps the picture it has.
    if (!PlaceData || !assets) return;
    // The load may finish after the marker is destroyed, so the callback holds it weakly.
    WeakRef<ZelDinosaurPlaceMarker> self(this);
    assets->LoadSpriteAsset(PlaceData->MarkerImageAddressableKey(), [self](const AssetHandle<Sprite>& handle) {
        ZelDinosaurPlaceMarker* marker = self.Get();
        std::shared_ptr<Sprite> sprite = handle.Result();
        // A failed load keeps the template's picture and says nothing.
        if (!marker || !sprite || !marker->sr) return;
        marker->sr->sprite = std::move(sprite);
        // Sent after the sprite is in place, so listeners see the new picture on the marker.
        Signals::Get<DinosaurPlaceMarkerSpriteLoadCompletedSignal>().Dispatch(marker);
    });
}

void ZelDinosaurPlaceMarker::OpenDinosaurPlaceItemDetailsWindow(ZelDinosaurPlaceData& place) {
    // Follows the same order as the place version: the selection first, with a marker that may be
    // null, then the window.
    ZelDinosaurPlaceMarker* marker = place.MarkerObject.Get();
    if (ZelSelectionManager::Instance) {
        ZelSelectionEventData data(ZelSelectionEventData::kNoClick, eSelectionSource::ThroughUI, marker ? &marker->GetGameObject() : nullptr);
        ZelSelectionManager::Instance->Select(marker, data);
    }
    ZelMainDinosaurPlaceDetailsWindowProperties properties(place, false);
    Signals::Get<NavigateToDinosaurPlaceDetailsWindowSignal>().Dispatch(properties);
}

void ZelDinosaurPlaceMarker::OpenDetailsAfterDownloadCheck(ZelDinosaurPlaceData& place) {
    // As for places, the record must stay alive until the gate has run or dropped the callback.
    ZelDinosaurPlaceData* record = &place;
    GateOnDownloadSize(ZelDownloadGate::PendingBytes(place.ContentImageAddressableKey()), "需要下载恐龙包才可以查看",
                       [record] { OpenDinosaurPlaceItemDetailsWindow(*record); });
}

// ---- marker sizes ----

namespace {
// Prefers the pointer cached in OnCreated. While that is null it casts the item on every call, so
// an item set after creation is still found; a null item or one of another type gives null.
template <class Marker>
Marker* MarkerOf(Marker* cached, ZelLatLongSurfaceItem* item) {
    return cached ? cached : dynamic_cast<Marker*>(item);
}
}  // namespace

void ZelPlaceMarkerScalingComponent::OnCreated() {
    ZelLatLongSurfaceItemScalingComponent::OnCreated();
    placeMarker = dynamic_cast<ZelPlaceMarker*>(surfaceItem);
}

float ZelPlaceMarkerScalingComponent::GetItemAdditionalScaling() const {
    const ZelPlaceMarker* m = MarkerOf(placeMarker, surfaceItem);
    // Without a marker or a bound record the scale falls back to 1, and the offset below to 0.
    return m && m->PlaceData ? m->PlaceData->MarkerScale : 1.0f;
}

float ZelPlaceMarkerScalingComponent::GetItemAdditionalOffset() const {
    const ZelPlaceMarker* m = MarkerOf(placeMarker, surfaceItem);
    return m && m->PlaceData ? m->PlaceData->MarkerOffset : 0.0f;
}

bool ZelPlaceMarkerScalingComponent::DoSetScaleAndPosition() const {
    const ZelPlaceMarker* m = MarkerOf(placeMarker, surfaceItem);
    // False only for a selected marker without frame animation. That one breathes, and setting its
    // scale here as well would work against ZelAnimatedObject. A marker with animated sprites is
    // still scaled while selected.
    return !(m && m->isSelected && !m->HasAnimation());
}

void ZelDinosaurPlaceMarkerScalingComponent::OnCreated() {
    ZelLatLongSurfaceItemScalingComponent::OnCreated();
    placeMarker = dynamic_cast<ZelDinosaurPlaceMarker*>(surfaceItem);
}

float ZelDinosaurPlaceMarkerScalingComponent::GetItemAdditionalScaling() const {
    const ZelDinosaurPlaceMarker* m = MarkerOf(placeMarker, surfaceItem);
    return m && m->PlaceData ? m->PlaceData->MarkerScale : 1.0f;
}

float ZelDinosaurPlaceMarkerScalingComponent::GetItemAdditionalOffset() const {
    const ZelDinosaurPlaceMarker* m = MarkerOf(placeMarker, surfaceItem);
    return m && m->PlaceData ? m->PlaceData->MarkerOffset : 0.0f;
}

bool ZelDinosaurPlaceMarkerScalingComponent::DoSetScaleAndPosition() const {
    const ZelDinosaurPlaceMarker* m = MarkerOf(placeMarker, surfaceItem);
    // Every selected dinosaur marker breathes, so selection alone is enough to hold the scaling
    // off.
    return !(m && m->isSelected);
}

}  // namespace zel
