#pragma once
// The globe scene's manager of countries and skins: reads the country geometry, draws countries as
// cached surfaces (each in its own colour on the political map, neighbours differing, the selected
// one highlighted with its outline), answers which country lies under a point, and switches the
// pair of skin materials of the globe mesh per theme, map mode, month and epoch.

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Services.h"
#include "engine/assets/Material.h"
#include "frame/ZelManagerBase.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelSingleton.h"
#include "globe/CountryGeoColorSetting.h"
#include "globe/ZelCountryGeoCollection.h"
#include "globe/ZelDrawing.h"
#include "globe/ZelGeoCalculator.h"
#include "globe/ZelRegionTriangulator.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace zel {

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

class ZelCountryPlaceData;
class ZelFrontierDataAsset;
class ZelPlaceData;
class ZelPlaceMarker;
class ZelSelectionEventData;

// What the globe's managers need of the globe items, which live above the globe (engine::Services).
struct ZelEarthGeoManagerServices {
    static constexpr const char* kConsumer = "ZelEarthGeoManager";
    static const ZelEarthGeoManagerServices& Get() { return engine::Services::Get<ZelEarthGeoManagerServices>(); }
    // The place record of a knowledge marker, or none.
    std::function<ZelPlaceData*(ZelPlaceMarker*)> placeOfMarker;
    // Gives a new country label's surface item its record.
    std::function<void(engine::GameObject& label, ZelCountryPlaceData* record)> onCountryLabelMade;
    template <class Check>
    void Describe(Check& check) const {
        check("placeOfMarker", placeOfMarker)("onCountryLabelMade", onCountryLabelMade);
    }
};

class ZelEarthGeoManager : public ZelManagerBase, public ZelSingleton<ZelEarthGeoManager> {
public:
    using eEarthMapType = ZelEarthGeoManagerTypes::eEarthMapType;
    using HalfAction = std::function<void(bool isLeft, const std::shared_ptr<engine::Material>& material)>;
    using FailAction = std::function<void(const std::string& reason)>;

    // Seams to parts in higher folders and to the asset manager; unset, the defaults below apply.
    struct Hooks {
        // Loads the skin pair of a map, handing each half over (at once when loaded already) or
        // reporting why it cannot. Default: the asset manager, a failure when there is none.
        std::function<void(eEarthMapType map, int index, HalfAction onHalf, FailAction onFailed)> loadEarthMapMaterial;
        // Whether the knowledge pair of this device is loaded. Default: the asset manager's answer.
        std::function<bool()> defaultSkinsLoaded;
        // Whether a country geometry index has a country record. Default: the content records.
        std::function<bool(int countryGeoIndex)> hasCountryRecord;
        // The country record of a country geometry index, or none. Default: the content records.
        std::function<ZelCountryPlaceData*(int countryGeoIndex)> countryRecord;
        // Every country record (the full list). Default: the content records.
        std::function<std::vector<ZelCountryPlaceData*>()> allCountryRecords;
    };

    // A placement of one country's label that replaces the computed one.
    struct RegionLabelRectTransformOverride {
        std::string nameEN;
        glm::vec3 localPosition{0.0f};
        glm::vec2 sizeDelta{0.0f};
        glm::quat localRotation{1, 0, 0, 0};

        static const RegionLabelRectTransformOverride* GetOverride(std::string_view name, const std::vector<RegionLabelRectTransformOverride>& list);
        static void AddOrCreateOverride(std::string_view name, std::vector<RegionLabelRectTransformOverride>& list, glm::vec3 position,
                                        glm::vec2 size, glm::quat rotation);
    };

    // Labels placed and sized by their main region, and the largest font size from a country on.
    static const std::vector<std::string> kCountryTextRectFromMainRegion;
    static const std::vector<std::pair<std::string, float>> kCountryLabelTextMaxSize;
    static constexpr float kFirstLabelTextMaxSize = 30.0f;
    static constexpr float kLabelRectScale = 1.3f;

    // Region names of the dense grid, in the outline edition they were chosen on (our data maps each
    // to the largest region of its country, see ZelCountryGeoCollection).
    static const std::vector<std::string>& kMoreSteinerPointsRegionList() { return ZelCountryGeoCollection::kMoreSteinerPointsRegionList; }
    static const std::vector<std::string>& kLowResGeoSurfaceList() { return ZelCountryGeoCollection::kLowResGeoSurfaceList; }
    // Geography map mode to the skin it shows.
    static eEarthMapType MapTypeOfMode(eGeographyEarthMode mode);

    // ---- Editor-set fields ----
    std::shared_ptr<ZelFrontierDataAsset> frontierDataAsset;
    CountryGeoColorSetting countryColoringSetting;
    std::shared_ptr<engine::Material> hudMatCountry;
    std::shared_ptr<engine::Material> countryColoredAlphaMat;
    std::shared_ptr<engine::Material> outlineMat;
    engine::WeakRef<engine::GameObject> surfacesRoot;
    // The template of one label (a 3D text; without the template a bare text stands in), their
    // parent, and per-country placements.
    std::string countryLabelTemplate;
    engine::WeakRef<engine::GameObject> labelTextsRoot;
    std::vector<RegionLabelRectTransformOverride> countryLabelsTransformOverrides;
    Hooks hooks;

    // Shared converter (the grid takes its sphere points from it).
    ZelGeoCalculator calc;
    // Raised with the country index when a highlight ends.
    engine::Event<int> OnCountryExit;

    // ---- Countries ----
    const ZelCountryGeoCollection& Countries() const { return countries_; }
    const ZelCountryGeoCollection::CountryList& CollectedCountryGeoData() const { return countries_.Collected(); }
    ZelCountryGeo* GetCountryGeo(std::string_view nameEN) const { return countries_.GetCountryGeo(nameEN); }
    ZelCountryGeo* GetCountryGeo(int index) const { return countries_.GetCountryGeo(index); }
    int GetCountryGeoIndex(std::string_view nameEN) const { return countries_.GetCountryGeoIndex(nameEN); }
    // Reads the countries again into fresh lists and empties the surface cache.
    void ReloadData();
    // Empties the surface cache (destroying its objects).
    void PrepareData();

    // The country and region under a world point (brought into the manager's space) or a local
    // point of the radius-0.5 globe; true when both were found.
    bool GetCountryUnderWorldPosition(glm::vec3 world, int& countryIndex, int& regionIndex) const;
    bool GetCountryUnderSpherePosition(glm::vec3 local, int& countryIndex, int& regionIndex) const;

    // ---- Country surfaces ----
    // Colours every country that has a record, neighbours differing, then asks the grid for the
    // India-Pakistan lines with the two countries' colours.
    void ColorAllCountries();
    void ColorCountryAllRegions(int index, const engine::Color& color);
    // The highlighted surface of a country (all its regions under it), or none for an index outside
    // the list; a highlight of another country ends first.
    engine::GameObject* HighlightCountryAllRegions(int index, bool drawOutline);
    void TurnOffCountryHighlight();
    void HideAllCountryHighlightedOrColoredSurfaces();
    // True once the country surfaces were built (at least 150 under the root).
    bool CanSwitchToGeographyEarthFast() const;
    int HighlightedCountryGeoIndex() const { return highlightedCountryGeoIndex_; }
    // The regions of the highlighted state that are lit with it (its shared-colour regions).
    const std::vector<int>& HighlightedPartIndices() const { return highlightedParts_; }
    engine::GameObject* HighlightedSurface() const { return highlighted_.Get(); }
    // The colour recorded for a country by the last colouring, or none.
    const engine::Color* RecordedColor(const std::string& nameEN) const { return picker_ ? picker_->Recorded(nameEN) : nullptr; }
    // The surface cached under a key (country index x 1000 + region position), or none.
    engine::GameObject* CachedSurface(int key) const;
    int CachedSurfaceCount() const { return static_cast<int>(cachedSurfaces_.size()); }
    // The colour material of a colour: cached, or a copy of the template with that colour.
    std::shared_ptr<engine::Material> ColoredMaterial(const engine::Color& color);
    // The materials made at creation for the palette and the custom colours (the zoom fading takes them).
    const std::vector<std::shared_ptr<engine::Material>>& FadingMaterials() const { return fadingMaterials_; }

    // What the last batch of new surfaces cost: how many were made and in how many milliseconds.
    struct SurfaceBuildReport {
        int surfaces = 0;
        double milliseconds = 0.0;
    };
    const SurfaceBuildReport& LastSurfaceBuild() const { return lastBuild_; }

    // ---- Labels ----
    // Shows the labels' parent; the first call builds a label per country.
    void DrawCountryLabelTexts();

    // ---- Skins ----
    eEarthMapType CurrentMap() const { return currentMap_; }
    void SetCurrentMap(eEarthMapType map) { SetMap(map, -1); }
    // Starts a switch to the map's pair; returns whether one started (the map shown already, or a
    // month or epoch map without an index, starts none).
    bool SetMap(eEarthMapType map, int index);
    // Puts a loaded half on the globe mesh (waiting for the mesh when it is not there yet).
    void UpdateOnMapMaterialLoaded(bool isLeft, const std::shared_ptr<engine::Material>& material);
    // The renderer of the globe mesh ("EarthMesh(Clone)" under the manager), once found.
    engine::MeshRenderer* EarthMeshRenderer();
    // Whether a skin switch is running.
    bool IsSwitchingMap() const { return switching_ > 0; }

    void OnCreated() override;
    void OnDestroyed() override;
    void AddListeners() override;
    // True once the knowledge pair is loaded, or once the first switch ended without it (the
    // failure is logged; the scene starts with the skin it has).
    bool HasInitialized() override;

    static constexpr const char* kEarthMeshName = "EarthMesh(Clone)";
    static constexpr const char* kOutlineName = "countryOutline";
    // How long a skin request waits for the asset manager to exist before it counts as failed.
    static constexpr float kAssetManagerWaitSeconds = 2.0f;

private:
    struct Switch;

    void ReadCountries();
    void PrepareColorMaterials();
    bool HasCountryRecord(int index) const;
    ZelCountryPlaceData* CountryRecord(int index) const;
    engine::GameObject* MakeCountryLabel(ZelCountryPlaceData& record, float maxFontSize);
    void BuildMissingSurfaces(const std::vector<int>& countryIndices);
    engine::GameObject* GenerateCountryRegionSurface(engine::GameObject* parent, int countryIndex, int regionPosition,
                                                     const std::shared_ptr<engine::Material>& material, bool drawOutline,
                                                     bool includeAllRegions);
    engine::GameObject* GenerateCountryRegionSurfaceOne(engine::GameObject* parent, const std::string& name, int key,
                                                        const ZelRegionGeo& region, const std::shared_ptr<engine::Material>& material,
                                                        bool drawOutline);
    void DrawOutline(engine::GameObject& surface, const ZelRegionGeo& region);
    void DestroyCachedSurfaces();

    engine::Routine SwitchRoutine(eEarthMapType map, int index, int generation);
    engine::Routine AssignHalfRoutine(bool isLeft, std::shared_ptr<engine::Material> material, int generation);
    void RequestPair(eEarthMapType map, int index, int generation);
    engine::Routine RequestFromAssetManagerRoutine(eEarthMapType map, int index, int generation, HalfAction onHalf, FailAction onFailed);
    // The map of the latest switch while it runs, else the map shown.
    eEarthMapType ComingMap() const;
    void SetPendingCompletion(std::function<void()> completion);
    void RunPendingCompletion();

    void UpdateOnGameStateSet(eZelGameState state);
    void UpdateOnKnowledgePlaceSelectionChanged(ZelPlaceMarker* marker, bool oceanic, ZelSelectionEventData& data);
    void UpdateOnThemeChangeBegan(eEarthTheme theme);
    void UpdateOnGeographyEarthModeChangeBegan(eGeographyEarthMode mode);
    void UpdateOnTwelveMonthsSelectorIndexChanged(int month);
    void UpdateOnPrimordialThemeWillChangeMapNow(ePrimordialEarthGeochronologicMapType map);

    ZelCountryGeoCollection countries_;
    std::map<int, engine::WeakRef<engine::GameObject>> cachedSurfaces_;
    std::vector<std::pair<engine::Color, std::shared_ptr<engine::Material>>> coloredMaterials_;
    std::vector<std::shared_ptr<engine::Material>> fadingMaterials_;
    std::unique_ptr<ZelCountryColorPicker> picker_;
    // Welded meshes made by the batch build, taken by the surfaces they were made for.
    std::unordered_map<int, ZelSurfaceMeshData> prebuilt_;
    // Regions the triangulation refused: no surface, and no second attempt or log line.
    std::set<int> refused_;
    std::vector<glm::dvec2> extraScratch_;
    // The surfaces of the first political colouring, triangulated and welded on background threads
    // once the scene is under way, so that the first switch to the political map only makes their
    // objects. Each region's result is taken when its surface is first asked for, as the build of
    // that moment would have made it.
    struct BackgroundBuild {
        std::unordered_map<int, ZelSurfaceMeshData> meshes;
        std::unordered_map<int, std::string> refused;
    };
    void StartBackgroundBuild();
    // Moves the region's background result into prebuilt_ or refused_ (waiting for the build when
    // `wait`); false when there is none (or it is not ready and `wait` is false).
    bool TakeBackgroundResult(int key, const std::string& surfaceName, bool wait);
    std::future<BackgroundBuild> backgroundBuild_;
    BackgroundBuild background_;
    engine::WeakRef<engine::GameObject> highlighted_;
    int highlightedCountryGeoIndex_ = -1;
    std::vector<int> highlightedParts_;  // the lit regions drawn in the highlighted state's colour
    SurfaceBuildReport lastBuild_;

    eEarthMapType currentMap_ = eEarthMapType::None;
    engine::WeakRef<engine::MeshRenderer> earthMeshRenderer_;
    // Each switch that loads gets the next generation; halves of an older one are dropped.
    int generation_ = 0;
    int halvesAssigned_ = 0;
    bool latestFailed_ = false;
    eEarthMapType latestMap_ = eEarthMapType::None;
    // The pair of the map shown (the mesh's own before the first switch ended).
    std::vector<std::shared_ptr<engine::Material>> shownPair_;
    int switching_ = 0;
    bool firstSwitchEnded_ = false;
    std::function<void()> pendingCompletion_;
};

}  // namespace zel
