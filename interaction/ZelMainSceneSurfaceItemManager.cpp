/*
 * Builds the globe's markers from data records, switches them by group and tells them when to
 * re-place themselves. Creation makes the roots first and then the hidden knowledge markers; start
 * reveals the categories the preferences allow. Theme and mode signals turn each group's two
 * conditions into true, false or not set, and some groups let their children vote instead.
 * Movement signals only store a dirty level, which the frame step later broadcasts with the zoom
 * level. Records and markers point at each other, so a record must outlive its marker.
 */
#include "interaction/ZelMainSceneSurfaceItemManager.h"

#include <random>

#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Collider.h"
#include "engine/scene/ParticleSystemRenderer.h"
#include "engine/scene/SpriteRenderer.h"
#include "frame/ZelKnowledgeCategoryOrder.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelPreferenceManager.h"
#include "frame/ZelSignals.h"
#include "globe/ZelConversion.h"
#include "globe/ZelEarthGeoManager.h"
#include "globe/ZelEarthThemeManager.h"
#include "globe/ZelGeographyEarthModeManager.h"
#include "globe/ZelGridManager.h"
#include "globe/ZelTerrainParticleFadableComponent.h"
#include "interaction/ZelFadableObject.h"
#include "interaction/ZelMarkerSprites.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSpriteAnimation.h"

namespace zel {

using namespace engine;

namespace {

// A null root is ignored. The six epoch roots rely on this, since EnsureRoots makes only their
// common parent and the scene may leave them unset.
void SetShown(Transform* root, bool shown) {
    if (root) root->GetGameObject().SetActive(shown);
}

eTriStateBoolean Decide(eEarthTheme theme, eGeographyEarthMode mode, eGroupSurfaceItemThemeDrawCondition t,
                        eGroupSurfaceItemGeographyEarthModeDrawCondition m) {
    return ZelMainSceneSurfaceItemManager::HasCurrentThemeModeFlag(theme, mode, t, m);
}

// This flag is tested apart from the decision: a group can be told to use its children while its
// own decision is False or NotSet.
bool UsesChildren(eGroupSurfaceItemThemeDrawCondition t) { return HasFlags(t, eGroupSurfaceItemThemeDrawCondition::UseChildrenSetting); }

// Shows or hides an object by the vote of its surface item; NotSet (or no item) leaves it.
void ApplyVote(GameObject& object, eEarthTheme theme, eGeographyEarthMode mode) {
    // An object without a surface item has no vote and keeps its present state, so plain helper
    // objects can sit among the items under a root.
    ZelSurfaceItem* item = object.GetComponent<ZelSurfaceItem>();
    if (!item) return;
    const eTriStateBoolean vote = item->ShouldDrawForThemeForSelf(theme, mode);
    if (vote != eTriStateBoolean::NotSet) object.SetActive(vote == eTriStateBoolean::True);
}

// Enables or disables a decoration's particle renderer and its fading.
void SetDecorationEnabled(GameObject* object, bool enabled) {
    // Null is expected here, because the callers pass the result of a tag search straight in. Only
    // components are switched; the object itself stays active.
    if (!object) return;
    if (auto* renderer = object->GetComponent<ParticleSystemRenderer>()) renderer->SetEnabled(enabled);
    if (auto* cloud = object->GetComponent<ZelTerrainParticleFadableComponent>()) cloud->SetEnabled(enabled);
    // The zoom fading too: left listening it would draw a hidden cloud again at the next zoom change.
    if (auto* fading = object->GetComponent<ZelFadableObject>()) fading->SetEnabled(enabled);
}

}  // namespace

// ---- the group decision ----

eTriStateBoolean ZelMainSceneSurfaceItemManager::HasCurrentThemeModeFlag(eEarthTheme newTheme, eGeographyEarthMode newMode,
                                                                         eGroupSurfaceItemThemeDrawCondition themeCondition,
                                                                         eGroupSurfaceItemGeographyEarthModeDrawCondition modeCondition) {
    // Outside the geography theme the mode plays no part: the theme's own flag alone gives True or
    // False, never NotSet.
    if (newTheme != eEarthTheme::GeographyEarth)
        return GroupSurfaceItemThemeDrawConditionExtension::HasEarthThemeFlag(themeCondition, newTheme) ? eTriStateBoolean::True
                                                                                                        : eTriStateBoolean::False;
    // With the geography theme but no mode yet, the answer stays open and callers leave the group
    // as it is. This test must come before the flag test below, or a theme change would hide
    // groups before the mode is known.
    if (newMode == eGeographyEarthMode::None) return eTriStateBoolean::NotSet;
    // Both conditions must agree. A group with the mode's flag but without the GeographyEarth
    // theme flag is still False.
    if (!HasFlags(themeCondition, eGroupSurfaceItemThemeDrawCondition::GeographyEarth)) return eTriStateBoolean::False;
    return GroupSurfaceItemGeographyEarthModeDrawConditionExtension::HasGeographyEarthModeFlag(modeCondition, newMode)
               ? eTriStateBoolean::True
               : eTriStateBoolean::False;
}

void PrimordialGeoLabelEpochRootReferences::SetActiveThisEpochMapOnly(ePrimordialEarthGeochronologicMapType map) {
    // The array order must match the numeric values of the map type, as the index is compared with
    // them. Value 2 activates MiddleJurassicGeoLabelsRoot and deactivates the other five; a value
    // outside 0 to 5 deactivates all six.
    Transform* roots[] = {LateTriassicGeoLabelsRoot, EarlyJurassicGeoLabelsRoot, MiddleJurassicGeoLabelsRoot,
                          LateJurassicGeoLabelsRoot, EarlyCretaceousGeoLabelsRoot, LateCretaceousGeoLabelsRoot};
    for (int i = 0; i < 6; ++i) SetShown(roots[i], static_cast<int>(map) == i);
}

// ---- life ----

void ZelMainSceneSurfaceItemManager::OnCreated() {
    // An object that fails to claim the singleton stops here, before it makes roots or markers of
    // its own.
    if (!ClaimSingleton(this)) return;
    ZelManagerBase::OnCreated();
    // Roots come before markers, because AddPlaceMarker parents each marker to the root of its
    // category.
    EnsureRoots();
    CreateKnowledgeMarkers();
}

void ZelMainSceneSurfaceItemManager::OnDestroyed() {
    ReleaseSingleton(this);
    ZelManagerBase::OnDestroyed();
}

void ZelMainSceneSurfaceItemManager::EnsureRoots() {
    Transform* own = &GetTransform();
    // The slot is taken by reference, so a new root is stored in the member itself, while a root
    // set beforehand is kept along with its present parent.
    auto make = [](Transform*& slot, const char* name, Transform* parent) {
        if (!slot) slot = &Objects::Create(name, parent)->GetTransform();
    };
    // This root has to be made first: the seven category roots below receive its value as their
    // parent at the moment of each call.
    make(allPlaceMarkersRoot, "AllPlaceMarkers", own);
    make(countryMarkersRoot, "CountryMarkers", allPlaceMarkersRoot);
    make(wonderMarkersRoot, "WonderMarkers", allPlaceMarkersRoot);
    make(transportMarkersRoot, "TransportMarkers", allPlaceMarkersRoot);
    make(cultureMarkersRoot, "CultureMarkers", allPlaceMarkersRoot);
    make(animalMarkersRoot, "AnimalMarkers", allPlaceMarkersRoot);
    make(peopleMarkersRoot, "PeopleMarkers", allPlaceMarkersRoot);
    make(sceneryMarkersRoot, "SceneryMarkers", allPlaceMarkersRoot);
    make(citySurfaceItemsRoot, "CitySurfaceItems", own);
    make(allGeoLabelsRoot, "AllGeoLabels", own);
    make(allGridLabelsRoot, "AllGridLabels", own);
    make(geoPlaceItemsRoot, "GeoPlaceItems", own);
    make(countryLabelsRoot, "CountryLabels", own);
    make(dinosaurMarkersRoot, "DinosaurMarkers", own);
    make(primordialGeoLabelsRoot.allEpochsRoot, "PrimordialGeoLabels", own);
}

void ZelMainSceneSurfaceItemManager::CreateKnowledgeMarkers() {
    ZelPersistentDataManager* data = ZelPersistentDataManager::Instance;
    // The flag is set only once the data manager exists. If it is absent at creation, the call
    // returns with the flag still false and OnStarted tries again; after a successful run, later
    // calls do nothing.
    if (markersCreated_ || !data) return;
    markersCreated_ = true;
    if (const auto* countries = data->GetCountries(ZelPersistentDataManager::CountryListFilter::KnowledgeCountries))
        for (ZelCountryPlaceData* c : *countries)
            if (c) AddPlaceMarker(*c, true);
    auto addAll = [this](const auto& list) {
        for (ZelPlaceData* p : list)
            if (p) AddPlaceMarker(*p, true);
    };
    addAll(data->GetAnimals());
    addAll(data->GetWonders());
    addAll(data->GetSceneries());
    addAll(data->GetCultures());
    addAll(data->GetTransports());
    addAll(data->GetPeople());
    // Loads start after the loops, when every marker has already asked for its sprites.
    ZelMarkerSprites::StartPendingLoads();
    SetShown(citySurfaceItemsRoot, false);
}

void ZelMainSceneSurfaceItemManager::OnStarted() {
    // A manager made before the content was read makes its markers now.
    CreateKnowledgeMarkers();
    // Markers were created inactive, so only categories whose preference is on need a call. The
    // others stay hidden without being touched.
    for (eZelPlaceCategory category : ZelMainKnowledgeCategoryWindowControllerTypes::kOrderedKnowledgeCategories)
        if (ZelPreferenceManager::AreMarkersShown(category)) SetPlaceMarkersActive(category, true);
}

void ZelMainSceneSurfaceItemManager::AddListeners() {
    // Two strengths of update are wired here. Launch fade-out, forced refresh and a finished zoom
    // ask for all items except the always-clean ones; rotation, flight and field-of-view changes
    // ask only for essential and visible items.
    Signals::Get<PureMaskPanelFadedOutAtGameLaunchSignal>().AddListener(this, &ZelMainSceneSurfaceItemManager::OnForceDirty);
    Signals::Get<SurfaceItemsForceDirtySignal>().AddListener(this, &ZelMainSceneSurfaceItemManager::OnForceDirty);
    Signals::Get<EarthRotatedHorizontallySignal>().AddListener(this, &ZelMainSceneSurfaceItemManager::OnMovedWithAngle);
    Signals::Get<EarthRotatedVerticallySignal>().AddListener(this, &ZelMainSceneSurfaceItemManager::OnMovedWithAngle);
    Signals::Get<EarthIsFlyingToLocationSignal>().AddListener(this, &ZelMainSceneSurfaceItemManager::OnFlying);
    Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &ZelMainSceneSurfaceItemManager::OnThemeChangeBegan);
    Signals::Get<GeographyEarthModeChangeBeganSignal>().AddListener(this, &ZelMainSceneSurfaceItemManager::OnModeChangeBegan);
    Signals::Get<CameraControllerCameraFovChangedSignal>().AddListener(this, &ZelMainSceneSurfaceItemManager::OnFovChanged);
    Signals::Get<CameraControllerDoneZoomLevelChangeSignal>().AddListener(this, &ZelMainSceneSurfaceItemManager::OnForceDirty);
    Signals::Get<LoadPrimordialEarthGeochronologicMapEndedSignal>().AddListener(this, &ZelMainSceneSurfaceItemManager::OnPrimordialMapLoaded);
    Signals::Get<DinosaurPlaceMarkerSpriteLoadCompletedSignal>().AddListener(this, &ZelMainSceneSurfaceItemManager::OnDinosaurSpriteLoaded);
}

// ---- knowledge markers ----

Transform* ZelMainSceneSurfaceItemManager::CategoryRoot(eZelPlaceCategory category) const {
    // A new knowledge category needs a case here. Without one the result is null, and
    // AddPlaceMarker would pass that on as the marker's parent.
    switch (category) {
        case eZelPlaceCategory::Country: return countryMarkersRoot;
        case eZelPlaceCategory::Animal: return animalMarkersRoot;
        case eZelPlaceCategory::Wonder: return wonderMarkersRoot;
        case eZelPlaceCategory::Culture: return cultureMarkersRoot;
        case eZelPlaceCategory::Scenery: return sceneryMarkersRoot;
        case eZelPlaceCategory::Transport: return transportMarkersRoot;
        case eZelPlaceCategory::People: return peopleMarkersRoot;
    }
    return nullptr;
}

float ZelMainSceneSurfaceItemManager::CurrentZoomLevel() const {
    // Without a game manager the zoom level counts as 0, so markers can still be scaled and
    // updates still broadcast.
    return ZelMainSceneGameManager::Instance ? ZelMainSceneGameManager::Instance->GetZoomLevel() : 0.0f;
}

ZelPlaceMarker* ZelMainSceneSurfaceItemManager::AddPlaceMarker(ZelPlaceData& record, bool hidden) {
    // The country test wins over animation: a country record gets the country template even if it
    // lists animated sprites. Other records are animated only when their sprite list is not empty.
    const bool country = dynamic_cast<ZelCountryPlaceData*>(&record) != nullptr;
    const bool animated = !country && !record.AnimatedMarkerSprites.empty();
    const std::string& name = country ? countryMarkerTemplate : animated ? knowledgePlaceAnimatedMarkerTemplate : knowledgePlaceStillMarkerTemplate;
    GameObject* object = Engine::Get().Templates().Instantiate(name);
    ZelPlaceMarker* marker = object ? object->GetComponent<ZelPlaceMarker>() : nullptr;
    if (!marker) {
        Log::Error("[SurfaceItems] template '" + name + "' gives no place marker; '" + record.nameEN + "' has none");
        // The template may have produced an object that lacks the marker component. It is
        // destroyed here so that no stray object stays in the scene.
        if (object) Objects::Destroy(object);
        return nullptr;
    }
    if (animated) {
        if (auto* animation = object->GetComponent<ZelSpriteRendererAnimation>()) {
            animation->speed = record.AnimatedMarkerAnimationSpeed;
            animation->minInterval = record.AnimatedMarkerMinInterval;
            animation->maxInterval = record.AnimatedMarkerMaxInterval;
            // The template's own frames are dropped first, so the animation holds exactly the
            // record's frames in the record's order. Reset comes last, after speed, intervals and
            // sprites are all in place.
            animation->sprites.clear();
            for (const ZelSpriteAsset& frame : record.AnimatedMarkerSprites) animation->sprites.push_back(ZelMarkerSprites::Get(frame));
            animation->intervalSprite = ZelMarkerSprites::Get(record.AnimatedMarkerIntervalSprite);
            animation->Reset();
        }
    }
    object->SetName(record.nameEN);
    if (marker->sr) {
        ZelMarkerSprites::Assign(record.StillMarkerSprite, *marker->sr);
        // The flag toggles the template's setting and does not simply set it: a template that is
        // already flipped ends up unflipped when the record asks for a flip.
        if (record.SpriteFlipX) marker->sr->flipX = !marker->sr->flipX;
    }
    // The coordinates are given before DefaultSphereLocation is asked for the position below.
    marker->SetLatlong({record.latitude, record.longitude});
    if (record.AlwaysUpdateMarker) marker->transformToUpdateCondition = ItemUpdateTransformCondition::Essential;
    // The type must be set before the AddSurfaceItem call, which uses it to choose the parent
    // root. SetPlaceMarkersActive and GetPlaceMarkers later filter by it too.
    marker->MarkerType = record.GetPlaceCategory();
    marker->PlaceData = &record;
    // The starting scale fits the current zoom level, so a new marker has a fitting size before
    // its first transform update. A marker without a scaling component gets 1.
    const float scale = marker->ScalingComponent ? marker->ScalingComponent->GetFinalScale(CurrentZoomLevel()) : 1.0f;
    AddSurfaceItem(*object, marker->DefaultSphereLocation(), CategoryRoot(marker->MarkerType), false, scale);
    // The record keeps the object and the component, which lets other code get from the data to
    // the marker without searching the list.
    record.MarkerGO = object;
    record.MarkerComponent = marker;
    // Hiding waits until the marker is fully set up. The marker joins the list either way, so a
    // later category switch can find it.
    if (hidden) object->SetActive(false);
    allPlaceMarkers.push_back(marker);
    return marker;
}

void ZelMainSceneSurfaceItemManager::AddSurfaceItem(GameObject& item, Vec3 sphereLocation, Transform* parent, bool faceSurfaceUp, float markerScale) {
    Transform& t = item.GetTransform();
    // The parent is set first because the position and scale below are local, and so are measured
    // from that root.
    t.SetParent(parent, false);
    t.SetLocalPosition(sphereLocation);
    // The direction to the globe's centre depends on where the item stands, so this must follow
    // the positioning. The manager's own position serves as the centre.
    if (faceSurfaceUp) t.LookAt(GetTransform().Position());
    // A scale of 0 or less means that the template's own scale is kept.
    if (markerScale > 0) t.SetLocalScale(Vec3(markerScale));
}

void ZelMainSceneSurfaceItemManager::SetPlaceMarkersActive(eZelPlaceCategory category, bool active) {
    for (ZelPlaceMarker* marker : allPlaceMarkers)
        if (marker->MarkerType == category) marker->GetGameObject().SetActive(active);
    // The signal comes back to OnForceDirty on this manager, which only marks the items dirty. The
    // re-placement itself happens later in OnFrame. It is sent even if no marker matched the
    // category.
    Signals::Get<SurfaceItemsForceDirtySignal>().Dispatch();
}

std::vector<ZelPlaceMarker*> ZelMainSceneSurfaceItemManager::GetPlaceMarkers(eZelPlaceCategory category) const {
    std::vector<ZelPlaceMarker*> out;
    for (ZelPlaceMarker* marker : allPlaceMarkers)
        if (marker->MarkerType == category) out.push_back(marker);
    return out;
}

int ZelMainSceneSurfaceItemManager::GetVisbilePlaceMarkersCount() const {
    int n = 0;
    // This asks the marker's own IsVisible rather than the active state that SetPlaceMarkersActive
    // changes, so the count can differ from the number switched on.
    for (const ZelPlaceMarker* marker : allPlaceMarkers) n += marker->IsVisible() ? 1 : 0;
    return n;
}

// ---- dinosaur markers and geography places ----

ZelDinosaurPlaceMarker* ZelMainSceneSurfaceItemManager::AddDinosaurMarker(ZelDinosaurPlaceData& record, bool shown) {
    GameObject* object = Engine::Get().Templates().Instantiate(dinosaurPlaceMarkerTemplate);
    ZelDinosaurPlaceMarker* marker = object ? object->GetComponent<ZelDinosaurPlaceMarker>() : nullptr;
    if (!marker) {
        Log::Error("[SurfaceItems] template '" + dinosaurPlaceMarkerTemplate + "' gives no dinosaur marker; '" + record.nameEN + "' has none");
        if (object) Objects::Destroy(object);
        return nullptr;
    }
    object->SetName(record.nameEN);
    Vec2 latlon{record.latitude, record.longitude};
    // A find without a place stands somewhere at random (the record keeps 0, 0).
    if (latlon == Vec2(0)) {
        // Only an exact 0, 0 counts as missing; latitude 0 with longitude 12 is used as it stands.
        // The ranges keep random places at least 10 degrees from the poles and from the 180th
        // meridian.
        engine::Random& random = engine::Random::Shared();
        latlon.x = std::uniform_real_distribution<float>(-80, 80)(random);
        latlon.y = std::uniform_real_distribution<float>(-170, 170)(random);
    }
    marker->SetLatlong(latlon);
    if (record.AlwaysUpdateMarker) marker->transformToUpdateCondition = ItemUpdateTransformCondition::Essential;
    marker->PlaceData = &record;
    // When a picture is ready, the completion signal leads to OnDinosaurSpriteLoaded, which
    // schedules a re-placement.
    marker->StartLoadingMarkerSprite();
    const float scale = marker->ScalingComponent ? marker->ScalingComponent->GetFinalScale(CurrentZoomLevel()) : 1.0f;
    AddSurfaceItem(*object, marker->DefaultSphereLocation(), dinosaurMarkersRoot, false, scale);
    // ShowDinosaurMarkers tests this link to avoid making a second marker for the same record.
    record.MarkerObject = marker;
    // Both sides must be positive to replace the template's box: 2 by 0 changes nothing. The depth
    // is always taken from the existing collider.
    if (record.customizedColliderX > 0 && record.customizedColliderY > 0) {
        if (auto* box = object->GetComponent<BoxCollider>()) box->SetSize(Vec3(record.customizedColliderX, record.customizedColliderY, box->Size().z));
    }
    if (!shown) object->SetActive(false);
    allDinosaurMarkers.push_back(marker);
    return marker;
}

GameObject* ZelMainSceneSurfaceItemManager::AddGeoPlaceItem(ZelGeoPlaceData& record, bool shown) {
    GameObject* object = Engine::Get().Templates().Instantiate(geoPlaceItemTemplate);
    if (!object) return nullptr;
    object->SetName(record.nameEN + "_GeoPlaceItem");
    // The record is bound through a service, because the code that fills the item lives in a
    // higher folder. If the service is not set, the item is still placed and listed, but without
    // its record.
    if (const auto& bind = ZelMainSceneSurfaceItemManagerServices::Get().bindGeoPlaceItem) bind(*object, record);
    AddSurfaceItem(*object, ZelConversion::GetSpherePointFromLatLon(record.latitude, record.longitude, 0.0f), geoPlaceItemsRoot, false, 0.6f);
    allGeoPlaceItems.push_back(object);
    object->SetActive(shown);
    return object;
}

void ZelMainSceneSurfaceItemManager::ShowGeoPlaces() {
    // An empty root is the sign that nothing has been made yet. If the data manager is absent the
    // root stays empty, and the next call tries again. The root must exist, so EnsureRoots has to
    // have run.
    if (geoPlaceItemsRoot->ChildCount() == 0) {
        if (ZelPersistentDataManager* data = ZelPersistentDataManager::Instance)
            for (ZelGeoPlaceData* record : data->AllGeoPlaces())
                if (record) AddGeoPlaceItem(*record, true);
    }
    SetShown(geoPlaceItemsRoot, true);
}

void ZelMainSceneSurfaceItemManager::ShowDinosaurMarkers() {
    const auto& currentMapDinosaurs = ZelMainSceneSurfaceItemManagerServices::Get().currentMapDinosaurs;
    const std::vector<ZelDinosaurPlaceData*>* list = currentMapDinosaurs ? currentMapDinosaurs() : nullptr;
    if (list) {
        // Markers are made only for records that have none. Those made for earlier maps are kept,
        // so returning to a map reuses them.
        for (ZelDinosaurPlaceData* record : *list)
            if (record && !record->MarkerObject) AddDinosaurMarker(*record, true);
    }
    for (ZelDinosaurPlaceMarker* marker : allDinosaurMarkers) {
        // Membership is decided by comparing record pointers, so a marker shows only while its
        // very record is in the current map's list. Without a list, every dinosaur marker is
        // switched off.
        bool onMap = false;
        if (list)
            for (const ZelDinosaurPlaceData* record : *list) onMap = onMap || record == marker->PlaceData;
        if (marker->GetGameObject().IsActiveSelf() != onMap) marker->GetGameObject().SetActive(onMap);
    }
    SetShown(dinosaurMarkersRoot, true);
}

void ZelMainSceneSurfaceItemManager::ShowPrimordialLabels() {
    // Without the map service, the epoch roots keep their state and only the common root is shown.
    if (const auto& map = ZelMainSceneSurfaceItemManagerServices::Get().currentPrimordialMap) primordialGeoLabelsRoot.SetActiveThisEpochMapOnly(map());
    SetShown(primordialGeoLabelsRoot.allEpochsRoot, true);
}

// ---- moving markers (tools) ----

void ZelMainSceneSurfaceItemManager::MoveMarker(GameObject& object, float scaleAtWidest) {
    Transform& t = object.GetTransform();
    const Quat former = t.LocalRotation();
    t.SetLocalScale(Vec3(scaleAtWidest));
    t.LookAt(GetTransform().Position(), GetTransform().Up());
    t.SetLocalRotation(t.LocalRotation() * former);
}

namespace {

// Writes a marker's new place into its record and onto the marker; false without a record.
template <class Marker>
bool SetMarkerPlace(Marker& marker, float latitude, float longitude, float scale, float offset) {
    // A marker without a record is left untouched, and the false result makes both move functions
    // stop there.
    if (!marker.PlaceData) return false;
    auto& d = *marker.PlaceData;
    d.latitude = latitude;
    d.longitude = longitude;
    d.MarkerScale = scale;
    d.MarkerOffset = offset;
    marker.SetLatlong({d.latitude, d.longitude});
    return true;
}

template <class Marker>
float ScaleAtWidest(const Marker& marker) {
    // Zoom level 0 stands for the widest view, whatever the camera shows now. Without a scaling
    // component the scale is 1.
    return marker.ScalingComponent ? marker.ScalingComponent->GetFinalScale(0) : 1.0f;
}

}  // namespace

void ZelMainSceneSurfaceItemManager::MoveKnowledgePlaceMarker(ZelPlaceMarker& marker, float latitude, float longitude, float scale, float offset) {
    // The condition writes the record and the coordinates before ScaleAtWidest is evaluated, so
    // the scale is read after the new values are in place.
    if (SetMarkerPlace(marker, latitude, longitude, scale, offset)) MoveMarker(marker.GetGameObject(), ScaleAtWidest(marker));
}

void ZelMainSceneSurfaceItemManager::MoveDinosaurPlaceMarker(ZelDinosaurPlaceMarker& marker, float latitude, float longitude, float scale, float offset) {
    if (SetMarkerPlace(marker, latitude, longitude, scale, offset)) MoveMarker(marker.GetGameObject(), ScaleAtWidest(marker));
}

// ---- per frame ----

void ZelMainSceneSurfaceItemManager::OnFrame() {
    // The counter also runs while nothing is dirty, so full updates fall on fixed frames. A level
    // set just before frame 4 gives essential-only broadcasts on frames 4 and 5; frame 6 sends the
    // stored level and clears it.
    ++updateCounter;
    // While nothing is dirty no broadcast goes out at all, not even to essential items.
    if (itemDirtyLevel == ItemsTransformUpdateRule::NotDirty) return;
    const float zoom = CurrentZoomLevel();
    auto& broadcast = Signals::Get<SurfaceItemsReceiveTransformUpdateSignal>();
    // Essential items every frame, the rest by the dirty level every third frame.
    if (updateCounter % 3 != 0) {
        broadcast.Dispatch(ItemsTransformUpdateRule::EssentialItemsToUpdate, zoom);
        return;
    }
    broadcast.Dispatch(itemDirtyLevel, zoom);
    itemDirtyLevel = ItemsTransformUpdateRule::NotDirty;
}

// ---- themes and modes ----

void ZelMainSceneSurfaceItemManager::OnThemeChangeBegan(eEarthTheme theme) {
    ZelEarthThemeManager* themes = ZelEarthThemeManager::Instance;
    if (themes) themes->ObjectBeginThemeChange(this);
    // The mode is passed as None, so on entering the geography theme the group decisions are
    // NotSet and wait for the mode signal. Every other theme is settled here at once.
    UpdateActiveItemsWhenThemeOrGeographyEarthModeChange(theme, eGeographyEarthMode::None);
    SetDirty(ItemsTransformUpdateRule::AllItemsExceptAlwaysCleanToUpdate);
    if (themes) themes->ObjectFinishThemeChange(this);
}

void ZelMainSceneSurfaceItemManager::OnModeChangeBegan(eGeographyEarthMode mode) {
    ZelGeographyEarthModeManager* modes = ZelGeographyEarthModeManager::Instance;
    if (modes) modes->ObjectBeginModeChange(this);
    // Modes matter only in the geography theme. Under another theme the groups are left alone, yet
    // the begin and finish calls still run as a pair.
    if (ZelEarthThemeManager::Instance && ZelEarthThemeManager::Instance->CurrentTheme() == eEarthTheme::GeographyEarth) {
        UpdateActiveItemsWhenThemeOrGeographyEarthModeChange(eEarthTheme::GeographyEarth, mode);
        SetDirty(ItemsTransformUpdateRule::AllItemsExceptAlwaysCleanToUpdate);
    }
    if (modes) modes->ObjectFinishModeChange(this);
}

// The map type in the signal is not used; both calls ask the services for the current map and its
// dinosaurs.
void ZelMainSceneSurfaceItemManager::OnPrimordialMapLoaded(ePrimordialEarthGeochronologicMapType) {
    ShowDinosaurMarkers();
    ShowPrimordialLabels();
}

void ZelMainSceneSurfaceItemManager::OnDinosaurSpriteLoaded(ZelDinosaurPlaceMarker*) {
    // Markers load their pictures one after another: re-place once, shortly after the last.
    StopRoutine(dinosaurSpriteDirtyTimer_);
    // Each finished picture cancels the pending timer and starts a new one. Pictures ready at 0,
    // 0.05 and 0.12 seconds therefore cause a single re-placement at about 0.22 seconds.
    dinosaurSpriteDirtyTimer_ = DelayedExecute(*this, 0.1f, [this] { SetDirty(ItemsTransformUpdateRule::AllItemsExceptAlwaysCleanToUpdate); });
}

void ZelMainSceneSurfaceItemManager::ApplyOwnVotes(Transform* root, eEarthTheme theme, eGeographyEarthMode mode) {
    if (!root) return;
    // Only direct children are asked. Items nested deeper follow their parent's active state and
    // cast no vote here.
    for (Transform* child : root->Children()) ApplyVote(child->GetGameObject(), theme, mode);
}

void ZelMainSceneSurfaceItemManager::UpdateActiveItemsWhenThemeOrGeographyEarthModeChange(eEarthTheme theme, eGeographyEarthMode mode) {
    const auto& t = groupItemsThemeDrawSettings;
    const auto& m = groupItemsGeographyEarthModeDrawSettings;
    using B = eTriStateBoolean;

    // Switching the common root leaves each marker's own active flag alone, so the categories
    // chosen by preference come back unchanged when the root is shown again.
    if (B d = Decide(theme, mode, t.placeMarkers, m.placeMarkers); d != B::NotSet) SetShown(allPlaceMarkersRoot, d == B::True);
    if (B d = Decide(theme, mode, t.citySignages, m.citySignages); d != B::NotSet && citySignagesGroup) citySignagesGroup->SetActive(d == B::True);
    if (B d = Decide(theme, mode, t.trees, m.trees); d != B::NotSet)
        SetDecorationEnabled(Objects::FindWithTag("EarthTreeTag"), d == B::True);
    if (B d = Decide(theme, mode, t.mountains, m.mountains); d != B::NotSet)
        SetDecorationEnabled(Objects::FindWithTag("EarthMountainTag"), d == B::True);

    if (ZelGridManager* grids = ZelGridManager::Instance) {
        const B d = Decide(theme, mode, t.grids, m.grids);
        // The children setting takes precedence over the group's decision, which is then ignored
        // for the lines.
        if (UsesChildren(t.grids)) {
            for (const WeakRef<GameObject>& line : grids->allNonNDLLines) {
                GameObject* object = line.Get();
                if (!object) continue;
                // A line without children votes for itself. One with children acts as a container:
                // each child votes and the container's own state is not touched.
                if (object->GetTransform().ChildCount() == 0) {
                    ApplyVote(*object, theme, mode);
                } else {
                    ApplyOwnVotes(&object->GetTransform(), theme, mode);
                }
            }
        } else if (d != B::NotSet) {
            grids->SetNonNDLGridsActive(d == B::True);
        }
    }

    // Shared rule for three groups. With the children setting the root is shown even if the
    // decision is False, since a child cannot appear under an inactive root; then each child
    // votes. Without it, True shows the root, False hides it and NotSet changes nothing.
    auto childrenGroup = [&](Transform* root, eGroupSurfaceItemThemeDrawCondition tc, eGroupSurfaceItemGeographyEarthModeDrawCondition mc,
                             const std::function<void()>& show) {
        const B d = Decide(theme, mode, tc, mc);
        const bool children = UsesChildren(tc);
        if (children || d == B::True) {
            // A given show function replaces the plain switch and must activate the root itself,
            // as ShowGeoPlaces does.
            if (show) show();
            else SetShown(root, true);
            // Votes follow the show call because it may have just created the children.
            if (children) ApplyOwnVotes(root, theme, mode);
        } else if (d == B::False) {
            SetShown(root, false);
        }
    };
    childrenGroup(allGeoLabelsRoot, t.geoLabels, m.geoLabels, nullptr);
    childrenGroup(allGridLabelsRoot, t.gridLabels, m.gridLabels, nullptr);
    // Places are created on the first show, so a session that never needs them never builds them.
    childrenGroup(geoPlaceItemsRoot, t.geoPlaces, m.geoPlaces, [this] { ShowGeoPlaces(); });

    if (B d = Decide(theme, mode, t.countryLabels, m.countryLabels); d == B::False) {
        SetShown(countryLabelsRoot, false);
    } else if (d == B::True) {
        SetShown(countryLabelsRoot, true);
        // Label texts are drawn only while the root is empty, so later shows reuse them. If the
        // geography manager is absent, the root stays empty and the next True decision tries
        // again.
        if (countryLabelsRoot->ChildCount() == 0 && ZelEarthGeoManager::Instance) ZelEarthGeoManager::Instance->DrawCountryLabelTexts();
    }
    // The last two groups go through their show functions, since the current map decides which
    // markers and which epoch's labels appear. NotSet leaves them as they are, and the children
    // setting has no effect on them.
    if (B d = Decide(theme, mode, t.dinosaurMarkers, m.dinosaurMarkers); d == B::False) SetShown(dinosaurMarkersRoot, false);
    else if (d == B::True) ShowDinosaurMarkers();
    if (B d = Decide(theme, mode, t.primordialGeoLabels, m.primordialGeoLabels); d == B::False) SetShown(primordialGeoLabelsRoot.allEpochsRoot, false);
    else if (d == B::True) ShowPrimordialLabels();
}

}  // namespace zel
