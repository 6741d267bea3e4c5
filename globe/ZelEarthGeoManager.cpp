/*
 * Builds and caches the globe's country surfaces, and switches the two materials that form the
 * globe's skin. Surfaces are triangulated and welded on worker threads, wait as plain mesh data,
 * and become scene objects when a country is coloured or highlighted. SetMap starts a skin switch:
 * both halves are requested, a routine puts each one on, and another routine waits for the pair
 * and announces the end. A generation number, raised with every switch, tells late callbacks that
 * their switch was replaced. Signal handlers drive both parts from game state, theme and mode.
 */
#include "globe/ZelEarthGeoManager.h"

#include "content/ZelAddressableManager.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "frame/ZelSignals.h"
#include "globe/ZelConversion.h"
#include "globe/ZelEarthThemeManager.h"
#include "globe/ZelFrontierDataAsset.h"
#include "globe/ZelGeographyEarthModeManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace zel {

using namespace engine;

namespace {

constexpr int kKeyFactor = 1000;
// Fewer children under the root than this means the surfaces were not built yet.
constexpr int kSurfacesBuiltThreshold = 150;

// Country 12, region 3 gives 12003, and dividing by the factor gives 12 back. Region positions
// must stay below 1000, or two countries would share keys.
int CacheKey(int countryIndex, int regionPosition) { return countryIndex * kKeyFactor + regionPosition; }

// The texture spans the region's own billboard rectangle, with scale, offset and rotation left at
// their defaults. It touches no manager state, which lets the builds call it from several workers.
ZelSurfaceMeshData WeldRegion(const ZelTriangleList& triangles, const ZelRegionGeo& region) {
    ZelTexturePlacement placement;
    placement.rect = region.rect2Dbillboard();
    return ZelDrawing::WeldSurface(triangles.points, triangles.maxIndex, true, placement);
}

}  // namespace

ZelEarthGeoManager::eEarthMapType ZelEarthGeoManager::MapTypeOfMode(eGeographyEarthMode mode) {
    switch (mode) {
        case eGeographyEarthMode::PoliticalMapMode: return eEarthMapType::PoliticalMap;
        case eGeographyEarthMode::SatelliteMapMode: return eEarthMapType::SatelliteMap;
        case eGeographyEarthMode::NightMapMode: return eEarthMapType::NightViewMap;
        case eGeographyEarthMode::WaterMapMode: return eEarthMapType::WaterMap;
        case eGeographyEarthMode::TwelveMonthsMapMode: return eEarthMapType::TweleveMonthsMap;
        default: return eEarthMapType::None;
    }
}

// ---- Life cycle ----

void ZelEarthGeoManager::OnCreated() {
    // An instance that fails to claim the singleton stops here, before it reads countries or
    // requests a skin.
    if (!ClaimSingleton(this)) return;
    ZelManagerBase::OnCreated();
    PrepareColorMaterials();
    ReadCountries();
    DestroyCachedSurfaces();
    SetMap(eEarthMapType::KnowledgeMap, -1);
}

void ZelEarthGeoManager::OnDestroyed() {
    ZelManagerBase::OnDestroyed();
    ReleaseSingleton(this);
}

void ZelEarthGeoManager::AddListeners() {
    ZelManagerBase::AddListeners();
    Signals::Get<GameStateSet>().AddListener(this, &ZelEarthGeoManager::UpdateOnGameStateSet);
    Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().AddListener(this, &ZelEarthGeoManager::UpdateOnKnowledgePlaceSelectionChanged);
    Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &ZelEarthGeoManager::UpdateOnThemeChangeBegan);
    Signals::Get<GeographyEarthModeChangeBeganSignal>().AddListener(this, &ZelEarthGeoManager::UpdateOnGeographyEarthModeChangeBegan);
    Signals::Get<TwelveMonthsSelectorIndexChangedSignal>().AddListener(this, &ZelEarthGeoManager::UpdateOnTwelveMonthsSelectorIndexChanged);
    Signals::Get<PrimordialThemeWillChangeMapNowSignal>().AddListener(this, &ZelEarthGeoManager::UpdateOnPrimordialThemeWillChangeMapNow);
}

bool ZelEarthGeoManager::HasInitialized() {
    // The flag is set when a switch ends, whether its skin loaded or failed, so a failed load does
    // not keep callers waiting for ever.
    if (firstSwitchEnded_) return true;
    if (hooks.defaultSkinsLoaded) return hooks.defaultSkinsLoaded();
    return ZelAddressableManager::Instance && ZelAddressableManager::Instance->HasLoadedDefaultEarthSkinMaterials();
}

// ---- Countries ----

void ZelEarthGeoManager::ReadCountries() {
    // Cleared before the asset is checked, so a missing asset leaves an empty list and not the
    // countries of an earlier read.
    countries_.Clear();
    if (!frontierDataAsset) {
        Log::Warning("[EarthGeo] no frontier data set: the globe has no countries");
        return;
    }
    countries_.Read(*frontierDataAsset);
}

void ZelEarthGeoManager::ReloadData() {
    // The order matters. Turning the highlight off looks up countries by index, so it needs the
    // old list, and destroying the surfaces waits for the background build, which holds plain
    // pointers to the old regions. Only then may the list be replaced.
    TurnOffCountryHighlight();
    DestroyCachedSurfaces();
    ReadCountries();
}

void ZelEarthGeoManager::PrepareData() {
    TurnOffCountryHighlight();
    DestroyCachedSurfaces();
}

void ZelEarthGeoManager::DestroyCachedSurfaces() {
    for (auto& [key, surface] : cachedSurfaces_)
        if (GameObject* o = surface.Get()) Objects::Destroy(o);
    cachedSurfaces_.clear();
    prebuilt_.clear();
    // Regions that could not be triangulated get another chance after this, since the data may
    // have changed.
    refused_.clear();
    // A running build cannot be cancelled, so it is waited for and its result dropped. The valid()
    // test is required: waiting on a future without a state is undefined.
    if (backgroundBuild_.valid()) backgroundBuild_.wait();
    backgroundBuild_ = {};
    background_ = {};
}

void ZelEarthGeoManager::StartBackgroundBuild() {
    // Starts only when nothing is running, waiting to be collected or already made. Otherwise
    // entering the InProgress state again would repeat the work; regions still lacking a surface
    // are built on demand.
    if (backgroundBuild_.valid() || !cachedSurfaces_.empty() || !prebuilt_.empty() || !background_.meshes.empty()) return;
    std::vector<ZelRegionTriangulator::Job> jobs;
    std::vector<int> keys;
    const auto& collected = CollectedCountryGeoData();
    for (int index = 0; index < static_cast<int>(collected.size()); ++index) {
        // Countries without a record are left out because ColorAllCountries skips them too.
        if (!HasCountryRecord(index)) continue;
        const ZelCountryGeo& country = *collected[static_cast<size_t>(index)];
        const auto& regions = country.regions();
        for (size_t r = 0; r < regions.size(); ++r) {
            const int key = CacheKey(index, static_cast<int>(r));
            // Fewer than three points enclose no area. The other build paths apply the same test.
            if (refused_.count(key) || regions[r]->latlon().size() < 3) continue;
            const bool dense = countries_.DenseGridSurfaceNames().count(ZelCountryGeoCollection::SurfaceName(country.name(), regions[r]->regionIndex));
            jobs.push_back({regions[r].get(), dense ? ZelRegionTriangulator::kDenseGridStep : ZelRegionTriangulator::kGridStep});
            // keys runs parallel to jobs: entry i of one belongs to entry i of the other, which is
            // how results find their region again.
            keys.push_back(key);
        }
    }
    if (jobs.empty()) return;
    // The regions do not change while the manager lives; the manager waits for this before it goes.
    backgroundBuild_ = std::async(std::launch::async, [jobs = std::move(jobs), keys = std::move(keys)] {
        // The triangulation's threads are made from this one and keep its lower priority: they
        // take the cores the scene leaves idle.
        WorkerPool::LowerThisThreadsPriority();
        // Sized before the workers start, so each one writes only to its own slot and no lock is
        // needed.
        std::vector<ZelSurfaceMeshData> meshes(jobs.size());
        auto results = ZelRegionTriangulator::BuildAll(jobs, 0, [&](size_t i, ZelRegionTriangulator::Result& result) {
            if (!result.ok) return;
            meshes[i] = WeldRegion(result.triangles, *jobs[i].region);
            result.triangles = {};
        });
        // The error text travels with the result, and TakeBackgroundResult logs it when the region
        // is asked for.
        BackgroundBuild build;
        for (size_t i = 0; i < jobs.size(); ++i) {
            if (results[i].ok)
                build.meshes.emplace(keys[i], std::move(meshes[i]));
            else
                build.refused.emplace(keys[i], std::move(results[i].error));
        }
        return build;
    });
}

// Returns true when the background build has settled this region, leaving it either in prebuilt_
// or in refused_. False means that the build did not cover it, that its entry was taken before, or
// that it is still running and the caller did not want to wait.
bool ZelEarthGeoManager::TakeBackgroundResult(int key, const std::string& surfaceName, bool wait) {
    if (backgroundBuild_.valid()) {
        // A wait of zero seconds only asks for the state and does not block.
        if (!wait && backgroundBuild_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        // get() leaves the future invalid, so later calls skip this block and go straight to the
        // two maps.
        background_ = backgroundBuild_.get();
    }
    if (auto mesh = background_.meshes.find(key); mesh != background_.meshes.end()) {
        // A highlight may have made this surface while the build was running. The late mesh is
        // then dropped, but its entry still goes, so that the map can run empty.
        if (!CachedSurface(key) && !refused_.count(key)) prebuilt_.emplace(key, std::move(mesh->second));
        background_.meshes.erase(mesh);
        return true;
    }
    if (auto refused = background_.refused.find(key); refused != background_.refused.end()) {
        if (!CachedSurface(key) && !refused_.count(key)) {
            Log::Warning("[EarthGeo] " + surfaceName + " gets no surface: " + refused->second);
            refused_.insert(key);
        }
        background_.refused.erase(refused);
        return true;
    }
    return false;
}

bool ZelEarthGeoManager::GetCountryUnderWorldPosition(glm::vec3 world, int& countryIndex, int& regionIndex) const {
    // The point is moved into the globe's own space first, so the globe's position, turn and size
    // do not affect the result.
    const glm::vec3 local = GetGameObject().GetTransform().InverseTransformPoint(world);
    return GetCountryUnderSpherePosition(local, countryIndex, regionIndex);
}

bool ZelEarthGeoManager::GetCountryUnderSpherePosition(glm::vec3 local, int& countryIndex, int& regionIndex) const {
    // Both outputs are reset first, so a miss does not leave the values of an earlier query in the
    // caller's variables.
    countryIndex = -1;
    regionIndex = -1;
    return countries_.CountryUnderLatLon(ZelConversion::GetLatLonFromSpherePoint(local), highlightedCountryGeoIndex_, countryIndex,
                                         regionIndex);
}

bool ZelEarthGeoManager::HasCountryRecord(int index) const {
    if (hooks.hasCountryRecord) return hooks.hasCountryRecord(index);
    return CountryRecord(index) != nullptr;
}

ZelCountryPlaceData* ZelEarthGeoManager::CountryRecord(int index) const {
    if (hooks.countryRecord) return hooks.countryRecord(index);
    // Without a hook or a data manager no country has a record, and ColorAllCountries then colours
    // nothing.
    return ZelPersistentDataManager::Instance ? ZelPersistentDataManager::Instance->GetCountryByCountryGeoIndex(index) : nullptr;
}

// ---- Surfaces ----

GameObject* ZelEarthGeoManager::CachedSurface(int key) const {
    const auto found = cachedSurfaces_.find(key);
    // The cache holds weak references, so null means either that the surface was not made or that
    // its object is gone. Callers treat both as missing.
    return found == cachedSurfaces_.end() ? nullptr : found->second.Get();
}

void ZelEarthGeoManager::PrepareColorMaterials() {
    coloredMaterials_.clear();
    fadingMaterials_.clear();
    // The materials come from ColoredMaterial, so the fading list and the coloured surfaces share
    // the same objects. A colour listed twice appears twice here but is one material.
    for (const Color& c : countryColoringSetting.colors) fadingMaterials_.push_back(ColoredMaterial(c));
    for (const auto& c : countryColoringSetting.customColors) fadingMaterials_.push_back(ColoredMaterial(c.customColor));
}

std::shared_ptr<Material> ZelEarthGeoManager::ColoredMaterial(const Color& color) {
    // One material per exact colour, found by a linear search. Countries of equal colour share it,
    // so changing it for one changes it for all of them.
    for (const auto& [c, material] : coloredMaterials_)
        if (c == color) return material;
    auto material = countryColoredAlphaMat ? std::make_shared<Material>(*countryColoredAlphaMat) : std::make_shared<Material>();
    material->SetColor(Material::kColor, color);
    material->hideFlags = HideFlags::DontSaveAndUnload;
    coloredMaterials_.emplace_back(color, material);
    return material;
}

// Afterwards each region of the given countries that has at least three points is cached, prebuilt
// or refused, so the Generate calls that follow need not triangulate.
void ZelEarthGeoManager::BuildMissingSurfaces(const std::vector<int>& countryIndices) {
    std::vector<ZelRegionTriangulator::Job> jobs;
    std::vector<int> keys;
    for (const int index : countryIndices) {
        const ZelCountryGeo* country = GetCountryGeo(index);
        if (!country) continue;
        const auto& regions = country->regions();
        for (size_t r = 0; r < regions.size(); ++r) {
            const int key = CacheKey(index, static_cast<int>(r));
            if (CachedSurface(key) || prebuilt_.count(key) || refused_.count(key) || regions[r]->latlon().size() < 3) continue;
            // The first region that is still missing blocks here until a running background build
            // ends, which avoids doing the same work twice. For the regions after it this is a
            // plain map lookup.
            if (TakeBackgroundResult(key, ZelCountryGeoCollection::SurfaceName(country->name(), regions[r]->regionIndex), true)) continue;
            const bool dense = countries_.DenseGridSurfaceNames().count(ZelCountryGeoCollection::SurfaceName(country->name(), regions[r]->regionIndex));
            jobs.push_back({regions[r].get(), dense ? ZelRegionTriangulator::kDenseGridStep : ZelRegionTriangulator::kGridStep});
            keys.push_back(key);
        }
    }
    if (jobs.empty()) return;
    // Welding is independent per region too: each region is welded on the worker that triangulated
    // it, and its triangle list let go; only the scene objects wait for the main thread.
    std::vector<ZelSurfaceMeshData> meshes(jobs.size());
    auto results = ZelRegionTriangulator::BuildAll(jobs, 0, [&](size_t i, ZelRegionTriangulator::Result& result) {
        if (!result.ok) return;
        meshes[i] = WeldRegion(result.triangles, *jobs[i].region);
        result.triangles = {};
    });
    for (size_t i = 0; i < results.size(); ++i) {
        if (results[i].ok) {
            prebuilt_.emplace(keys[i], std::move(meshes[i]));
            continue;
        }
        // The country is recovered from the key: 12003 / 1000 = 12.
        const ZelCountryGeo* country = GetCountryGeo(keys[i] / kKeyFactor);
        Log::Warning("[EarthGeo] " + ZelCountryGeoCollection::SurfaceName(country ? country->name() : "?", jobs[i].region->regionIndex) +
                     " gets no surface: " + results[i].error);
        // Remembered so that the region is not triangulated, and the warning not logged, at each
        // new colouring. DestroyCachedSurfaces clears the set.
        refused_.insert(keys[i]);
    }
}

GameObject* ZelEarthGeoManager::GenerateCountryRegionSurface(GameObject* parent, int countryIndex, int regionPosition,
                                                             const std::shared_ptr<Material>& material, bool drawOutline,
                                                             bool includeAllRegions) {
    const ZelCountryGeo* country = GetCountryGeo(countryIndex);
    if (!country) return nullptr;
    const auto& regions = country->regions();
    if (regionPosition < 0 || regionPosition >= static_cast<int>(regions.size())) return nullptr;
    const ZelRegionGeo& first = *regions[static_cast<size_t>(regionPosition)];
    if (first.latlon().size() < 3) return nullptr;
    GameObject* surface = GenerateCountryRegionSurfaceOne(parent, ZelCountryGeoCollection::SurfaceName(country->name(), first.regionIndex),
                                                          CacheKey(countryIndex, regionPosition), first, material, drawOutline);
    // The first surface is the parent of the others, so without it the call ends with null.
    if (!surface || !includeAllRegions) return surface;
    for (size_t r = 0; r < regions.size(); ++r) {
        if (static_cast<int>(r) == regionPosition || regions[r]->latlon().size() < 3) continue;
        // The other regions hang below the first surface, so switching that one off hides the
        // whole country. A region already cached keeps the parent it was made with.
        GenerateCountryRegionSurfaceOne(surface, ZelCountryGeoCollection::SurfaceName(country->name(), regions[r]->regionIndex),
                                        CacheKey(countryIndex, static_cast<int>(r)), *regions[r], material, drawOutline);
    }
    return surface;
}

GameObject* ZelEarthGeoManager::GenerateCountryRegionSurfaceOne(GameObject* parent, const std::string& name, int key,
                                                                const ZelRegionGeo& region, const std::shared_ptr<Material>& material,
                                                                bool drawOutline) {
    if (GameObject* cached = CachedSurface(key)) {
        auto* renderer = cached->GetComponent<MeshRenderer>();
        // Every colour material is a copy of one template and carries its name: a recoloured surface
        // keeps its colour, only a material of another name (the highlight) replaces it.
        if (renderer && material && (!renderer->SharedMaterial() || renderer->SharedMaterial()->name != material->name))
            renderer->SetSharedMaterial(material);
        // The surface may have been hidden by a map change or by the end of a highlight.
        cached->SetActive(true);
        // An outline drawn once is kept and only switched on or off, so its mesh is not rebuilt at
        // each highlight.
        Transform* outline = cached->GetTransform().Find(kOutlineName);
        if (outline) {
            outline->GetGameObject().SetActive(drawOutline);
        } else if (drawOutline) {
            DrawOutline(*cached, region);
        }
        return cached;
    }
    // A single surface (a highlight) does not wait for the background build: it is made now if need be.
    if (!prebuilt_.count(key)) (void)TakeBackgroundResult(key, name, false);
    // Tested after the background result was taken, because that step may have just added this
    // key.
    if (refused_.count(key)) return nullptr;
    ZelSurfaceMeshData data;
    if (auto found = prebuilt_.find(key); found != prebuilt_.end()) {
        data = std::move(found->second);
        // The entry has been moved from and must go; a later lookup would otherwise find an empty
        // mesh and take it for a ready one.
        prebuilt_.erase(found);
    } else {
        const bool dense = countries_.DenseGridSurfaceNames().count(name) != 0;
        std::string error;
        ZelTriangleList triangles;
        // The slow path, run on the calling thread. The scratch buffer is a member, so two of
        // these calls must not overlap.
        if (!ZelRegionTriangulator::BuildTriangleList(region, dense ? ZelRegionTriangulator::kDenseGridStep : ZelRegionTriangulator::kGridStep,
                                                      extraScratch_, triangles, &error)) {
            Log::Warning("[EarthGeo] " + name + " gets no surface: " + error);
            refused_.insert(key);
            return nullptr;
        }
        data = WeldRegion(triangles, region);
    }

    // Created only once the mesh data exists, so a refused region leaves no empty object behind.
    GameObject* surface = Objects::Create(name, parent ? &parent->GetTransform() : nullptr);
    surface->hideFlags = HideFlags::DontSave;
    if (parent) surface->SetLayer(parent->Layer());
    // The vertices are already in the globe's space. Zero position and identity rotation keep the
    // surface aligned with its parent.
    surface->GetTransform().SetLocalPosition(Vec3(0.0f));
    surface->GetTransform().SetLocalRotation(Quat(1, 0, 0, 0));
    surface->AddComponent<MeshFilter>()->SetSharedMesh(ZelDrawing::SurfaceMesh(name, std::move(data)));
    surface->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    cachedSurfaces_[key] = WeakRef<GameObject>(surface);
    if (drawOutline) DrawOutline(*surface, region);
    return surface;
}

void ZelEarthGeoManager::DrawOutline(GameObject& surface, const ZelRegionGeo& region) {
    while (Transform* old = surface.GetTransform().Find(kOutlineName)) {
        GameObject& o = old->GetGameObject();
        // Detached before it is destroyed, so the next Find cannot return the same child and the
        // loop ends even if the object lives on for a while.
        o.GetTransform().SetParent(nullptr, false);
        Objects::Destroy(&o);
    }
    GameObject* outline = Objects::Create(kOutlineName, &surface.GetTransform());
    outline->hideFlags = HideFlags::DontSave;
    outline->SetLayer(surface.Layer());
    outline->GetTransform().SetLocalPosition(Vec3(0.0f));
    outline->GetTransform().SetLocalRotation(Quat(1, 0, 0, 0));
    auto mesh = std::make_shared<Mesh>(std::string(kOutlineName));
    mesh->hideFlags = HideFlags::DontSaveAndUnload;
    const auto& points = region.spherePoints();
    mesh->SetVertices(std::vector<Vec3>(points.begin(), points.end()));
    std::vector<std::uint32_t> indices;
    indices.reserve(points.size() + 1);
    for (size_t i = 0; i < points.size(); ++i) indices.push_back(static_cast<std::uint32_t>(i));
    // The strip is closed by returning to its first point: four points give 0, 1, 2, 3, 0.
    if (!points.empty()) indices.push_back(0);
    mesh->SetIndices(std::move(indices), MeshTopology::LineStrip);
    outline->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* renderer = outline->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(outlineMat);
    renderer->shadowCastingMode = ShadowCastingMode::Off;
    renderer->receiveShadows = false;
    renderer->reflectionProbeUsage = ReflectionProbeUsage::Off;
}

void ZelEarthGeoManager::ColorAllCountries() {
    const auto start = std::chrono::steady_clock::now();
    // Compared again at the end, so that a call which only recolours existing surfaces neither
    // logs nor overwrites the figures of the last build.
    const int surfacesBefore = CachedSurfaceCount();
    Color india(0, 0, 0, 0), pakistan(0, 0, 0, 0);
    if (!picker_) picker_ = std::make_unique<ZelCountryColorPicker>(countryColoringSetting);
    const auto& collected = CollectedCountryGeoData();
    std::vector<int> withRecord;
    for (int i = 0; i < static_cast<int>(collected.size()); ++i)
        if (HasCountryRecord(i)) withRecord.push_back(i);
    // The first colouring makes every surface at once: triangulated on worker threads first.
    BuildMissingSurfaces(withRecord);

    // A region in another country's colour counts as part of that country: its neighbours are the
    // country's neighbours too, and a neighbour of it sees the country's colour.
    const auto& sharing = countryColoringSetting.sharedColors;
    // Suppose B is drawn in A's colour and C borders B. A's list then includes C, C's list shows A
    // in place of B, and if A borders B, that entry becomes A itself and is dropped. Names may
    // repeat in the result.
    auto neighbourNames = [this, &sharing](const std::string& name) {
        std::vector<std::string> names;
        auto add = [&](const std::string& country) {
            const auto* list = frontierDataAsset ? frontierDataAsset->GetNeighbours(country) : nullptr;
            if (!list) return;
            for (const std::string& n : *list) {
                const std::string* of = countryColoringSetting.FindSharedColorOf(n);
                const std::string& seen = of ? *of : n;
                if (seen != name) names.push_back(seen);
            }
        };
        add(name);
        for (const auto& s : sharing)
            if (s.colorOf == name) add(s.countryNameEN);
        return names;
    };

    std::vector<int> shared;
    for (const int i : withRecord) {
        const std::string& name = collected[static_cast<size_t>(i)]->name();
        // A region in another country's colour waits for that colour (it may come later in size order).
        if (countryColoringSetting.FindSharedColorOf(name)) {
            // Two passes are needed: by the time the shared regions are coloured, each country of
            // the first pass has its colour.
            shared.push_back(i);
            continue;
        }
        const std::vector<std::string> neighbours = neighbourNames(name);
        const Color color = picker_->Pick(name, &neighbours);
        if (name == "India") india = color;
        if (name == "Pakistan") pakistan = color;
        ColorCountryAllRegions(GetCountryGeoIndex(name), color);
    }
    for (const int i : shared) {
        const std::string& name = collected[static_cast<size_t>(i)]->name();
        const Color* of = picker_->Recorded(*countryColoringSetting.FindSharedColorOf(name));
        const std::vector<std::string> neighbours = neighbourNames(name);
        // If the country it borrows from has no recorded colour, for example because it has no
        // record, the region picks one of its own.
        const Color color = of ? *of : picker_->Pick(name, &neighbours);
        // Stored under the region's own name as well, since a borrowed colour is recorded so far
        // only under the name of its owner.
        picker_->Record(name, color);
        ColorCountryAllRegions(GetCountryGeoIndex(name), color);
    }
    if (const int made = CachedSurfaceCount() - surfacesBefore; made > 0) {
        lastBuild_.surfaces = made;
        lastBuild_.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.1f", lastBuild_.milliseconds);
        Log::Info("[EarthGeo] political map: made " + std::to_string(made) + " country surfaces (" + std::to_string(withRecord.size()) +
                  " countries) in " + ms + " ms");
    }
    // Sent on every call, even when no surface was made. A country that the first pass did not
    // colour arrives as (0, 0, 0, 0).
    Signals::Get<GeoPoliticalMapWantToDrawIndiaPakistanExtraLinesSignal>().Dispatch(india, pakistan);
}

void ZelEarthGeoManager::ColorCountryAllRegions(int index, const Color& color) {
    if (!GetCountryGeo(index)) return;
    // Starts at region 0 and takes the others along. A surface that already has a colour material
    // keeps it and is only shown again, a highlighted one gets this colour, and an outline is
    // switched off.
    GenerateCountryRegionSurface(surfacesRoot.Get(), index, 0, ColoredMaterial(color), false, true);
}

GameObject* ZelEarthGeoManager::HighlightCountryAllRegions(int index, bool drawOutline) {
    // Asking for the country already lit returns its surface unchanged, even if drawOutline
    // differs from the first call.
    if (highlighted_ && highlightedCountryGeoIndex_ == index) return highlighted_.Get();
    // Only one country is lit at a time, and the old one must get its colour back or be hidden
    // before its index is overwritten.
    if (highlighted_) TurnOffCountryHighlight();
    if (!GetCountryGeo(index)) return nullptr;
    // The regions drawn in the state's colour (中国台湾, 中国香港 and 中国澳门 for China) are part of it and
    // light up with it.
    std::vector<int> parts;
    const std::string& name = GetCountryGeo(index)->name();
    for (const auto& shared : countryColoringSetting.sharedColors) {
        const int part = shared.colorOf == name ? GetCountryGeoIndex(shared.countryNameEN) : -1;
        if (part >= 0 && part != index) parts.push_back(part);
    }
    std::vector<int> build = parts;
    build.push_back(index);
    // The country and its parts are built in one batch on the workers, so the Generate calls below
    // find their meshes ready.
    BuildMissingSurfaces(build);
    GameObject* surface = GenerateCountryRegionSurface(surfacesRoot.Get(), index, 0, hudMatCountry, drawOutline, true);
    highlighted_ = WeakRef<GameObject>(surface);
    // If no surface could be made, the index goes back to -1, so index and surface agree that
    // nothing is lit.
    highlightedCountryGeoIndex_ = surface ? index : -1;
    highlightedParts_.clear();
    if (surface) {
        // Only parts that really got a surface are remembered, so turning the highlight off does
        // not deal with the others.
        for (const int part : parts)
            if (GenerateCountryRegionSurface(surfacesRoot.Get(), part, 0, hudMatCountry, drawOutline, true)) highlightedParts_.push_back(part);
    }
    return surface;
}

void ZelEarthGeoManager::TurnOffCountryHighlight() {
    if (GameObject* surface = highlighted_.Get()) {
        const eEarthTheme theme = ZelEarthThemeManager::Instance ? ZelEarthThemeManager::Instance->CurrentTheme() : eEarthTheme::None;
        const eGeographyEarthMode mode =
            ZelGeographyEarthModeManager::Instance ? ZelGeographyEarthModeManager::Instance->CurrentMode() : eGeographyEarthMode::None;
        std::vector<int> lit = highlightedParts_;
        lit.push_back(highlightedCountryGeoIndex_);
        for (const int index : lit) {
            // On the political map the surface stays visible and goes back to its recorded colour.
            // In the other geography modes and in the knowledge theme it is hidden, and in the
            // remaining themes it is left as it is.
            if (theme == eEarthTheme::GeographyEarth && mode == eGeographyEarthMode::PoliticalMapMode) {
                const ZelCountryGeo* country = GetCountryGeo(index);
                const Color* recorded = country ? RecordedColor(country->name()) : nullptr;
                if (recorded) ColorCountryAllRegions(index, *recorded);
            } else if (theme == eEarthTheme::GeographyEarth || theme == eEarthTheme::KnowledgeEarth) {
                // A part is found through its region 0, which carries its other regions as
                // children: part 57 has the key 57000. Hiding that surface hides them too.
                GameObject* lit = index == highlightedCountryGeoIndex_ ? surface : CachedSurface(CacheKey(index, 0));
                if (lit) lit->SetActive(false);
            }
        }
        // Listeners are told before the index is reset below, because the index is what they
        // receive.
        if (OnCountryExit.HasListeners() && highlightedCountryGeoIndex_ != -1) OnCountryExit.Invoke(highlightedCountryGeoIndex_);
    }
    // Reset even when the surface object is already gone, so that a stale index does not survive
    // it.
    highlighted_ = {};
    highlightedCountryGeoIndex_ = -1;
    highlightedParts_.clear();
}

void ZelEarthGeoManager::HideAllCountryHighlightedOrColoredSurfaces() {
    // This must come before the loop: on the political map, ending a highlight makes the surface
    // active again, and the loop then hides it with the rest.
    TurnOffCountryHighlight();
    for (auto& [key, surface] : cachedSurfaces_)
        if (GameObject* o = surface.Get()) o->SetActive(false);
}

bool ZelEarthGeoManager::CanSwitchToGeographyEarthFast() const {
    const GameObject* root = surfacesRoot.Get();
    // Only direct children count. A country made with all its regions adds one child, since the
    // other regions sit below its first surface.
    return root && root->GetTransform().ChildCount() >= kSurfacesBuiltThreshold;
}

// ---- Handlers ----

void ZelEarthGeoManager::UpdateOnGameStateSet(eZelGameState state) {
    if (state == eZelGameState::InProgress) {
        GetGameObject().SetActive(true);
        // Begun when the game state becomes InProgress, so that the first political map or
        // highlight finds most of its meshes made or under way.
        StartBackgroundBuild();
    }
    if (state == eZelGameState::WaitingPostGame) GetGameObject().SetActive(false);
}

void ZelEarthGeoManager::UpdateOnKnowledgePlaceSelectionChanged(ZelPlaceMarker* marker, bool, ZelSelectionEventData&) {
    const auto& placeOfMarker = ZelEarthGeoManagerServices::Get().placeOfMarker;
    ZelPlaceData* place = marker && placeOfMarker ? placeOfMarker(marker) : nullptr;
    // The cast gives null for a missing place as well as for a place that is not a country, so one
    // test covers deselection and other kinds of markers.
    auto* country = dynamic_cast<ZelCountryPlaceData*>(place);
    if (!country || country->nameEN == "Israel") {
        TurnOffCountryHighlight();
        return;
    }
    HighlightCountryAllRegions(GetCountryGeoIndex(country->nameEN), false);
}

void ZelEarthGeoManager::UpdateOnThemeChangeBegan(eEarthTheme theme) {
    auto* themes = ZelEarthThemeManager::Instance;
    // Begin and Finish frame the handler itself: the theme manager is told that this object is
    // done once the new skin is requested, without waiting for it to load.
    if (themes) themes->ObjectBeginThemeChange(this);
    switch (theme) {
        case eEarthTheme::KnowledgeEarth:
            HideAllCountryHighlightedOrColoredSurfaces();
            SetMap(eEarthMapType::KnowledgeMap, -1);
            break;
        case eEarthTheme::HistoryEarth:
            HideAllCountryHighlightedOrColoredSurfaces();
            SetMap(eEarthMapType::HistoryMap, -1);
            break;
        case eEarthTheme::PrimordialEarth:
            HideAllCountryHighlightedOrColoredSurfaces();
            SetMap(eEarthMapType::PrimordialEarthMap, -1);
            break;
        // Other themes set no map here. The geography maps are chosen by the mode handler.
        default:
            break;
    }
    if (themes) themes->ObjectFinishThemeChange(this);
}

void ZelEarthGeoManager::UpdateOnGeographyEarthModeChangeBegan(eGeographyEarthMode mode) {
    auto* modes = ZelGeographyEarthModeManager::Instance;
    if (modes) modes->ObjectBeginModeChange(this);
    WeakRef<ZelEarthGeoManager> self(this);
    // Stored before SetMap is called, because the end of a switch runs whatever completion is
    // pending at that moment. Unlike a theme change, a mode change is reported as finished only
    // when the skin has settled.
    SetPendingCompletion([self] {
        if (self && ZelGeographyEarthModeManager::Instance) ZelGeographyEarthModeManager::Instance->ObjectFinishModeChange(self.Get());
    });
    const eEarthMapType map = MapTypeOfMode(mode);
    // The map shown already starts no switch: the change ends now instead of waiting for the next
    // switch that happens to finish. The month map waits for the month selector's first switch.
    if (!SetMap(map, -1) && map != eEarthMapType::TweleveMonthsMap) RunPendingCompletion();
}

void ZelEarthGeoManager::UpdateOnTwelveMonthsSelectorIndexChanged(int month) { SetMap(eEarthMapType::TweleveMonthsMap, month); }

void ZelEarthGeoManager::UpdateOnPrimordialThemeWillChangeMapNow(ePrimordialEarthGeochronologicMapType map) {
    SetMap(eEarthMapType::PrimordialEarthMap, static_cast<int>(map));
}

// ---- Skin switch ----

void ZelEarthGeoManager::SetPendingCompletion(std::function<void()> completion) {
    // A completion replaced before it ran would never run: its mode change would stay open.
    RunPendingCompletion();
    pendingCompletion_ = std::move(completion);
}

void ZelEarthGeoManager::RunPendingCompletion() {
    if (!pendingCompletion_) return;
    // Taken out and cleared before the call, so a completion that sets a new one neither runs
    // twice nor wipes out its successor.
    auto completion = std::move(pendingCompletion_);
    pendingCompletion_ = nullptr;
    completion();
}

// Returns true only when a switch was started. An indexed map skips the comparison with the coming
// map, since the same map with another index, such as the next month, is a different skin.
bool ZelEarthGeoManager::SetMap(eEarthMapType map, int index) {
    const bool indexed = map == eEarthMapType::PrimordialEarthMap || map == eEarthMapType::TweleveMonthsMap;
    // Compared with the map a running switch brings, so that choosing the map shown again while
    // another one loads switches back: the last choice wins.
    if (ComingMap() == map && !indexed) return false;
    if (map == eEarthMapType::PoliticalMap) {
        TurnOffCountryHighlight();
        ColorAllCountries();
    } else if (indexed && index < 0) {
        // An indexed map cannot be loaded without its index. Nothing has been changed at this
        // point: the primordial theme and the month mode come through here first, and a later
        // signal brings the index.
        return false;
    } else {
        HideAllCountryHighlightedOrColoredSurfaces();
    }
    // All switch state is reset before the request goes out, because a loader may answer at once
    // and its answer must meet the new generation and a count of zero halves.
    const int generation = ++generation_;
    halvesAssigned_ = 0;
    latestFailed_ = false;
    latestMap_ = map;
    ++switching_;
    // Dispatched before the request and the routine, so listeners hear of the start before the
    // end.
    Signals::Get<LoadEarthMapStartedSignal>().Dispatch(map, index);
    RequestPair(map, index, generation);
    (void)StartRoutine(SwitchRoutine(map, index, generation));
    return true;
}

void ZelEarthGeoManager::RequestPair(eEarthMapType map, int index, int generation) {
    WeakRef<ZelEarthGeoManager> self(this);
    HalfAction onHalf = [self, generation](bool isLeft, const std::shared_ptr<Material>& material) {
        // If switch 4 is replaced by switch 5, a half that arrives late for 4 carries the wrong
        // number and is dropped here. The weak reference covers a manager destroyed in the
        // meantime.
        if (!self || generation != self->generation_) return;
        (void)self->StartRoutine(self->AssignHalfRoutine(isLeft, material, generation));
    };
    FailAction onFailed = [self, generation, map, index](const std::string& reason) {
        // Once per switch (both halves may fail), and never for a switch replaced already.
        if (!self || generation != self->generation_ || self->latestFailed_) return;
        Log::Warning("[EarthGeo] skin of map " + std::to_string(static_cast<int>(map)) + " index " + std::to_string(index) +
                     " did not load (" + reason + "); the globe keeps the skin it has");
        self->latestFailed_ = true;
    };
    // The hook replaces the asset manager completely and gets the same two callbacks, so both ways
    // of loading end in the same routines.
    if (hooks.loadEarthMapMaterial) {
        hooks.loadEarthMapMaterial(map, index, std::move(onHalf), std::move(onFailed));
    } else {
        (void)StartRoutine(RequestFromAssetManagerRoutine(map, index, generation, std::move(onHalf), std::move(onFailed)));
    }
}

Routine ZelEarthGeoManager::RequestFromAssetManagerRoutine(eEarthMapType map, int index, int generation, HalfAction onHalf,
                                                           FailAction onFailed) {
    // The scene's loader makes the asset manager after the objects placed in the scene (this one).
    for (float waited = 0.0f; !ZelAddressableManager::Instance && waited < kAssetManagerWaitSeconds; waited += Engine::Get().DeltaTime()) {
        co_await NextFrame();
        // A replaced switch leaves without reporting a failure, because the newer one makes its
        // own request.
        if (generation != generation_) co_return;
    }
    if (!ZelAddressableManager::Instance) {
        // Reported as a failure so that SwitchRoutine ends and does not wait for halves that will
        // not come.
        onFailed("no asset manager");
        co_return;
    }
    ZelAddressableManager::Instance->LoadEarthMapMaterial(map, index, std::move(onHalf), std::move(onFailed));
}

// Say the satellite map is shown and the night map is loading. Asking for night again changes
// nothing, while asking for satellite starts a switch back. After a failure the shown map counts
// again, so the failed one can be asked for once more.
ZelEarthGeoManager::eEarthMapType ZelEarthGeoManager::ComingMap() const { return switching_ > 0 && !latestFailed_ ? latestMap_ : currentMap_; }

Routine ZelEarthGeoManager::SwitchRoutine(eEarthMapType map, int index, int generation) {
    // Every running switch ends with the latest one: on its two halves, or on its failure.
    while (halvesAssigned_ < 2 && !latestFailed_) co_await NextFrame();
    const bool failed = latestFailed_;
    // Only the newest switch records its map or restores the old pair. Replaced ones pass over
    // this block but still dispatch their own end signal, so each start has its end.
    if (generation == generation_) {
        if (!failed) {
            currentMap_ = map;
            // Kept as the pair to return to if a later switch fails halfway.
            if (MeshRenderer* renderer = EarthMeshRenderer()) shownPair_ = renderer->SharedMaterials();
        } else if (!shownPair_.empty()) {
            // A half of the failed map (or of one it replaced) may be on already: the pair of the
            // map shown goes back, so the two halves never belong to two maps.
            if (MeshRenderer* renderer = EarthMeshRenderer()) renderer->SetSharedMaterials(shownPair_);
        }
    }
    // Counted down before the completion and the signal, so that code called from them sees this
    // switch as ended and may start another.
    --switching_;
    firstSwitchEnded_ = true;
    RunPendingCompletion();
    Signals::Get<LoadEarthMapEndedSignal>().Dispatch(map, index);
}

// A material delivered this way carries no generation of its own and is counted towards the switch
// that is current when it arrives.
void ZelEarthGeoManager::UpdateOnMapMaterialLoaded(bool isLeft, const std::shared_ptr<Material>& material) {
    (void)StartRoutine(AssignHalfRoutine(isLeft, material, generation_));
}

// The material is taken by value because the routine may sleep for several frames, longer than the
// caller's reference need last.
Routine ZelEarthGeoManager::AssignHalfRoutine(bool isLeft, std::shared_ptr<Material> material, int generation) {
    // The globe's mesh may not exist yet when the first skin arrives, so the routine asks again
    // each frame and gives up if its switch is replaced.
    while (!EarthMeshRenderer()) {
        co_await NextFrame();
        if (generation != generation_) co_return;
    }
    // A half of a failed switch stays off: its map will not be completed.
    if (generation != generation_ || latestFailed_) co_return;
    MeshRenderer* renderer = EarthMeshRenderer();
    auto materials = renderer->SharedMaterials();
    if (materials.size() < 2) materials.resize(2);
    // Taken before the first half is put on, so that even a first switch that fails has a pair to
    // go back to.
    if (shownPair_.empty()) shownPair_ = materials;
    // A half of the world's picture meets the other half at both its edges (0° and 180°): sampled
    // there it must not blend with its own opposite edge.
    if (material)
        if (const auto& picture = material->MainTexture()) picture->wrapU = TextureWrap::Clamp;
    // Slot 0 is the left half and slot 1 the right; the other slot keeps what it had until its own
    // half arrives.
    materials[isLeft ? 0 : 1] = std::move(material);
    renderer->SetSharedMaterials(std::move(materials));
    // Counts arrivals, not sides: SwitchRoutine takes two of them as a full pair, so a loader must
    // deliver each side once.
    ++halvesAssigned_;
}

MeshRenderer* ZelEarthGeoManager::EarthMeshRenderer() {
    // Looked up by name once and then held weakly, so a destroyed renderer is searched for again.
    // The result is null as long as the child is missing, which AssignHalfRoutine relies on.
    if (!earthMeshRenderer_) {
        if (Transform* mesh = GetGameObject().GetTransform().Find(kEarthMeshName))
            earthMeshRenderer_ = WeakRef<MeshRenderer>(mesh->GetGameObject().GetComponent<MeshRenderer>());
    }
    return earthMeshRenderer_.Get();
}

}  // namespace zel
